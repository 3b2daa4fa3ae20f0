// The device list file without a window: the block cipher against the
// published vector, the key setting, Base64 both ways, the password block
// (limits, damaged and hostile attributes, UTF-8 and old Latin-1 files) and
// how a file is read.
#include <DeviceListCipher.h>
#include <DeviceListFile.h>
#include <GlobalArg.h>
#include <TQAppSettingItem.h>
#include <TQDevice.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

void setKey(const QString& value)
{
    TQAppSettingItemBase::withSettings([&](QSettings& s) {
        if (value.isNull())
            s.remove(QStringLiteral("function-customize/device_export_key"));
        else
            s.setValue(QStringLiteral("function-customize/device_export_key"), value);
        return 0;
    });
}

QByteArray enciphered(const QByteArray& plain)
{
    QByteArray block = plain;
    block.resize(32, '\0');
    DeviceListCipher::aes_endec(block.data(), 32);
    return block;
}

QString base64Of(const QByteArray& bytes)
{
    QByteArray text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    DeviceListCipher::base64_bits_to_64(text.data(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        int(bytes.size()));
    return QString::fromLatin1(text.constData());
}

} // namespace

class TestDeviceListFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { setKey({}); }
    void publishedVector();
    void keySetting_data();
    void keySetting();
    void base64Encode_data();
    void base64Encode();
    void base64Decode_data();
    void base64Decode();
    void passwordAttribute_data();
    void passwordAttribute();
    void oldLatin1Block();
    void reading_data();
    void reading();
    void notXml();

private:
    QTemporaryDir m_dir;
};

void TestDeviceListFile::initTestCase()
{
    *GlobalArg::settingConfigPath() = m_dir.filePath(QStringLiteral("client.ini"));
}

void TestDeviceListFile::publishedVector()
{
    setKey(QStringLiteral("000102030405060708090a0b0c0d0e0f"));
    QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    block += block;
    DeviceListCipher::aes_endec(block.data(), 32);
    const QByteArray expected = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QCOMPARE(block, expected + expected);
    DeviceListCipher::aes_dec(block.data(), 32);
    QCOMPARE(block.toHex(), QByteArray("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));

    // A length of 0 takes the text and its terminating zero: one block here.
    char text[32] = "abc";
    DeviceListCipher::aes_endec(text, 0);
    QVERIFY(std::memcmp(text, "abc", 3) != 0);
    QCOMPARE(QByteArray(text + 16, 16), QByteArray(16, '\0'));
    DeviceListCipher::aes_dec(text, 16);
    QCOMPARE(QByteArray(text), QByteArray("abc"));
    // Nothing for a length of 0 or less on the way back.
    DeviceListCipher::aes_dec(text, 0);
    QCOMPARE(QByteArray(text), QByteArray("abc"));
}

void TestDeviceListFile::keySetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");

    QTest::newRow("missing") << QString() << false;
    QTest::newRow("32 hex digits") << "00112233445566778899AABBCCDDEEFF" << true;
    QTest::newRow("31 digits") << "00112233445566778899aabbccddeef" << false;
    QTest::newRow("not hex") << "0011223344556677889xaabbccddeeff" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDeviceListFile::keySetting()
{
    QFETCH(QString, value);
    QFETCH(bool, taken);
    setKey(value);
    const QByteArray builtIn = QByteArray::fromHex(DeviceListCipher::defaultKeyHex().toLatin1());
    QCOMPARE(builtIn.size(), 16);
    if (!value.isNull() && !taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("export key"));
    QCOMPARE(DeviceListCipher::exportKey(), taken ? QByteArray::fromHex(value.toLatin1()) : builtIn);
}

void TestDeviceListFile::base64Encode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("one byte") << QByteArray("f") << "Zg==";
    QTest::newRow("two bytes") << QByteArray("fo") << "Zm8=";
    QTest::newRow("three bytes") << QByteArray("foo") << "Zm9v";
    QTest::newRow("six bytes") << QByteArray("foobar") << "Zm9vYmFy";
    QTest::newRow("high bits") << QByteArray::fromHex("fbff") << "+/8=";
}

void TestDeviceListFile::base64Encode()
{
    QFETCH(QByteArray, bytes);
    QTEST(base64Of(bytes), "text");
}

void TestDeviceListFile::base64Decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QTest::newRow("padded two") << QByteArray("Zg==") << 1 << QByteArray("f");
    QTest::newRow("padded one") << QByteArray("Zm8=") << 2 << QByteArray("fo");
    QTest::newRow("two groups") << QByteArray("Zm9vYmFy") << 6 << QByteArray("foobar");
    QTest::newRow("stops after the padded group") << QByteArray("Zm8=Zm9v") << 2 << QByteArray("fo");
    QTest::newRow("stops at a carriage return") << QByteArray("Zm9v\rYmFy") << 3 << QByteArray("foo");
    QTest::newRow("character outside the alphabet") << QByteArray("Zm9v*mFy") << -1 << QByteArray("foo");
    QTest::newRow("group cut short") << QByteArray("Zm9vYm") << -1 << QByteArray("foo");
    QTest::newRow("padding in front") << QByteArray("=m9v") << -1 << QByteArray();
}

