/*
 * Edits one channel's camera in a form, working on the dialog's own copy of the record. The
 * constructor builds the fields, InitText fills the choices and limits, and SetInfo then shows the
 * record and remembers some values as shown. OnClickOk tests the typed address and netmask, moves
 * the fields into the copy and sends it out through doneRequest; OnClickCancel sends null instead.
 * The page has to call setCurrentIPCInfo before the dialog is shown, because the address test
 * compares against that list.
 */
#include "IPCEdit.h"

#include "IpcDialogForm.h"
#include "IpcRecordHolder.h"

#include <CXmlLanguage.h>
#include <ParamRecords.h>
#include <TypedInput.h>

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

// PageQuestions is kept as a reference, so it must outlive the dialog. The record is a QByteArray
// member: changing it does not touch the list entry it was taken from.
IPCEdit::IPCEdit(const QByteArray& record, quint32 protocolMask, bool customProtocols, const QStringList& customNames,
                 bool writesProtocol, PageQuestions& questions, QWidget* parent)
    : Widget_DialogBase(parent),
      m_pEditChannel(IpcDialogForm::field(new QLineEdit(this), "m_pEditChannel")),
      m_pEditChAlias(IpcDialogForm::field(new QLineEdit(this), "m_pEditChAlias")),
      m_pComAliasPos(IpcDialogForm::field(new QComboBox(this), "m_pComAliasPos")),
      m_pEditIP(IpcDialogForm::field(new QLineEdit(this), "m_pEditIP")),
      m_pEditNetmask(IpcDialogForm::field(new QLineEdit(this), "m_pEditNetmask")),
      m_pEditPort(IpcDialogForm::field(new QLineEdit(this), "m_pEditPort")),
      m_pComProtocol(IpcDialogForm::field(new QComboBox(this), "m_pComProtocol")),
      m_pEditUser(IpcDialogForm::field(new QLineEdit(this), "m_pEditUser")),
      m_pEditPwd(IpcDialogForm::field(new QLineEdit(this), "m_pEditPwd")),
      m_pBtnOK(new QPushButton(this)),
      m_pBtnCancel(new QPushButton(this)),
      m_record(record),
      m_writesProtocol(writesProtocol),
      m_questions(questions)
{
    setObjectName(QStringLiteral("IPCEdit"));
    resize(358, 355);
    auto* form = new QFormLayout;
    form->addRow(IpcDialogForm::label("m_pLabChannel", 1489, this), m_pEditChannel);
    form->addRow(IpcDialogForm::label("m_pLabIP", 175, this), m_pEditIP);
    form->addRow(IpcDialogForm::label("m_pLabNetmask", 181, this), m_pEditNetmask);
    form->addRow(IpcDialogForm::label("m_pLabPort", 176, this), m_pEditPort);
    form->addRow(IpcDialogForm::label("m_pLabProtocol", 184, this), m_pComProtocol);
    form->addRow(IpcDialogForm::label("m_pLabName", 45, this), m_pEditUser);
    form->addRow(IpcDialogForm::label("m_pLabPwd", 46, this), m_pEditPwd);
    // The alias rows are not shown, yet their values go back with the record.
    IpcDialogForm::label("m_pLabChAlias", 189, this)->hide();
    IpcDialogForm::label("m_pLabAliasPos", 190, this)->hide();
    m_pEditChAlias->hide();
    m_pComAliasPos->hide();
    IpcDialogForm::layOut(this, form, m_pBtnOK, m_pBtnCancel);

    // InitText has to come before SetInfo, which picks entries in the two combo boxes and finds
    // nothing while they are empty.
    InitText(protocolMask, customProtocols, customNames);
    connect(m_pBtnOK, &QPushButton::clicked, this, &IPCEdit::OnClickOk);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &IPCEdit::OnClickCancel);
    SetInfo();
}

void IPCEdit::InitText(quint32 protocolMask, bool customProtocols, const QStringList& customNames)
{
    // An entry's index is the value stored in the record's alias position: text 199 is the third
    // entry, so choosing it stores 2. A new order here would change what stored positions mean.
    for (int t : {197, 198, 199, 200, 201})
        m_pComAliasPos->addItem(LoadStringFromID(t));
    m_pBtnOK->setText(LoadStringFromID(1495));
    m_pBtnCancel->setText(LoadStringFromID(1496));
    // SetInfo and OnClickOk rely on each entry carrying its protocol number as item data.
    IpcDialogForm::fillProtocols(m_pComProtocol, protocolMask, customProtocols, customNames);
    m_pEditChannel->setReadOnly(true);
    // The limits count characters; the record's 36 bytes take the text cut
    // at 35 bytes of UTF-8.
    for (QLineEdit* e : {m_pEditChAlias, m_pEditUser, m_pEditPwd})
        e->setMaxLength(IpcChannelRecord::User.width - 1);
    m_pEditPwd->setEchoMode(QLineEdit::Password);
    m_pEditPort->setValidator(new QIntValidator(0, 65535, m_pEditPort));
}

