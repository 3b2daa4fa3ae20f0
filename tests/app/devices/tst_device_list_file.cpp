// The device list file without a window: the block cipher against the
// published vector, the key setting, Base64 both ways, the password block
// (limits, damaged and hostile attributes, UTF-8 and old Latin-1 files) and
// how a file is read: which elements make entries, which are refused and
// why, and which files give nothing at all.
#include <DeviceListCipher.h>
#include <DeviceListFile.h>
#include <GlobalArg.h>
#include <TQAppSettingItem.h>
#include <TQDevice.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

// A null value removes the entry, while an empty but non-null one is stored as an empty string.
// The "missing" and "empty" rows of keySetting() depend on that difference, and cleanup() relies
// on the null case, because setKey({}) passes a null string.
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

// Builds the cipher text of one password block by hand, so tests can use plain bytes that
// encipherPassword() would not produce. The block has 32 bytes: "ab" becomes two letters and 30
// zeros, and input longer than 32 bytes would be cut. The key in force at the time of the call is
// used.
QByteArray enciphered(const QByteArray& plain)
{
    QByteArray block = plain;
    block.resize(32, '\0');
    DeviceListCipher::aes_endec(block.data(), 32);
    return block;
}

// Encodes bytes of any length, not only whole password blocks, which lets tests build attributes
// that are too short or too long.
QString base64Of(const QByteArray& bytes)
{
    // Four characters for every started group of three bytes, plus one byte for the terminating
    // zero: 32 bytes need 4 * 11 + 1 = 45. fromLatin1() below reads up to that zero, so the extra
    // byte must stay.
    QByteArray text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    DeviceListCipher::base64_bits_to_64(text.data(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        int(bytes.size()));
    return QString::fromLatin1(text.constData());
}

} // namespace

// Qt Test calls initTestCase() once before the tests and cleanup() after each test function and
// each data row. A function with a _data() partner runs once per row of it.
class TestDeviceListFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Removes any key a test has set, so the next function or row starts with the built-in key
    // again. Without it, a test that failed halfway would leave its key to the tests after it.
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
    void files();

private:
    // Holds the settings file and the device list files of files(). The directory and its contents
    // are deleted when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Points the settings at a file in the temporary directory before any test calls setKey(). Without
// this step the tests would write and remove the export key in whatever settings file is
// configured otherwise.
void TestDeviceListFile::initTestCase()
{
    *GlobalArg::settingConfigPath() = m_dir.filePath(QStringLiteral("client.ini"));
}

