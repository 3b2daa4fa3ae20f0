// The live tile's tools that work on the picture, against a fake adapter:
// magnifier drags and the view areas they hand on, which draw callback a
// tile leaves registered, the zero channel's answers turned into commands
// and wall changes, and the analysis geometry converted to view pixels.
#include "LiveTestSupport.h"

#include <LiveAnalysisOverlay.h>
#include <PreviewMap.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>
#include <ZeroChannelRule.h>

#include <CXmlLanguage.h>
#include <QAlaramEvent.h>
#include <QTQAdapterEvents.h>
#include <TQInAnalysisRecords.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

// Writes a rectangle as "left,top-right,bottom" for the expected strings of the drag table.
// QRect's right and bottom are inclusive, so "100,100-275,243" is 176 x 144 pixels. A null
// rectangle gets a word of its own, because its corners would print as "0,0--1,-1".
QString rectText(const QRect& r)
{
    if (r.isNull())
        return QStringLiteral("null");
    return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// Runs "p x,y; m x,y; r x,y" (press, move, release) on the surface.
void drag(QWidget* surface, const QString& script)
{
    // SkipEmptyParts drops only parts with no characters at all. A part of blanks survives and has
    // no kind letter to read, so a script that ends in "; ", as the shared prefix in the drag
    // table does, must be followed by another step.
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = step.trimmed().split(QLatin1Char(' '));
        const QStringList xy = parts.value(1).split(QLatin1Char(','));
        const QPoint at(xy.value(0).toInt(), xy.value(1).toInt());
        const QChar kind = parts.value(0).at(0);
        // Any letter other than p or m counts as a release.
        const QEvent::Type type = kind == QLatin1Char('p')   ? QEvent::MouseButtonPress
                                  : kind == QLatin1Char('m') ? QEvent::MouseMove
                                                             : QEvent::MouseButtonRelease;
        // Qt reports the buttons still held after the event, so a release carries none, while the
        // press and the moves carry the left button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, surface->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    }
}

// Builds a zero channel answer: the layout in byte 4, the single flag in byte 5, and one channel
// number per picture from byte 8 on. The length can be cut short to test answers that must be
// rejected.
QByteArray zeroAnswer(int layout, int single, int length = ZeroChannelRule::AnswerLength)
{
    // At least 8 bytes are allocated so that the writes to bytes 4 and 5 stay in range for any
    // length; the resize at the end sets the length asked for.
    QByteArray a(qMax(length, 8), '\0');
    a[4] = char(layout);
    a[5] = char(single);
    // Picture i shows channel 10 + i; picture 8 is empty.
    for (int i = 0; i < 32 && 8 + i < a.size(); ++i)
        a[8 + i] = char(i == 8 ? ZeroChannelRule::EmptyPosition : 10 + i);
    a.resize(length);
    return a;
}

// Fills a line record from at most ten numbers; missing ones stay 0. More than ten would write
// past the array. The copy relies on the record being laid out as consecutive 16-bit values in the
// order start, end, midpoint, A, B.
_LINE_INFO_ line(std::initializer_list<int> v)
{
    int16_t values[10] = {};
    int i = 0;
    for (int x : v)
        values[i++] = int16_t(x);
    _LINE_INFO_ l;
    std::memcpy(&l, values, sizeof l);
    return l;
}

// The reverse of line(): reads the record as ten consecutive 16-bit values beginning at startX, so
// that a whole record can be compared in one step.
QList<int> values(const _LINE_INFO_& l)
{
    const int16_t* v = &l.startX;
    QList<int> out;
    for (int i = 0; i < 10; ++i)
        out << v[i];
    return out;
}

// A report-205 block for one channel with one tripwire (one direction).
// The device's answer to the last device-side test, as the adapter posts it:
// to the receiver and with the user pointer the query named.
void answer(const FakeLiveAdapter& adapter, const QByteArray& bytes)
{
    // Needs at least one recorded report. Because the last one is reused, calling this twice
    // delivers a second answer to the same receiver without a new query.
    const FakeLiveAdapter::Report& asked = adapter.reports.last();
    // The size is passed along with the pointer because the answer contains zero bytes and cannot
    // be measured as a string. sendEvent delivers before it returns, so the event may live on the
    // stack.
    QAlaramEvent e(QTQEvent::RemoteTest, 336, bytes.constData(), uint32_t(bytes.size()), asked.user);
    QApplication::sendEvent(asked.receiver, &e);
}

// The block starts out all zero, then bit 0 of the mask switches on rule 0, whose first eight
// bytes hold the end points as little-endian 16-bit numbers. The coordinates are in the device's
// 704 x 576 space. A tripwire of four zeros still counts as a rule, since hasRules stays 1.
SolePEAAlarmRpt tripwireBlock(int x1, int y1, int x2, int y2)
{
    SolePEAAlarmRpt b;
    std::memset(&b, 0, sizeof b);
    b.hasRules = 1;
    b.ruleMask = 1;
    qToLittleEndian<qint16>(qint16(x1), b.rules[0]);
    qToLittleEndian<qint16>(qint16(y1), b.rules[0] + 2);
    qToLittleEndian<qint16>(qint16(x2), b.rules[0] + 4);
    qToLittleEndian<qint16>(qint16(y2), b.rules[0] + 6);
    return b;
}

} // namespace

