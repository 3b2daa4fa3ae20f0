// The motion detection page: grid sizes, region modes and area geometry as
// tables, and against simulated recorders through the real adapter each
// control's own bytes, the cell masks of both grid places, select-all, the
// areas drawn with the mouse, the outputs, the channel words, the copy to
// other channels and the preview's start and stop with the dialog's pages.
#include <AlarmPages.h>
#include <MotionPage.h>
#include <MotionRegion.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <Model_ServiceLocator.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>
#include <RubberWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TqComboBox.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Base of the record seeds. The tests that fill records add their own offset, 0 to 12, so two
// tests do not run on the same bytes, and a failing one can be repeated with the same data.
constexpr quint32 kSeed = 6915;
// The page's number in the dialog, used both to open the page and to find its button.
constexpr int kMotion = 15;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(MotionPage*)>;

// Builds the change made to a simulated recorder's profile before it starts. The result captures
// by value because the data tables store it and it runs long after this call has returned. A
// channel count of 0 leaves the preset's own; otherwise the total and the analog count are set
// alike, so a recorder given 48 channels has 48 analog ones.
Configure device(int outputs, int gridKind = 0, bool ntsc = false, int channels = 0)
{
    return [=](devsim::DeviceConfig& c) {
        c.profile.pokes[169] = uint8_t(outputs);
        c.profile.pokes[221] = uint8_t(gridKind);
        c.profile.pokes[167] = ntsc ? 1 : 0;
        if (channels > 0) {
            c.profile.channels = uint8_t(channels);
            c.profile.analogChannels = uint8_t(channels);
        }
    };
}

// The seeds' coded and sized fields made what the controls show: the
// delay's first entry, a 12 x 15 grid (or the size given), 0 or 1 in the
// output bytes.
pagetest::PageRoundTrip::Fix motionFix(int rows = 12, int columns = 15)
{
    // The other record types are left as seeded. For motion records, byte 54 is 1 so that choosing
    // entry 0 of the text-1473 list is a real change, and bytes 56 to 71 alternate 0, 1, 0, 1, so
    // byte 56 starts at 0 and byte 59 at 1.
    return [=](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[55] = 0;
        r[52] = char(rows);
        r[53] = char(columns);
        for (int k = 0; k < 16; ++k)
            r[56 + k] = char(k % 2);
        r[54] = 1;
    };
}

// Sends one left-button event straight to the widget, in the widget's own coordinates. The call is
// synchronous and needs no exposed window, so the page's state can be checked on the next line.
void mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // A release names the left button as its cause but reports no button still held, which is how
    // Qt describes the state after the event.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The pointer jumps to the end in a single move, so the receiver sees the start and the end but no
// points between them.
void drag(QWidget* w, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, to);
    mouse(w, QEvent::MouseButtonRelease, to);
}

// Counts what an overlay pass draws.
struct CountingPainter : PreviewPainter
{
    // Lines and fills are only counted, while outlines keep their colour, because a marked area
    // differs from an unmarked one by colour alone.
    int lines = 0, fills = 0;
    QVector<QColor> outlines;
    void outline(const QPolygonF&, const QColor& colour, float) override { outlines << colour; }
    void fill(const QPolygonF&, const QColor&) override { ++fills; }
    void line(QPointF, QPointF, const QColor&, float) override { ++lines; }
    void text(int, const QString&, const QRect&, const QColor&) override {}
};

} // namespace

// QtTest keeps table columns in QVariant, so both function types must be known to the meta-type
// system before addColumn and QFETCH can use them. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestMotionPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void gridSize_data();
    void gridSize();
    void regionMode_data();
    void regionMode();
    void areaGeometry();
    void recordEntries_data();
    void recordEntries();
    void overlay();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void cellMasks_data();
    void cellMasks();
    void selectAllInGridKind0();
    void areasDrawnWithTheMouse();
    void dragThreshold_data();
    void dragThreshold();
    void gridModeWritesNoAreas();
    void regionWithoutAGridStaysAsRead_data();
    void regionWithoutAGridStaysAsRead();
    void outputs_data();
    void outputs();
    void channel40ClearsBit7OfTheHighWord();
    void copyKeepsOwnChannelsAndGrid();
    void cameraOutputList();
    void hybridRows();
    void editions_data();
    void editions();
    void throughTheDialog();
    void previewFollowsThePages();
    void channelWithoutEditor();

private:
    // Starts a simulated device, shows the motion page on seeded records and returns it; the round
    // trip stays in m_trip for saving and comparing. Without a fix of its own a test gets the 12 x
    // 15 seeds of motionFix. A test that passes its own fix loses all of these settings and must
    // repeat those it needs.
    MotionPage* start(const QString& preset, quint32 seed, Configure configure = {},
                      pagetest::PageRoundTrip::Fix fix = motionFix());

    // Declared before m_trip, so it is destroyed after it and outlives any round trip still held
    // at the end.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// Runs once before the first test. The environment comes first, then the alarm pages are installed
