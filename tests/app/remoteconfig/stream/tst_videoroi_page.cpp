// The regions-of-interest page: the rectangle editor's grips, edges and
// conversions and the value rule as tables without a window, and against
// the simulated camera through the real adapter (the preview through a
// fake) each control's own bytes, a dragged region, untouched records, a
// missing stream and the dialog's paths.
#include "FakePreviewAdapter.h"

#include <RoiRectEditor.h>
#include <StreamPages.h>
#include <VideoRoi.h>

#include <AnsweringQuestions.h>
#include <ChangeControls.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <PreviewPageTrip.h>
#include <RemoteSetWidget.h>
#include <RubberWidget.h>
#include <TypedInput.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Seeds run from kSeed to kSeed + 3 across the tests that have records made for them;
// throughTheDialog() uses the preset's own record instead.
constexpr quint32 kSeed = 5910;
// The page's number in the dialog, passed on to startAndShow(), show() and open().
constexpr int kRoi = 44;

// "p x y" press, "m x y" move, "r" release.
using Steps = QStringList;

// Plays a drag into the editor by direct calls, so the tables need neither a window nor mouse
// events. Any step that is not "p" or "m" counts as a release.
void run(RoiRectEditor& e, const Steps& steps)
{
    for (const QString& step : steps) {
        const QStringList f = step.split(' ');
        // A release has no coordinates and leaves the point at (0, 0), which is not used then.
        const QPoint at = f.size() == 3 ? QPoint(f[1].toInt(), f[2].toInt()) : QPoint();
        if (f[0] == "p")
            e.press(at);
        else if (f[0] == "m")
            e.move(at);
        else
            e.release();
    }
}

// The four edges in editor pixels as one string, so that a failed comparison prints all of them at
// once. The right and bottom edges lie inside the rectangle: one starting at 20 and 100 wide ends
// at 119.
QString edges(const RoiRectEditor& e)
{
    return QStringLiteral("%1 %2 %3 %4").arg(e.left()).arg(e.top()).arg(e.right()).arg(e.bottom());
}

// Delivers the event straight to the widget before returning, so the page has handled it by the
// next line. The last argument is the state of the buttons during the event: left while pressing
// and moving, none at the release.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Copies the bytes, so the result stays valid after the vector it came from is gone.
QByteArray toBytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

} // namespace

// Two coordinate systems meet here. Records hold a region as x, y, width and height on a grid of
// 704 x 576, the editor works in an area of 375 x 300, and both conversions drop the fraction. A
// round trip can therefore lose units: a width of 200 becomes 106 pixels and comes back as 198.
// That is why the tests keep regions that were shown apart from regions that were moved.
class TestVideoRoi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void shownEdges_data();
    void shownEdges();
    void grips_data();
    void grips();
    void drags_data();
    void drags();
    void storedRegion_data();
    void storedRegion();
    void typedValue_data();
    void typedValue();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void draggedRegionIsStored();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void streamWithoutRecord();
    void throughTheDialog();

private:
    VideoRoi* start(quint32 seed);

    // Declared before m_live and so destroyed after it: the environment outlasts whatever the trip
    // still holds.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    pagetest::PreviewPageTrip m_live;
};

void TestVideoRoi::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    StreamPages::install();
}

// Runs after each test and each table row, also after a failed one, so no camera or dialog is
// carried over into the next. A result of end() other than 0 fails the test that has just run.
void TestVideoRoi::cleanup()
{
    QCOMPARE(m_live.end(), 0);
}