// Each test function, and each row of a table, runs between init() and cleanup() with fakes of its
// own, so the adapter's recorded calls start out empty. Tests clear single lists in between where
// only the calls of the next step should count.
class TestLiveTileTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void magnifierDrags_data();
    void magnifierDrags();
    void enteringAndLeavingTheMagnifier_data();
    void enteringAndLeavingTheMagnifier();
    void stopLeavesTheMagnifier();
    void zeroChannelDecisions_data();
    void zeroChannelDecisions();
    void zeroChannelQueryAndAnswer();
    void zeroChannelAnswerNeverReachesADeletedTile();
    void convertPos_data();
    void convertPos();
    void perimetersAndRegionsConverted();
    void overlayConvertsOncePerSizeChange();

private:
    // A tile of 352 x 288 playing channel 0 of a device of two channels.
    std::unique_ptr<PreviewVideo> playingTile(TestDevice& dev, bool standAlone = false);

    // Owns the fake adapter and the group; the two pointers below point into it and are valid only
    // from init() to cleanup().
    std::unique_ptr<LiveFakes> m_fakes;
    FakeLiveAdapter* m_adapter = nullptr;
    TQGroup* m_group = nullptr;
};

void TestLiveTileTools::initTestCase()
{
    liveTestHome();
    // The toast test compares English text, so the language file has to be loaded before any test
    // runs. TQ_BUILD_DIR must name the build directory that holds it.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
}

void TestLiveTileTools::init()
{
    m_fakes = std::make_unique<LiveFakes>();
    m_adapter = &m_fakes->adapter;
    m_group = &m_fakes->group;
}

void TestLiveTileTools::cleanup()
{
    m_fakes.reset();
    // The tiles are locals of the test functions and are gone by now, so a channel still listed
    // here means that a tile did not take itself off the map when it stopped or was destroyed.
    QVERIFY(PreviewMap::channels().isEmpty());
}

// The tile has no parent, so the returned pointer is its only owner. Callers declare it after the
// TestDevice, which makes it die first, while its channel still exists. The stand-alone variant
// goes through the EMap calls and ends up without an analysis overlay.
std::unique_ptr<PreviewVideo> TestLiveTileTools::playingTile(TestDevice& dev, bool standAlone)
{
    auto tile = std::make_unique<PreviewVideo>(nullptr);
    tile->resize(352, 288);
    tile->show();
    if (standAlone) {
        tile->setPreviewChannelForEMap(dev.channel(0));
        tile->playForEmap();
    } else {
        tile->setPreviewChannel(dev.channel(0));
        tile->play();
    }
    return tile;
}