void TestDeviceListFile::base64Decode()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    char out[64] = {};
    QCOMPARE(DeviceListCipher::base64_64_to_bits(out, text.constData()), count);
    // The groups before a bad character stay written.
    QCOMPARE(QByteArray(out, int(bytes.size())), bytes);
}

void TestDeviceListFile::passwordAttribute_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("back");

    const QString p32 = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    QTest::newRow("32 bytes") << p32 << 44 << p32;
    QTest::newRow("33 bytes: empty") << p32 + "x" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("short") << "admin" << 44 << "admin";
    QTest::newRow("non-ASCII") << QStringLiteral("pässwörd€") << 44 << QStringLiteral("pässwörd€");
    // 11 three-byte characters: 33 bytes in UTF-8.
    QTest::newRow("32 characters but 33 bytes") << QString(11, QChar(0x20ac)) << 0 << "";
}

void TestDeviceListFile::passwordAttribute()
{
    QFETCH(QString, password);
    QFETCH(int, length);
    const QString attribute = DeviceListCipher::encipherPassword(password);
    QCOMPARE(attribute.size(), length);
    if (length)
        QVERIFY(attribute.endsWith(QLatin1Char('=')));
    QTEST(DeviceListCipher::decipherPassword(attribute), "back");
}

void TestDeviceListFile::oldLatin1Block()
{
    // Older files carry Latin-1 bytes; they are not UTF-8 and read as Latin-1.
    const QString latin = QStringLiteral("pä\xdf");
    QCOMPARE(DeviceListCipher::decipherPassword(base64Of(enciphered(latin.toLatin1()))), latin);

    // Damaged attributes give an empty password, never stray bytes.
    const QString good = DeviceListCipher::encipherPassword(QStringLiteral("secret"));
    QCOMPARE(DeviceListCipher::decipherPassword(good.left(40) + "*AA="), QString());
    // 64 characters: 48 bytes; the 16 bytes past the block must not leak in.
    const QString hostile = base64Of(enciphered("ab") + QByteArray(16, 'Z'));
    QCOMPARE(hostile.size(), 64);
    QCOMPARE(DeviceListCipher::decipherPassword(hostile), QString());
    // 24 bytes of cipher text: not one block.
    QCOMPARE(DeviceListCipher::decipherPassword(base64Of(enciphered("ab").left(24))), QString());
    // Decoding ends with the padded group: what follows is not read.
    QCOMPARE(DeviceListCipher::decipherPassword(good + "AAAA"), QStringLiteral("secret"));
}

