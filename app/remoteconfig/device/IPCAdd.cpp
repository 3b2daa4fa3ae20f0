#include "IPCAdd.h"

#include "IpcRecordHolder.h"
#include "IpcRules.h"

#include <CXmlLanguage.h>
#include <ParamRecords.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* ipcAddLabel(const char* name, int number, QWidget* parent)
{
    auto* l = new QLabel(LoadStringFromID(number), parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumSize(150, 23);
    return l;
}

template <class W>
W* ipcAddField(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    w->setMinimumSize(180, 23);
    return w;
}

} // namespace

IPCAdd::IPCAdd(quint32 protocolMask, bool customProtocols, const QStringList& customNames, QWidget* parent)
    : Widget_DialogBase(parent),
      m_pEditIP(ipcAddField(new QLineEdit(this), "m_pEditIP")),
      m_pEditPort(ipcAddField(new QLineEdit(this), "m_pEditPort")),
      m_pComProtocol(ipcAddField(new QComboBox(this), "m_pComProtocol")),
      m_pEditName(ipcAddField(new QLineEdit(this), "m_pEditName")),
      m_pEditPwd(ipcAddField(new QLineEdit(this), "m_pEditPwd")),
      m_pNetmask(ipcAddField(new QLineEdit(this), "m_pNetmask")),
      m_pBtnOK(new QPushButton(LoadStringFromID(1495), this)),
      m_pBtnCancel(new QPushButton(LoadStringFromID(1496), this))
{
    setObjectName(QStringLiteral("IPCAdd"));
    resize(364, 230);
    m_pBtnOK->setObjectName(QStringLiteral("m_pBtnOK"));
    m_pBtnCancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    auto* form = new QFormLayout;
    form->addRow(ipcAddLabel("m_pLabIP", 175, this), m_pEditIP);
    form->addRow(ipcAddLabel("m_pLabPort", 176, this), m_pEditPort);
    form->addRow(ipcAddLabel("m_pLabProtocol", 184, this), m_pComProtocol);
    form->addRow(ipcAddLabel("m_pLabName", 45, this), m_pEditName);
    form->addRow(ipcAddLabel("m_pLabPwd", 46, this), m_pEditPwd);
    form->addRow(ipcAddLabel("m_pNetmasklab", 181, this), m_pNetmask);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pBtnOK);
    buttons->addWidget(m_pBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    m_pNetmask->setText(QStringLiteral("255.255.000.000"));
    m_pEditPwd->setEchoMode(QLineEdit::Password);
    for (const IpcRules::ProtocolItem& p : IpcRules::protocolItems(protocolMask, customProtocols, customNames, LoadStringFromID))
        m_pComProtocol->addItem(p.name, p.id);
    m_pComProtocol->setCurrentIndex(m_pComProtocol->count() > 0 ? 0 : -1);
    connect(m_pBtnOK, &QPushButton::clicked, this, &IPCAdd::OnClickOk);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &IPCAdd::OnClickCancel);
}

void IPCAdd::OnClickOk()
{
    // No address, a text that is no address (it would go out empty) or no
    // user: the dialog stays open.
    if (!IpcRules::isIpv4(m_pEditIP->text()) || m_pEditName->text().isEmpty())
        return;
    QByteArray r = ParamRecords::emptyRecord(IpcRules::Field::Size);
    IpcRules::setText(r, IpcRules::Field::Address, IpcRules::Field::AddressWidth, IpcRules::normalised(m_pEditIP->text()));
    RecordBytes::write(r, IpcRules::Field::Netmask, 4, IpcRules::netmaskOf(m_pNetmask->text()));
    RecordBytes::write(r, IpcRules::Field::Port, 4, m_pEditPort->text().toUInt());
    if (m_pComProtocol->currentIndex() >= 0)
        RecordBytes::write(r, IpcRules::Field::Protocol, 1, m_pComProtocol->currentData().toUInt());
    IpcRules::setText(r, IpcRules::Field::User, IpcRules::Field::TextWidth, m_pEditName->text());
    IpcRules::setText(r, IpcRules::Field::Password, IpcRules::Field::TextWidth, m_pEditPwd->text());
    emit doneRequest(ResultAccepted, new IpcRecordHolder(r));
}

void IPCAdd::OnClickCancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
