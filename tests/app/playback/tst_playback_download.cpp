// The record download dialog against a fake adapter: the reports of one
// download and what they leave in the list, stopping, sizes, and a span that
// starts in one recording and ends in the one after next.
#include "PlaybackTestSupport.h"

#include <QFileEvent.h>
#include <TqDateTimeEdit.h>
#include <Widget_Playback_FileDownload.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>

#include <CXmlLanguage.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace playbacktest;

namespace
{
// Members are destroyed in reverse order: the window goes before the ruler and host it was given,
// and the device before the two seams. The device is a pointer made in the constructor's body, so
// both fake adapters are in place by then.
struct Fixture {
    Fixture()
    {
        playbackTestHome();
        deviceAdapter.reply.bytes()[284] = 1; // download by span offered
        device = std::make_unique<TestDevice>(nullptr, 1, 4);
        window.setChannel(device->channel(0));
        window.setDate(&day);
        window.setWndIndex(0);
        // Three recordings back to back from 08:00 to 11:00, each of 3600 * 1000 bytes. That is
        // 1000 bytes per second, which lets the tests work out the size of any part from its
        // length.
        for (const char* span : {"08:00:00-09:00:00", "09:00:00-10:00:00", "10:00:00-11:00:00"})
            ruler.AddWndRecTime(0, rec(span, 1, 3600 * 1000));
    }
    // The caller owns the dialog, which is handed the fixture's channel and window. Tests
    // therefore declare the fixture first, so that the dialog is destroyed before it.
    std::unique_ptr<Widget_Playback_FileDownload> open()
    {
        return std::make_unique<Widget_Playback_FileDownload>(device->channel(0), &window);
    }
    // The value travels in the event's pointer argument, cast through intptr_t so that a negative
    // one fits too. sendEvent delivers at once, so the dialog has handled the report when this
    // returns.
    void report(Widget_Playback_FileDownload& d, int status, int value = 0)
    {
        QFileEvent e(1008, uint32_t(status), reinterpret_cast<void*>(intptr_t(value)), &d, 0);
        QCoreApplication::sendEvent(&d, &e);
    }
    // Read from the ruler's list, not from the dialog. In these tests 0 is not downloaded, 1
    // queued, 2 being downloaded and 3 downloaded.
    int state(int i) { return ruler.getAllRecFiles(0)->at(i).state; }

    FakeDeviceAdapter deviceAdapter;
    TQSeamPart<TQDeviceAdapter> deviceSeam{&deviceAdapter};
    FakePlaybackAdapter adapter;
    TQSeamPart<PlaybackAdapter> adapterSeam{&adapter};
    std::unique_ptr<TestDevice> device;
    QDate day{2026, 3, 4};
    PlaybackWindowHost host;
    Widget_Playback_TimeCtrl ruler{nullptr, 4};
    Widget_Playback_Video window{nullptr, &host, &ruler};
};

// The item must exist, as there is no check for null. Column 0 holds the tick, 1 the start, 2 the
// end, 3 the size and 4 the state's text.
QString cell(Widget_Playback_FileDownload& d, int row, int column) { return d.table()->item(row, column)->text(); }
} // namespace

class tst_playback_download : public QObject
{
    Q_OBJECT
private slots:
    void table();
    void reports_data();
    void reports();
    void stopQueuesAgain();
    void failedStartsEndTheRun();
    void unreachableDeviceIsSaidOnce();
    void spanOverThreeRecordings();
    void spanRefusals();
};

void tst_playback_download::table()
{
    Fixture f;
    (*f.ruler.getAllRecFiles(0))[1].record.start.reserved = 2;
    (*f.ruler.getAllRecFiles(0))[2].state = 1;
    auto d = f.open();
    QCOMPARE(d->table()->rowCount(), 3);
    QCOMPARE(cell(*d, 1, 1), QString("2026-03-04 DST2-09:00:00"));
    QCOMPARE(cell(*d, 1, 2), QString("2026-03-04 10:00:00"));
    // 3600 * 1000 / 1048576 = 3.43.
    QCOMPARE(cell(*d, 0, 3), QString("3.43M"));
    // A queued recording comes back ticked.
    QCOMPARE(d->table()->item(2, 0)->checkState(), Qt::Checked);
    QCOMPARE(cell(*d, 2, 4), LoadStringFromID(1133));
    // Only row 2 is ticked, so the selection is the size of one recording.
    QCOMPARE(d->selectionSizeText(), QString("3.43M"));
    QVERIFY(d->freeSpaceText().endsWith('M'));
    // isHidden() tells whether the button itself was hidden; isVisible() would also need the
    // dialog to be on screen.
    QVERIFY(!d->button("downdateButton")->isHidden());
}

