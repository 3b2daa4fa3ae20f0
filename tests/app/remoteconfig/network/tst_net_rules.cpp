// The network pages' rules without a window: address texts both ways,
// decimal numbers, and the network page's mode list, dial-up offer and rows
// per mode by the login reply's bytes and the edition.
#include <AddressText.h>
#include <DecimalText.h>
#include <GB28181.h>
#include <NetworkRules.h>
#include <RtspRules.h>

#include <TQDeviceKind.h>

#include <QValidator>
#include <QtTest>

using Octets = AddressText::Octets;
using Device = NetworkRules::Device;

Q_DECLARE_METATYPE(Octets)
Q_DECLARE_METATYPE(Device)
Q_DECLARE_METATYPE(Editions)
Q_DECLARE_METATYPE(RtspRules::Device)

namespace {

Device netDevice(int deviceClass, quint8 flags240 = 0, quint32 capability = 0, quint32 codeLow = 0x00040100,
                 quint16 codeType = 0x0100)
{
    Device d;
    d.deviceClass = deviceClass;
    d.flags240 = flags240;
    d.capability = capability;
    d.codeLow = codeLow;
    d.codeType = codeType;
    return d;
}

Editions edition(const char* name)
{
    Editions e;
    const QByteArray n(name);
    e.tivok = n == "Tivok";
    e.tavol = n == "Tavol";
    e.pekro = n == "pekro";
    e.qelu = n == "Qelu";
    e.jorvek = n == "Jorvek";
    e.brelvane = n == "Brelvane";
    return e;
}

QString rowsOf(const NetworkRules::RowSet& set)
{
    QStringList out;
    for (int r = 0; r < NetworkRules::Rows; ++r)
        if (set[size_t(r)])
            out << QString::number(r);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestNetRules : public QObject
{
    Q_OBJECT
private slots:
    void addressTexts_data();
    void addressTexts();
    void addressShown();
    void decimalValues_data();
    void decimalValues();
    void modeList_data();
    void modeList();
    void dialupOffer_data();
    void dialupOffer();
    void rowsPerMode_data();
    void rowsPerMode();
    void storedModeSelects_data();
    void storedModeSelects();
    void deviceAddressAccepted_data();
    void deviceAddressAccepted();
    void rtspHint_data();
    void rtspHint();
    void rtspCredentials_data();
    void rtspCredentials();
    void gbAddressStored_data();
    void gbAddressStored();
    void gbAddressShown_data();
    void gbAddressShown();
};

void TestNetRules::addressTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<Octets>("octets");
    QTest::newRow("plain") << "10.1.2.3" << true << Octets{10, 1, 2, 3};
    QTest::newRow("padded is decimal, never octal") << "010.001.002.009" << true << Octets{10, 1, 2, 9};
    QTest::newRow("mask") << "255.255.255.0" << true << Octets{255, 255, 255, 0};
    QTest::newRow("broadcast parses") << "255.255.255.255" << true << Octets{255, 255, 255, 255};
    QTest::newRow("empty") << "" << false << Octets{};
    QTest::newRow("two parts") << "10.1" << false << Octets{};
    QTest::newRow("three parts") << "10.0.1" << false << Octets{};
    QTest::newRow("an empty part") << "10..1.2" << false << Octets{};
    QTest::newRow("above 255") << "192.168.1.300" << false << Octets{};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << Octets{};
    QTest::newRow("a sign") << "1.2.3.-4" << false << Octets{};
    QTest::newRow("letters") << "1.2.3.x" << false << Octets{};
}

void TestNetRules::addressTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(Octets, octets);
    Octets got{7, 7, 7, 7};
    QCOMPARE(AddressText::parse(text, &got), complete);
    if (complete)
        QCOMPARE(got, octets);
}

void TestNetRules::addressShown()
{
    QCOMPARE(AddressText::show(Octets{10, 1, 2, 3}, AddressText::Form::Plain), QStringLiteral("10.1.2.3"));
    QCOMPARE(AddressText::show(Octets{10, 1, 2, 3}, AddressText::Form::Padded), QStringLiteral("010.001.002.003"));
    QByteArray record(12, '\0');
    record[8] = char(192);
    record[9] = char(168);
    record[10] = char(1);
    record[11] = char(10);
    QCOMPARE(AddressText::show(record, 8, AddressText::Form::Plain), QStringLiteral("192.168.1.10"));
    // A field past the record's end reads as zeros rather than beyond it.
    QCOMPARE(AddressText::show(record, 10, AddressText::Form::Plain), QStringLiteral("1.10.0.0"));
}

