// Conversion of record files: which progress a frame time reports, then whole
// conversions checked by ffprobe, a full disk that must not pass for a
// finished file, and starts that are refused.
#include "LiveTestKit.h"
#include "PlayInstance/RecordFileConverter.h"
#include "RecordFile/RecordTestUtil.h"

#include <QtTest>

#include <condition_variable>
#include <filesystem>

namespace {

// Collects the progress reports; can hold the conversion at its first one.
struct Progress {
    // Guards the reports and both flags, which the conversion's callback and the test use from
    // different threads.
    std::mutex m;
    std::condition_variable changed;
    std::vector<int> reports;
    // Set by the test before the start to make the callback wait, and cleared by release().
    bool hold = false;
    // Set by the callback once it waits; from then on the conversion stands still.
    bool held = false;

    static int callback(int percent, void* user)
    {
        auto* self = static_cast<Progress*>(user);
        std::unique_lock<std::mutex> lock(self->m);
        self->reports.push_back(percent);
        self->changed.notify_all();
        if (self->hold) {
            self->held = true;
            self->changed.notify_all();
            // Waiting gives up the mutex, so the test can still call text(), finished() and
            // release() while the conversion is held.
            self->changed.wait(lock, [self] { return !self->hold; });
        }
        return 0;
    }
    QString text()
    {
        std::lock_guard<std::mutex> lock(m);
        QStringList out;
        for (int r : reports)
            out << QString::number(r);
        return out.join(' ');
    }
    // 100 ends a successful conversion and -1 a failed one. Tests poll this instead of waiting, so
    // a conversion that never ends runs into their timeout.
    bool finished()
    {
        std::lock_guard<std::mutex> lock(m);
        return !reports.empty() && (reports.back() == 100 || reports.back() == -1);
    }
    void waitHeld()
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate also covers a callback that was held before this wait began, when its
        // notification has already gone by.
        changed.wait(lock, [this] { return held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m);
        hold = false;
        changed.notify_all();
    }
};

} // namespace

class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void progress_data();
    void progress();
    void convertsReportingTenths_data();
    void convertsReportingTenths();
    void oneFrameReportsHundred();
    void fullDiskFailsAndLeavesNoTarget();
    void secondStartIsRefusedAndStopLeavesAReadableFile();
    void refusedStarts();

private:
    // Shared by all tests, so each uses file names of its own.
    rftest::TempDir dir;
};

void TestConvert::progress_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("reports"); // the frames' reports, then the end's

    // Frames are 40 ms apart. The one at 80000 stands at 8.3 % and reports nothing, the one at
    // 120000 at 12.5 % and reports 10. The last reaches 100 itself, so the end adds no second 100.
    QTest::newRow("25 frames over 0.96 s: each tenth once")
        << 0ll << 960000ll
        << "0 40000 80000 120000 160000 200000 240000 280000 320000 360000 400000 440000 480000 "
           "520000 560000 600000 640000 680000 720000 760000 800000 840000 880000 920000 960000"
        << "10 20 30 40 50 60 70 80 90 100";
    // 550000 of 1000000 is 55 %, reported as 50; the tenths jumped over are not made up for, and
    // 56 % is still the same tenth.
    QTest::newRow("a jump reports the tenth reached, once") << 0ll << 1000000ll
                                                            << "0 550000 560000 1000000" << "50 100";
    QTest::newRow("frames past the end stay at 100") << 0ll << 1000ll << "500 1000 2000 5000"
                                                     << "50 100";
    QTest::newRow("past the end at once: 100, not 110") << 0ll << 1000ll << "1100" << "100";
    // The last frame gets to 30 %, so the 100 comes from Finish().
    QTest::newRow("source ends early: 100 at the end") << 0ll << 1000000ll << "0 300000"
                                                       << "30 100";
    // The times are unsigned: 500 - 1000 would wrap to a huge value and count as finished if it
    // were not caught.
    QTest::newRow("frames before the start count as none") << 1000ll << 2000ll << "500 900"
                                                           << "100";
    // A tenth of 9 us is no whole microsecond, so the frames report nothing, not even the one at
    // the end.
    QTest::newRow("span under 10 us: only the end") << 0ll << 9ll << "0 5 9" << "100";
    QTest::newRow("no span at all") << 5ll << 5ll << "5" << "100";
}

