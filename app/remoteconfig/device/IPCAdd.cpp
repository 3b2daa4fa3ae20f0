/*
 * Takes one camera's data by hand and turns it into a channel record. OK tests address, port, user
 * name and netmask in that order and stops at the first refusal, so one click shows one box and
 * builds no record until all four pass. setCurrentIPCInfo has to come before OK, because the
 * address test compares with the list it stores. Both buttons end in doneRequest, OK with a record
 * and Cancel with null.
 */
#include "IPCAdd.h"

#include "IpcDialogForm.h"
#include "IpcRecordHolder.h"
#include "IpcRules.h"

#include <CXmlLanguage.h>
#include <ParamRecords.h>
#include <TypedInput.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// "%1 must not be empty."
constexpr int kEmptyField = 4941;
} // namespace

// The widgets are children of the dialog, so Qt deletes them with it. The questions object is kept
// by reference and has to outlive the dialog.
IPCAdd::IPCAdd(quint32 protocolMask, bool customProtocols, const QStringList& customNames, PageQuestions& questions,
               QWidget* parent)
    : Widget_DialogBase(parent),
      m_pEditIP(IpcDialogForm::field(new QLineEdit(this), "m_pEditIP")),
      m_pEditPort(IpcDialogForm::field(new QLineEdit(this), "m_pEditPort")),
      m_pComProtocol(IpcDialogForm::field(new QComboBox(this), "m_pComProtocol")),
      m_pEditName(IpcDialogForm::field(new QLineEdit(this), "m_pEditName")),
      m_pEditPwd(IpcDialogForm::field(new QLineEdit(this), "m_pEditPwd")),
      m_pNetmask(IpcDialogForm::field(new QLineEdit(this), "m_pNetmask")),
      m_pBtnOK(new QPushButton(LoadStringFromID(1495), this)),
      m_pBtnCancel(new QPushButton(LoadStringFromID(1496), this)),
      m_questions(questions)
{
    setObjectName(QStringLiteral("IPCAdd"));
    resize(364, 230);
    auto* form = new QFormLayout;
    form->addRow(IpcDialogForm::label("m_pLabIP", 175, this), m_pEditIP);
    form->addRow(IpcDialogForm::label("m_pLabPort", 176, this), m_pEditPort);
    form->addRow(IpcDialogForm::label("m_pLabProtocol", 184, this), m_pComProtocol);
    form->addRow(IpcDialogForm::label("m_pLabName", 45, this), m_pEditName);
    form->addRow(IpcDialogForm::label("m_pLabPwd", 46, this), m_pEditPwd);
    form->addRow(IpcDialogForm::label("m_pNetmasklab", 181, this), m_pNetmask);
    IpcDialogForm::layOut(this, form, m_pBtnOK, m_pBtnCancel);

    m_pNetmask->setText(QStringLiteral("255.255.000.000"));
    m_pEditPwd->setEchoMode(QLineEdit::Password);
    IpcDialogForm::fillProtocols(m_pComProtocol, protocolMask, customProtocols, customNames);
    connect(m_pBtnOK, &QPushButton::clicked, this, &IPCAdd::OnClickOk);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &IPCAdd::OnClickCancel);
}

void IPCAdd::OnClickOk()
{
    // A text that is no address would go out empty, a port beyond 16 bits
    // or of letters as another number, and a camera without its user is
    // never added: the dialog stays open and says which field it refuses.
    if (IpcDialogForm::refusedAddress(m_questions, m_pEditIP, m_channels))
        return;
    // A blank port is allowed and goes out as 0; only a port that was typed is tested.
    quint32 port = 0;
    if (!m_pEditPort->text().trimmed().isEmpty()) {
        const std::optional<qint64> typed = TypedInput::wholeNumber(m_pEditPort->text());
        if (!typed || *typed > 65535) {
            TypedInput::refuse(m_questions, m_pEditPort, TypedInput::outOfRange(LoadStringFromID(176), 0, 65535));
            return;
        }
        port = quint32(*typed);
    }
    // The name is not trimmed here, so a name of blanks counts as filled in.
    if (m_pEditName->text().isEmpty()) {
        TypedInput::refuse(m_questions, m_pEditName,
                           LoadStringFromID(kEmptyField).arg(TypedInput::fieldName(LoadStringFromID(45))));
        return;
    }
    if (IpcDialogForm::refusedNetmask(m_questions, m_pNetmask))
        return;
    QByteArray r = ParamRecords::emptyRecord(IpcChannelRecord::Size);
    IpcRules::setText(r, IpcChannelRecord::Address, IpcRules::normalised(m_pEditIP->text()));
    // The netmask was tested above, so the 0 is only a fallback for an empty optional.
    RecordBytes::write(r, IpcChannelRecord::Netmask, IpcRules::netmaskOf(m_pNetmask->text()).value_or(0));
    RecordBytes::write(r, IpcChannelRecord::Port, port);
    // With no protocol in the list the index is -1, and the field keeps the value of the empty
    // record.
    if (m_pComProtocol->currentIndex() >= 0)
        RecordBytes::write(r, IpcChannelRecord::Protocol, m_pComProtocol->currentData().toUInt());
    IpcRules::setText(r, IpcChannelRecord::User, m_pEditName->text());
    IpcRules::setText(r, IpcChannelRecord::Password, m_pEditPwd->text());
    // The dialog keeps no pointer to the new holder, so whoever handles doneRequest has to take it
    // over.
    emit doneRequest(ResultAccepted, new IpcRecordHolder(r));
}

void IPCAdd::OnClickCancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