void TestLiveTileTools::magnifierDrags_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("sent"); // view areas handed on, "left,top-right,bottom@WxH; ..."
    QTest::addColumn<QString>("view");
    // Leaves the view at 100,100-275,243, which is 176 x 144, exactly half the picture each way.
    // Rows that start with it test a second band at a scale of 0.5.
    const QString first = QStringLiteral("p 100,100; m 275,243; r 275,243; ");
    QTest::newRow("a click changes nothing") << "p 100,100; r 100,100" << "" << "null";
    QTest::newRow("3 px both ways is still a click") << "p 100,100; m 103,97; r 103,97" << "" << "null";
    QTest::newRow("4 px across starts a band")
        << "p 100,100; m 104,100; r 104,100" << "100,100-104,100@352x288" << "100,100-104,100";
    QTest::newRow("4 px up starts a band")
        << "p 100,100; m 100,96; r 100,96" << "100,96-100,100@352x288" << "100,96-100,100";
    QTest::newRow("a band dragged backwards is put in order")
        << "p 275,243; m 100,100; r 100,100" << "100,100-275,243@352x288" << "100,100-275,243";
    // The second band is measured in view pixels and mapped through the current area: 100 + 175 *
    // 0.5 = 187.5 and 100 + 143 * 0.5 = 171.5, both cut down, give 187,171.
    QTest::newRow("a second band zooms inside the first")
        << first + "p 0,0; m 175,143; r 175,143" << "100,100-275,243@352x288; 100,100-187,171@352x288"
        << "100,100-187,171";
    // At half scale the 15 px band covers only about 8 px of the picture, so nothing is sent and
    // the earlier area stays. The 4 px rows above show that a first band may be smaller than that.
    QTest::newRow("a step under 10 px is dropped")
        << first + "p 0,0; m 15,15; r 15,15" << "100,100-275,243@352x288" << "100,100-275,243";
    // The first band is 88 wide and 288 high, so the scales are 0.25 across and 1 down. The second
    // then maps x 100 to 25 and 299 to 74 (74.75 cut), while y 50 and 149 stay as they are. One
    // common scale for both axes would fail here.
    QTest::newRow("kx and ky apart")
        << "p 0,0; m 87,287; r 87,287; p 100,50; m 299,149; r 299,149"
        << "0,0-87,287@352x288; 25,50-74,149@352x288" << "25,50-74,149";
    QTest::newRow("a move without a press draws nothing") << "m 200,200; r 200,200" << "" << "null";
}

void TestLiveTileTools::magnifierDrags()
{
    QFETCH(QString, script);
    QFETCH(QString, sent);
    QFETCH(QString, view);
    TestDevice dev(m_group, 1, 2);
    auto tile = playingTile(dev);
    // The expected areas are worked out for exactly this surface size, so a frame or margin around
    // the surface would make every row wrong.
    QCOMPARE(tile->surface()->size(), QSize(352, 288));
    tile->zoom();
    QVERIFY(tile->isMagnifier());
    drag(tile->surface(), script);
    QStringList areas;
    for (const FakeLiveAdapter::ViewArea& a : m_adapter->viewAreas)
        areas << rectText(a.area) + QStringLiteral("@%1x%2").arg(a.size.width()).arg(a.size.height());
    QCOMPARE(areas.join(QStringLiteral("; ")), sent);
    QCOMPARE(rectText(tile->viewArea()), view);
    // The band being dragged must be gone after the release, whether or not it became a view area.
    QVERIFY(tile->selection().isNull());
}

void TestLiveTileTools::enteringAndLeavingTheMagnifier_data()
{
    QTest::addColumn<bool>("standAlone");
    QTest::addColumn<bool>("refused");
    QTest::newRow("tile with a device: the overlay comes back") << false << false;
    QTest::newRow("stand-alone tile: no callback stays") << true << false;
    QTest::newRow("registration refused: magnifier stays off") << false << true;
}

