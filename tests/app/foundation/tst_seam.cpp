// The seams between the layers: every part of a seam is called, in the
// order added; questions take the first answer; a seam with one part falls
// back to the interface's own bodies; parts leave with their lifetime
// object or scope, also while the seam is being called, from any thread.
#include "TQSeam.h"

#include <QObject>
#include <QStringList>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A seam of the kind a lower layer declares: steps, a question, and bodies
// for while nothing is added.
class Steps
{
public:
    virtual ~Steps() = default;
    virtual void step(QStringList& log) {}
    virtual int answer() { return 0; }
    virtual QString name() { return QStringLiteral("stand-in"); }
};

class Part : public Steps
{
public:
    Part(QString name, int answer = 0) : m_name(std::move(name)), m_answer(answer) {}
    void step(QStringList& log) override { log << m_name; }
    int answer() override { return m_answer; }
    QString name() override { return m_name; }

private:
    QString m_name;
    int m_answer;
};

QStringList stepLog()
{
    QStringList log;
    TQSeam<Steps>::each([&](Steps& s) { s.step(log); });
    return log;
}

} // namespace

class TestSeam : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(TQSeam<Steps>::isEmpty()); }

    void everyPartIsCalledInTheOrderAdded()
    {
        Part recording(QStringLiteral("recording")), alarms(QStringLiteral("alarms"));
        QCOMPARE(stepLog(), QStringList());
        TQSeam<Steps>::add(&recording);
        TQSeam<Steps>::add(&alarms);
        // A part added again keeps its place and is called once.
        TQSeam<Steps>::add(&recording);
        QCOMPARE(stepLog(), (QStringList{"recording", "alarms"}));
        TQSeam<Steps>::remove(&recording);
        QCOMPARE(stepLog(), QStringList{"alarms"});
        TQSeam<Steps>::remove(&alarms);
    }

    void aQuestionTakesTheFirstAnswer_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("expected");
        QTest::newRow("no part") << QList<int>{} << 0;
        QTest::newRow("no part answers") << QList<int>{0, 0} << 0;
        QTest::newRow("the second answers") << QList<int>{0, 7} << 7;
        QTest::newRow("both answer") << QList<int>{5, 7} << 5;
    }
    void aQuestionTakesTheFirstAnswer()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, expected);
        std::vector<std::unique_ptr<Part>> parts;
        std::vector<std::unique_ptr<TQSeamPart<Steps>>> added;
        for (int a : answers) {
            parts.push_back(std::make_unique<Part>(QString::number(a), a));
            added.push_back(std::make_unique<TQSeamPart<Steps>>(parts.back().get()));
        }
        QCOMPARE(TQSeam<Steps>::first([](Steps& s) { return s.answer(); }), expected);
    }

    void oneFallsBackToTheInterfacesOwnBodies()
    {
        QCOMPARE(TQSeam<Steps>::one().name(), QStringLiteral("stand-in"));
        Part fake(QStringLiteral("fake"));
        {
            TQSeamPart<Steps> added(&fake);
            QCOMPARE(TQSeam<Steps>::one().name(), QStringLiteral("fake"));
        }
        QCOMPARE(TQSeam<Steps>::one().name(), QStringLiteral("stand-in"));
    }

    void aPartLeavesWithItsLifetimeObject()
    {
        Part window(QStringLiteral("window"));
        auto* owner = new QObject;
        TQSeam<Steps>::add(&window, owner);
        QCOMPARE(stepLog(), QStringList{"window"});
        delete owner;
        QCOMPARE(stepLog(), QStringList());
    }

    // A part that removes itself and adds another while it is called: the
    // call in progress runs over the parts it started with.
    void partsMayChangeTheSeamWhileCalled()
    {
        Part later(QStringLiteral("later"));
        struct Leaving : Steps
        {
            Steps* next = nullptr;
            void step(QStringList& log) override
            {
                log << QStringLiteral("leaving");
                TQSeam<Steps>::remove(this);
                TQSeam<Steps>::add(next);
            }
        } leaving;
        leaving.next = &later;
        Part stays(QStringLiteral("stays"));
        TQSeam<Steps>::add(&leaving);
        TQSeam<Steps>::add(&stays);
        QCOMPARE(stepLog(), (QStringList{"leaving", "stays"}));
        QCOMPARE(stepLog(), (QStringList{"stays", "later"}));
        TQSeam<Steps>::remove(&stays);
        TQSeam<Steps>::remove(&later);
    }

    // Sessions call their seams from network threads while the GUI thread
    // adds and removes parts.
    void callsFromOtherThreadsWhilePartsComeAndGo()
    {
        Part a(QStringLiteral("a"), 1), b(QStringLiteral("b"), 2);
        TQSeamPart<Steps> always(&a);
        std::atomic<bool> done{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> callers;
        for (int t = 0; t < 4; ++t)
            callers.emplace_back([&] {
                while (!done.load()) {
                    QStringList log;
                    TQSeam<Steps>::each([&](Steps& s) { s.step(log); });
                    if (log.isEmpty() || log.first() != QLatin1String("a") || log.size() > 2)
                        ++wrong;
                    if (TQSeam<Steps>::first([](Steps& s) { return s.answer(); }) != 1)
                        ++wrong;
                }
            });
        for (int i = 0; i < 20000; ++i) {
            TQSeam<Steps>::add(&b);
            TQSeam<Steps>::remove(&b);
        }
        done = true;
        for (std::thread& t : callers)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSeam)
#include "tst_seam.moc"