// Opens the page on a camera with three region records, one per stream, whose bytes come from the
// seed and are then adjusted by fix. Callers check the returned page before they use it.
VideoRoi* TestVideoRoi::start(quint32 seed)
{
    m_live.make(QStringLiteral("ipc")).setListCount(ParamType::Roi, 3);
    // Regions the controls can show, on the grid.
    auto fix = [](ParamType, RecordBinder::Part part, int, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        // A record is 8 bytes followed by eight regions of 24 bytes. Within a region byte 1 is
        // on/off, byte 3 the level, byte 4 the value, and from byte 8 on there are four 32-bit
        // numbers: x, y, width and height.
        for (int g = 0; g < 8; ++g) {
            const int at = 8 + 24 * g;
            r[at + 1] = char(g % 2);
            r[at + 2] = 0;
            // Levels are stored from 1 to 6 while the box counts from 0. Region index 5 gets level
            // 6 and index 6 starts again at 1.
            r[at + 3] = char(1 + g % 6);
            // The last region, g = 7, starts at (280, 210) and ends at (480, 360), still inside
            // 704 x 576.
            RecordBytes::write(r, at + 8, 4, quint32(40 * g));
            RecordBytes::write(r, at + 12, 4, quint32(30 * g));
            RecordBytes::write(r, at + 16, 4, 200);
            RecordBytes::write(r, at + 20, 4, 150);
        }
    };
    return m_live.trip->startAndShow<VideoRoi>(kRoi, seed, fix);
}

void TestVideoRoi::shownEdges_data()
{
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<QString>("edges");
    // Left is 352 * 375 / 704 = 187 and top 288 * 300 / 576 = 150. The width is 187 pixels, so the
    // right edge is 187 + 187 - 1 = 373, and the bottom one 150 + 150 - 1 = 299.
    QTest::newRow("(352, 288) of 352 x 288") << QRect(352, 288, 352, 288) << "187 150 373 299";
    // With a size of 0 the right and bottom edges fall one short of the left and top ones: 53 - 1
    // = 52 and 52 - 1 = 51.
    QTest::newRow("no size: no rectangle") << QRect(100, 100, 0, 0) << "53 52 52 51";
}

void TestVideoRoi::shownEdges()
{
    QFETCH(QRect, grid);
    QFETCH(QString, edges);
    RoiRectEditor e;
    e.show(grid);
    // The fetched column hides the function of the same name, hence the leading colons.
    QCOMPARE(::edges(e), edges);
    QCOMPARE(e.exists(), grid.width() != 0 || grid.height() != 0);
    // Shown and not moved, the device's values go back.
    QCOMPARE(e.grid(), grid);
}

void TestVideoRoi::grips_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("mode");
    // The region (352, 288, 352, 288): edges 187, 150, 373, 299.
    QTest::newRow("inside") << QPoint(280, 220) << int(RoiRectEditor::Move);
    // A press takes an edge up to 10 pixels away: 197 is 10 from the left edge at 187 and grips
    // it, while 198 in the next row is 11 away and moves the whole region.
    QTest::newRow("10 from the left, 9 from the bottom") << QPoint(197, 291) << int(RoiRectEditor::BottomLeft);
    QTest::newRow("11 from the left") << QPoint(198, 220) << int(RoiRectEditor::Move);
    QTest::newRow("the right edge") << QPoint(373, 220) << int(RoiRectEditor::Right);
    // 3 pixels from the right edge and 2 from the top one, so both are gripped and the corner wins
    // over either edge.
    QTest::newRow("the top right corner") << QPoint(370, 152) << int(RoiRectEditor::TopRight);
    QTest::newRow("outside") << QPoint(100, 100) << int(RoiRectEditor::None);
}

void TestVideoRoi::grips()
{
    QFETCH(QPoint, press);
    QFETCH(int, mode);
    RoiRectEditor e;
    e.show(QRect(352, 288, 352, 288));
    // press() also tells whether it gripped anything; outside the region it returns false.
    QCOMPARE(e.press(press), mode != RoiRectEditor::None);
    QCOMPARE(e.mode(), mode);
}

