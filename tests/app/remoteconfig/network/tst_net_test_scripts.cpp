// What the network pages' tests say, without a window: each result code's
// text, the address an activation answer may open, and each answer as the
// dialog shows it by the device's facts and the edition.
#include <DeviceTestSupport.h>

#include <NetTestScripts.h>
#include <RemoteDeviceFacts.h>

#include <QtTest>

#include <memory>

// Table-driven Qt tests: QTest runs each slot whose name ends in _data first to fill a table, then
// runs the slot of the same name once per row. Most tests hand a device's result code straight to
// a NetTestScripts function and compare the text number it returns. The last one goes through the
// layer above: it builds a whole script from a function pointer and gives its answer function a
// device answer and a set of facts. It then compares the status, the two flags and the address
// that come back. Expected statuses are written as t and the text number, so t1687 stands for text
// 1687.
Q_DECLARE_METATYPE(RemoteTestAnswer)
Q_DECLARE_METATYPE(RemoteDeviceFacts)

namespace {

using Script = RemoteTestScript (*)();

} // namespace

// The macro specialises a Qt template and so must stand at global scope, which is why the unnamed
// namespace closes before it and opens again after. Without it the function pointer could not be a
// column of the table.
Q_DECLARE_METATYPE(Script)

namespace {

// Sets just the three facts the tables vary; every other fact keeps the default of
// RemoteDeviceFacts. A row that depends on another fact needs it added here.
RemoteDeviceFacts device(int classNibble, bool resultCodes = false, bool trivel = false)
{
    RemoteDeviceFacts f;
    f.classNibble = classNibble;
    f.resultCodes = resultCodes;
    f.editions.trivel = trivel;
    return f;
}

// An answer as a page keeps it; type 0 with no text is none yet.
RemoteTestAnswer answer(int code, quint16 type, const QString& text = {})
{
    RemoteTestAnswer a;
    a.code = code;
    a.type = type;
    a.text = text;
    // Type 0 forces the length to 0 even when a text is given, which the row for an ID not yet
    // received relies on. Otherwise the length counts UTF-8 bytes, not characters: "A1B2" gives 8,
    // and an empty text gives 4.
    a.length = type == 0 ? 0 : 4 + int(text.toUtf8().size());
    return a;
}

} // namespace

class TestNetTestScripts : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test function, so one NumberedTexts object serves all rows.
    void initTestCase() { m_texts = std::make_unique<NumberedTexts>(); }
    // Ends the object's life while QTest is still running, not later in the destructor of the test
    // class.
    void cleanupTestCase() { m_texts.reset(); }

    void mailTexts_data();
    void mailTexts();
    void ddnsTexts_data();
    void ddnsTexts();
    void ddnsSavingTexts_data();
    void ddnsSavingTexts();
    void cloudActivateTexts_data();
    void cloudActivateTexts();
    void ftpTexts_data();
    void ftpTexts();
    void authorisationAddresses_data();
    void authorisationAddresses();
    void answersShown_data();
    void answersShown();

private:
    std::unique_ptr<NumberedTexts> m_texts;
};

// 1687 is the expected answer for every code without its own text, so the gaps at 2, 5 and 9 are
// tested as well as the codes around them.
void TestNetTestScripts::mailTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("text");
    QTest::newRow("0 sent") << 0 << 1670;
    QTest::newRow("1") << 1 << 1671;
    QTest::newRow("2 has no text of its own") << 2 << 1687;
    QTest::newRow("3") << 3 << 1672;
    QTest::newRow("4") << 4 << 1673;
    QTest::newRow("5 has no text of its own") << 5 << 1687;
    QTest::newRow("8") << 8 << 1674;
    QTest::newRow("9 has no text of its own") << 9 << 1687;
    // From 10 to 21 the rows fit code plus 1665: 10 gives 1675, 15 gives 1680 and 21 gives 1686.
    // Both ends and the first code past the end are listed to catch a bound that is off by one.
    QTest::newRow("10 first of the run") << 10 << 1675;
    QTest::newRow("15 inside the run") << 15 << 1680;
    QTest::newRow("21 last of the run") << 21 << 1686;
    QTest::newRow("22 past the run") << 22 << 1687;
    QTest::newRow("negative") << -1 << 1687;
}

