// The remote playback page against a fake adapter: its layouts, the
// synchronised group and its ladder, and the drop search that fills one
// window and starts it.
#include "PlaybackTestSupport.h"

#include <QDevDataEvent.h>
#include <QTQCodeEvent.h>
#include <RecordQuery.h>
#include <RecordSearchVerdict.h>
#include <TqCalendar.h>
#include <Widget_Playback.h>
#include <Widget_Playback_TimeCtrl.h>
#include <Widget_Playback_Video.h>
#include <Widget_Video.h>

#include <QCheckBox>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace playbacktest;

namespace
{
struct Fixture {
    explicit Fixture(int windows = 16)
        : page((playbackTestHome(), nullptr), windows)
    {
    }
    FakeDeviceAdapter deviceAdapter;
    TQSeamPart<TQDeviceAdapter> deviceSeam{&deviceAdapter};
    FakePlaybackAdapter adapter;
    TQSeamPart<PlaybackAdapter> adapterSeam{&adapter};
    FakePlaybackRights rights;
    TQSeamPart<PlaybackRights> rightsSeam{&rights};
    Widget_Playback page;
    QDate day{2026, 3, 4};

    Widget_Playback_Video* window(int i) { return page.windows()[i]; }
    // Gives window i the channel with one recording on the ruler.
    void fill(int i, TQGroupChannel* channel, const QString& span = "08:00:00-12:00:00")
    {
        window(i)->setChannel(channel);
        window(i)->setDate(&day);
        page.ruler()->AddWndRecTime(i, rec(span));
    }
    void click(const char* name) { page.barButton(QString::fromLatin1(name))->click(); }
};
} // namespace

class tst_playback_page : public QObject
{
    Q_OBJECT
private slots:
    void layoutButtons();
    void searchControlsStandTogetherBelowTheTree();
    void doubleClicks();
    void fourWindowsHideTheLargeLayouts();
    void groupOfOneDevice();
    void groupAcrossDevicesRefused();
    void repositionFromTheRuler();
    void groupRepositionRestartsOnceAllMoved();
    void dropSearchFillsAndStarts();
    void searchOfADeviceThatCannotBeAsked_data();
    void searchOfADeviceThatCannotBeAsked();
    void daySearchMessages_data();
    void daySearchMessages();
};