// so that the dialog can offer them.
void TestMotionPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AlarmPages::install();
}

// QtTest calls this after every test and every table row, failed ones included. The edition flags
// live in shared settings, so one left on would change the pages of later tests. The round trip
// goes first, while the settings it was built under still hold.
void TestMotionPage::cleanup()
{
    m_trip.reset();
    Model_ServiceLocator::getSettings()->bool_support_company_BOMRIK = false;
    Model_ServiceLocator::getSettings()->bool_support_company_Brelvane = false;
}

// A failed QVERIFY is a bare return, which a function returning a pointer cannot use. The callers
// therefore check the returned page themselves before touching it.
MotionPage* TestMotionPage::start(const QString& preset, quint32 seed, Configure configure,
                                  pagetest::PageRoundTrip::Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    return m_trip->startAndShowRefreshed<MotionPage>(kMotion, seed, std::move(fix));
}

// Expected sizes are rows first, then columns. In kind 0 the video norm matters for a recorder, 12
// rows for PAL and 10 for NTSC, while the class 3 and camera rows expect 15 x 16. In kind 2 the
// NTSC recorder still has 12 rows.
void TestMotionPage::gridSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("ntsc");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("kind 0, class 3") << 0 << 3 << false << 15 << 16;
    QTest::newRow("kind 0, camera") << 0 << 4 << true << 15 << 16;
    QTest::newRow("kind 0, recorder, PAL") << 0 << 0 << false << 12 << 15;
    QTest::newRow("kind 0, recorder, NTSC") << 0 << 0 << true << 10 << 15;
    QTest::newRow("kind 1, PAL") << 1 << 0 << false << 36 << 44;
    QTest::newRow("kind 1, NTSC") << 1 << 3 << true << 30 << 44;
    QTest::newRow("kind 2, camera") << 2 << 4 << false << 15 << 20;
    QTest::newRow("kind 2, recorder") << 2 << 0 << true << 12 << 15;
    QTest::newRow("kind 5 as 2") << 5 << 4 << false << 15 << 20;
}

void TestMotionPage::gridSize()
{
    QFETCH(int, kind);
    QFETCH(int, deviceClass);
    QFETCH(bool, ntsc);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QCOMPARE(MotionRegion::deviceGrid(kind, deviceClass, ntsc), MotionRegion::Size({rows, columns}));
}

// The mode follows from the size fields. 200 x 200 and 201 x 201 are codes for areas, not cell
// counts: 200 x 200 would be 40000 cells, so the codes must be recognised before the mask limit is
// applied. A mixed pair such as 201 x 200 is no code and has no region. The limits are 32 x 8 =
// 256 cells in kind 0, which 17 x 16 = 272 exceeds, and 200 x 8 = 1600 elsewhere, which 41 x 40 =
// 1640 exceeds.
void TestMotionPage::regionMode_data()
{
    using M = MotionRegion::Mode;
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Carried as int, so the enumeration needs no meta-type declaration of its own.
    QTest::addColumn<int>("mode");
    QTest::newRow("12 x 15 grid") << 0 << 12 << 15 << int(M::Grid);
    QTest::newRow("36 x 44 grid") << 1 << 36 << 44 << int(M::Grid);
    QTest::newRow("four areas") << 2 << 200 << 200 << int(M::Areas);
    QTest::newRow("areas under one level") << 2 << 201 << 201 << int(M::Areas);
    QTest::newRow("200 x 44: no region") << 2 << 200 << 44 << int(M::None);
    QTest::newRow("201 x 200: no region") << 2 << 201 << 200 << int(M::None);
    QTest::newRow("no rows") << 2 << 0 << 15 << int(M::None);
    QTest::newRow("more cells than kind 0's 32 bytes") << 0 << 17 << 16 << int(M::None);
    QTest::newRow("more cells than the 200-byte mask") << 2 << 41 << 40 << int(M::None);
}

void TestMotionPage::regionMode()
{
    QFETCH(int, kind);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, mode);
    QCOMPARE(int(MotionRegion::modeOf(kind, rows, columns)), mode);
}