void TestNetTestScripts::mailTexts()
{
    QFETCH(int, code);
    QFETCH(int, text);
    QCOMPARE(NetTestScripts::mailText(code), text);
}

// Codes 1 and 4 expect the same numbers as the mail table, while 0 has its own. The other numbers
// belong to this table or are the shared fallback 1687.
void TestNetTestScripts::ddnsTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("text");
    QTest::newRow("0 reached") << 0 << 1688;
    QTest::newRow("1 shares the mail text") << 1 << 1671;
    QTest::newRow("2 has no text of its own") << 2 << 1687;
    QTest::newRow("4 shares the mail text") << 4 << 1673;
    QTest::newRow("5") << 5 << 1690;
    QTest::newRow("6") << 6 << 1691;
    QTest::newRow("11") << 11 << 1692;
    QTest::newRow("12 has no text of its own") << 12 << 1687;
    QTest::newRow("13") << 13 << 1693;
    QTest::newRow("14 before the first run") << 14 << 1687;
    // Two runs with different offsets: 15 to 19 fit code plus 1679, and 22 to 27 fit code plus
    // 1677. The text numbers go on without a break, 1698 then 1699, though the codes skip 20 and
    // 21, so one offset cannot serve both.
    QTest::newRow("15 first run starts") << 15 << 1694;
    QTest::newRow("19 first run ends") << 19 << 1698;
    QTest::newRow("20 between the runs") << 20 << 1687;
    QTest::newRow("22 second run starts") << 22 << 1699;
    QTest::newRow("27 second run ends") << 27 << 1704;
    QTest::newRow("28 past the runs") << 28 << 1687;
    QTest::newRow("negative") << -4 << 1687;
}

void TestNetTestScripts::ddnsTexts()
{
    QFETCH(int, code);
    QFETCH(int, text);
    QCOMPARE(NetTestScripts::ddnsText(code), text);
}

// The save flag does not follow from the text being an error or not: 0 saves, 1 to 8 do not, and
// the codes outside that range, here 9 and -4, share text 2179 and save again. Codes 4, 5 and 6
// share one text.
void TestNetTestScripts::ddnsSavingTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("text");
    QTest::addColumn<bool>("save");
    QTest::newRow("0 saves") << 0 << 2172 << true;
    QTest::newRow("1 does not") << 1 << 2173 << false;
    QTest::newRow("2 does not") << 2 << 2174 << false;
    QTest::newRow("3 does not") << 3 << 2175 << false;
    QTest::newRow("4 does not") << 4 << 2176 << false;
    QTest::newRow("5 does not") << 5 << 2176 << false;
    QTest::newRow("6 does not") << 6 << 2176 << false;
    QTest::newRow("7 does not") << 7 << 2177 << false;
    QTest::newRow("8 does not") << 8 << 2178 << false;
    QTest::newRow("9 saves") << 9 << 2179 << true;
    QTest::newRow("negative saves") << -4 << 2179 << true;
}

void TestNetTestScripts::ddnsSavingTexts()
{
    QFETCH(int, code);
    QFETCH(int, text);
    QFETCH(bool, save);
    const NetTestScripts::DdnsSaving s = NetTestScripts::ddnsSavingText(code);
    QCOMPARE(s.text, text);
    QCOMPARE(s.save, save);
}

// Two separate negative groups: -1 to -3 give 665 to 667, and -101 to -104 give 668 to 671. The
// codes next to each group must fall back to 672, as must 2 and 127.
void TestNetTestScripts::cloudActivateTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("text");
    QTest::newRow("-105 unknown") << -105 << 672;
    QTest::newRow("-104") << -104 << 671;
    QTest::newRow("-103") << -103 << 670;
    QTest::newRow("-102") << -102 << 669;
    QTest::newRow("-101") << -101 << 668;
    QTest::newRow("-100 unknown") << -100 << 672;
    QTest::newRow("-4 unknown") << -4 << 672;
    QTest::newRow("-3") << -3 << 667;
    QTest::newRow("-2") << -2 << 666;
    QTest::newRow("-1") << -1 << 665;
    QTest::newRow("0 activated") << 0 << 1705;
    QTest::newRow("1") << 1 << 1706;
    QTest::newRow("2 unknown") << 2 << 672;
    QTest::newRow("127, too short for a code") << 127 << 672;
}

