// The back and forward history of the e-map page, with maps 5, 7 and 9 in
// the model and some deleted on the way.
#include "EmapTestEnv.h"
#include "ModelTestDb.h"

#include <TQEMapsModel.h>
#include <TQEmapForwordAndBackup.h>

#include <QtTest>

#include <memory>

namespace {

// A script of history steps and what each answers:
//   "first e" setFirstCurData, "push e", "back r" backup() returns r,
//   "next r" forword() returns r, "delete m" the map leaves the model,
//   "stacks b|c|f" the back stack (bottom first), current entry and
//   forward stack (bottom first), "can bf" canBackup and canForword as 0/1.
void runScript(TQEmapForwordAndBackup& history, TQEMapsModel* model, const QString& script)
{
    // Empty parts are skipped, so a trailing semicolon in a script does no harm.
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(QLatin1Char(' '));
        const QString op = w.value(0);
        const QString arg = w.value(1);
        if (op == QLatin1String("first")) {
            history.setFirstCurData(arg.toInt());
        } else if (op == QLatin1String("push")) {
            history.pushData(arg.toInt());
        } else if (op == QLatin1String("back")) {
            // On a mismatch QVERIFY2 leaves runScript, so the remaining steps are not run. The
            // step's own text is the failure message.
            QVERIFY2(history.backup() == arg.toInt(), qPrintable(step));
        } else if (op == QLatin1String("next")) {
            QVERIFY2(history.forword() == arg.toInt(), qPrintable(step));
        } else if (op == QLatin1String("delete")) {
            // The map is deleted here once removeEMap has succeeded. The step makes no call on the
            // history, so a later step can run into the vanished ID.
            TQEmap* map = model->emapById(arg.toInt());
            QVERIFY2(map && model->removeEMap(map), qPrintable(step));
            delete map;
        } else if (op == QLatin1String("stacks")) {
            // An empty list joins to an empty string, so a history holding only -1 reads "|-1|".
            auto join = [](const QList<int>& l) {
                QStringList s;
                for (int v : l)
                    s << QString::number(v);
                return s.join(QLatin1Char(','));
            };
            const QString seen = join(history.backStack()) + QLatin1Char('|') + QString::number(history.curData())
                + QLatin1Char('|') + join(history.forwardStack());
            QVERIFY2(seen == arg, qPrintable(step + QStringLiteral(" but ") + seen));
        } else if (op == QLatin1String("can")) {
            const QString seen = QString::number(int(history.canBackup())) + QString::number(int(history.canForword()));
            QVERIFY2(seen == arg, qPrintable(step + QStringLiteral(" but ") + seen));
        } else {
            // A mistyped step fails instead of being skipped unnoticed.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

} // namespace

// Runs scripts against a new database, model and history for each row. Pushing moves the current
// entry onto the back stack, and stepping back moves it onto the forward stack. The answer -2
// stands for a step that led to no usable entry, while -1 is recorded and returned like any other
// entry.
class TestEmapHistory : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void withoutModelNothingMoves();
};

void TestEmapHistory::steps_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("nothing recorded") << "first -1; back -2; next -2; stacks |-1|; can 00";
    // After the pushes the back stack is -1,5,-1 with 7 current. The first step back moves 7 to
    // the forward stack and makes the upper -1 current, giving "-1,5|-1|7".
    QTest::newRow("back through all, then forward through all")
        << "first -1; push 5; push -1; push 7; back -1; stacks -1,5|-1|7; back 5; back -1; back -2; "
           "stacks |-1|7,-1,5; next 5; next -1; next 7; next -2; stacks -1,5,-1|7|";
    // The second step back starts from "-1,5|-1|7". It moves the current -1 forward, drops 5 and
    // lands on the first -1, yet answers -2.
    QTest::newRow("map 5 deleted: stepping back over it ends at nothing")
        << "first -1; push 5; push -1; push 7; delete 5; back -1; back -2; stacks |-1|7,-1";
    QTest::newRow("pushing the current entry records a duplicate")
        << "first -1; push -1; back -1; stacks |-1|-1; back -2";
    QTest::newRow("a push after stepping back forgets the way forward")
        << "first -1; push 5; push 7; back 5; can 11; push 9; can 10; stacks -1,5|9|";
    // From "-1,5|7|9" the deleted 9 is dropped and the history falls back from 7 to 5, so 7 ends
    // up on the forward stack.
    QTest::newRow("forward onto deleted map 9 ends one step behind")
        << "first -1; push 5; push 7; push 9; back 7; delete 9; next 5; stacks -1|5|7";
    // From "-1,5|7|9" the deleted 7 is dropped from the history, 5 becomes current and 9 stays
    // ahead.
    QTest::newRow("forward from deleted map 7 returns the entry before it")
        << "first -1; push 5; push 7; push 9; back 7; delete 7; next 5; stacks -1|5|9";
}

void TestEmapHistory::steps()
{
    QFETCH(QString, script);
    EmapTestEnv env;
    // Fixed IDs let the scripts name the maps. The rows go in before the model is built, as
    // nothing here asks it to load again.
    for (int id : {5, 7, 9})
        QVERIFY(RawSql().exec(QStringLiteral("INSERT INTO TEmap(ID, Name, Path) VALUES(?, 'm', '/m')"), {id}));
    TQEMapsModel model(nullptr);
    TQEmapForwordAndBackup history(&model);
    runScript(history, &model, script);
}

void TestEmapHistory::withoutModelNothingMoves()
{
    TQEmapForwordAndBackup history(nullptr);
    history.setFirstCurData(-1);
    history.pushData(5);
    history.pushData(7);
    // With a model holding map 5 this step would answer 5. Without one it answers -2 and leaves
    // the current entry and back stack as they were.
    QCOMPARE(history.backup(), -2);
    QCOMPARE(history.forword(), -2);
    QCOMPARE(history.curData(), 7);
    QCOMPARE(history.backStack(), (QList<int>{-1, 5}));
}

// Only a core application is created, as no widgets are used here.
QTEST_GUILESS_MAIN(TestEmapHistory)
#include "tst_emap_history.moc"