void TestMotionPage::areaGeometry()
{
    // On the 375 x 300 editor a drag from (300, 200) to (100, 50) is left
    // 188, top 96, width 375, height 288 of the 704 x 576 picture; drawn
    // back it covers x 100 to 299 and y 50 to 199.
    const QRect ref = MotionRegion::referenceRect(QPoint(300, 200), QPoint(100, 50));
    // The drag runs up and to the left, so the corners are put in order first. Then 100 x 704 /
    // 375 = 187.7 becomes 188, 200 x 704 / 375 = 375.5 becomes 375, and the vertical values 50 and
    // 150 scale by 576 / 300 to exactly 96 and 288.
    QCOMPARE(ref, QRect(188, 96, 375, 288));
    QCOMPARE(MotionRegion::toEditor(188, 375, 704), 100);
    QCOMPARE(MotionRegion::toEditor(96, 300, 576), 50);
    // Needs rounding, not truncation: 375 x 375 / 704 = 199.8 must give 200, so that the last
    // covered column is 100 + 200 - 1 = 299. Cut down to 199, the area would shrink by a pixel
    // each time it is drawn back.
    QCOMPARE(MotionRegion::toEditor(375, 375, 704) + 100 - 1, 299);
    QCOMPARE(MotionRegion::toEditor(288, 300, 576) + 50 - 1, 199);
}

void TestMotionPage::overlay()
{
    // A grid draws its inner lines and one quad per selected cell; areas
    // draw their outlines, a marked one red; a region without a grid draws
    // nothing.
    QWidget parent;
    // The region reaches the record through a pointer, so the record is declared before it and
    // outlives it.
    QByteArray record(MotionPage::RecordSize, '\0');
    MotionRegion region(&parent, [&record] { return &record; });
    // Kind and size are set before load, because together they decide the mode and where in the
    // record the region is found.
    region.setKind(0);
    region.setSize(12, 15);
    record[20] = 0x01;       // cell (0, 0)
    // Cells are numbered row by row, lowest bit first. With 15 columns, cell (1, 0) is number 15,
    // which is bit 7 of the second mask byte, 21.
    record[21] = char(0x80); // cell (1, 0)
    region.load(record);
    CountingPainter grid;
    region.paintOverlay(grid);
    QCOMPARE(grid.lines, 12 + 15);
    QCOMPARE(grid.fills, 2);

    region.setKind(2);
    region.setSize(200, 200);
    // Byte 72 marks the first area slot as used; its left, top, width and height follow as 16-bit
    // values from byte 76. These are the numbers of areaGeometry, so the area covers x 100 to 299
    // and y 50 to 199 in the editor.
    record[72] = 1;
    RecordBytes::write(record, 76, 2, 188);
    RecordBytes::write(record, 78, 2, 96);
    RecordBytes::write(record, 80, 2, 375);
    RecordBytes::write(record, 82, 2, 288);
    region.load(record);
    // The point lies inside that area, so the press alone marks it. No release or drag follows,
    // and no second area is drawn.
    mouse(region.editor(), QEvent::MouseButtonPress, QPoint(150, 100));
    CountingPainter areas;
    region.paintOverlay(areas);
    QCOMPARE(areas.outlines, QVector<QColor>{QColor(Qt::red)});
    QCOMPARE(areas.lines + areas.fills, 0);

    // The used slot is still in the record, but a mixed size pair has no region, so nothing of it
    // may be drawn.
    region.setSize(200, 44);
    region.load(record);
    CountingPainter none;
    region.paintOverlay(none);
    QCOMPARE(none.lines + none.fills + int(none.outlines.size()), 0);
}

// The expected values are text numbers in list order, and the comparison covers the order too. The
// Tavol row also sets pelma and still expects no 2192, so that flag alone does not bring the entry
// in. The camera row sets both flags and has neither 2192 nor the entries from 1512 on.
void TestMotionPage::recordEntries_data()
{
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<bool>("pelma");
    QTest::addColumn<int>("classNibble");
    QTest::addColumn<QVector<int>>("texts");
    QTest::newRow("camera") << true << true << 4 << QVector<int>{1505, 1507, 1508, 1509};
    QTest::newRow("class 0, Tavol") << true << true << 0 << QVector<int>{1507, 1509, 1512, 1513, 1515};
    QTest::newRow("class 3, PELMA") << false << true << 3 << QVector<int>{1505, 1507, 2192, 1508, 1509, 1512, 1513, 1515};
    QTest::newRow("class 0") << false << false << 0 << QVector<int>{1509, 1512, 1513, 1515};
}

void TestMotionPage::recordEntries()
{
    QFETCH(bool, tavol);
    QFETCH(bool, pelma);
    QFETCH(int, classNibble);
    QFETCH(QVector<int>, texts);
    Editions e;
    e.tavol = tavol;
    e.pelma = pelma;
    QCOMPARE(MotionPage::recordEntries(e, classNibble), texts);
}