void TestNetTestScripts::cloudActivateTexts()
{
    QFETCH(int, code);
    QFETCH(int, text);
    // The function is tested with a signed byte. All codes in the table fit in one, so the cast
    // changes none of them; a row with 253 would be tested as -3.
    QCOMPARE(NetTestScripts::cloudActivateText(qint8(code)), text);
}

// An expected 0 means there is no numbered text, and the dialog then shows what the device wrote.
// For a recorder the rows fit code plus 1756, from 0 to 6; a camera gets 0 even for code 3, which
// a recorder maps to 1759.
void TestNetTestScripts::ftpTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("recorder");
    QTest::addColumn<int>("text");
    QTest::newRow("recorder 0") << 0 << true << 1756;
    QTest::newRow("recorder 3") << 3 << true << 1759;
    QTest::newRow("recorder 6") << 6 << true << 1762;
    QTest::newRow("recorder 7: the device's words") << 7 << true << 0;
    QTest::newRow("recorder -1: the device's words") << -1 << true << 0;
    QTest::newRow("camera 3: the device's words") << 3 << false << 0;
}

void TestNetTestScripts::ftpTexts()
{
    QFETCH(int, code);
    QFETCH(bool, recorder);
    QFETCH(int, text);
    QCOMPARE(NetTestScripts::ftpText(code, recorder), text);
}

void TestNetTestScripts::authorisationAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://cloud.example.net/auth?d=7" << "https://cloud.example.net/auth?d=7";
    QTest::newRow("http") << "http://cloud.example.net/a" << "http://cloud.example.net/a";
    // The expected scheme is in small letters because QUrl keeps schemes that way.
    QTest::newRow("scheme in capitals") << "HTTPS://cloud.example.net/a" << "https://cloud.example.net/a";
    QTest::newRow("spaces around") << "  https://cloud.example.net/a \n" << "https://cloud.example.net/a";
    QTest::newRow("a file") << "file:///etc/passwd" << "";
    QTest::newRow("a script") << "javascript:alert(1)" << "";
    QTest::newRow("a program's scheme") << "ssh://cloud.example.net" << "";
    // The scheme is accepted elsewhere in this table, so this row fails on the missing host alone.
    QTest::newRow("no host") << "https://" << "";
    QTest::newRow("no scheme") << "cloud.example.net/a" << "";
    QTest::newRow("empty") << "" << "";
}

void TestNetTestScripts::authorisationAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    // A refused text is expected as an empty QUrl, whose string form is empty and so matches the
    // empty column.
    QCOMPARE(NetTestScripts::authorisationAddress(text).toString(), opened);
}