void TestNetRules::decimalValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value"); // -1: none, the device's bytes stay
    QTest::newRow("port") << "9000" << 4 << qint64(9000);
    QTest::newRow("the largest u32") << "4294967295" << 4 << qint64(4294967295LL);
    QTest::newRow("leading zeros are decimal") << "010" << 4 << qint64(10);
    QTest::newRow("the largest u16") << "65535" << 2 << qint64(65535);
    // Never turned into another number.
    QTest::newRow("beyond 32 bits") << "4294967296" << 4 << qint64(-1);
    QTest::newRow("beyond 16 bits, not cut") << "65536" << 2 << qint64(-1);
    QTest::newRow("not a number") << "abc" << 4 << qint64(-1);
    QTest::newRow("empty") << "" << 4 << qint64(-1);
    QTest::newRow("-1, no two's complement") << "-1" << 4 << qint64(-1);
}

void TestNetRules::decimalValues()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(qint64, value);
    const std::optional<quint32> v = DecimalText::value(text, width);
    QCOMPARE(v ? qint64(*v) : qint64(-1), value);
}

void TestNetRules::modeList_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<Editions>("editions");
    QTest::addColumn<QVector<int>>("modes");
    using R = NetworkRules;
    QTest::newRow("recorder") << netDevice(0) << Editions() << QVector<int>{R::Dhcp, R::Pppoe, R::Static};
    QTest::newRow("byte 240 bit 7, recorder: no PPPoE") << netDevice(0, 0x80) << Editions()
                                                         << QVector<int>{R::Dhcp, R::Static};
    QTest::newRow("byte 240 bit 7, camera keeps PPPoE") << netDevice(DeviceKind::IpCamera, 0x80) << Editions()
                                                         << QVector<int>{R::Dhcp, R::Pppoe, R::Static};
    QTest::newRow("Tivok drops PPPoE") << netDevice(0) << edition("Tivok") << QVector<int>{R::Dhcp, R::Static};
    QTest::newRow("Tivok without PPPoE already") << netDevice(0, 0x80) << edition("Tivok")
                                                 << QVector<int>{R::Dhcp, R::Static};
    QTest::newRow("dial-up by capability") << netDevice(0, 0, 0xC00) << Editions()
                                           << QVector<int>{R::Dhcp, R::Pppoe, R::Static, R::Dialup};
    QTest::newRow("Tivok with dial-up") << netDevice(0, 0, 0xC00) << edition("Tivok")
                                        << QVector<int>{R::Dhcp, R::Static, R::Dialup};
    QTest::newRow("Brelvane camera") << netDevice(DeviceKind::IpCamera) << edition("Brelvane")
                                     << QVector<int>{R::Dhcp, R::Pppoe, R::Static};
}

void TestNetRules::modeList()
{
    QFETCH(Device, device);
    QFETCH(Editions, editions);
    QFETCH(QVector<int>, modes);
    QCOMPARE(NetworkRules::modes(device, editions), modes);
}

void TestNetRules::dialupOffer_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<Editions>("editions");
    QTest::addColumn<bool>("offered");
    QTest::newRow("bits 10 and 11") << netDevice(0, 0, 0xC00) << Editions() << true;
    QTest::newRow("bits 10 and 11 in Tivok") << netDevice(0, 0, 0xC00) << edition("Tivok") << true;
    QTest::newRow("bit 10 alone refuses, whatever the code") << netDevice(0, 0, 0x400, 0x90100) << Editions() << false;
    QTest::newRow("bit 11 alone: the code decides, none matches") << netDevice(0, 0, 0x800) << Editions() << false;
    QTest::newRow("0x10100 with 0x0101") << netDevice(0, 0, 0, 0x10100, 0x0101) << Editions() << true;
    QTest::newRow("0x10100 with 0x0100") << netDevice(0, 0, 0, 0x10100, 0x0100) << Editions() << false;
    QTest::newRow("0x60300 with 0") << netDevice(0, 0, 0, 0x60300, 0x0000) << Editions() << true;
    QTest::newRow("0x80200 with 1") << netDevice(0, 0, 0, 0x80200, 0x0001) << Editions() << true;
    QTest::newRow("0x80200 with 0") << netDevice(0, 0, 0, 0x80200, 0x0000) << Editions() << false;
    QTest::newRow("0x70500 with 0") << netDevice(0, 0, 0, 0x70500, 0x0000) << Editions() << true;
    QTest::newRow("0x90100 with anything") << netDevice(0, 0, 0, 0x90100, 0x0777) << Editions() << true;
    QTest::newRow("any with 2") << netDevice(0, 0, 0, 0x12345, 0x0002) << Editions() << true;
    QTest::newRow("any with 3") << netDevice(0, 0, 0, 0x12345, 0x0003) << Editions() << true;
    QTest::newRow("any with 5") << netDevice(0, 0, 0, 0x12345, 0x0005) << Editions() << true;
    QTest::newRow("any with 4") << netDevice(0, 0, 0, 0x12345, 0x0004) << Editions() << false;
    for (const char* e : {"Tivok", "Qelu", "Jorvek", "Brelvane"})
        QTest::newRow(qPrintable(QStringLiteral("%1 refuses the code pairs").arg(e)))
            << netDevice(0, 0, 0, 0x90100, 0x0002) << edition(e) << false;
    QTest::newRow("Tavol takes the code pairs") << netDevice(0, 0, 0, 0x90100) << edition("Tavol") << true;
}