void IPCEdit::SetInfo()
{
    // Channels count from 0 in the record and from 1 on screen, so channel 4 is shown as 5.
    m_pEditChannel->setText(LoadStringFromID(1487)
                            + QString::number(IpcRules::channelOfWord(RecordBytes::u32(m_record, IpcChannelRecord::Channel)) + 1));
    m_shownAlias = IpcRules::text(m_record, IpcChannelRecord::Alias);
    m_pEditChAlias->setText(m_shownAlias);
    const int pos = RecordBytes::u8(m_record, IpcChannelRecord::AliasPosition);
    m_pComAliasPos->setCurrentIndex(pos < m_pComAliasPos->count() ? pos : 0);
    // Remembers the index shown, not the byte read. A stored 7 with five entries shows index 0,
    // and as 0 is also remembered, OK without a new choice leaves the 7 in the record.
    m_shownPosition = m_pComAliasPos->currentIndex();
    m_pEditIP->setText(IpcRules::text(m_record, IpcChannelRecord::Address));
    m_pEditNetmask->setText(IpcRules::netmaskText(RecordBytes::u32(m_record, IpcChannelRecord::Netmask)));
    m_pEditPort->setText(QString::number(RecordBytes::u32(m_record, IpcChannelRecord::Port)));
    const int protocol = m_pComProtocol->findData(int(RecordBytes::u8(m_record, IpcChannelRecord::Protocol)));
    if (protocol >= 0)
        m_pComProtocol->setCurrentIndex(protocol);
    m_shownUser = IpcRules::text(m_record, IpcChannelRecord::User);
    m_shownPassword = IpcRules::text(m_record, IpcChannelRecord::Password);
    m_pEditUser->setText(m_shownUser);
    m_pEditPwd->setText(m_shownPassword);
}

void IPCEdit::setCurrentIPCInfo(const IpcDialogForm::Channels& channels)
{
    m_channels = channels;
}

// Both tests run before m_record is touched, so a refused OK leaves the copy as it was and the
// operator can try again. A refused address ends the test there, so the netmask is looked at only
// once the address has passed.
void IPCEdit::OnClickOk()
{
    const QString typed = m_pEditIP->text();
    // A text that is no address would store an empty one and lose the
    // camera: the dialog stays open and says why.
    if (IpcDialogForm::refusedAddress(m_questions, m_pEditIP, m_channels)
        || IpcDialogForm::refusedNetmask(m_questions, m_pEditNetmask))
        return;
    // Texts the operator left as shown go back byte for byte.
    if (m_pEditChAlias->text() != m_shownAlias)
        IpcRules::setText(m_record, IpcChannelRecord::Alias, m_pEditChAlias->text());
    // An index of -1, for no choice, would turn into a huge unsigned number, so qMax makes it 0.
    if (m_pComAliasPos->currentIndex() != m_shownPosition)
        RecordBytes::write(m_record, IpcChannelRecord::AliasPosition, quint32(qMax(0, m_pComAliasPos->currentIndex())));
    // Unlike the alias, user and password, the address is written even when untouched, in its
    // normalised form.
    IpcRules::setText(m_record, IpcChannelRecord::Address, IpcRules::normalised(typed));
    RecordBytes::write(m_record, IpcChannelRecord::Netmask, IpcRules::netmaskOf(m_pEditNetmask->text()).value_or(0));
    // An emptied field gives 0 from toUInt.
    RecordBytes::write(m_record, IpcChannelRecord::Port, m_pEditPort->text().toUInt());
    if (m_pEditUser->text() != m_shownUser)
        IpcRules::setText(m_record, IpcChannelRecord::User, m_pEditUser->text());
    if (m_pEditPwd->text() != m_shownPassword)
        IpcRules::setText(m_record, IpcChannelRecord::Password, m_pEditPwd->text());
    // When the protocol is not to be written, the record keeps the protocol byte it came with,
    // whatever the box shows.
    if (m_writesProtocol && m_pComProtocol->currentIndex() >= 0)
        RecordBytes::write(m_record, IpcChannelRecord::Protocol, m_pComProtocol->currentData().toUInt());
    // The receiver gets the new holder along with the signal; the page takes the record out of it
    // in ipcCameraRecord.
    emit doneRequest(ResultAccepted, new IpcRecordHolder(m_record));
}

void IPCEdit::OnClickCancel()
{
    // With null handed over, ipcCameraRecord returns an empty array, which the page's size test
    // turns into an operation that writes nothing.
    emit doneRequest(ResultCancel, nullptr);
}