// Each list must have an even length, since reports() reads it two at a time. An empty progress
// text means the cell is not checked after the first report.
void tst_playback_download::reports_data()
{
    QTest::addColumn<QList<int>>("reports"); // status, value pairs
    QTest::addColumn<QString>("progress");   // the cell after the first report
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("progress, complete, closed") << QList<int>{295, 40, 291, 0, 290, 0} << "40%" << 3 << false;
    QTest::newRow("error, closed") << QList<int>{293, 0, 290, 0} << "" << 0 << true;
    QTest::newRow("percent past 100") << QList<int>{295, 150, 291, 0, 290, 0} << "100%" << 3 << false;
    // The cell shows 100%, yet without a 291 the closing report leaves the recording not
    // downloaded and still ticked.
    QTest::newRow("negative percent") << QList<int>{295, -1, 290, 0} << "100%" << 0 << true;
}

void tst_playback_download::reports()
{
    QFETCH(QList<int>, reports);
    QFETCH(QString, progress);
    QFETCH(int, state);
    QFETCH(bool, ticked);
    Fixture f;
    auto d = f.open();
    d->table()->item(1, 0)->setCheckState(Qt::Checked);
    d->download();
    // The test calls the tick itself: each one starts the next queued recording, here the only
    // one.
    d->timeOut();
    QCOMPARE(f.state(1), 2);
    QCOMPARE(cell(*d, 1, 4), LoadStringFromID(1134));
    for (int i = 0; i < reports.size(); i += 2) {
        f.report(*d, reports[i], reports[i + 1]);
        if (i == 0 && !progress.isEmpty())
            QCOMPARE(cell(*d, 1, 4), progress);
    }
    QCOMPARE(f.state(1), state);
    // The rows above end in state 3 or 0 only, so two texts are enough.
    QCOMPARE(cell(*d, 1, 4), LoadStringFromID(state == 3 ? 1135 : 1132));
    QCOMPARE(d->table()->item(1, 0)->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
    // One stop reaches the adapter for each download, whether it completed or failed.
    QCOMPARE(f.adapter.downloadStops, 1);
    d->timeOut();
    QVERIFY(!d->isRunning());
}

void tst_playback_download::stopQueuesAgain()
{
    Fixture f;
    auto d = f.open();
    d->table()->item(0, 0)->setCheckState(Qt::Checked);
    d->table()->item(2, 0)->setCheckState(Qt::Checked);
    d->download();
    d->timeOut();
    // Two rows are ticked but one tick starts only the first; the other waits its turn.
    QCOMPARE(f.adapter.downloads.size(), 1);
    d->stopdownload();
    // The stopped recording goes from 2 back to 1, not to 0, and so keeps its tick.
    QCOMPARE(f.state(0), 1);
    QCOMPARE(cell(*d, 0, 4), LoadStringFromID(1133));
    QCOMPARE(d->table()->item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(!d->isRunning());
    // Reopened, the list still holds the states.
    d.reset();
    auto again = f.open();
    QCOMPARE(again->table()->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(cell(*again, 0, 4), LoadStringFromID(1133));
}

void tst_playback_download::failedStartsEndTheRun()
{
    Fixture f;
    f.adapter.refuseDownloads = true;
    auto d = f.open();
    d->table()->item(0, 0)->setCheckState(Qt::Checked);
    d->table()->item(1, 0)->setCheckState(Qt::Checked);
    d->download();
    d->timeOut();
    // A refused start does not end the run. The first tick tries row 0, the second row 1, and the
    // third finds nothing left and ends it.
    QVERIFY(d->isRunning());
    d->timeOut();
    QVERIFY(d->isRunning());
    d->timeOut();
    QVERIFY(!d->isRunning());
    // The fake counts refused requests as well, so this shows that each row was tried once.
    QCOMPARE(f.adapter.downloads.size(), 2);
    QCOMPARE(cell(*d, 0, 4), LoadStringFromID(1132));
    QCOMPARE(cell(*d, 1, 4), LoadStringFromID(1132));
}

// The device went away after the search: every start fails, and the
// operator hears why once, not only "not downloaded" row after row.
void tst_playback_download::unreachableDeviceIsSaidOnce()
{
    Fixture f;
    f.adapter.refuseDownloads = true;
    auto d = f.open();
    f.device->device->setDevStatus(TQDevice::DEV_OFFLINE);
    for (int row = 0; row < 3; ++row)
        d->table()->item(row, 0)->setCheckState(Qt::Checked);
    ToastCounter toasts;
    d->download();
    // Three ticks for the three rows and a fourth that ends the run.
    for (int tick = 0; tick < 4; ++tick)
        d->timeOut();
    QVERIFY(!d->isRunning());
    QCOMPARE(f.adapter.downloads.size(), 3);
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1113)});
}

