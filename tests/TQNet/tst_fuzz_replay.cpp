// The fuzz targets' entry points run over the committed corpora (bytes the
// simulator sent), every cut of each seed and seeded mutations of it: what
// a fuzzing campaign found interesting stays a test of every build, and the
// sanitizer builds run it too.
#include "Corpus.h"
#include "NetFuzzTargets.h"

#include <QtTest>

Q_DECLARE_METATYPE(netfuzz::Target)

class TestFuzzReplay : public QObject {
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<netfuzz::Target>("target");
    for (netfuzz::Target t : netfuzz::kTargets)
        QTest::newRow(netfuzz::Name(t)) << t;
}

void TestFuzzReplay::replay()
{
    QFETCH(netfuzz::Target, target);
    const auto seeds = tqtest::ReadCorpus(std::string(NETFUZZ_CORPUS "/") + netfuzz::Name(target));
    QVERIFY2(!seeds.empty(), "the corpus is missing");
    tqtest::Replay(seeds, [&](const uint8_t* data, size_t size) { netfuzz::Run(target, data, size); });
}

QTEST_APPLESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