void TestVideoRoi::drags_data()
{
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("edges");
    QTest::addColumn<bool>("exists");
    const QRect none(0, 0, 0, 0);
    const QRect quarter(352, 288, 352, 288);
    // The rectangle ends one pixel before the pointer: released at (120, 90) its last pixel is
    // (119, 89).
    QTest::newRow("a drag spans a new rectangle") << none << Steps{"p 20 30", "m 120 90", "r"} << "20 30 119 89" << true;
    QTest::newRow("a 1 x 1 rectangle is no region") << none << Steps{"p 20 30", "m 21 31", "r"} << "20 30 20 30" << false;
    // Both moves are dropped whole, not clamped to the border, so the edges stay those of an empty
    // region: 0 0 -1 -1.
    QTest::newRow("pointer beyond 375 x 300 is ignored")
        << none << Steps{"p 20 30", "m 376 90", "m 100 301", "r"} << "0 0 -1 -1" << false;
    // The pointer goes 30 left and 20 up, and all four edges follow: 187 - 30 = 157, 299 - 20 =
    // 279.
    QTest::newRow("moved inside") << quarter << Steps{"p 280 220", "m 250 200", "r"} << "157 130 343 279" << true;
    // 190 to the left would put the left edge at -3. It stops at 0 and the right one at 186, so
    // the width is still 187 pixels.
    QTest::newRow("moved against the left edge keeps its size")
        << quarter << Steps{"p 280 220", "m 90 220", "r"} << "0 150 186 299" << true;
    // At the top and at the right at once: pinned both ways.
    QTest::newRow("moved against the right edge is pinned") << QRect(0, 0, 352, 288)
                                                           << Steps{"p 90 70", "m 300 70", "r"} << "188 0 374 149" << true;
    // An edge follows the pointer's distance from the press, not its position. From (370, 296) to
    // (374, 200) the right edge would go to 377 and is held at 374, the last column; the bottom
    // one goes to 299 - 96 = 203.
    QTest::newRow("the bottom right corner, clamped")
        << quarter << Steps{"p 370 296", "m 420 296", "m 374 200", "r"} << "187 150 374 203" << true;
    // The left edge moves by 374 - 190 = 184 to 371, two pixels before the right edge at 373.
    QTest::newRow("the left edge dragged across the right")
        << quarter << Steps{"p 190 220", "m 374 220", "r"} << "371 150 373 299" << true;
}

void TestVideoRoi::drags()
{
    QFETCH(QRect, grid);
    QFETCH(Steps, steps);
    QFETCH(QString, edges);
    QFETCH(bool, exists);
    RoiRectEditor e;
    e.show(grid);
    run(e, steps);
    QCOMPARE(::edges(e), edges);
    QCOMPARE(e.exists(), exists);
}

void TestVideoRoi::storedRegion_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QRect>("grid");
    // 100 x 60 pixels at (20, 30) on the grid: x is 20 * 704 / 375 = 37, y 30 * 576 / 300 = 57,
    // the width 100 * 704 / 375 = 187 and the height 60 * 576 / 300 = 115.
    QTest::newRow("spanned down-right") << Steps{"p 20 30", "m 120 90", "r"} << QRect(37, 57, 187, 115);
    // Spanned up-left: the edges cross; stored the right way round.
    QTest::newRow("spanned up-left") << Steps{"p 120 90", "m 20 30", "r"} << QRect(37, 57, 187, 115);
}

void TestVideoRoi::storedRegion()
{
    QFETCH(Steps, steps);
    QFETCH(QRect, grid);
    RoiRectEditor e;
    e.show(QRect());
    run(e, steps);
    // Only a moved region is worked out from its edges; otherwise grid() would hand back the empty
    // one shown before.
    QVERIFY(e.moved());
    QCOMPARE(e.grid(), grid);
    QVERIFY(e.grid().width() >= 0 && e.grid().height() >= 0);
}

void TestVideoRoi::typedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("byte"); // -1: refused
    QTest::newRow("40") << "40" << 40;
    QTest::newRow("255") << "255" << 255;
    // Never its low 8 bits (300 as 44) nor held at 255: refused.
    QTest::newRow("300 refused") << "300" << -1;
    QTest::newRow("below 0 refused") << "-5" << -1;
    QTest::newRow("no number refused") << "abc" << -1;
}