void TestLiveTileTools::enteringAndLeavingTheMagnifier()
{
    QFETCH(bool, standAlone);
    QFETCH(bool, refused);
    TestDevice dev(m_group, 1, 2);
    auto tile = playingTile(dev, standAlone);
    // A tile with a device draws its overlay from the start.
    QCOMPARE(tile->hasAnalysisOverlay(), !standAlone);
    QCOMPARE(m_adapter->drawFuns.size(), standAlone ? 0 : 1);
    // Kept so that the callback registered on entering can be told from the overlay's, and the one
    // registered on leaving can be matched with it. For a stand-alone tile it is null, so leaving
    // must register a null callback.
    const QTQDrawCallback overlay = standAlone ? nullptr : m_adapter->drawFuns.value(0).callback;
    m_adapter->drawFuns.clear();

    // A nonzero result makes the fake adapter refuse the registration. The tile must try once and
    // then stay out of magnifier mode, with neither the flag nor the cursor changed.
    m_adapter->drawFunResult = refused ? 1 : 0;
    tile->zoom();
    QCOMPARE(m_adapter->drawFuns.size(), 1);
    const FakeLiveAdapter::DrawFun entered = m_adapter->drawFuns.at(0);
    QVERIFY(entered.callback);
    QVERIFY(entered.callback != overlay);
    QCOMPARE(entered.user, static_cast<void*>(tile.get()));
    QVERIFY(entered.surface == tile->surface());
    QCOMPARE(tile->isMagnifier(), !refused);
    // Qt sets this attribute while a widget has a cursor of its own, so it tells whether the
    // magnifier's cursor is on the surface.
    QCOMPARE(tile->surface()->testAttribute(Qt::WA_SetCursor), !refused);
    if (refused)
        return;

    // The band while it is dragged: press point to pointer, as drawn.
    drag(tile->surface(), QStringLiteral("p 100,100; m 60,140"));
    // The rectangle is deliberately not normalized: its right edge lies left of its left edge.
    // Corners are put in order only for the view area that is handed on.
    QCOMPARE(tile->selection(), QRect(QPoint(100, 100), QPoint(60, 140)));
    drag(tile->surface(), QStringLiteral("r 60,140; p 10,10; m 200,200; r 200,200"));
    QVERIFY(!tile->viewArea().isNull());

    m_adapter->drawFuns.clear();
    m_adapter->viewAreas.clear();
    tile->zoom();
    QVERIFY(!tile->isMagnifier());
    QVERIFY(tile->viewArea().isNull());
    QVERIFY(!tile->surface()->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(m_adapter->drawFuns.size(), 1);
    QVERIFY(m_adapter->drawFuns.at(0).callback == overlay);
    // The whole picture again.
    QCOMPARE(m_adapter->viewAreas.size(), 1);
    // Two equal corners make a 1 x 1 rectangle in Qt, not a null one. Together with the 0 x 0 size
    // this is the form in which the tile asks for the whole picture.
    QCOMPARE(m_adapter->viewAreas.at(0).area, QRect(QPoint(0, 0), QPoint(0, 0)));
    QCOMPARE(m_adapter->viewAreas.at(0).size, QSize(0, 0));
}

void TestLiveTileTools::stopLeavesTheMagnifier()
{
    TestDevice dev(m_group, 1, 2);
    auto tile = playingTile(dev);
    // Without a stream there is nothing to zoom.
    tile->stop();
    // Cleared after the stop, so that a registration made by zoom() on the stopped tile would show
    // up.
    m_adapter->drawFuns.clear();
    tile->zoom();
    QVERIFY(!tile->isMagnifier());
    QVERIFY(m_adapter->drawFuns.isEmpty());

    tile->setPreviewChannel(dev.channel(1));
    tile->play();
    tile->zoom();
    drag(tile->surface(), QStringLiteral("p 10,10; m 200,200; r 200,200"));
    // Drops the registration made on entering the magnifier; only those caused by the stream
    // switch are counted below.
    m_adapter->drawFuns.clear();
    tile->setMainStream(1);
    // The stream switch stopped the stream in magnifier mode: left first,
    // the overlay registered again before the stop, and again on the new
    // stream.
    QVERIFY(!tile->isMagnifier());
    QVERIFY(tile->viewArea().isNull());
    QCOMPARE(m_adapter->drawFuns.size(), 2);
    QVERIFY(m_adapter->drawFuns.at(0).callback);
    QVERIFY(m_adapter->drawFuns.at(1).callback == m_adapter->drawFuns.at(0).callback);
}

// Each row gives one answer, whether the cell is enlarged, and where it was pressed. Picture i
// shows channel 10 + i, so the expected channel names the picture directly: "1 11" is picture 1,
// shown alone. Pictures are numbered from 0, left to right and then down, except in layouts 6 and
// 8, which begin with one large picture.
void TestLiveTileTools::zeroChannelDecisions_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("command"); // "mode channel", or empty for none
    QTest::addColumn<bool>("toggleWall");
    // A tile of 400 x 400: grids of 200, 133 and 100 pixels.
    QTest::newRow("layout 4, top right") << zeroAnswer(4, 0) << false << QPoint(300, 50) << "1 11" << false;
    QTest::newRow("layout 4, bottom right") << zeroAnswer(4, 0) << false << QPoint(300, 300) << "1 13" << false;
    // This corner belongs to picture 8, which zeroAnswer() marks as empty. The cell is enlarged,
    // yet the layout does not come back either: an empty picture stops both effects.
    QTest::newRow("layout 9, empty picture") << zeroAnswer(9, 0) << true << QPoint(399, 399) << "" << false;
    // Layout 6 is a 3 x 3 grid whose top-left four cells form picture 0. The right column holds
    // pictures 1 and 2, the bottom row 3 to 5. Pixel 200,200 is in column 1, row 1 (200 / 133), so
    // it still belongs to picture 0, channel 10.
    QTest::newRow("layout 6, top-left 2 x 2") << zeroAnswer(6, 0) << false << QPoint(200, 200) << "1 10" << false;
    QTest::newRow("layout 6, right column, second row") << zeroAnswer(6, 0) << false << QPoint(300, 200) << "1 12"
                                                        << false;
    QTest::newRow("layout 6, bottom row, third column") << zeroAnswer(6, 0) << false << QPoint(300, 300) << "1 15"
                                                        << false;
    // Layout 8 is a 4 x 4 grid whose top-left nine cells form picture 0. The right column holds
    // pictures 1 to 3 and the bottom row 4 to 7, so pixel 350,250 in column 3, row 2 is picture 3,
    // channel 13.
    QTest::newRow("layout 8, top-left 3 x 3") << zeroAnswer(8, 0) << false << QPoint(250, 250) << "1 10" << false;
    QTest::newRow("layout 8, right column, top") << zeroAnswer(8, 0) << false << QPoint(350, 50) << "1 11" << false;
    QTest::newRow("layout 8, right column, third row") << zeroAnswer(8, 0) << false << QPoint(350, 250) << "1 13"
                                                       << false;
    QTest::newRow("layout 8, bottom row, first") << zeroAnswer(8, 0) << false << QPoint(50, 350) << "1 14" << false;
    QTest::newRow("layout 8, bottom row, last") << zeroAnswer(8, 0) << false << QPoint(350, 350) << "1 17" << false;
    QTest::newRow("layout 9, centre") << zeroAnswer(9, 0) << false << QPoint(200, 200) << "1 14" << false;
    QTest::newRow("layout 16, last pixel") << zeroAnswer(16, 0) << false << QPoint(399, 399) << "1 25" << false;
    QTest::newRow("enlarged: a picture shows alone, layout back") << zeroAnswer(4, 0) << true << QPoint(10, 10)
                                                                  << "1 10" << true;
    // With one channel already shown alone, the press position no longer matters: the click works
    // on the wall, and the device gets a command only when the cell was enlarged.
    QTest::newRow("single from the layout: only enlarged") << zeroAnswer(4, 1) << false << QPoint(10, 10) << ""
                                                           << true;
    QTest::newRow("single, enlarged: composite back, layout back") << zeroAnswer(4, 1) << true << QPoint(10, 10)
                                                                   << "0 200" << true;
    QTest::newRow("layout 1, not single: nothing") << zeroAnswer(1, 0) << false << QPoint(10, 10) << "" << false;
    // With a layout of one picture there is no composite to go back to, so unlike the row above
    // for layout 4 no "0 200" is sent.
    QTest::newRow("layout 1, single: only the wall") << zeroAnswer(1, 1) << true << QPoint(10, 10) << "" << true;
    // The layout, the flag and the pressed picture's channel are all within the 30 bytes, but a
    // short answer is rejected as a whole.
    QTest::newRow("30-byte answer: nothing") << zeroAnswer(4, 0, 30) << true << QPoint(10, 10) << "" << false;
    QTest::newRow("layout 5: nothing") << zeroAnswer(5, 0) << true << QPoint(10, 10) << "" << false;
    // The single flag is set and the cell enlarged, which would toggle the wall in a known layout.
    // The layout is therefore checked before the flag counts.
    QTest::newRow("layout 0: nothing") << zeroAnswer(0, 1) << true << QPoint(10, 10) << "" << false;
}