void TestDeviceListFile::publishedVector()
{
    // The vector holds for this key only, so the key goes through the setting. This also shows
    // that the cipher takes its key from there.
    setKey(QStringLiteral("000102030405060708090a0b0c0d0e0f"));
    QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Two equal blocks must give two equal cipher blocks, as the comparison with expected +
    // expected demands. Each 16 bytes are enciphered on their own, without chaining to the block
    // before.
    block += block;
    DeviceListCipher::aes_endec(block.data(), 32);
    const QByteArray expected = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QCOMPARE(block, expected + expected);
    DeviceListCipher::aes_dec(block.data(), 32);
    QCOMPARE(block.toHex(), QByteArray("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));

    // A length of 0 takes the text and its terminating zero: one block here.
    char text[32] = "abc";
    // "abc" and its zero are 4 bytes, rounded up to one block of 16. The buffer has 32 bytes so
    // that the check of the second half can show nothing was written past that block.
    DeviceListCipher::aes_endec(text, 0);
    QVERIFY(std::memcmp(text, "abc", 3) != 0);
    QCOMPARE(QByteArray(text + 16, 16), QByteArray(16, '\0'));
    // Deciphering needs the explicit length 16, because cipher text has no terminating zero to
    // measure by. The zero that ends "abc" comes back with the block.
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

    // The null string makes setKey() remove the entry, so this row expects the built-in key
    // without a warning. The "empty" row stores an empty value and expects the warning as well.
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("32 hex digits") << "00112233445566778899AABBCCDDEEFF" << true;
    // One digit short of 16 bytes. The value is refused as a whole and the built-in key takes its
    // place; nothing is padded.
    QTest::newRow("31 digits") << "00112233445566778899aabbccddeef" << false;
    // The length is right and a single character is not a hex digit. QByteArray::fromHex() would
    // skip that character silently, so the digits need a check of their own.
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
    // A value that is present but unusable must be reported. The expected message has to be
    // registered before exportKey() runs, and Qt Test fails the row if the warning does not come.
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
    // The bytes fb ff split into the six-bit values 62, 63 and 60, giving "+", "/" and "8". This
    // row covers the last two characters of the alphabet and would catch bytes treated as signed.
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
    // Padding ends the decoding with success: "Zm8=" gives 2 bytes and the group "Zm9v" after it
    // is ignored.
    QTest::newRow("stops after the padded group") << QByteArray("Zm8=Zm9v") << 2 << QByteArray("fo");
    // A carriage return between groups counts as the end of the text, so the result is the 3 bytes
    // before it and not -1.
    QTest::newRow("stops at a carriage return") << QByteArray("Zm9v\rYmFy") << 3 << QByteArray("foo");
    QTest::newRow("character outside the alphabet") << QByteArray("Zm9v*mFy") << -1 << QByteArray("foo");
    // After "Zm9v" only two characters are left and no padding. The result is -1, although the 3
    // bytes of the first group are already in the output.
    QTest::newRow("group cut short") << QByteArray("Zm9vYm") << -1 << QByteArray("foo");
    QTest::newRow("padding in front") << QByteArray("=m9v") << -1 << QByteArray();
}

void TestDeviceListFile::base64Decode()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    // Zero-filled and larger than any decoded row needs; the longest gives 6 bytes. The decoder
    // gets no size for its output, so the caller must provide enough room.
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

    // Exactly the 32 bytes of a block, so no zero is left to end the password. Reading it back
    // must stop at the block's length.
    const QString p32 = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    // 32 bytes make ten full groups and one of two bytes, so the attribute has 44 characters and
    // ends in a single "=". Shorter passwords are padded to the block and give the same length.
    QTest::newRow("32 bytes") << p32 << 44 << p32;
    // A password that does not fit is not cut to 32 bytes: the attribute is empty. A cut password
    // would look valid in the file but fail at the device.
    QTest::newRow("33 bytes: empty") << p32 + "x" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("short") << "admin" << 44 << "admin";
    // 8 letters, two of them with 2 bytes in UTF-8, and the 3 bytes of the euro sign: 13 bytes,
    // well within the block.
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
    // The bytes are 70 E4 DF. E4 opens a three-byte UTF-8 sequence but DF cannot continue one, so
    // the block is recognised as not UTF-8 and read as Latin-1.
    QCOMPARE(DeviceListCipher::decipherPassword(base64Of(enciphered(latin.toLatin1()))), latin);

    // Damaged attributes give an empty password, never stray bytes.
    const QString good = DeviceListCipher::encipherPassword(QStringLiteral("secret"));
    // The first 40 characters decode to 30 good bytes before the "*" is met. Those bytes must be
    // dropped instead of being deciphered as part of a block.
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
    // A row expects either a failure with two empty lists or an empty failure text with the
    // entries and refusals listed. Missing attributes show as empty parts between the bars.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("failure");  // "" when read
    QTest::addColumn<QStringList>("read"); // line|name|address|port|user|password per entry
    QTest::addColumn<QStringList>("refused"); // line|why|name|address|port

    // Enciphered while no export key is set. cleanup() keeps it that way between rows, so parse()
    // deciphers with the same key.
    const QByteArray secret = DeviceListCipher::encipherPassword(QStringLiteral("s3cret")).toLatin1();
    const QByteArray good = "<NO DeviceName='A' IP='10.0.0.1' MediaPort='6001' UserName='u' Password='" + secret
                            + "' encode='1' channel1='c1'/>";
    QTest::newRow("enciphered") << "<tree>" + good + "</tree>" << "" << QStringList{"1|A|10.0.0.1|6001|u|s3cret"}
                                << QStringList{};
    QTest::newRow("encode missing: plain")
        << QByteArray("<tree><NO DeviceName='A' IP='h' MediaPort='1' Password='plain'/></tree>") << ""
        << QStringList{"1|A|h|1||plain"} << QStringList{};
    // With encode='0' the attribute is taken literally, even though it holds valid cipher text.
    // The port 65535 is the highest one accepted; 65536 is refused further down.
    QTest::newRow("encode 0: plain") << "<tree><NO IP='h' MediaPort='65535' Password='" + secret + "' encode='0'/></tree>"
                                     << "" << QStringList{"1||h|65535||" + QString::fromLatin1(secret)}
                                     << QStringList{};
    // A password that cannot be decoded does not cost the entry: the device is read with an empty
    // password.
    QTest::newRow("encode 1, bad Base64")
        << QByteArray("<tree><NO IP='h' MediaPort='7' Password='%%%' encode='1'/></tree>") << ""
        << QStringList{"1||h|7||"} << QStringList{};
    QTest::newRow("UTF-8 name") << QByteArray("<tree><NO DeviceName='Tür' IP='h' MediaPort='8'/></tree>") << ""
                                << QStringList{"1|Tür|h|8||"} << QStringList{};
    QTest::newRow("empty tree") << QByteArray("<tree/>") << "" << QStringList{} << QStringList{};

    // Only the device elements of the root make entries.
    QTest::newRow("comment, instruction and text around a device")
        << "<?xml version='1.0'?>\n<!-- list -->\n<tree>\n  <!-- first -->\n  <?tq keep?>\n  loose text\n  " + good
               + "\n</tree>\n<!-- end -->\n"
        << "" << QStringList{"7|A|10.0.0.1|6001|u|s3cret"} << QStringList{};
    // Only the element named NO directly under the root counts. The one with a namespace prefix
    // and the one nested inside another NO are passed over without being listed as refused.
    QTest::newRow("elements of other names")
        << QByteArray("<tree><dev IP='h' MediaPort='1'/><x:NO xmlns:x='urn:x' IP='h' MediaPort='2'/>"
                      "<NO IP='h' MediaPort='3'><NO IP='h' MediaPort='4'/></NO></tree>")
        << "" << QStringList{"1||h|3||"} << QStringList{};
    QTest::newRow("another root") << QByteArray("<Logs>\n<NO IP='h' MediaPort='1'/>\n</Logs>") << "not a device list"
                                  << QStringList{} << QStringList{};

    // A refused element leaves the others.
    QByteArray ports = "<tree>\n";
    for (const char* port : {"99999", "-1", "abc", "0", "65536", "", "6001", "60x1"})
        ports += QByteArray("<NO DeviceName='P") + port + "' IP='10.0.0.9' MediaPort='" + port + "'/>\n";
    ports += "<NO DeviceName='no port' IP='10.0.0.9'/>\n<NO DeviceName='no address' MediaPort='6002'/>\n</tree>";
    QTest::newRow("bad ports and no address")
        << ports << "" << QStringList{"8|P6001|10.0.0.9|6001||"}
        << QStringList{"2|port|P99999|10.0.0.9|99999", "3|port|P-1|10.0.0.9|-1", "4|port|Pabc|10.0.0.9|abc",
                       "5|port|P0|10.0.0.9|0",         "6|port|P65536|10.0.0.9|65536", "7|port|P|10.0.0.9|",
                       "9|port|P60x1|10.0.0.9|60x1",   "10|port|no port|10.0.0.9|",
                       "11|address|no address||6002"};

    // Nothing at all from a file that is not a whole device list.
    const QByteArray whole = "<tree>\n" + good + "\n" + good + "\n</tree>\n";
    QTest::newRow("cut inside an element") << whole.left(whole.lastIndexOf("encode")) << "cut short at 3"
                                           << QStringList{} << QStringList{};
    QTest::newRow("cut before the root's end") << whole.left(whole.lastIndexOf("</tree>")) << "cut short at 4"
                                               << QStringList{} << QStringList{};
    QTest::newRow("empty") << QByteArray("") << "empty" << QStringList{} << QStringList{};
    // A declaration without a root element counts as empty, not as cut short.
    QTest::newRow("blanks and a declaration") << QByteArray("<?xml version='1.0'?>\n\n") << "empty"
                                              << QStringList{} << QStringList{};
    QTest::newRow("binary") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") << "not XML at 1"
                            << QStringList{} << QStringList{};
    QTest::newRow("unclosed element") << "<tree>" + good + "<NO></tree>" << "not XML at 1" << QStringList{}
                                      << QStringList{};
    QTest::newRow("junk after the root") << "<tree>" + good + "</tree>\n<tree/>" << "not XML at 2"
                                         << QStringList{} << QStringList{};
}

void TestDeviceListFile::reading()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, failure);
    const DeviceListReading r = DeviceListFile::parse(xml);
    QString got;
    // Turns the failure, with its line where that matters, into the short text used by the rows.
    switch (r.failure) {
    case DeviceListReading::None:
        break;
    case DeviceListReading::Empty:
        got = "empty";
        break;
    case DeviceListReading::CutShort:
        got = QStringLiteral("cut short at %1").arg(r.line);
        break;
    case DeviceListReading::NotXml:
        got = QStringLiteral("not XML at %1").arg(r.line);
        QVERIFY(!r.detail.isEmpty());
        break;
    case DeviceListReading::NotADeviceList:
        got = "not a device list";
        // For a foreign root the detail carries the name of that root element, which is "Logs" in
        // the one row that gets here.
        QCOMPARE(r.detail, QStringLiteral("Logs"));
        break;
    default:
        // Any other failure becomes its number. No row expects a number, so the comparison below
        // fails and shows which value came.
        got = QString::number(r.failure);
        break;
    }
    QCOMPARE(got, failure);
    QStringList read;
    for (const DeviceListEntry& e : r.entries)
        read << QStringList{QString::number(e.line), e.name, e.address, QString::number(e.port), e.user, e.password}
                    .join('|');
    QTEST(read, "read");
    QStringList refused;
    for (const DeviceListRefusal& e : r.refused)
        refused << QStringList{QString::number(e.line), e.reason == DeviceListRefusal::BadPort ? "port" : "address",
                               e.name, e.address, e.port}
                       .join('|');
    QTEST(refused, "refused");

    // New devices carry the ID type of their address and nothing else.
    const QList<TQDevice*> made = DeviceListFile::toDevices(r.entries);
    // One device for each entry, and the caller owns them: they are deleted at the end of the
    // test.
    QCOMPARE(made.size(), r.entries.size());
    for (TQDevice* d : made) {
        QCOMPARE(d->ID, qint64(-1));
        QCOMPARE(d->IDType, d->Address.contains('.') ? 0 : 2);
        QCOMPARE(d->ChannelNum, 0u);
        QVERIFY(!d->IsVirtualDevice);
    }
    qDeleteAll(made);
}