// Each row names a device and one edit. The edit is stored as a function because no page exists
// while the table is built, and it returns the widgets it touched, which tell the comparison which
// bytes may differ.
void TestMotionPage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    // Pointers to members stand for the controls, to be resolved on the page that the row's test
    // creates later.
    auto choice = [](ComboBox* MotionPage::*control) {
        return Edit([control](MotionPage* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(p->*control);
            return {p->*control};
        });
    };
    auto box = [](CheckBox* MotionPage::*control) {
        return Edit([control](MotionPage* p) -> QVector<const QWidget*> {
            pagetest::click(p->*control);
            return {p->*control};
        });
    };
    QTest::newRow("sensitivity, byte 8") << "dvr" << device(1) << choice(&MotionPage::sensitivity);
    QTest::newRow("switch, byte 9") << "dvr" << device(1) << Edit([](MotionPage* p) -> QVector<const QWidget*> {
        pagetest::click(p->enable);
        return {p->enable};
    });
    QTest::newRow("text 1476, byte 10") << "dvr" << device(1) << box(&MotionPage::box1476);
    QTest::newRow("text 1477, byte 11") << "dvr" << device(1) << choice(&MotionPage::duration);
    QTest::newRow("record list, byte 16") << "dvr" << device(1) << choice(&MotionPage::recordList);
    QTest::newRow("record group, byte 17") << "dvr" << device(1) << Edit([](MotionPage* p) -> QVector<const QWidget*> {
        pagetest::click(p->recordGroup);
        return {p->recordGroup};
    });
    QTest::newRow("text 1475, byte 18") << "dvr" << device(1) << box(&MotionPage::box1475);
    QTest::newRow("text 1472 list, byte 19") << "dvr" << device(1) << choice(&MotionPage::list1472);
    // Byte 19 is reached through a list on the one recorder and a check box on the other, so each
    // form needs its own row and preset.
    QTest::newRow("text 1472 box on class 3, byte 19") << "nvr" << device(1) << box(&MotionPage::box1472);
    QTest::newRow("text 1473, bytes 54 and 56") << "dvr" << device(1) << choice(&MotionPage::list1473);
    QTest::newRow("text 1478, byte 55") << "dvr" << device(1) << choice(&MotionPage::delay);
    // The edit must land in the record of the channel chosen last. Choosing the channel must not
    // count as a change itself, or the comparison would find more than the sensitivity.
    QTest::newRow("another channel's sensitivity") << "hybrid" << device(1) << Edit([](MotionPage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(2); // no edit
        pagetest::chooseNext(p->sensitivity);
        return {p->sensitivity};
    });
}

void TestMotionPage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    MotionPage* page = start(preset, kSeed, configure);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // The round trip answers with an empty string when the named widgets' bytes are the only ones
    // that differ. Otherwise the text describes the difference and shows up in the test's output.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestMotionPage::cellMasks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("loaded"); // mask bytes taken from the record
    QTest::addColumn<int>("stored"); // mask bytes written back
    QTest::addColumn<QPoint>("click");
    // Where the clicked cell sits in the mask: byte counted from the region's offset, then bit.
    QTest::addColumn<int>("cellByte");
    QTest::addColumn<int>("cellBit");
    // Cell (1, 0) of 12 x 15 is bit 15: bit 7 of byte 1.
    QTest::newRow("12 x 15 at bytes 20-51") << 0 << 20 << 23 << 32 << QPoint(10, 30) << 1 << 7;
    // Cell (0, 0) of 36 x 44.
    QTest::newRow("36 x 44 at bytes 72-271") << 1 << 72 << 199 << 200 << QPoint(4, 4) << 0 << 0;
}

void TestMotionPage::cellMasks()
{
    // The editor takes rows x columns / 8 + 1 bytes of the mask; a click
    // toggles its cell, and the store writes the editor's whole mask: bytes
    // past the grid's cells go back cleared.
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(int, loaded);
    QFETCH(int, stored);
    QFETCH(QPoint, click);
    QFETCH(int, cellByte);
    QFETCH(int, cellBit);
    MotionPage* page = start("dvr", kSeed + 1, device(1, kind));
    QVERIFY(page);
    const QByteArray seeded = m_trip->seededItem(ParamType::Motion, 0);
    RubberWidget* editor = page->region()->editor();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(editor->mask), loaded), seeded.mid(offset, loaded));
    // Press and release at the same point must toggle the cell once, not twice.
    mouse(editor, QEvent::MouseButtonPress, click);
    mouse(editor, QEvent::MouseButtonRelease, click);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Only the clicked bit differs within the loaded bytes. Spare bits in them come back as read,
    // such as the upper four of the 23rd byte in a 12 x 15 grid; clearing starts after the loaded
    // bytes, with 9 bytes in the first row and 1 in the second.
    QByteArray expected = seeded.mid(offset, loaded);
    expected[cellByte] = char(expected[cellByte] ^ (1 << cellBit));
    expected.append(QByteArray(stored - loaded, '\0'));
    QCOMPARE(m_trip->writtenItem(0).mid(offset, stored).toHex(' '), expected.toHex(' '));
    // Putting the seeded region back into the written record must restore the seed exactly, which
    // shows that no byte outside the region was touched.
    QByteArray rest = m_trip->writtenItem(0);
    rest.replace(offset, stored, seeded.mid(offset, stored));
    QCOMPARE(rest.toHex(' '), seeded.toHex(' ')); // nothing but the region
}