void TestLiveTileTools::zeroChannelDecisions()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, maximized);
    QFETCH(QPoint, press);
    QFETCH(QString, command);
    QFETCH(bool, toggleWall);
    const ZeroChannelRule::Decision d = ZeroChannelRule::decide(answer, maximized, press, QSize(400, 400));
    // Mode and channel mean something only when send is set, so they are left out otherwise. A
    // null QString compares equal to the table's empty string.
    QCOMPARE(d.send ? QStringLiteral("%1 %2").arg(d.mode).arg(d.channel) : QString(), command);
    QCOMPARE(d.toggleWall, toggleWall);
}

// Follows one tile through query, answer, command and wall change. Queries and commands go out
// through the device's sender, so sentAll() has to succeed before the adapter's lists are read.
void TestLiveTileTools::zeroChannelQueryAndAnswer()
{
    TestDevice dev(m_group, 1, 4);
    openSession(dev.device);
    ToastLog toasts;
    TQVideoScreen wall;
    wall.resize(800, 800);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    wall.openChannels(dev.channels());
    PreviewVideoFrame* cell = wall.cells().at(2);
    // The cell is selected before anything is asked, since it is the one the answer may enlarge.
    wall.setSelectedVideo(cell);
    PreviewVideo* tile = cell->tile();
    QVERIFY(!wall.isEnlarged());

    // The query: message 336, 40 bytes of zeros, answered to the tile.
    const QPoint press(tile->surface()->width() - 1, 0);
    // The top-right pixel, which in layout 4 belongs to picture 1. The tile remembers this press
    // and uses it when the answer arrives, not when the query is sent.
    drag(tile->surface(), QStringLiteral("p %1,%2; r %1,%2").arg(press.x()).arg(press.y()));
    QCOMPARE(tile->lastPress(), press);
    tile->processZeroChnPlay(false);
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->reports.size(), 1);
    QCOMPARE(int(m_adapter->reports.at(0).type), 336);
    QCOMPARE(m_adapter->reports.at(0).body, QByteArray(40, '\0'));

    // The answer: layout 4, the top-right picture clicked shows channel 11
    // alone in the cell; the wall keeps its layout.
    answer(*m_adapter, zeroAnswer(4, 0));
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->commands.size(), 1);
    const FakeLiveAdapter::Command c = m_adapter->commands.at(0);
    QCOMPARE(c.type, 336);
    QCOMPARE(c.subtype, 0);
    QByteArray expected(32, '\0');
    expected[0] = 32;
    expected[4] = 1;
    expected[5] = 1;
    // Channel 11 comes from the answer's list (10 + 1 for picture 1), not from the picture's
    // number.
    expected[6] = 11;
    QCOMPARE(c.body, expected);
    QVERIFY(!wall.isEnlarged());

    // A second answer without a query changes nothing.
    answer(*m_adapter, zeroAnswer(4, 1));
    // Taken as valid, that answer would have enlarged the cell without any command. The next one
    // would then have acted on an enlarged cell, and the checks after it would fail.
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->commands.size(), 1);

    // Single now: from the layout the click only enlarges the cell.
    tile->processZeroChnPlay(false);
    QVERIFY(sentAll(dev.device));
    answer(*m_adapter, zeroAnswer(4, 1));
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->commands.size(), 1);
    QVERIFY(wall.isEnlarged());

    // A refused query: the toast, and no answer is waited for.
    m_adapter->remoteTestResult = 1;
    tile->processZeroChnPlay(true);
    QVERIFY(sentAll(dev.device));
    QCOMPARE(toasts.texts, QStringList{QStringLiteral("Zero-channel mode changed fail,please retry or give up!")});
    // Had the refused query left the tile waiting, this answer would send "0 200" and restore the
    // layout, as for any enlarged single picture. The unchanged command count and the still
    // enlarged wall rule that out.
    answer(*m_adapter, zeroAnswer(4, 1));
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->commands.size(), 1);
    QVERIFY(wall.isEnlarged());
}