void TestConvert::progress()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, times);
    QFETCH(QString, reports);
    TQConvertProgress p{uint64_t(start), uint64_t(end)};
    QStringList got;
    for (const QString& t : times.split(' ')) {
        const int r = p.Frame(t.toULongLong());
        // A negative result means that this frame has nothing new to report.
        if (r >= 0)
            got << QString::number(r);
    }
    const int last = p.Finish();
    if (last >= 0)
        got << QString::number(last);
    QCOMPARE(got.join(' '), reports);
    // The 100 is given once; asking again yields -1, whether it came from a frame or from the
    // first Finish().
    QCOMPARE(p.Finish(), -1);
}

void TestConvert::convertsReportingTenths_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("to AVI") << "out.avi";
    QTest::newRow("to MP4") << "out.mp4";
    QTest::newRow("to the private format") << "out.rf";
}

void TestConvert::convertsReportingTenths()
{
    QFETCH(QString, target);
    const std::string source = dir.path("second.avi");
    const std::string out = dir.path(target.toStdString());
    rftest::WriteClipFile(source, 25); // one second
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    Progress p;
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), out.c_str(), &p, &Progress::callback), 0);
    // The start only sets the conversion going; its end shows in the progress reports.
    QTRY_VERIFY_WITH_TIMEOUT(p.finished(), 10000);
    QCOMPARE(TQPlayConvertFileStop(h), 0);
    TQPlayDestroyPlayInstance(h);
    QCOMPARE(p.text(), QString("10 20 30 40 50 60 70 80 90 100"));
    // One key frame and 24 frames after it: none lost, doubled or changed in type on the way.
    const std::string expected = "I" + std::string(24, 'P');
    QCOMPARE(rftest::VideoTypes(out), expected);
    // ffprobe gives a second opinion on the standard formats; the private one is checked by our
    // own reader alone.
    if (!target.endsWith(".rf"))
        QCOMPARE(rftest::ProbeKeyFrames(out), "K" + std::string(24, '.'));
}

void TestConvert::oneFrameReportsHundred()
{
    const std::string source = dir.path("one.rf"), out = dir.path("one.mp4");
    rftest::WriteClipFile(source, 1);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    Progress p;
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), out.c_str(), &p, &Progress::callback), 0);
    QTRY_VERIFY_WITH_TIMEOUT(p.finished(), 10000);
    TQPlayDestroyPlayInstance(h); // stops the conversion that has ended
    // A single frame spans no time, so there are no tenths on the way and only the end reports.
    QCOMPARE(p.text(), QString("100"));
    QCOMPARE(rftest::ProbeKeyFrames(out), std::string("K"));
}

void TestConvert::fullDiskFailsAndLeavesNoTarget()
{
    const std::string source = dir.path("full.rf");
    rftest::WriteClipFile(source, 50);
    // The last target is named full2.rf because full.rf is the source.
    for (const char* name : {"full.avi", "full.mp4", "full2.rf"}) {
        const std::string out = dir.path(name);
        void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
        Progress p;
        {
            // Set after the source was written, and kept until the conversion has been stopped, so
            // that closing the target happens under the limit too.
            rftest::FileSizeLimit full(16 * 1024);
            QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), out.c_str(), &p, &Progress::callback), 0);
            QTRY_VERIFY_WITH_TIMEOUT(p.finished(), 10000);
            // Stopping succeeds even after a failed conversion; the failure is told by the -1
            // report alone.
            QCOMPARE(TQPlayConvertFileStop(h), 0);
        }
        TQPlayDestroyPlayInstance(h);
        QVERIFY2(p.text().endsWith("-1"), qPrintable(p.text()));
        // A 100 before the -1 would have let the caller take the file for finished.
        QVERIFY2(!p.text().contains("100"), qPrintable(p.text()));
        QVERIFY2(!std::filesystem::exists(out), name);
    }
}