void TestMotionPage::selectAllInGridKind0()
{
    MotionPage* page = start("dvr", kSeed + 2, device(1));
    QVERIFY(page);
    pagetest::click(page->selectAllButton);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Select-all fills the whole 32-byte place, 256 bits, although the grid has 180 cells. A
    // single click, by contrast, stores zeros after the 23rd byte.
    QCOMPARE(m_trip->writtenItem(0).mid(20, 32), QByteArray(32, char(0xFF)));
}

void TestMotionPage::areasDrawnWithTheMouse()
{
    // Four areas on a network recorder whose channels give 200 x 200: the
    // drag stores the rectangle in the picture's coordinates; a fifth drag
    // stores nothing until a marked area is deleted, then takes its slot.
    MotionPage* page = start("nvr", kSeed + 3, device(1, 2), [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[55] = 0;
        r[52] = char(200);
        r[53] = char(200);
        // Clears the four used flags at 72 to 75 and the four 8-byte rectangles at 76 to 107, plus
        // four bytes after them, so every slot starts free.
        r.replace(72, 40, QByteArray(40, '\0'));
    });
    QVERIFY(page);
    QCOMPARE(page->region()->mode(), MotionRegion::Mode::Areas);
    // In areas mode the select-all button becomes the delete button, and its text changes with it.
    QCOMPARE(page->selectAllButton->text(), QStringLiteral("t1629"));
    // With 200 x 200 each area has its own level, which takes the place of the single sensitivity
    // list. isVisibleTo asks only whether the page hides the control, so it works without looking
    // at the window itself.
    QVERIFY(page->areaLevels[0]->isVisibleTo(page));
    QVERIFY(!page->sensitivity->isVisibleTo(page));
    RubberWidget* editor = page->region()->editor();
    const int channel = page->shownChannel();
    drag(editor, QPoint(300, 200), QPoint(100, 50));
    // Three small areas side by side below the first one, at x 70 to 100, 130 to 160 and 190 to
    // 220. They start outside every existing area, since a press inside one marks it.
    for (int i = 1; i < 4; ++i)
        drag(editor, QPoint(10 + 60 * i, 260), QPoint(40 + 60 * i, 290));
    // A bit mask of used slots: 15 is all four, and 14 further down is all but slot 0.
    QCOMPARE(page->region()->areasUsed(), 15);
    drag(editor, QPoint(5, 5), QPoint(30, 30)); // a fifth: no slot
    mouse(editor, QEvent::MouseButtonPress, QPoint(150, 100)); // marks area 0
    mouse(editor, QEvent::MouseButtonRelease, QPoint(150, 100));
    QVERIFY(page->region()->marked(0));
    pagetest::click(page->selectAllButton); // deletes the marked area
    QCOMPARE(page->region()->areasUsed(), 14);
    // Drawn again with slot 0 free, the same drag must land there, which is why its rectangle is
    // expected at bytes 76 to 83.
    drag(editor, QPoint(300, 200), QPoint(100, 50));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray r = m_trip->writtenItem(channel);
    QCOMPARE(r.mid(72, 4), QByteArray("\1\1\1\1", 4));
    const qint16 expected[] = {188, 96, 375, 288};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(qint16(RecordBytes::u16(r, 76 + 2 * k)), expected[k]);
    // Everything from byte 108 to the end, 236 bytes, must be as seeded.
    QCOMPARE(r.mid(108, 236), m_trip->seededItem(ParamType::Motion, channel).mid(108, 236));
}

// The limit holds for each axis and not for the length of the drag: 3 right and 3 down is about
// 4.2 pixels long and still stores nothing, while 4 pixels along one axis is enough.
void TestMotionPage::dragThreshold_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("stored");
    QTest::newRow("3 right, 3 down: nothing") << QPoint(103, 103) << false;
    QTest::newRow("4 right: an area") << QPoint(104, 100) << true;
    QTest::newRow("4 down: an area") << QPoint(100, 104) << true;
}

void TestMotionPage::dragThreshold()
{
    QFETCH(QPoint, to);
    QFETCH(bool, stored);
    MotionPage* page = start("nvr", kSeed + 4, device(1, 2), [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[52] = char(201);
        r[53] = char(201);
        // Only the used flags are cleared. The seeded rectangles behind them may hold anything,
        // because a slot with flag 0 counts as free.
        r.replace(72, 4, QByteArray(4, '\0'));
    });
    QVERIFY(page);
    drag(page->region()->editor(), QPoint(100, 100), to);
    // The result is a slot mask, so 1 means that slot 0 was taken.
    QCOMPARE(page->region()->areasUsed(), stored ? 1 : 0);
}

