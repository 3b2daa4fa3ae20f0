/*
 * Binds the fields of one GB28181 platform record to a page whose rows appear only while its
 * switch is on. The constructor does all the binding, since nothing here depends on the device
 * class; OnInitDlg only sets the starting state. The server's address needs the most care: the
 * masked field shows three-digit groups, the record keeps text, and the static address methods
 * hold the rules between the two.
 */
#include "GB28181.h"

#include "AddressText.h"
#include "DecimalText.h"
#include "GbRecord.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>
#include <OneOrZeroCodec.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

GB28181::GB28181(QWidget* parent)
    : RecordPage(parent),
      enable(new CheckBox(this)),
      deviceId(new LineEdit(this, 1000)),
      alarmId(new LineEdit(this, 1000)),
      serverId(new LineEdit(this, 1000)),
      serverAddress(new LineEdit(this, 1000)),
      serverPort(new LineEdit(this, 1000)),
      password(new LineEdit(this, 1000)),
      m_gb(addRecords(ParamType::Gb28181, ParamRecords::blockOnly(RecordSize)))
{
    m_gb.setRequest(ParamRecords::Request::OwnBlock);
    infoLabel->setText(QStringLiteral("GB28181"));
    enable->setText(LoadStringFromID(1494));
    serverAddress->setInputMask(QStringLiteral("000.000.000.000"));
    password->setEchoMode(QLineEdit::Password);

    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 20, 10, 10);
    page->addWidget(enable);
    // Labels and fields run in parallel, and the checks below pick labels by row: 3 is the
    // server's address, 4 its port.
    const char* labels[] = {"Device ID", "Alarm Input ID", "SIP Server ID", "SIP Server IP", "SIP Server Port",
                            "SIP Password"};
    LineEdit* fields[] = {deviceId, alarmId, serverId, serverAddress, serverPort, password};
    for (int r = 0; r < 6; ++r) {
        m_labels[size_t(r)] = new QLabel(QString::fromLatin1(labels[r]), this);
        m_labels[size_t(r)]->setFixedSize(100, 23);
        fields[r]->setFixedSize(300, 23);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_labels[size_t(r)]);
        row->addSpacing(50);
        row->addWidget(fields[r]);
        row->addStretch();
        page->addSpacing(10);
        page->addLayout(row);
    }
    page->addStretch();
    // The mask takes three digits a group: a group over 255 is refused at
    // Save, never cut or stored as typed.
    m_typed.add(serverAddress, [this](const QString& text) {
        // An empty string means the text is accepted; anything else is the message for the
        // operator. The label is read when the check runs.
        return addressAccepted(text) ? QString() : TypedInput::notAnAddress(m_labels[3]->text());
    });
    m_typed.number(serverPort, m_labels[4]->text(), 1, 65535);

    using F = RecordBinder;
    using namespace GbRecord;
    binder().check(enable, F::block(m_gb, Enable));
    // The device reads any non-zero byte as on and expects 1: a save writes
    // 0 or 1 whatever it read.
    binder().bind(std::make_shared<OneOrZeroCodec>(), F::block(m_gb, Enable));
    NetPageKit::text(binder(), deviceId, F::block(m_gb, DeviceId));
    NetPageKit::text(binder(), alarmId, F::block(m_gb, AlarmId));
    NetPageKit::text(binder(), serverId, F::block(m_gb, ServerId));
    // The server's address is kept as text, shown padded (addressShown).
    binder().bind(std::make_shared<AddressText>(serverAddress, AddressText::Form::Padded, AddressText::Storage::Text),
                  F::block(m_gb, ServerAddress));
    DecimalText::bind(binder(), serverPort, F::block(m_gb, ServerPort));
    NetPageKit::text(binder(), password, F::block(m_gb, Password));
    connect(enable, &QCheckBox::stateChanged, this, &GB28181::OnEnableChanged);
}

void GB28181::OnInitDlg()
{
    enable->setChecked(false);
    // Clearing a box that is already clear sends no signal, so the rows are hidden by a direct
    // call.
    OnEnableChanged();
}

QString GB28181::addressShown(const QString& stored)
{
    // The mask's groups are three digits wide: an address in its plain form
    // would fill them from the left and leave gaps ("192.168.1  .10").
    return AddressText::shownText(stored, AddressText::Form::Padded);
}

bool GB28181::addressAccepted(const QString& shown)
{
    // A blank field passes, as the address may be left out; otherwise four valid numbers are
    // needed. Only the verdict counts here, so parse gets no place for its result.
    return isBlank(shown) || AddressText::parse(shown, nullptr);
}

// With an input mask the field's text keeps its dots when nothing is typed, so "..." has to count
// as blank just as an empty text does. A single digit makes it not blank.
bool GB28181::isBlank(const QString& shown)
{
    for (QChar c : shown)
        if (c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

QString GB28181::addressStored(const QString& shown)
{
    return AddressText::storedText(shown);
}

void GB28181::OnEnableChanged()
{
    // Runs for changes made by code as well as by a click, so a read that turns the switch on
    // brings the rows up. Hiding clears nothing: the fields keep their texts.
    const bool on = enable->isChecked();
    for (QLabel* l : m_labels)
        l->setVisible(on);
    for (LineEdit* f : {deviceId, alarmId, serverId, serverAddress, serverPort, password})
        f->setVisible(on);
}
