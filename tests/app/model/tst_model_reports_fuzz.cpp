// The report readers' fuzz entry point over the committed corpus (reports
// the simulator sent), every cut of each seed and seeded mutations of it.
#include "Corpus.h"
#include "ReportFuzzTargets.h"

#include <QtTest>

class TestReportsFuzz : public QObject
{
    Q_OBJECT
private slots:
    void replay();
};

void TestReportsFuzz::replay()
{
    const auto seeds = tqtest::ReadCorpus(REPORTFUZZ_CORPUS);
    QVERIFY2(!seeds.empty(), "the corpus is missing");
    tqtest::Replay(seeds, [](const uint8_t* data, size_t size) { reportfuzz::FuzzReports(data, size); },
                   1000);
}

QTEST_APPLESS_MAIN(TestReportsFuzz)
#include "tst_model_reports_fuzz.moc"