void TestNetTestScripts::answersShown_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<RemoteDeviceFacts>("facts");
    QTest::addColumn<RemoteTestAnswer>("answer");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("opened");

    // The first two facts differ only in resultCodes, so the same answer given to both shows
    // whether the text comes from the code or from the device.
    const RemoteDeviceFacts codes = device(DeviceKind::Recorder, true);
    const RemoteDeviceFacts words = device(DeviceKind::Recorder, false);
    const RemoteDeviceFacts trivel = device(DeviceKind::Recorder, true, true);
    const RemoteDeviceFacts camera = device(DeviceKind::IpCamera, true);
    // Class 6 is a recorder to the pages.
    const RemoteDeviceFacts analogIp = device(DeviceKind::AnalogIpRecorder, true);
    const QString reply = QStringLiteral("550 mailbox unavailable");
    const RemoteTestAnswer none;
    // The defaults stand for nothing to save and no address to open, so a row names these only
    // when it expects otherwise.
    auto row = [](const char* name, Script s, const RemoteDeviceFacts& f, const RemoteTestAnswer& a,
                  const QString& status, bool enable, bool save = false, const QString& opened = {}) {
        QTest::newRow(name) << s << f << a << status << enable << save << opened;
    };
    using namespace NetTestScripts;
    // Code 2 has no mail text of its own, so 1687 is shown and the reply is ignored. The next row
    // gives the same answer to a device without result codes and expects the reply itself.
    row("e-mail by code", &emailTest, codes, answer(2, 301, reply), "t1687", true);
    row("e-mail in the device's words", &emailTest, words, answer(2, 301, reply), reply, true);
    row("e-mail not yet", &emailTest, codes, none, "t660", false);
    row("cloud e-mail by code", &cloudEmailTest, codes, answer(3, 301, reply), "t1672", true);
    row("cloud e-mail in the device's words", &cloudEmailTest, words, answer(3, 301, reply), reply, true);
    row("DDNS", &ddnsTest, codes, answer(5, 302), "t1690", true);
    row("DDNS not yet", &ddnsTest, codes, none, "t660", false);
    // The edition switches the same script to the saving texts: code 5 gives t1690 for the plain
    // recorder above but t2176 here.
    row("saving DDNS 0 saves", &ddnsTest, trivel, answer(0, 302), "t2172", true, true);
    row("saving DDNS 5 does not", &ddnsTest, trivel, answer(5, 302), "t2176", true, false);
    row("saving DDNS not yet", &ddnsTest, trivel, none, "t660", false, false);
    row("DDNS ID refused", &ddnsGetId, codes, answer(-1, 403), "t1775", true);
    row("DDNS ID given", &ddnsGetId, codes, answer(0, 403, QStringLiteral("A1B2")), "t1776", true);
    // Only the byte count and the type say whether the ID's answer came.
    row("DDNS ID not yet", &ddnsGetId, codes, answer(0, 0, QStringLiteral("x")), "t660", false);
    row("FTP on a recorder", &ftpTest, codes, answer(3, 323, reply), "t1759", true);
    row("FTP on a class-6 recorder", &ftpTest, analogIp, answer(3, 323, reply), "t1759", true);
    row("FTP on a camera", &ftpTest, camera, answer(3, 323, reply), reply, true);
    // Code 9 lies past the recorder's FTP texts, so the reply is shown even though the device has
    // result codes.
    row("FTP code past the texts", &ftpTest, codes, answer(9, 323, reply), reply, true);
    row("FTP not yet", &ftpTest, codes, none, "t660", false);
    // 0xFD is 253, which read as a signed byte is -3, and -3 has text 667. Read unsigned, it would
    // match no known code.
    row("activation 0xFD reads signed", &cloudActivation, codes, answer(0xFD, 321), "t667", true);
    row("activation 1", &cloudActivation, codes, answer(1, 321), "t1706", true);
    row("activation 0 opens its address", &cloudActivation, codes,
        answer(0, 321, QStringLiteral("https://cloud.example.net/auth?d=7")), "t1705", true, false,
        QStringLiteral("https://cloud.example.net/auth?d=7"));
    row("activation 0 opens no file", &cloudActivation, codes, answer(0, 321, QStringLiteral("file:///etc/passwd")),
        "t1705", true);
    // The address is one that code 0 could open, so this row shows that the code decides too.
    row("activation 1 opens nothing", &cloudActivation, codes,
        answer(1, 321, QStringLiteral("https://cloud.example.net/auth")), "t1706", true);
    // The upgrade check's answer comes as the activation's: the page speaks.
    row("upgrade answer clears the line", &cloudActivation, codes, answer(0, 337, QStringLiteral("x")), "", false);
    row("activation not yet", &cloudActivation, codes, none, "t660", false);
}

void TestNetTestScripts::answersShown()
{
    QFETCH(Script, script);
    QFETCH(RemoteDeviceFacts, facts);
    // From here on the local variable hides the helper function of the same name.
    QFETCH(RemoteTestAnswer, answer);
    QFETCH(QString, status);
    QFETCH(bool, enable);
    QFETCH(bool, save);
    QFETCH(QString, opened);

    const RemoteTestScript s = script();
    // Leaves the row before the call below if the script carries no answer function.
    QVERIFY(s.answer);
    const RemoteTestShown shown = s.answer(answer, facts);
    // The status is optional: unset leaves the line as it is, an empty string clears it. The
    // marker keeps the two apart, so the upgrade row, which expects an empty string, fails if the
    // status is merely unset.
    QCOMPARE(shown.status.value_or(QStringLiteral("(kept)")), status);
    QCOMPARE(shown.enable, enable);
    QCOMPARE(shown.save, save);
    QCOMPARE(shown.open.toString(), opened);
}

// Creates an application object before running the class. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp needs its meta-object code in the same unit.
QTEST_MAIN(TestNetTestScripts)
#include "tst_net_test_scripts.moc"