void TestVideoRoi::typedValue()
{
    QFETCH(QString, typed);
    QFETCH(int, byte);
    VideoRoi* page = start(kSeed + 3);
    QVERIFY(page);
    pagetest::choose(page->regions, 2);
    pagetest::type(page->value, typed);
    QString why;
    if (byte >= 0) {
        QVERIFY2(m_live.trip->save(&why), qPrintable(why));
        // Region index 2 starts at 8 + 24 * 2 = 56, and its value is byte 60 of the first stream's
        // record.
        QCOMPARE(int(quint8(toBytes(m_live.trip->sim().params().writes().back().items[0]).at(8 + 24 * 2 + 4))), byte);
        return;
    }
    // Counted before the attempt, so that a refused save can be shown to have sent nothing to the
    // camera.
    const size_t writes = m_live.trip->sim().params().writes().size();
    // Has to exist before save(), because it answers the message that the refusal brings up and
    // keeps its text for the comparison.
    AnsweredPages answered(m_live.trip->body());
    const QString refusal = QStringLiteral("tell ") + TypedInput::outOfRange(QStringLiteral("t2089"), 0, 255);
    QVERIFY(!m_live.trip->save(&why));
    QCOMPARE(answered.answers.texts(), QStringList{refusal});
    QCOMPARE(m_live.trip->sim().params().writes().size(), writes);
    QCOMPARE(page->value->text(), typed);
    // Nor does another region take the operator away from it.
    pagetest::choose(page->regions, 3);
    QCOMPARE(answered.answers.texts(), (QStringList{refusal, refusal}));
    // The page has gone back to the region with the bad value, so the text cannot end up in region
    // index 3.
    QCOMPARE(page->region(), 2);
    QCOMPARE(page->value->text(), typed);
}

void TestVideoRoi::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("offset");
    QTest::newRow("on/off of region 1") << "onOff" << 0 << 1;
    QTest::newRow("level of region 3") << "level" << 2 << 3;
    QTest::newRow("value of region 8") << "value" << 7 << 4;
}

void TestVideoRoi::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, control);
    QFETCH(int, region);
    QFETCH(int, offset);
    VideoRoi* page = start(kSeed);
    QVERIFY(page);
    pagetest::choose(page->regions, region);
    if (control == "onOff")
        pagetest::choose(page->onOff, 1 - page->onOff->currentIndex());
    else if (control == "level")
        pagetest::choose(page->level, (page->level->currentIndex() + 1) % 6);
    else
        pagetest::type(page->value, page->value->text() == "77" ? "78" : "77");
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const auto writes = m_live.trip->sim().params().writes();
    // A save sends the records of all three streams, also when just one byte of one of them was
    // edited.
    QCOMPARE(writes.back().items.size(), size_t(3));
    const QByteArray written = toBytes(writes.back().items[0]);
    // For the level of region 3 this is 8 + 24 * 2 + 3 = 59, the one byte that may differ.
    const int at = 8 + 24 * region + offset;
    QCOMPARE(pagetest::differences(m_live.trip->seededItem(ParamType::Roi, 0), written, {{at, 1}}), QString());
    for (int s : {1, 2})
        QCOMPARE(toBytes(writes.back().items[size_t(s)]).toHex(' '),
                 m_live.trip->seededItem(ParamType::Roi, s).toHex(' '));
}

void TestVideoRoi::draggedRegionIsStored()
{
    VideoRoi* page = start(kSeed + 1);
    QVERIFY(page);
    // Region 1 of the main stream: (0, 0) of 200 x 150 is edges 0 0 105 77;
    // its inside dragged right and down by 40 and 30.
    QCOMPARE(edges(page->editor()), QStringLiteral("0 0 105 77"));
    // (50, 40) is more than 10 pixels away from each edge, so the press moves the region instead
    // of resizing it.
    mouse(page->previewArea, QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton);
    mouse(page->previewArea, QEvent::MouseMove, QPoint(90, 70), Qt::LeftButton);
    mouse(page->previewArea, QEvent::MouseButtonRelease, QPoint(90, 70), Qt::NoButton);
    QCOMPARE(edges(page->editor()), QStringLiteral("40 30 145 107"));
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_live.trip->sim().params().writes().back().items[0]);
    QCOMPARE(RecordBytes::u32(written, 16), 75u);  // 40 * 704 / 375
    QCOMPARE(RecordBytes::u32(written, 20), 57u);  // 30 * 576 / 300
    QCOMPARE(RecordBytes::u32(written, 24), 198u); // 106 * 704 / 375
    QCOMPARE(RecordBytes::u32(written, 28), 149u); // 78 * 576 / 300
    // The 16 bytes from 16 on are the first region's x, y, width and height. Its switch, level and
    // value before them must stay as they were.
    QCOMPARE(pagetest::differences(m_live.trip->seededItem(ParamType::Roi, 0), written, {{16, 16}}), QString());
}