void TestDeviceListFile::files()
{
    QCOMPARE(DeviceListFile::read(m_dir.filePath(QStringLiteral("missing.xml"))).failure,
             DeviceListReading::CannotOpen);

    // What is written reads back, whatever the line layout.
    DeviceListEntry e;
    // The angle brackets here and the quotes and ampersand in the password have a meaning in XML.
    // They only come back unchanged if writing escapes them.
    e.name = QStringLiteral("Hall <1>");
    e.address = QStringLiteral("sn0012345");
    e.port = 6001;
    e.user = QStringLiteral("admin");
    e.password = QStringLiteral("pw\"&'");
    e.channels = QStringList{QStringLiteral("c1"), QStringLiteral("c2")};
    const QString path = m_dir.filePath(QStringLiteral("Device.xml"));
    QVERIFY(DeviceListFile::write(path, {e, e}));
    // Qt reports the current user's rights in addition to the owner's, so the user bits are masked
    // out first. What is left must be exactly read and write for the owner, with nothing for group
    // or others, since the file holds passwords.
    QCOMPARE(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    const DeviceListReading back = DeviceListFile::read(path);
    QVERIFY(back.ok());
    QCOMPARE(back.entries.size(), 2);
    QCOMPARE(back.entries[1].name, e.name);
    QCOMPARE(back.entries[1].address, e.address);
    QCOMPARE(back.entries[1].port, e.port);
    QCOMPARE(back.entries[1].password, e.password);

    // A long file reports how far it got, and stops when asked to.
    QList<DeviceListEntry> many(5000, e);
    QVERIFY(DeviceListFile::write(path, many));
    const qint64 size = QFileInfo(path).size();
    QList<qint64> seen;
    // Returning true lets the reading go on. Should the total ever differ from the file's size,
    // the callback would cancel and the count of 5000 would not be reached.
    QCOMPARE(DeviceListFile::read(path, [&](qint64 done, qint64 total) {
                 seen << done;
                 return total == size;
             }).entries.size(),
             5000);
    QVERIFY(seen.size() > 5);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.last(), size);
    // Goes on only while nothing has been read, so the first report with done above 0 stops the
    // reading. The result then has no entries, not even a partial list.
    const DeviceListReading stopped = DeviceListFile::read(path, [](qint64 done, qint64) { return done == 0; });
    QCOMPARE(stopped.failure, DeviceListReading::Cancelled);
    QVERIFY(stopped.entries.isEmpty());

    // A directory where the file should go: nothing written, and why.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("taken.xml")));
    QString reason;
    QVERIFY(!DeviceListFile::write(m_dir.filePath(QStringLiteral("taken.xml")), {e}, &reason));
    QVERIFY(!reason.isEmpty());
}

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestDeviceListFile)
#include "tst_device_list_file.moc"
