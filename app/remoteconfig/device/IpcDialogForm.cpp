/*
 * Checks the texts typed into the IP channel dialogs and builds the widgets those dialogs have in
 * common. The two checks return true for a refusal that the operator has already been told about,
 * so the caller only has to stop. What counts as valid or taken is decided in IpcRules; no state
 * is kept here between calls.
 */
#include "IpcDialogForm.h"

#include "IpcRules.h"

#include <CXmlLanguage.h>
#include <TypedInput.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// "%1: %2 already uses this address."
constexpr int kAddressTaken = 4931;
} // namespace

namespace IpcDialogForm {

bool refusedAddress(PageQuestions& questions, QLineEdit* address, const Channels& channels)
{
    const QString label = LoadStringFromID(175);
    // The form must be checked before the search for duplicates: addressTakenBy answers -1 for a
    // text it cannot read, which would pass as a free address.
    if (!IpcRules::isIpv4(address->text())) {
        TypedInput::refuse(questions, address, TypedInput::notAnAddress(label));
        return true;
    }
    const int taken = IpcRules::addressTakenBy(address->text(), channels.list, channels.ownEntry);
    if (taken < 0)
        return false;
    // Without a name function the entry is given by its number from 1, so entry 4 reads as 5.
    const QString other = channels.name ? channels.name(taken) : QString::number(taken + 1);
    TypedInput::refuse(questions, address, LoadStringFromID(kAddressTaken).arg(TypedInput::fieldName(label), other));
    return true;
}

bool refusedNetmask(PageQuestions& questions, QLineEdit* netmask)
{
    // Tests whether there is a mask, not its value, so a mask of 0 would not be refused for being
    // zero.
    if (IpcRules::netmaskOf(netmask->text()))
        return false;
    TypedInput::refuse(questions, netmask, TypedInput::notAnAddress(LoadStringFromID(181)));
    return true;
}

QLabel* label(const char* name, int text, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumSize(150, 23);
    return l;
}

void nameField(QWidget* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    w->setMinimumSize(180, 23);
}

void fillProtocols(QComboBox* box, quint32 protocolMask, bool customProtocols, const QStringList& customNames)
{
    // The id is kept as item data because it differs from the list position when the mask has
    // gaps: mask 0x5 puts id 2 at position 1. Items are added to whatever the box already holds.
    for (const IpcRules::ProtocolItem& p : IpcRules::protocolItems(protocolMask, customProtocols, customNames, LoadStringFromID))
        box->addItem(p.name, p.id);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void layOut(QWidget* dialog, QFormLayout* form, QPushButton* ok, QPushButton* cancel)
{
    ok->setObjectName(QStringLiteral("m_pBtnOK"));
    cancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

} // namespace IpcDialogForm
