// What the device pages' actions say, without a window: the format's final
// answer and what the reboot's answer does.
#include <DeviceTestSupport.h>

#include <DeviceTestScripts.h>
#include <RemoteDeviceFacts.h>

#include <QtTest>

#include <memory>

namespace {

using Script = RemoteTestScript (*)();

} // namespace

// The script column holds this pointer type in a QVariant, so it needs a metatype declaration. The
// macro has to stand at global scope, which is why the unnamed namespace closes above it and opens
// again below.
Q_DECLARE_METATYPE(Script)

namespace {

// Fixes the kind argument, which gives a function without parameters as Script requires; the
// format script fits without such a wrapper.
RemoteTestScript reboot()
{
    return DeviceTestScripts::reboot(RemoteTestKind::Reboot);
}

RemoteTestScript rebootIpc()
{
    return DeviceTestScripts::reboot(RemoteTestKind::RebootIpc);
}

RemoteTestAnswer answer(quint16 type, int length, int formatResult = 0)
{
    RemoteTestAnswer a;
    a.type = type;
    a.length = length;
    a.formatResult = formatResult;
    return a;
}

} // namespace

Q_DECLARE_METATYPE(RemoteTestAnswer)

class TestDevcfgTestScripts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_texts = std::make_unique<NumberedTexts>(); }
    void cleanupTestCase() { m_texts.reset(); }

    void formatTexts_data();
    void formatTexts();
    void answersShown_data();
    void answersShown();

private:
    std::unique_ptr<NumberedTexts> m_texts;
};

void TestDevcfgTestScripts::formatTexts_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("text");
    QTest::newRow("formatted") << 0 << 2195;
    QTest::newRow("failed") << 1 << 2194;
}

void TestDevcfgTestScripts::formatTexts()
{
    QFETCH(int, result);
    QFETCH(int, text);
    QCOMPARE(DeviceTestScripts::formatText(result), text);
}

// Each row pairs a script with one answer. A default-built RemoteTestAnswer stands for nothing
// having arrived yet, and must leave the page disabled.
void TestDevcfgTestScripts::answersShown_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<RemoteTestAnswer>("answer");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("enable");

    // Marks a status the script leaves unset. answersShown puts the same literal in place of the
    // empty optional, so both must change together.
    const QString kept = QStringLiteral("(kept)");
    // The reboot's answer is the connection's end as often as a reply: either
    // enables the page and leaves the line.
    QTest::newRow("reboot answered") << &reboot << answer(303, 4) << kept << true;
    QTest::newRow("reboot's connection ended") << &reboot << answer(303, 0) << kept << true;
    QTest::newRow("reboot not yet") << &reboot << RemoteTestAnswer() << kept << false;
    QTest::newRow("cameras' reboot answered") << &rebootIpc << answer(304, 4) << kept << true;
    // The last argument is the format result: 0 must show "t2195" and 1 "t2194", the same numbers
    // formatTexts expects for those results.
    QTest::newRow("format done") << &DeviceTestScripts::format << answer(309, 16, 0) << "t2195" << true;
    QTest::newRow("format failed") << &DeviceTestScripts::format << answer(309, 16, 1) << "t2194" << true;
    QTest::newRow("format not done yet") << &DeviceTestScripts::format << RemoteTestAnswer() << "t660" << false;
}

void TestDevcfgTestScripts::answersShown()
{
    QFETCH(Script, script);
    QFETCH(RemoteTestAnswer, answer);
    QFETCH(QString, status);
    QFETCH(bool, enable);
    const RemoteTestScript s = script();
    // Ends the test here if the script has no answer handler, before the next line would call it.
    QVERIFY(s.answer);
    const RemoteTestShown shown = s.answer(answer, RemoteDeviceFacts());
    QCOMPARE(shown.status.value_or(QStringLiteral("(kept)")), status);
    QCOMPARE(shown.enable, enable);
    // Holds for every row: neither a reboot nor a format answer may ask for a save or name
    // something to open.
    QVERIFY(!shown.save);
    QVERIFY(shown.open.isEmpty());
}

QTEST_MAIN(TestDevcfgTestScripts)
#include "tst_devcfg_test_scripts.moc"