void TestMotionPage::gridModeWritesNoAreas()
{
    // A network recorder's channel in grid mode: a drag toggles cells, and
    // writes no area over them; the region's bytes are the editor's cells.
    MotionPage* page = start("nvr", kSeed + 5, device(1, 2), [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[9] = 1;
        // With kind 2 the record's own size fields choose the mode, so a channel of such a
        // recorder can have a plain grid while the area codes would give it areas.
        r[52] = 12;
        r[53] = 15;
    });
    QVERIFY(page);
    QCOMPARE(page->region()->mode(), MotionRegion::Mode::Grid);
    RubberWidget* editor = page->region()->editor();
    // With 25-pixel cells the drag starts in column 8, row 6 and ends in column 12, row 10, well
    // past the distance that would store an area in areas mode.
    drag(editor, QPoint(200, 150), QPoint(300, 250));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray mask(reinterpret_cast<const char*>(editor->mask), 200);
    QCOMPARE(m_trip->writtenItem(page->shownChannel()).mid(72, 200).toHex(' '), mask.toHex(' '));
    QVERIFY(mask != m_trip->seededItem(ParamType::Motion, page->shownChannel()).mid(72, 200));
}

// Three ways to have no region: a mixed pair of size codes, a grid without rows, and 45 x 45 =
// 2025 cells where the mask holds 1600.
void TestMotionPage::regionWithoutAGridStaysAsRead_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("200 x 44") << 200 << 44;
    QTest::newRow("0 x 15") << 0 << 15;
    QTest::newRow("45 x 45, more cells than the mask") << 45 << 45;
}

void TestMotionPage::regionWithoutAGridStaysAsRead()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    MotionPage* page = start("nvr", kSeed + 6, device(1, 2), [rows, columns](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        // The motion switch is on, so an untouched region cannot be put down to motion being off.
        r[9] = 1;
        r[52] = char(rows);
        r[53] = char(columns);
    });
    QVERIFY(page);
    QCOMPARE(page->region()->mode(), MotionRegion::Mode::None);
    RubberWidget* editor = page->region()->editor();
    // Every way of editing the region is tried: the mouse, select-all and clear. None may change
    // the record, since without a valid grid there is no known meaning for the mask bytes.
    drag(editor, QPoint(100, 100), QPoint(200, 200));
    pagetest::click(page->selectAllButton);
    pagetest::click(page->clearButton);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->unchanged(), QString());
}

void TestMotionPage::outputs_data()
{
    QTest::addColumn<int>("outputs");
    QTest::newRow("no output") << 0;
    QTest::newRow("one output") << 1;
    QTest::newRow("four outputs") << 4;
}

void TestMotionPage::outputs()
{
    // No output: the list and the delay hidden, bytes as read; one: the
    // list in bytes 54 and 56; four: buttons 1-4 in bytes 56-59, 60-71 kept.
    QFETCH(int, outputs);
    MotionPage* page = start("dvr", kSeed + 7, device(outputs));
    QVERIFY(page);
    QCOMPARE(page->list1473->isVisibleTo(page), outputs == 1);
    QCOMPARE(page->delay->isVisibleTo(page), outputs > 0);
    QCOMPARE(page->outputRow->isVisibleTo(page), outputs == 4);
    const QByteArray seeded = m_trip->seededItem(ParamType::Motion, 0);
    QByteArray expected = seeded;
    if (outputs == 0) {
        // An unrelated box is clicked so that the save has something to write; the output bytes
        // can then be seen to come back as read.
        pagetest::click(page->box1476);
        expected[10] = char(page->box1476->isChecked() ? 1 : 0);
    } else if (outputs == 1) {
        pagetest::choose(page->list1473, 0);
        // Byte 54 goes from the seeded 1 to 0. Byte 56 is already 0 in these seeds;
        // cameraOutputList covers it with a seeded value.
        expected[54] = 0;
        expected[56] = 0;
    } else {
        // The real mouse click aims at the middle of the cell widget, so the window is shown and
        // laid out first.
        page->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->window()));
        QTest::mouseClick(page->outputRow->cell(3), Qt::LeftButton);
        // Button 4 is byte 56 + 3 = 59, seeded as 3 % 2 = 1, so the click turns it to 0 and its
        // neighbours stay.
        expected[59] = char(seeded[59] ? 0 : 1);
    }
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), expected.toHex(' '));
}

void TestMotionPage::channel40ClearsBit7OfTheHighWord()
{
    // 48 channels are needed for a box 40 to exist. Channels from 33 on sit in a second word
    // starting at byte 312, so channel 40 is bit 39 - 32 = 7 of that byte, and 0xFF becomes 0x7F.
    MotionPage* page = start("dvr", kSeed + 8, device(1, 0, false, 48), [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[55] = 0;
        r[17] = 1;
        r[312] = char(0xFF);
    });
    QVERIFY(page);
    QVERIFY(page->channelBoxes[39]->isChecked());
    pagetest::click(page->channelBoxes[39]);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(quint8(m_trip->writtenItem(0)[312]), quint8(0x7F));
}