void TestLiveTileTools::zeroChannelAnswerNeverReachesADeletedTile()
{
    TestDevice dev(m_group, 1, 2);
    auto tile = playingTile(dev);
    tile.reset();
    // Nothing was asked: nothing to forget.
    QVERIFY(m_adapter->testStops.isEmpty());

    openSession(dev.device);
    tile = playingTile(dev);
    tile->processZeroChnPlay(false);
    // The tile is destroyed before sentAll(), so the query may still be waiting in the sender.
    // Both the query and its withdrawal must reach the adapter all the same.
    tile.reset();
    // Withdrawn after the query, in the order the device's sender keeps.
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->reports.size(), 1);
    QCOMPARE(m_adapter->testStops.size(), 1);
    QCOMPARE(m_adapter->testStops.at(0).first, reinterpret_cast<void*>(0x77)); // the session's
    QCOMPARE(m_adapter->testStops.at(0).second, 336);
    // An answer that comes anyway finds no tile: the query named the device's
    // sender, which outlives the tile.
    QVERIFY(m_adapter->reports.last().receiver != nullptr);
    answer(*m_adapter, zeroAnswer(4, 0));
    QVERIFY(sentAll(dev.device));
    QVERIFY(m_adapter->commands.isEmpty());
}

void TestLiveTileTools::convertPos_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("margins");
    QTest::addColumn<QList<int>>("device"); // a tripwire: start, end, midpoint, A, B
    QTest::addColumn<QList<int>>("converted");
    // The margins lie on both sides: 1000 - 2 * 20 = 960 and 700 - 2 * 50 = 600. So x 352 becomes
    // 352 * 960 / 704 = 480 and y 288 becomes 300. Zero stays zero, because the results count from
    // the picture's corner and not from the view's.
    QTest::newRow("far corner to the picture's far corner")
        << QSize(1000, 700) << QSize(20, 50) << QList<int>{704, 576, 0, 0, 352, 288, 704, 0, 0, 576}
        << QList<int>{960, 600, 0, 0, 480, 300, 960, 0, 0, 600};
    // Scaling -1 by one half and truncating would give 0, and the missing point would turn into a
    // real one in the corner. The pair therefore has to pass through unchanged.
    QTest::newRow("one direction: B stays (-1, -1)")
        << QSize(352, 288) << QSize(0, 0) << QList<int>{100, 200, 300, 400, 200, 300, 150, 250, -1, -1}
        << QList<int>{50, 100, 150, 200, 100, 150, 75, 125, -1, -1};
    QTest::newRow("both directions: B converted")
        << QSize(352, 288) << QSize(0, 0) << QList<int>{100, 200, 300, 400, 200, 300, 150, 250, 250, 350}
        << QList<int>{50, 100, 150, 200, 100, 150, 75, 125, 125, 175};
    // 1 * 703 / 704 falls just short of 1 and becomes 0; 703 * 703 / 704 is slightly above 702 and
    // becomes 702. Rounding to nearest would give 1 for the first.
    QTest::newRow("truncated toward zero")
        << QSize(703, 575) << QSize(0, 0) << QList<int>{1, 1, 703, 575, 0, 0, 0, 0, -1, -1}
        << QList<int>{0, 0, 702, 574, 0, 0, 0, 0, -1, -1};
}