void TestNetRules::dialupOffer()
{
    QFETCH(Device, device);
    QFETCH(Editions, editions);
    QFETCH(bool, offered);
    QCOMPARE(NetworkRules::dialupOffered(device, editions), offered);
}

void TestNetRules::rowsPerMode_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<Editions>("editions");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("readOnly");
    Device plain = netDevice(0);
    Device variant2 = plain;
    variant2.variant = 2;
    Device noMobile = plain;
    noMobile.noMobile = true;
    const Device camera = netDevice(DeviceKind::IpCamera);
    using R = NetworkRules;
    QTest::newRow("DHCP") << plain << Editions() << int(R::Dhcp) << "0 1 2 9 10 11 12 13 14" << "9 10 11 12";
    QTest::newRow("static") << plain << Editions() << int(R::Static) << "0 1 2 9 10 11 12 13 14" << "";
    QTest::newRow("PPPoE hides the mask") << plain << Editions() << int(R::Pppoe) << "0 1 3 4 9 11 12 13 14"
                                          << "9 10 11";
    QTest::newRow("dial-up") << plain << Editions() << int(R::Dialup) << "0 1 2 5 6 7 8 9 12 13 14" << "9 10 11 12";
    QTest::newRow("variant 2 hides row 2") << variant2 << Editions() << int(R::Dhcp) << "0 1 9 10 11 12 13 14"
                                           << "9 10 11 12";
    QTest::newRow("Qelu hides row 2") << plain << edition("Qelu") << int(R::Static) << "0 1 9 10 11 12 13 14" << "";
    QTest::newRow("byte 223 leaves row 2 hidden") << noMobile << Editions() << int(R::Static)
                                                  << "0 1 9 10 11 12 13 14" << "";
    QTest::newRow("pekro with byte 223 shows row 2") << noMobile << edition("pekro") << int(R::Pppoe)
                                                     << "0 1 2 3 4 9 11 12 13 14" << "9 10 11";
    QTest::newRow("Tavol shows the second switch") << plain << edition("Tavol") << int(R::Pppoe)
                                                   << "0 1 3 4 9 11 12 13 14 15" << "9 10 11";
    QTest::newRow("camera PPPoE keeps the mask") << camera << Editions() << int(R::Pppoe)
                                                 << "0 1 2 3 4 9 10 11 12 13 14" << "9 10 11";
    QTest::newRow("camera DHCP shows row 2") << camera << edition("Jorvek") << int(R::Dhcp)
                                             << "0 1 2 9 10 11 12 13 14" << "9 10 11 12";
}

void TestNetRules::rowsPerMode()
{
    QFETCH(Device, device);
    QFETCH(Editions, editions);
    QFETCH(int, mode);
    QFETCH(QString, shown);
    QFETCH(QString, readOnly);
    const NetworkRules::View v = NetworkRules::view(mode, NetworkRules::tables(device, editions));
    QCOMPARE(rowsOf(v.shown), shown);
    QCOMPARE(rowsOf(v.readOnly), readOnly);
}

void TestNetRules::storedModeSelects_data()
{
    QTest::addColumn<QVector<int>>("modes");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("tivok");
    QTest::addColumn<int>("position");
    const QVector<int> all{0, 1, 2, 3};
    const QVector<int> noPppoe{0, 2, 3};
    QTest::newRow("by value") << all << 2 << false << 2;
    QTest::newRow("PPPoE not offered: no entry") << QVector<int>{0, 2} << 1 << false << -1;
    QTest::newRow("out of range: no entry") << all << 9 << false << -1;
    QTest::newRow("Tivok: 1 shows the first entry") << noPppoe << 1 << true << 0;
    QTest::newRow("Tivok: static") << noPppoe << 2 << true << 1;
    QTest::newRow("Tivok: dial-up") << noPppoe << 3 << true << 2;
}

void TestNetRules::storedModeSelects()
{
    QFETCH(QVector<int>, modes);
    QFETCH(int, stored);
    QFETCH(bool, tivok);
    QFETCH(int, position);
    QCOMPARE(NetworkRules::position(modes, stored, tivok), position);
}

void TestNetRules::deviceAddressAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("an address") << "192.168.1.10" << true;
    QTest::newRow("a mask-like address") << "255.255.255.0" << true;
    QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
    QTest::newRow("255.255.255.255") << "255.255.255.255" << false;
    QTest::newRow("incomplete") << "10.1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestNetRules::deviceAddressAccepted()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(NetworkRules::addressAccepted(text), accepted);
}