void TestVideoRoi::untouchedSavedTwiceGivesTheRecordsBack()
{
    // Regions visited but not moved keep the device's grid values, which
    // the preview's pixels cannot hold.
    VideoRoi* page = start(kSeed + 2);
    QVERIFY(page);
    pagetest::choose(page->regions, 3);
    pagetest::choose(page->streams, 2);
    pagetest::choose(page->regions, 5);
    for (int round = 0; round < 2; ++round) {
        // Nothing was edited, so the button is enabled by hand: click() does nothing on a disabled
        // button.
        m_live.trip->body()->saveButton()->setEnabled(true);
        m_live.trip->body()->saveButton()->click();
        QVERIFY(m_live.trip->settled());
        // The second round shows that the first save left the page's own copy of the records
        // intact as well.
        QCOMPARE(m_live.trip->unchanged(), QString());
    }
}

void TestVideoRoi::streamWithoutRecord()
{
    // The camera answers with two records: the third stream has nothing to
    // show or store.
    m_live.make(QStringLiteral("ipc")).setListCount(ParamType::Roi, 2);
    QString why;
    QVERIFY2(m_live.trip->start(&why), qPrintable(why));
    auto* page = m_live.trip->show<VideoRoi>(kRoi, kSeed + 3, &why);
    QVERIFY2(page, qPrintable(why));
    // Index 2 is the stream that got no record. Its controls are disabled, and going back to index
    // 0 must enable them again.
    pagetest::choose(page->streams, 2);
    QVERIFY(!page->onOff->isEnabled());
    QVERIFY(!page->previewArea->isEnabled());
    pagetest::choose(page->streams, 0);
    QVERIFY(page->onOff->isEnabled());
    m_live.trip->body()->saveButton()->setEnabled(true);
    m_live.trip->body()->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    // The save sends as many records as came in and makes up none for the third stream.
    QCOMPARE(m_live.trip->sim().params().writes().back().items.size(), size_t(2));
}

void TestVideoRoi::throughTheDialog()
{
    QString why;
    QVERIFY2(m_live.start(QStringLiteral("ipc"), &why), qPrintable(why));
    RemoteSetWidget* body = m_live.trip->body();
    auto* page = qobject_cast<VideoRoi*>(m_live.trip->open(kRoi, &why));
    QVERIFY2(page, qPrintable(why));
    // The first stream's first region shown.
    QCOMPARE(page->streams->currentIndex(), 0);
    QCOMPARE(page->value->text(), QStringLiteral("40"));
    QCOMPARE(edges(page->editor()), QStringLiteral("187 150 373 299"));
    QVERIFY(page->previewRunning());
    // The fake keeps what each preview was started with; the last entry belongs to the stream
    // shown now.
    QCOMPARE(m_live.preview->starts.back().net.channel, 0u);
    QCOMPARE(int(m_live.preview->starts.back().net.type), 1);
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 8u);

    pagetest::choose(page->level, 5);
    QVERIFY(m_live.trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    const auto writes = m_live.trip->sim().params().writes();
    QCOMPARE(writes.back().paramType, uint16_t(591));
    // Box index 5 is stored as level 6, in byte 3 of the first region.
    QCOMPARE(int(writes.back().items.at(0).at(8 + 3)), 6);

    // No factory values here: Default changes nothing and succeeds.
    const size_t before = m_live.trip->sim().params().writes().size();
    // The level chosen above has been saved by now, so it has to survive Default, and the count of
    // writes must not grow.
    body->defaultButton()->click();
    QVERIFY(m_live.trip->settled());
    QCOMPARE(page->level->currentIndex(), 5);
    QCOMPARE(m_live.trip->sim().params().writes().size(), before);

    QCOMPARE(m_live.trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestVideoRoi)
#include "tst_videoroi_page.moc"