void TestLiveTileTools::convertPos()
{
    QFETCH(QSize, view);
    QFETCH(QSize, margins);
    QFETCH(QList<int>, device);
    QFETCH(QList<int>, converted);
    LiveAnalysisOverlay::Geometry g;
    g.lines.append(line({device[0], device[1], device[2], device[3], device[4], device[5], device[6], device[7],
                         device[8], device[9]}));
    // convert() takes the picture's size without margins and changes the geometry in place, so
    // each geometry may be converted only once.
    LiveAnalysisOverlay::convert(g, view.width() - 2 * margins.width(), view.height() - 2 * margins.height());
    QCOMPARE(values(g.lines.at(0)), converted);
}

void TestLiveTileTools::perimetersAndRegionsConverted()
{
    LiveAnalysisOverlay::Geometry g;
    _PERIMETER_INFO_ p;
    // Eight points of four bytes each, x and then y, little-endian. The picture is half of 704 x
    // 576, so the last point, 616,504, must come out as 308,252.
    for (int i = 0; i < 8; ++i) {
        qToLittleEndian<qint16>(qint16(88 * i), p.bytes + 4 * i);     // x
        qToLittleEndian<qint16>(qint16(72 * i), p.bytes + 4 * i + 2); // y
    }
    g.perimeters.append(p);
    // Regions hold plain numbers instead of raw bytes; the first and third scale with the width,
    // the second and fourth with the height.
    _GOODSLOST_INFO_ r{{176, 144, 704, 576}};
    g.regions.append(r);
    LiveAnalysisOverlay::convert(g, 352, 288);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(qFromLittleEndian<qint16>(g.perimeters.at(0).bytes + 4 * i), qint16(44 * i));
        QCOMPARE(qFromLittleEndian<qint16>(g.perimeters.at(0).bytes + 4 * i + 2), qint16(36 * i));
    }
    QCOMPARE((QList<int>{g.regions.at(0).values[0], g.regions.at(0).values[1], g.regions.at(0).values[2],
                         g.regions.at(0).values[3]}),
             (QList<int>{88, 72, 352, 288}));
}