void TestDeviceListFile::reading_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("read"); // name|address|port|user|password per element

    const QByteArray secret = DeviceListCipher::encipherPassword(QStringLiteral("s3cret")).toLatin1();
    QTest::newRow("enciphered") << "<tree><NO DeviceName='A' IP='10.0.0.1' MediaPort='6001' UserName='u' Password='"
                                       + secret + "' encode='1' channel1='c1'/></tree>"
                                << QStringList{"A|10.0.0.1|6001|u|s3cret"};
    QTest::newRow("encode missing: plain") << QByteArray("<tree><NO DeviceName='A' Password='plain'/></tree>")
                                           << QStringList{"A||0||plain"};
    QTest::newRow("encode 0: plain") << QByteArray("<tree><NO Password='" + secret + "' encode='0'/></tree>")
                                     << QStringList{"||0||" + QString::fromLatin1(secret)};
    QTest::newRow("encode 1, bad Base64") << QByteArray("<tree><NO Password='%%%' encode='1'/></tree>")
                                          << QStringList{"||0||"};
    QTest::newRow("port not a number") << QByteArray("<tree><NO IP='h' MediaPort='60x1'/></tree>")
                                       << QStringList{"|h|0||"};
    QTest::newRow("port keeps its low 16 bits") << QByteArray("<tree><NO MediaPort='65537'/></tree>")
                                                << QStringList{"||1||"};
    QTest::newRow("another root, other names")
        << QByteArray("<list xmlns:x='urn:x'><dev DeviceName='B'/><x:NO DeviceName='C'/></list>")
        << QStringList{"B||0||", "C||0||"};
    QTest::newRow("empty tree") << QByteArray("<tree/>") << QStringList{};
    QTest::newRow("UTF-8 name") << QByteArray("<tree><NO DeviceName='Tür'/></tree>") << QStringList{"Tür||0||"};
}

void TestDeviceListFile::reading()
{
    QFETCH(QByteArray, xml);
    QList<DeviceListEntry> entries;
    QVERIFY(DeviceListFile::parse(xml, entries));
    QStringList read;
    for (const DeviceListEntry& e : entries)
        read << QStringList{e.name, e.address, QString::number(e.port), e.user, e.password}.join('|');
    QTEST(read, "read");

    // New devices carry the ID type of their address and nothing else.
    const QList<TQDevice*> made = DeviceListFile::toDevices(entries);
    QCOMPARE(made.size(), entries.size());
    for (TQDevice* d : made) {
        QCOMPARE(d->ID, qint64(-1));
        QCOMPARE(d->IDType, d->Address.contains('.') ? 0 : 2);
        QCOMPARE(d->ChannelNum, 0u);
        QVERIFY(!d->IsVirtualDevice);
    }
    qDeleteAll(made);
}

void TestDeviceListFile::notXml()
{
    QList<DeviceListEntry> entries{DeviceListEntry{}};
    QVERIFY(!DeviceListFile::parse("<tree><NO></tree>", entries));
    QCOMPARE(entries.size(), 1);
    QVERIFY(!DeviceListFile::read(m_dir.filePath(QStringLiteral("missing.xml")), entries));

    // What is written reads back, whatever the line layout.
    DeviceListEntry e;
    e.name = QStringLiteral("Hall <1>");
    e.address = QStringLiteral("sn0012345");
    e.port = 6001;
    e.user = QStringLiteral("admin");
    e.password = QStringLiteral("pw\"&'");
    e.channels = QStringList{QStringLiteral("c1"), QStringLiteral("c2")};
    const QString path = m_dir.filePath(QStringLiteral("Device.xml"));
    QVERIFY(DeviceListFile::write(path, {e, e}));
    QCOMPARE(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QList<DeviceListEntry> back;
    QVERIFY(DeviceListFile::read(path, back));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].name, e.name);
    QCOMPARE(back[1].address, e.address);
    QCOMPARE(back[1].port, e.port);
    QCOMPARE(back[1].password, e.password);
}

QTEST_GUILESS_MAIN(TestDeviceListFile)
#include "tst_device_list_file.moc"
