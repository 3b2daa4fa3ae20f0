// What the configuration dialog's status line says when a read or a save
// failed, by what the device's exchange came to: the rule as a table, in
// the shipped English texts.
#include <RemoteFailure.h>

#include <CXmlLanguage.h>

#include <QtTest>

// Lets QVariant carry the type, which addColumn and QFETCH need to pass an outcome from the table
// to the test.
Q_DECLARE_METATYPE(TQRequestOutcome)

class TestRemoteFailure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { UnInitXmlLanguage(); }
    void saysWhy_data();
    void saysWhy();
};

void TestRemoteFailure::initTestCase()
{
    // With TQ_BUILD_DIR unset the path starts at /bin, so the variable has to name the build tree.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    // A failure here keeps Qt Test from running the rows, so missing texts show up once and not as
    // eight wrong messages.
    QVERIFY(LoadedStringCount() > 4954);
}

namespace {
TQRequestOutcome outcome(TQRequestOutcome::Kind kind, unsigned ack = 0)
{
    TQRequestOutcome o;
    o.kind = kind;
    o.ack = ack;
    return o;
}
} // namespace

void TestRemoteFailure::saysWhy_data()
{
    using O = TQRequestOutcome;
    QTest::addColumn<QString>("action");
    QTest::addColumn<TQRequestOutcome>("outcome");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("shown");
    const QString read = QStringLiteral("Reading Live display");
    QTest::newRow("no answer in time") << read << outcome(O::TimedOut) << true
                                       << "Reading Live display failed: the device did not answer in time.";
    // Same outcome as the row above with the right taken away: the text must not change, since
    // silence is no refusal.
    QTest::newRow("no answer, user without the right")
        << read << outcome(O::TimedOut) << false << "Reading Live display failed: the device did not answer in time.";
    QTest::newRow("refused, with its code") << "Save" << outcome(O::Answered, 7) << true
                                            << "Save failed: the device refused it (code 7).";
    // Code 7 again, as in the row before; without the right, the reason replaces the code in the
    // text.
    QTest::newRow("refused a user without the right")
        << "Save all" << outcome(O::Answered, 7) << false
        << "Save all failed: you have no right to do this on the device.";
    QTest::newRow("session ended while waiting") << "Refresh Network" << outcome(O::Lost) << true
                                                 << "Refresh Network failed: the connection to the device was lost.";
    // NotSent shares its wording with Lost.
    QTest::newRow("not logged in") << "Save" << outcome(O::NotSent) << true
                                   << "Save failed: the connection to the device was lost.";
    // The device took the request; what failed was not the exchange.
    QTest::newRow("accepted, page failed") << "Save" << outcome(O::Answered, 0) << true << "Save failed.";
    // The right is false here on purpose: with no refusal from the device, the text must not blame
    // a missing right.
    QTest::newRow("no request made") << read << outcome(O::None) << false << "Reading Live display failed.";
}

void TestRemoteFailure::saysWhy()
{
    QFETCH(QString, action);
    QFETCH(TQRequestOutcome, outcome);
    QFETCH(bool, right);
    QFETCH(QString, shown);
    // Compares the whole sentence, so rewording the English texts means changing these rows too.
    QCOMPARE(RemoteFailure::text(action, outcome, right), shown);
}

QTEST_GUILESS_MAIN(TestRemoteFailure)
#include "tst_remote_failure.moc"
