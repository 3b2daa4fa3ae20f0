#include "IpcDialogForm.h"

#include "IpcRules.h"

#include <CXmlLanguage.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace IpcDialogForm {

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