void tst_playback_page::searchControlsStandTogetherBelowTheTree()
{
    // On a tall window the tree takes the height the panel has to spare:
    // the file type's label stays right above its choice, the calendar and
    // the Search button below them, with the layout's spacing between.
    Fixture f;
    f.page.resize(1400, 1000);
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    auto* left = f.page.findChild<QWidget*>(QStringLiteral("m_pLayoutLeft"));
    auto* tree = left ? left->findChild<QTreeView*>() : nullptr;
    QVERIFY(tree);
    QList<QWidget*> below;
    for (QWidget* w : left->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->geometry().top() > tree->geometry().bottom())
            below << w;
    std::sort(below.begin(), below.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QVERIFY(below.size() >= 4);
    QVERIFY2(below.first()->y() - tree->geometry().bottom() <= 20, "a gap under the tree");
    for (int i = 0; i < below.size(); ++i) {
        QWidget* w = below[i];
        const QString what = QString::fromLatin1(w->metaObject()->className());
        // A control stretched taller than it asks for shows its text apart
        // from what follows it.
        QVERIFY2(w->height() <= w->sizeHint().height() + 4,
                 qPrintable(QStringLiteral("%1 is %2 px high for %3").arg(what).arg(w->height()).arg(w->sizeHint().height())));
        if (i == 0)
            continue;
        const int gap = w->y() - below[i - 1]->geometry().bottom();
        QVERIFY2(gap <= 12, qPrintable(QStringLiteral("%1 px above %2").arg(gap).arg(what)));
    }
}

void tst_playback_page::layoutButtons()
{
    Fixture f;
    QCOMPARE(f.page.currentLayout(), 1);
    QCOMPARE(f.page.selectedIndex(), 0);
    // The 1-window button steps through the windows and wraps.
    f.window(14)->setSelected(true);
    f.click("m_pBtnLayoutOne");
    QCOMPARE(f.page.currentLayout(), 0);
    QCOMPARE(f.page.selectedIndex(), 14);
    QVERIFY(f.window(14)->isVisibleTo(&f.page));
    f.click("m_pBtnLayoutOne");
    QCOMPARE(f.page.selectedIndex(), 15);
    f.click("m_pBtnLayoutOne");
    QCOMPARE(f.page.selectedIndex(), 0);
    QVERIFY(!f.window(15)->isVisibleTo(&f.page));
    // 16 windows with window 12 selected, then 4: window 1 is selected.
    f.click("m_pBtnLayout16");
    f.window(11)->setSelected(true);
    f.click("m_pBtnLayoutTwo");
    QCOMPARE(f.page.currentLayout(), 1);
    QCOMPARE(f.page.selectedIndex(), 0);
    // 4 windows with window 3 selected, then 16: window 3 stays selected.
    f.window(2)->setSelected(true);
    f.click("m_pBtnLayout16");
    QCOMPARE(f.page.selectedIndex(), 2);
    QCOMPARE(f.page.ruler()->height(), 55);
    f.click("m_pBtnLayoutTwo");
    QCOMPARE(f.page.ruler()->height(), 130);
}

void tst_playback_page::doubleClicks()
{
    Fixture f;
    // In one window reached by its button, nothing is remembered yet.
    f.click("m_pBtnLayoutOne");
    emit f.window(0)->mouseDoubleClickSignal();
    QCOMPARE(f.page.currentLayout(), 0);
    f.click("m_pBtnLayoutTwo");
    f.window(3)->setSelected(true);
    emit f.window(3)->mouseDoubleClickSignal();
    QCOMPARE(f.page.currentLayout(), 0);
    QCOMPARE(f.page.selectedIndex(), 3);
    emit f.window(3)->mouseDoubleClickSignal();
    QCOMPARE(f.page.currentLayout(), 1);
}

void tst_playback_page::fourWindowsHideTheLargeLayouts()
{
    Fixture f(4);
    QVERIFY(f.page.barButton("m_pBtnLayout9")->isHidden());
    QVERIFY(f.page.barButton("m_pBtnLayout16")->isHidden());
    f.page.setVideoLayout(10);
    QCOMPARE(f.page.currentLayout(), 1);
    Fixture g(16);
    QVERIFY(!g.page.barButton("m_pBtnLayout9")->isHidden());
}

void tst_playback_page::groupOfOneDevice()
{
    Fixture f;
    TestDevice d(nullptr, 1, 4);
    f.fill(0, d.channel(0));
    f.fill(1, d.channel(2));
    f.page.synchronousBox()->setChecked(true);
    QVERIFY(!f.page.barButton("m_pBtnPause")->isEnabled());
    f.click("m_pBtnPlay");
    QVERIFY(f.page.groupRunning());
    QCOMPARE(f.adapter.trace({"group-create", "start", "group-start"}),
             QStringList({"group-create", "start 0 128", "start 2 128", "group-start"}));
    QCOMPARE(f.adapter.previews[0].syncPlay, f.adapter.group->play);
    QVERIFY(!f.page.barButton("m_pBtnPlay")->isEnabled());
    QVERIFY(!f.page.synchronousBox()->isEnabled());
    // The ladder: x2 .. x16 and no further; 1/2 from x2; play returns to
    // normal speed. Every mode goes to the group's instance.
    QStringList speeds;
    for (const char* b : {"m_pBtnForward", "m_pBtnForward", "m_pBtnForward", "m_pBtnForward", "m_pBtnForward"}) {
        f.click(b);
        speeds << f.page.speedText();
    }
    QCOMPARE(speeds, QStringList({"x 2", "x 4", "x 8", "x 16", "x 16"}));
    f.page.pause();
    QCOMPARE(f.page.speedText(), QString());
    f.page.fast();
    f.page.slow();
    QCOMPARE(f.page.speedText(), QString("1/2"));
    f.page.slow();
    f.page.slow();
    f.page.slow();
    f.page.slow();
    QCOMPARE(f.page.speedText(), QString("1/16"));
    f.page.play();
    QCOMPARE(f.page.groupMode(), 1);
    QCOMPARE(f.page.speedText(), QString());
    for (unsigned long play : f.adapter.modePlays)
        QCOMPARE(play, reinterpret_cast<unsigned long>(f.adapter.group->play));
    // The instance's end stops the whole group.
    QTQCodeEvent end(1005, 11, &f.page);
    QCoreApplication::sendEvent(&f.page, &end);
    QVERIFY(!f.page.groupRunning());
    QVERIFY(!f.page.isPlaying());
    QCOMPARE(f.adapter.trace({"group-stop", "group-destroy"}), QStringList({"group-stop", "group-destroy"}));
    QCOMPARE(f.adapter.trace({"stop"}).size(), 2);
    QVERIFY(f.page.synchronousBox()->isEnabled());
}

void tst_playback_page::groupAcrossDevicesRefused()
{
    Fixture f;
    TestDevice a(nullptr, 1, 4);
    TestDevice b(nullptr, 2, 4);
    f.fill(0, a.channel(0));
    f.fill(1, b.channel(0));
    f.page.synchronousBox()->setChecked(true);
    ToastCounter toasts;
    f.page.play();
    QVERIFY(!f.page.groupRunning());
    QVERIFY(f.adapter.calls.isEmpty());
    QCOMPARE(toasts.texts().size(), 1);
}

void tst_playback_page::repositionFromTheRuler()
{
    Fixture f;
    TestDevice d(nullptr, 1, 4);
    d.device->callGate()->open(reinterpret_cast<void*>(0x77));
    f.fill(2, d.channel(1));
    f.window(2)->play();
    f.adapter.calls.clear();
    emit f.page.ruler()->SendChangePos(QTime(9, 30, 15), 2);
    QTRY_COMPARE(f.adapter.trace(), QStringList({QString("repos %1").arg(9 * 3600 + 30 * 60 + 15)}));
    QTRY_VERIFY(!f.window(2)->isRepositioning());
    QCOMPARE(int(f.adapter.repositions[0].start.day), 4);
    QCOMPARE(int(f.adapter.repositions[0].end.hour), 23);
    // A window without playback, or an index past the windows: nothing.
    emit f.page.ruler()->SendChangePos(QTime(9, 30, 15), 3);
    emit f.page.ruler()->SendChangePos(QTime(9, 30, 15), 99);
    QCOMPARE(f.adapter.calls.size(), 1);
    // The page stops before the device goes.
    f.page.stopAllPlayback();
}

void tst_playback_page::groupRepositionRestartsOnceAllMoved()
{
    Fixture f;
    TestDevice d(nullptr, 1, 4);
    d.device->callGate()->open(reinterpret_cast<void*>(0x77));
    f.fill(0, d.channel(0));
    f.fill(1, d.channel(2));
    f.page.synchronousBox()->setChecked(true);
    f.click("m_pBtnPlay");
    QVERIFY(f.page.groupRunning());
    f.adapter.calls.clear();
    // Both members wait for the device; the group stays stopped meanwhile.
    f.adapter.holdNextRepositions();
    emit f.page.ruler()->SendChangePos(QTime(9, 30, 15), 0);
    QTRY_COMPARE(f.adapter.repositionsEntered(), 2);
    QCOMPARE(f.adapter.trace({"group-stop", "group-start"}), QStringList({"group-stop"}));
    f.adapter.releaseRepositions();
    const QString to = QString("repos %1").arg(9 * 3600 + 30 * 60 + 15);
    QTRY_COMPARE(f.adapter.trace({"group-stop", "repos", "group-start"}),
                 QStringList({"group-stop", to, to, "group-start"}));

    // A group stopped while its members wait stays stopped.
    f.adapter.calls.clear();
    f.adapter.holdNextRepositions();
    emit f.page.ruler()->SendChangePos(QTime(9, 40, 0), 0);
    QTRY_COMPARE(f.adapter.repositionsEntered(), 4);
    f.page.stop();
    QVERIFY(!f.page.groupRunning());
    QTRY_VERIFY(!f.window(0)->isRepositioning() && !f.window(1)->isRepositioning());
    QCoreApplication::processEvents();
    QCOMPARE(f.adapter.trace({"group-start"}), QStringList());
}

void tst_playback_page::dropSearchFillsAndStarts()
{
    Fixture f;
    TestDevice d(nullptr, 1, 4);
    f.page.calendar()->setSelectDate(f.day);
    // The device answers the day query with two recordings of types 2 and 9.
    f.adapter.onQuery = [&](void*, const QTQNetQueryRecordParam& p) {
        for (int type : {2, 9}) {
            const RecordDetailRsp item = playbacktest::item(at("08:00:00"), at(type == 2 ? "09:00:00" : "10:00:00"), type, 100);
            QDevDataEvent e(1003, &item, sizeof item, p.user);
            QCoreApplication::sendEvent(p.receiver, &e);
        }
    };
    f.page.searchResponse(d.channel(2), f.window(5)->surface());
    QCOMPARE(f.adapter.queries.size(), 1);
    const QTQNetQueryRecordParam expected = RecordQuery::day(2, f.day, 1, 0);
    QCOMPARE(QByteArray((const char*)f.adapter.queries[0].body, 64), QByteArray((const char*)expected.body, 64));
    QCOMPARE(f.page.ruler()->GetWndRecFileNum(5), 2);
    QCOMPARE(f.page.ruler()->getAllRecFiles(5)->at(0).colour, 0xffff0000u);
    QCOMPARE(f.page.ruler()->getAllRecFiles(5)->at(1).colour, 0xff00ff00u);
    QCOMPARE(f.window(5)->getChannel(), d.channel(2));
    QVERIFY(f.window(5)->getPlayID());
    QCOMPARE(f.page.selectedIndex(), 5);
    // Nothing found: a toast, nothing plays.
    f.adapter.onQuery = nullptr;
    ToastCounter toasts;
    f.page.searchResponse(d.channel(3), f.window(6)->surface());
    QVERIFY(!f.window(6)->getPlayID());
    QCOMPARE(toasts.texts().size(), 1);
    // Answers after the search returned are not taken.
    const RecordDetailRsp late = playbacktest::item(at("08:00:00"), at("09:00:00"));
    QDevDataEvent e(1003, &late, sizeof late, &f.page);
    QCoreApplication::sendEvent(&f.page, &e);
    QCOMPARE(f.page.ruler()->GetWndRecFileNum(6), 0);
    f.page.stopAllPlayback();
    QVERIFY(!f.page.isPlaying());
}

// A device that cannot be asked (off line, or its session does not answer
// the query) has found nothing only because it was not searched: the
// operator is told it could not be reached, never that it holds nothing.
void tst_playback_page::searchOfADeviceThatCannotBeAsked_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("queryResult");
    QTest::newRow("device off line") << false << 0;
    QTest::newRow("query unanswered") << true << 1;
}