void TestConvert::secondStartIsRefusedAndStopLeavesAReadableFile()
{
    const std::string source = dir.path("long.rf"), out = dir.path("long.avi");
    rftest::WriteClipFile(source, 50);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    Progress p;
    // Has to be set before the start, or the first report could pass before the test gets to hold
    // it.
    p.hold = true;
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), out.c_str(), &p, &Progress::callback), 0);
    p.waitHeld(); // converting: held in its first report
    const std::string other = dir.path("other.avi");
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), other.c_str(), &p, &Progress::callback), -1);
    QCOMPARE(TQPlayOpenPlayFile(h, source.c_str()), 0); // its own file is another matter
    QCOMPARE(TQPlayStartPlay(h), 0);
    // Playing on the same instance does not lift the refusal: the first conversion is still under
    // way.
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), other.c_str(), &p, &Progress::callback), -1);
    QCOMPARE(TQPlayStopPlay(h), 0);
    // Must come before the stop: a stop that waits for the conversion would not return while the
    // callback is held.
    p.release();
    QCOMPARE(TQPlayConvertFileStop(h), 0);
    // The refused starts must not even have created their target.
    QVERIFY(!std::filesystem::exists(other));
    // Whatever was converted before the stop is a complete file.
    const std::string types = rftest::VideoTypes(out);
    QVERIFY(!types.empty() && types[0] == 'I');
    // How many frames got through before the stop depends on timing, so the two readers are
    // compared with each other and not with a fixed count.
    QCOMPARE(rftest::ProbeKeyFrames(out).size(), types.size());
    QVERIFY(!p.text().contains("-1"));

    // Stopped, it converts again.
    Progress again;
    // The target refused twice above is accepted now, on the same instance.
    QCOMPARE(TQPlayConvertFileStart(h, source.c_str(), other.c_str(), &again, &Progress::callback), 0);
    QTRY_VERIFY_WITH_TIMEOUT(again.finished(), 10000);
    TQPlayDestroyPlayInstance(h);
    QVERIFY(again.text().endsWith("100"));
}

void TestConvert::refusedStarts()
{
    const std::string source = dir.path("src.avi");
    rftest::WriteClipFile(source, 5);
    // Kept as a reference, to prove at the end that the refused starts left the source untouched.
    const std::string copy = source + ".bak.avi";
    std::filesystem::copy_file(source, copy);
    const std::string out = dir.path("x.mp4");
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    Progress p;
    auto start = [&](const char* s, const char* t, TQPlayProgressCallback cb) {
        return TQPlayConvertFileStart(h, s, t, &p, cb);
    };
    QCOMPARE(start(nullptr, out.c_str(), &Progress::callback), -1);
    QCOMPARE(start("", out.c_str(), &Progress::callback), -1);
    QCOMPARE(start(source.c_str(), "", &Progress::callback), -1);
    QCOMPARE(start(source.c_str(), out.c_str(), nullptr), -1);
    QCOMPARE(start(dir.path("missing.avi").c_str(), out.c_str(), &Progress::callback), -1);
    // The target's format follows from its suffix, and this name has none.
    QCOMPARE(start(source.c_str(), "nosuffix", &Progress::callback), -1);
    QCOMPARE(start(source.c_str(), dir.path("no/such/dir.avi").c_str(), &Progress::callback), -1);
    // Onto itself, even by another name: it would be emptied before it is read.
    const std::string same = dir.path("./src.avi");
    // The path differs as text but names the same file, so comparing the strings would not be
    // enough to notice it.
    QCOMPARE(start(source.c_str(), same.c_str(), &Progress::callback), -1);
    QCOMPARE(rftest::ReadFileBytes(source), rftest::ReadFileBytes(copy));
    QVERIFY(!std::filesystem::exists(out));
    QCOMPARE(TQPlayConvertFileStop(h), 0); // nothing to stop
    TQPlayDestroyPlayInstance(h);
    // A refused start is told by its return value only; the callback must not have been called at
    // all.
    QCOMPARE(p.text(), QString());
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