// The geometry is read and converted when the view's size or margins
// change or the device marks new geometry, not at every draw: geometry
// replaced on the device without its mark shows only at the next size.
void TestLiveTileTools::overlayConvertsOncePerSizeChange()
{
    TestDevice dev(m_group, 1, 2);
    dev.device->ChannelNum = 2;
    // One block per channel, in channel order; the tile plays channel 0 and must pick the first.
    const SolePEAAlarmRpt first[2] = {tripwireBlock(0, 0, 704, 576), tripwireBlock(0, 0, 0, 0)};
    dev.device->SetPeaInfo(first, 2);
    auto tile = playingTile(dev);

    // Called directly in place of a real draw. A 704 x 576 view without margins has a scale of 1,
    // so the device's numbers come back unchanged.
    tile->InAnalysisDrawMac(nullptr, 704, 576, 0, 0);
    QCOMPARE(tile->analysisGeometry().lines.size(), 1);
    QCOMPARE(values(tile->analysisGeometry().lines.at(0)).mid(0, 4), (QList<int>{0, 0, 704, 576}));

    const SolePEAAlarmRpt second[1] = {tripwireBlock(0, 0, 352, 288)};
    dev.device->SetPeaInfo(second, 1);
    tile->InAnalysisDrawMac(nullptr, 704, 576, 0, 0);
    // Still the first line: the size and margins are the same and nothing was marked, so the
    // stored geometry is used.
    QCOMPARE(values(tile->analysisGeometry().lines.at(0)).mid(0, 4), (QList<int>{0, 0, 704, 576}));
    // Other margins: read again and converted for the smaller picture.
    tile->InAnalysisDrawMac(nullptr, 704, 576, 176, 144);
    // The margins leave 704 - 2 * 176 = 352 by 576 - 2 * 144 = 288, so the second line's 352,288
    // is halved to 176,144.
    QCOMPARE(values(tile->analysisGeometry().lines.at(0)).mid(0, 4), (QList<int>{0, 0, 176, 144}));

    // The channel's mark: read again at the same size, and the mark cleared.
    const SolePEAAlarmRpt third[1] = {tripwireBlock(704, 0, 0, 576)};
    dev.device->SetPeaInfo(third, 1);
    dev.channel(0)->m_peaUpdated = true;
    tile->InAnalysisDrawMac(nullptr, 704, 576, 176, 144);
    // The line runs from right to left and keeps that order; its end points are not sorted.
    QCOMPARE(values(tile->analysisGeometry().lines.at(0)).mid(0, 4), (QList<int>{352, 0, 0, 288}));
    // If the mark stayed set, the geometry would be read again at every draw.
    QVERIFY(!dev.channel(0)->m_peaUpdated);

    // Rules removed by the device leave nothing to draw.
    const SolePEAAlarmRpt none[1] = {tripwireBlock(0, 0, 0, 0)};
    SolePEAAlarmRpt cleared = none[0];
    // The rule's mask bit is still set; hasRules alone must be enough to make the overlay ignore
    // the block.
    cleared.hasRules = 0;
    dev.device->SetPeaInfo(&cleared, 1);
    dev.channel(0)->m_peaUpdated = true;
    tile->InAnalysisDrawMac(nullptr, 704, 576, 176, 144);
    QVERIFY(tile->analysisGeometry().lines.isEmpty());
}

QTEST_MAIN(TestLiveTileTools)
#include "tst_live_tile_tools.moc"