void tst_playback_page::searchOfADeviceThatCannotBeAsked()
{
    QFETCH(bool, online);
    QFETCH(int, queryResult);
    Fixture f;
    TestDevice d(nullptr, 1, 4, online ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
    f.page.calendar()->setSelectDate(f.day);
    f.adapter.queryResult = queryResult;
    ToastCounter toasts;
    f.page.searchResponse(d.channel(2), f.window(5)->surface());
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1113)});
    QVERIFY(!f.window(5)->getPlayID());
    QCOMPARE(f.page.ruler()->GetWndRecFileNum(5), 0);
}

// What the day search says at its end, by what its channels came to.
void tst_playback_page::daySearchMessages_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QList<int>>("texts"); // after the refused numbers when some were refused
    QTest::newRow("found") << true << 0 << 2 << 0 << QList<int>{};
    QTest::newRow("found, one refused") << true << 1 << 1 << 0 << QList<int>{1482};
    QTest::newRow("found, one unreachable") << true << 0 << 1 << 1 << QList<int>{};
    QTest::newRow("none where every device answered") << false << 0 << 2 << 0 << QList<int>{1095};
    QTest::newRow("none, one unreachable") << false << 0 << 1 << 1 << QList<int>{};
    QTest::newRow("every device unreachable") << false << 0 << 0 << 2 << QList<int>{};
    QTest::newRow("refused and none on the others") << false << 1 << 1 << 0 << QList<int>{1482, 1112};
    QTest::newRow("refused, the others unreachable") << false << 1 << 0 << 1 << QList<int>{1482};
    QTest::newRow("all refused") << false << 2 << 0 << 0 << QList<int>{1482};
}

void tst_playback_page::daySearchMessages()
{
    QFETCH(bool, found);
    QFETCH(int, refused);
    QFETCH(int, answered);
    QFETCH(int, failed);
    QFETCH(QList<int>, texts);
    playbackTestHome(); // the texts
    RecordSearchVerdict::DayTally tally;
    tally.found = found;
    tally.refused = refused;
    tally.answered = answered;
    tally.failed = failed;
    for (int i = 0; i < refused; ++i)
        tally.refusedNumbers += QString::number(i + 2) + QLatin1Char(',');
    QString expected = texts.isEmpty() || texts.first() != 1482 ? QString() : tally.refusedNumbers;
    for (int t : texts)
        expected += LoadStringFromID(t);
    QCOMPARE(RecordSearchVerdict::dayMessage(tally), expected);
}

QTEST_MAIN(tst_playback_page)
#include "tst_playback_page.moc"
