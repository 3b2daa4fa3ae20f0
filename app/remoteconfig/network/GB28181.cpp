#include "GB28181.h"

#include "AddressText.h"
#include "DecimalText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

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
        return addressAccepted(text) ? QString() : TypedInput::notAnAddress(m_labels[3]->text());
    });
    m_typed.number(serverPort, m_labels[4]->text(), 1, 65535);

    using F = RecordBinder;
    binder().check(enable, F::block(m_gb, 4));
    // The device reads any non-zero byte as on and expects 1: a save writes
    // 0 or 1 whatever it read.
    binder().custom(F::block(m_gb, 4), {}, [](QByteArray& r) {
        RecordBytes::write(r, 4, 1, RecordBytes::u8(r, 4) != 0 ? 1 : 0);
    });
    NetPageKit::text(binder(), deviceId, F::block(m_gb, 5, 64));
    NetPageKit::text(binder(), alarmId, F::block(m_gb, 69, 64));
    NetPageKit::text(binder(), serverId, F::block(m_gb, 133, 64));
    binder().custom(
        serverAddress, F::block(m_gb, 197, 64),
        [this](const QByteArray& r) { serverAddress->setText(addressShown(RecordBytes::text(r, 197, 64))); },
        [this](QByteArray& r) { RecordBytes::writeText(r, 197, 64, addressStored(serverAddress->text())); });
    DecimalText::bind(binder(), serverPort, F::block(m_gb, 264, 4));
    NetPageKit::text(binder(), password, F::block(m_gb, 268, 128));
    connect(enable, &QCheckBox::stateChanged, this, &GB28181::OnEnableChanged);
}

void GB28181::OnInitDlg()
{
    enable->setChecked(false);
    OnEnableChanged();
}

QString GB28181::addressShown(const QString& stored)
{
    // The mask's groups are three digits wide: an address in its plain form
    // would fill them from the left and leave gaps ("192.168.1  .10").
    AddressText::Octets o{};
    if (AddressText::parse(stored, &o))
        return AddressText::show(o, AddressText::Form::Padded);
    return stored;
}

bool GB28181::addressAccepted(const QString& shown)
{
    return isBlank(shown) || AddressText::parse(shown, nullptr);
}

bool GB28181::isBlank(const QString& shown)
{
    for (QChar c : shown)
        if (c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

QString GB28181::addressStored(const QString& shown)
{
    AddressText::Octets o{};
    if (AddressText::parse(shown, &o))
        return AddressText::show(o, AddressText::Form::Plain);
    return QString();
}

void GB28181::OnEnableChanged()
{
    const bool on = enable->isChecked();
    for (QLabel* l : m_labels)
        l->setVisible(on);
    for (LineEdit* f : {deviceId, alarmId, serverId, serverAddress, serverPort, password})
        f->setVisible(on);
}