namespace {

RtspRules::Device rtspDevice(int deviceClass, int variant = 0, int hybrid = 0, bool noCredentials = false)
{
    RtspRules::Device d;
    d.deviceClass = deviceClass;
    d.variant = variant;
    d.hybrid = hybrid;
    d.noCredentials = noCredentials;
    return d;
}

Editions rtspEditions(bool tosvark, bool pelma, bool neutral)
{
    Editions e;
    e.tosvark = tosvark;
    e.pelma = pelma;
    e.shared = neutral;
    return e;
}

} // namespace

void TestNetRules::rtspHint_data()
{
    QTest::addColumn<RtspRules::Device>("device");
    QTest::addColumn<Editions>("editions");
    QTest::addColumn<int>("text");
    QTest::newRow("built-in line") << rtspDevice(0) << rtspEditions(false, false, true) << 0;
    QTest::newRow("TosVark") << rtspDevice(0) << rtspEditions(true, false, false) << 1833;
    QTest::newRow("variant 3, shared edition flag") << rtspDevice(0, 3) << rtspEditions(true, false, true) << 2004;
    QTest::newRow("variant 2, PELMA") << rtspDevice(0, 2) << rtspEditions(false, true, false) << 2004;
    QTest::newRow("variant 2, another edition") << rtspDevice(0, 2) << rtspEditions(false, false, false) << 0;
    QTest::newRow("camera") << rtspDevice(DeviceKind::IpCamera, 3) << rtspEditions(false, false, true) << 2003;
    QTest::newRow("hybrid nibble 1 last") << rtspDevice(DeviceKind::IpCamera, 3, 1) << rtspEditions(false, false, true)
                                          << 2199;
}

void TestNetRules::rtspHint()
{
    QFETCH(RtspRules::Device, device);
    QFETCH(Editions, editions);
    QFETCH(int, text);
    QCOMPARE(RtspRules::hint(device, editions), text);
}

void TestNetRules::rtspCredentials_data()
{
    QTest::addColumn<RtspRules::Device>("device");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusal");
    QTest::newRow("recorder, 5 characters") << rtspDevice(0) << "u" << "abcde" << int(RtspRules::ShortPassword);
    QTest::newRow("recorder, 6 characters") << rtspDevice(0) << "u" << "abcdef" << 0;
    QTest::newRow("6 characters of two bytes each") << rtspDevice(0) << "u" << QString(6, QChar(0xE9)) << 0;
    QTest::newRow("variant 3, empty user first") << rtspDevice(0, 3) << "" << "" << int(RtspRules::EmptyUser);
    QTest::newRow("variant 2, a user") << rtspDevice(0, 2) << "x" << "abcdef" << 0;
    QTest::newRow("variant 0, empty user") << rtspDevice(0, 0) << "" << "abcdef" << 0;
    QTest::newRow("rows hidden by byte 418") << rtspDevice(0, 3, 0, true) << "" << "" << 0;
    QTest::newRow("camera") << rtspDevice(DeviceKind::IpCamera, 3) << "" << "" << 0;
}

void TestNetRules::rtspCredentials()
{
    QFETCH(RtspRules::Device, device);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, refusal);
    QCOMPARE(int(RtspRules::check(device, user, password)), refusal);
}

void TestNetRules::gbAddressStored_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "192.168.1.10" << true << "192.168.1.10";
    QTest::newRow("in full, decimal") << "010.001.002.009" << true << "10.1.2.9";
    QTest::newRow("mask blanks dropped") << "10 .1  .2  .3  " << true << "10.1.2.3";
    QTest::newRow("left blank, stored empty") << "   .   .   .   " << true << "";
    QTest::newRow("incomplete is refused") << "10.1 .   .   " << false << "";
    QTest::newRow("a group over 255 is refused, not cut") << "192.168.300.1" << false << "";
    QTest::newRow("999 in the first group") << "999.001.002.003" << false << "";
}

void TestNetRules::gbAddressStored()
{
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    QCOMPARE(GB28181::addressAccepted(shown), accepted);
    QCOMPARE(GB28181::addressStored(shown), stored);
}

void TestNetRules::gbAddressShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The mask's groups are three wide: a short group would leave a gap.
    QTest::newRow("short groups padded") << "192.168.1.10" << "192.168.001.010";
    QTest::newRow("full groups") << "192.168.100.200" << "192.168.100.200";
    QTest::newRow("not an address, as stored") << "sip.example" << "sip.example";
    QTest::newRow("empty") << "" << "";
}

void TestNetRules::gbAddressShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(GB28181::addressShown(stored), shown);
}

QTEST_GUILESS_MAIN(TestNetRules)
#include "tst_net_rules.moc"