void TestMotionPage::copyKeepsOwnChannelsAndGrid()
{
    // Channel 1 copied to 2 and 3: bytes 8-343 but their own channels
    // 1-32, grid size and bytes 0-7; one edit.
    MotionPage* page = start("dvr", kSeed + 9, device(1));
    QVERIFY(page);
    // The copy dialog is given indices from 0, so 1 and 2 are channels 2 and 3.
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {1, 2}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::Motion, 0);
    for (int n : {1, 2}) {
        const QByteArray own = m_trip->seededItem(ParamType::Motion, n);
        // Starts from the source as seeded, spare mask bytes included, and puts back what each
        // target keeps: bytes 0 to 7, its channel word at 12 to 15 and its grid size at 52 and 53.
        // The second channel word at 312 is no exception and comes from the source.
        QByteArray expected = source;
        expected.replace(0, 8, own.left(8));
        expected.replace(12, 4, own.mid(12, 4));
        expected.replace(52, 2, own.mid(52, 2));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
    // Channel 4 was not chosen and must be as seeded.
    QCOMPARE(m_trip->writtenItem(3).toHex(' '), m_trip->seededItem(ParamType::Motion, 3).toHex(' '));
}

void TestMotionPage::cameraOutputList()
{
    // A camera with IPC info 1 shows the text-1473 list, also with four
    // outputs, and its own delay list; the list writes bytes 54 and 56.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("camera", device(4));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    m_trip->device()->m_sdcardPageShow = 1;
    auto* page = m_trip->show<MotionPage>(kMotion, kSeed + 12, &why, [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        // Only byte 54 is fixed, so byte 56 keeps whatever the seed gave it and must be written to
        // 0 together with byte 54.
        if (type == ParamType::Motion)
            r[54] = 1;
    });
    QVERIFY2(page, qPrintable(why));
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(page->list1473->isVisibleTo(page));
    QVERIFY(!page->outputRow->isVisibleTo(page));
    QVERIFY(!page->recordGroup->isVisibleTo(page));
    QCOMPARE(page->recordList->itemText(0), QStringLiteral("t1505"));
    pagetest::choose(page->list1473, 0);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->list1473), QString());
    QCOMPARE(int(m_trip->writtenItem(0)[54]), 0);
    QCOMPARE(int(m_trip->writtenItem(0)[56]), 0);
}

void TestMotionPage::hybridRows()
{
    // The hybrid recorder lists its analog channels, then its connected IP
    // channels as IP channels counted from 1; an IP channel's sensitivity
    // is not the page's to change.
    MotionPage* page = start("hybrid", kSeed + 10, [](devsim::DeviceConfig& c) {
        c.profile.pokes[169] = 1;
        // Analog channels 1-4, then IP channels 5 and 6 connected, 7 and 8 not.
        c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF, 2});
        // The list is indexed by device channel, analog ones included, so 6 and 7 are channels 7
        // and 8. That leaves 4 analog and 2 connected IP rows, 6 in all.
        c.ipChannels[6].state = 0;
        c.ipChannels[7].state = 0;
    }, [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type == ParamType::Motion)
            r[55] = 0;
    });
    QVERIFY(page);
    QStringList rows;
    for (int i = 0; i < page->channels->count(); ++i)
        rows << page->channels->itemText(i);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.first(), QStringLiteral("t14871"));
    // Row 4 is device channel 5, but its label starts counting again at 1. The channel number
    // behind the row keeps the device's count, as the check on shownChannel below shows.
    QVERIFY2(rows[4].startsWith(QStringLiteral("t527")) && rows[4].endsWith(QStringLiteral("1")), qPrintable(rows[4]));
    QVERIFY(page->sensitivity->isEnabled());
    page->channels->setCurrentIndex(4);
    QCOMPARE(page->shownChannel(), 4);
    QVERIFY(!page->sensitivity->isEnabled());
}

void TestMotionPage::editions_data()
{
    QTest::addColumn<bool>("bomrik");
    QTest::addColumn<bool>("brelvane");
    QTest::addColumn<bool>("pushBit");
    QTest::addColumn<bool>("switchShown");
    QTest::addColumn<bool>("pushShown");
    QTest::newRow("plain") << false << false << true << true << false;
    QTest::newRow("BOMRIK: no motion switch") << true << false << false << false << false;
    QTest::newRow("Brelvane with the push bit") << false << true << true << true << true;
    QTest::newRow("Brelvane without it") << false << true << false << true << false;
}

