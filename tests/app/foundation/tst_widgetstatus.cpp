// The window layout file and the event list.
#include "CXmlLanguage.h"
#include "GlobalArg.h"
#include "Model_Event.h"
#include "Model_Events.h"
#include "Widget_Status.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// Saves window layouts through Widget_Status and reads them back, then opens the ini file with
// QSettings to check the stored keys themselves. The layout slots share one file in m_dir, but
// each writes its own content before it reads, so none relies on what another left. The event list
// slot works in a folder of its own.
class TestWidgetStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip();
    void fewerWindowsLeaveNoTrace();
    void emptyAndMissingFile();
    void eventsNewestFirst();

private:
    QTemporaryDir m_dir;
};

// Qt Test runs this once before the other slots. The path has to be set before the first save, and
// the raw QSettings checks open the same file through it.
void TestWidgetStatus::initTestCase()
{
    *GlobalArg::statusConfigPath() = m_dir.path() + "/statusConfig.ini";
}

// The two views fill opposite lists: the live view has only mainview_status and the map only
// Emap_status, so an entry read into the wrong view or list shows up.
static WindowStatus liveAndMapWindow()
{
    WindowStatus w;
    w.windowGeometry = QRect(10, 20, 1024, 768);
    w.isFullScreen = true;
    w.isCurWindow = true;
    w.isMainWindow = true;
    w.maxTabIndex = 1;
    ViewStatus live;
    live.viewType = 1;
    live.isCurView = true;
    live.order = 0;
    // Filled by position: 5 is screenIndex, 16 screenBeginIndex and the fourth value, 3,
    // autoSwitchInterval. Swapping integer members in the struct would shift these values without
    // a compile error.
    MainViewStatus mv{5, 16, 1, 3, 1, 1, {}};
    // The first id is 8589934599, which 32 bits would cut to 7. The cast comes before the shift
    // because a plain int cannot be shifted by 33.
    mv.stream_status = {{(qint64(1) << 33) + 7, 0, 1, 1}, {42, 3, 0, 0}, {43, 15, 0, 1}};
    live.mainview_status = {mv};
    ViewStatus map;
    map.viewType = 8;
    map.order = 1;
    map.Emap_status = {{-1}};
    w.view_status = {live, map};
    return w;
}

void TestWidgetStatus::roundTrip()
{
    const WindowStatus detached{QRect(0, 0, 640, 480), false, false, false, 0, {ViewStatus{4, true, 0, {}, {}}}};
    QList<WindowStatus> windows{liveAndMapWindow(), detached};
    Widget_Status().saveWidgetsStatus(windows);
    const QList<WindowStatus> read = Widget_Status().readWidgetsStatus();

    QCOMPARE(read.size(), 2);
    const WindowStatus& w = read.at(0);
    QCOMPARE(w.windowGeometry, QRect(10, 20, 1024, 768));
    QVERIFY(w.isFullScreen && w.isCurWindow && w.isMainWindow);
    QCOMPARE(w.maxTabIndex, 1);
    QCOMPARE(w.view_status.size(), 2);
    const ViewStatus& live = w.view_status.at(0);
    QCOMPARE(live.viewType, 1);
    QVERIFY(live.isCurView);
    QVERIFY(live.Emap_status.isEmpty());
    QCOMPARE(live.mainview_status.size(), 1);
    const MainViewStatus& mv = live.mainview_status.at(0);
    QCOMPARE(mv.screenIndex, 5);
    QCOMPARE(mv.screenBeginIndex, 16);
    QCOMPARE(mv.autoSwitchInterval, 3);
    QCOMPARE(mv.stream_status.size(), 3);
    QCOMPARE(mv.stream_status.at(0).groupChannelID, (qint64(1) << 33) + 7);
    QCOMPARE(mv.stream_status.at(2).videoIndex, 15);
    QCOMPARE(mv.stream_status.at(2).isSoundOn, 1);
    const ViewStatus& map = w.view_status.at(1);
    QCOMPARE(map.viewType, 8);
    QVERIFY(map.mainview_status.isEmpty());
    QCOMPARE(map.Emap_status.size(), 1);
    QCOMPARE(map.Emap_status.at(0).emapIDIndex, -1);
    QCOMPARE(read.at(1).view_status.at(0).viewType, 4);
    QVERIFY(!read.at(1).isMainWindow);

    // Key names are part of the file format.
    QSettings raw(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    // QSettings numbers array entries from 1, so view_status.at(1) is view_status/2. A missing key
    // would give 0 and fail against -1.
    QCOMPARE(raw.value("window_status/1/view_status/2/Emap_status/1/emapIDIndex").toInt(), -1);
    QCOMPARE(raw.value("window_status/size").toInt(), 2);
}

void TestWidgetStatus::fewerWindowsLeaveNoTrace()
{
    QList<WindowStatus> three{liveAndMapWindow(), liveAndMapWindow(), liveAndMapWindow()};
    Widget_Status().saveWidgetsStatus(three);
    QList<WindowStatus> one{WindowStatus{QRect(1, 2, 3, 4), false, true, true, 0, {}}};
    Widget_Status().saveWidgetsStatus(one);
    QSettings raw(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    // A save that only overwrote keys would leave the third window and the first window's views in
    // the file, even with a smaller size entry.
    QVERIFY(!raw.contains("window_status/3/isMainWindow"));
    QVERIFY(!raw.contains("window_status/1/view_status/1/viewType"));
    const QList<WindowStatus> read = Widget_Status().readWidgetsStatus();
    QCOMPARE(read.size(), 1);
    QVERIFY(read.at(0).view_status.isEmpty());
}

void TestWidgetStatus::emptyAndMissingFile()
{
    QList<WindowStatus> none;
    Widget_Status().saveWidgetsStatus(none);
    QVERIFY(Widget_Status().readWidgetsStatus().isEmpty());
    QFile::remove(*GlobalArg::statusConfigPath());
    QVERIFY(Widget_Status().readWidgetsStatus().isEmpty());
}

void TestWidgetStatus::eventsNewestFirst()
{
    QTemporaryDir dir;
    QFile lang(dir.path() + "/l.xml");
    QVERIFY(lang.open(QIODevice::WriteOnly));
    QByteArray xml("<r>");
    // Entry i reads t plus its index, so a heading's text tells which entry was looked up. The
    // headings use 345 and 346, so 347 entries just reach the last one.
    for (int i = 0; i < 347; ++i)
        xml += "<string>t" + QByteArray::number(i) + "</string>";
    lang.write(xml + "</r>");
    lang.close();
    InitXmlLanguage(lang.fileName());

    Model_Events events;
    events.addEvent("a");
    events.addEvent("b");
    events.addEvent("line\nbreak");
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < events.model->rowCount(); ++r)
            texts << events.model->item(r, c)->text();
        return texts;
    };
    QCOMPARE(column(1), (QStringList{"line\nbreak", "b", "a"}));
    // Refreshing must keep the three rows, their order and the line break inside one row.
    events.refresh();
    QCOMPARE(column(1), (QStringList{"line\nbreak", "b", "a"}));
    QCOMPARE(events.model->horizontalHeaderItem(0)->text(), QString("t345"));
    QCOMPARE(events.model->horizontalHeaderItem(1)->text(), QString("t346"));
    QVERIFY(QDateTime::fromString(column(0).at(0), "yyyy-MM-dd hh:mm:ss").isValid());
    UnInitXmlLanguage();
}

QTEST_GUILESS_MAIN(TestWidgetStatus)
#include "tst_widgetstatus.moc"