void tst_playback_download::spanOverThreeRecordings()
{
    Fixture f;
    auto d = f.open();
    d->slot_1();
    d->spanBox()->setChecked(true);
    d->spanStart()->setDateTime(at("08:30:00"));
    d->spanEnd()->setDateTime(at("10:15:00"));
    // The end is passed in, while the start is taken from the dialog's own field. The call also
    // fills in the count and size texts checked next.
    QVERIFY(d->GetFileNumAndSize(at("10:15:00")));
    QCOMPARE(d->countText(), QString("0 / 3"));
    // 1800 + 3600 + 900 = 6300 seconds at 1000 bytes each, shown as 6.01M.
    QCOMPARE(d->selectionSizeText(), QString::asprintf("%0.2fM", 6300 * 1000 / 1048576.0));
    d->download();
    QVERIFY(d->isRunning());
    QStringList counts;
    for (int k = 0; k < 3; ++k) {
        d->timeOut();
        f.report(*d, 295, 50);
        // Read while the part is still running, because after the last one the same label shows
        // the text for downloaded.
        counts << d->countText();
        f.report(*d, 291);
        f.report(*d, 290);
    }
    QCOMPARE(counts, QStringList({"1 / 3", "2 / 3", "3 / 3"}));
    QCOMPARE(d->countText(), LoadStringFromID(1135));
    QCOMPARE(d->barValue(), 100);
    // k from S to its end, k+1 whole, k+2 from its start to E; each file
    // named by where it starts, each size what the device sends.
    QCOMPARE(f.adapter.downloads.size(), 3);
    // Seconds since midnight: the span runs from 30600 (08:30) to 36900 (10:15).
    const int starts[] = {8 * 3600 + 1800, 9 * 3600, 10 * 3600};
    const int ends[] = {9 * 3600, 10 * 3600, 10 * 3600 + 900};
    const uint32_t sizes[] = {1800 * 1000, 3600 * 1000, 900 * 1000};
    for (int i = 0; i < 3; ++i) {
        const RecordDetailRsp& r = f.adapter.downloads[i];
        QCOMPARE(r.start.hour * 3600 + r.start.minute * 60 + r.start.second, starts[i]);
        QCOMPARE(r.end.hour * 3600 + r.end.minute * 60 + r.end.second, ends[i]);
        QCOMPARE(r.length, sizes[i]);
        // The first and last recordings count as downloaded although only a part of each was
        // fetched.
        QCOMPARE(f.state(i), 3);
    }
    d->timeOut();
    QVERIFY(!d->isRunning());
}

void tst_playback_download::spanRefusals()
{
    Fixture f;
    auto d = f.open();
    d->slot_1();
    d->spanBox()->setChecked(true);
    ToastCounter toasts;
    d->spanStart()->setDateTime(at("12:00:00"));
    QVERIFY(!d->GetFileNumAndSize(at("11:00:00"))); // start not before end
    // The span of 12:00 to 13:00 is in order but begins after the last recording's end at 11:00.
    QVERIFY(!d->GetFileNumAndSize(at("13:00:00"))); // after the recordings
    for (int i = 0; i < 3; ++i)
        (*f.ruler.getAllRecFiles(0))[i].state = 3;
    d->spanStart()->setDateTime(at("08:00:00"));
    QVERIFY(!d->GetFileNumAndSize(at("11:00:00"))); // all downloaded before
    QStringList shown = toasts.texts();
    // Sorted on both sides, so the check is that each refusal gave its own text once, whatever the
    // order.
    shown.sort();
    QStringList expected{LoadStringFromID(1136), LoadStringFromID(1137), LoadStringFromID(1138)};
    expected.sort();
    QCOMPARE(shown, expected);
    // Without the span's box nothing starts.
    for (int i = 0; i < 3; ++i)
        (*f.ruler.getAllRecFiles(0))[i].state = 0;
    d->spanBox()->setChecked(false);
    // The states are back at 0, so the cleared box is what keeps the run from starting.
    d->download();
    QVERIFY(!d->isRunning());
    // A span off the playback day is refused.
    d->spanBox()->setChecked(true);
    d->spanStart()->setDateTime(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    d->spanEnd()->setDateTime(at("09:00:00"));
    d->download();
    QVERIFY(!d->isRunning());
}

QTEST_MAIN(tst_playback_download)
#include "tst_playback_download.moc"