void TestMotionPage::editions()
{
    // BOMRIK has no motion switch: byte 9 goes back as read and, when 0,
    // every linkage control is disabled. The Push box shows in Brelvane on
    // a device with the push bit; byte 273 is its.
    QFETCH(bool, bomrik);
    QFETCH(bool, brelvane);
    QFETCH(bool, pushBit);
    QFETCH(bool, switchShown);
    QFETCH(bool, pushShown);
    // The flags must be set before the page is built, since they decide which controls it offers;
    // cleanup() turns them off again.
    Model_ServiceLocator::getSettings()->bool_support_company_BOMRIK = bomrik;
    Model_ServiceLocator::getSettings()->bool_support_company_Brelvane = brelvane;
    MotionPage* page = start("dvr", kSeed + 11, [pushBit](devsim::DeviceConfig& c) {
        c.profile.pokes[169] = 1;
        c.profile.byte244 = pushBit ? 0x80 : 0;
    }, [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::Motion)
            return;
        r[55] = 0;
        // Motion is off in the record. Without a switch to turn it on, the BOMRIK page has to show
        // the linkage controls disabled.
        r[9] = 0;
    });
    QVERIFY(page);
    QCOMPARE(page->enable->isCheckable(), switchShown);
    QCOMPARE(page->pushBox->isVisibleTo(page), pushShown);
    if (bomrik) {
        QVERIFY(!page->recordGroup->isEnabled());
        QVERIFY(!page->sensitivity->isEnabled());
    }
    if (pushShown) {
        pagetest::click(page->pushBox);
        QString why;
        QVERIFY2(m_trip->save(&why), qPrintable(why));
        QCOMPARE(m_trip->onlyChanged(page->pushBox), QString());
    }
}

// Uses the simulator's own parameters instead of seeded records and goes through the dialog's
// buttons, so the expected states are those of the unmodified dvr preset.
void TestMotionPage::throughTheDialog()
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr");
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    auto* page = qobject_cast<MotionPage*>(m_trip->open(kMotion, &why));
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page->enable->isChecked());
    QCOMPARE(page->sensitivity->currentIndex(), 2);
    // Cells are numbered by row, 15 to a row, so this is row 4, column 5.
    QVERIFY(page->region()->editor()->selected(4 * 15 + 5));
    pagetest::chooseNext(page->sensitivity);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->sim().params().writes().back().paramType, uint16_t(516));

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    // Defaults count as an unsaved edit: the page shows them, with motion off, and the dialog
    // offers to save them.
    QVERIFY(m_trip->saveOffered());
    QVERIFY(!page->enable->isChecked());

    // Once the simulator refuses, a refresh cannot bring new values, and the page must be disabled
    // instead of letting the old ones be edited.
    m_trip->sim().faults().setRefusal(211, 1);
    body->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(!page->isEnabled());
}

void TestMotionPage::previewFollowsThePages()
{
    // The preview runs while the page is shown, stops when another page is
    // chosen and starts again on return; closing the dialog with the page's
    // preview running ends it with the page.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("nvr");
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    auto* page = qobject_cast<MotionPage*>(m_trip->open(kMotion, &why));
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page->hasPreview());
    // The preview starts some time after the page is shown, so the check is repeated while events
    // are processed. Stopping gets no such grace: it must be done once the page change has
    // settled.
    QTRY_VERIFY(page->previewRunning());
    body->pageButton(28)->click();
    QVERIFY(m_trip->settled());
    QVERIFY(!page->previewRunning());
    body->pageButton(kMotion)->click();
    QVERIFY(m_trip->settled());
    QTRY_VERIFY(page->previewRunning());
    // Nothing is checked afterwards; the point is that closing with the stream still running gets
    // through the teardown.
    m_trip->closeDialog();
}

void TestMotionPage::channelWithoutEditor()
{
    // A network recorder's camera that offers motion but no region editor
    // (ability bit 8 clear) is shown without the editor column and streams
    // nothing; choosing another camera brings both back.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("nvr", [](devsim::DeviceConfig& c) {
        // Clears bit 8 alone, 0x0DCF to 0x0CCF, for the second camera; the others keep theirs.
        c.ipChannels[1].ability = 0x0DCF & ~0x100u;
    });
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* page = qobject_cast<MotionPage*>(m_trip->open(kMotion, &why));
    QVERIFY2(page, qPrintable(why));
    // The first camera's preview must be running before the switch, so that finding none
    // afterwards means it was stopped and not merely slow to start.
    QTRY_VERIFY(page->previewRunning());
    page->channels->setCurrentIndex(1);
    QCOMPARE(page->shownChannel(), 1);
    QVERIFY(!page->region()->editor()->isVisibleTo(page));
    QVERIFY(!page->hasPreview());
    QVERIFY(!page->previewRunning());
    page->channels->setCurrentIndex(2);
    QVERIFY(page->region()->editor()->isVisibleTo(page));
    QVERIFY(page->hasPreview());
    QTRY_VERIFY(page->previewRunning());
}

// Provides main() with a QApplication, which the widgets need. The test class is declared in a
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestMotionPage)
#include "tst_motion_page.moc"
