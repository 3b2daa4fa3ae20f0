// The schedule board: a day of 48 half-hour cells set and cleared by the
// mouse, drawn where their times lie, its copy of the map and its disabled
// state.
#include <RecScheduleBoard.h>
#include <RecScheduleWidget.h>
#include <Widget_RecordSche_time.h>

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

namespace {

// The strip at 481 x 21: cells 10 pixels wide, the row 20 high.
constexpr int kWidth = 481;
constexpr int kHeight = 21;

// The middle of a cell, away from its borders: cell 7 gives pixel 75.
int xOf(int cell)
{
    return cell * 10 + 5;
}

// The event is handled before sendEvent() returns, so the board can be checked at once. The held
// buttons are those after the event: a press includes its own button, a release has none left.
void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses at one point, moves through the others and releases at the last.
void drag(QWidget* w, const QList<QPoint>& points, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, points.first(), button, button);
    // With a single point there is nothing to move through, and the drag is a plain click.
    for (const QPoint& p : points.mid(1))
        send(w, QEvent::MouseMove, p, Qt::NoButton, button);
    send(w, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton);
}

QList<int> setBits(const QBitArray& bits)
{
    QList<int> set;
    for (int i = 0; i < bits.size(); ++i)
        if (bits.testBit(i))
            set << i;
    return set;
}

QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

// The bits must lie in 0 to 47, the half hours of the day; the rest of the map is clear.
QBitArray mapOf(const QList<int>& bits)
{
    QBitArray map(48);
    for (int b : bits)
        map.setBit(b);
    return map;
}

} // namespace

class TstScheduleBoard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { delete m_board; }

    void drags_data();
    void drags();
    void marksBoundTheDrag_data();
    void marksBoundTheDrag();
    void rightButtonChangesNothing();
    void leavingTheStripVertically();
    void cellsFollowTheSize();
    void dayBoard();

private:
    // Made anew by init() and deleted by cleanup() around each test and each data row, so no drag
    // or map carries over.
    RecScheduleBoard* m_board = nullptr;
};

void TstScheduleBoard::init()
{
    m_board = new RecScheduleBoard;
    m_board->resize(kWidth, kHeight);
    m_board->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_board));
    // The last pixel column belongs to no cell: (481 - 1) / 48 is 10. The pixel positions in xOf()
    // rest on this.
    QCOMPARE(m_board->cellWidth(), 10.0);
}

// The cell under the press decides for the whole drag: from a clear cell every cell passed is set,
// from a set one every cell is cleared. Cells are not toggled one by one.
void TstScheduleBoard::drags_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QList<int>>("after");

    const int y = 10;
    QTest::newRow("a click on a clear cell sets it") << QList<int>{} << QList<QPoint>{{xOf(7), y}} << QList<int>{7};
    QTest::newRow("a click on a set cell clears it") << QList<int>{7, 8} << QList<QPoint>{{xOf(7), y}} << QList<int>{8};
    // Pixels 165 to 235 are cells 16 to 23. Cell 18 was set before and stays set, and cell 30 lies
    // outside the drag and is left alone.
    QTest::newRow("08:00 to 11:45 from a clear cell")
        << QList<int>{18, 30} << QList<QPoint>{{xOf(16), y}, {xOf(20), y}, {xOf(23), y}}
        << (range(16, 23) << 30);
    // Cells 19 to 23 are clear beforehand; they stay clear because the press was on set cell 16.
    QTest::newRow("the same from a set cell clears all")
        << (range(16, 18) << 30) << QList<QPoint>{{xOf(16), y}, {xOf(23), y}} << QList<int>{30};
    QTest::newRow("right to left") << QList<int>{} << QList<QPoint>{{xOf(5), y}, {xOf(2), y}} << range(2, 5);
    // The drag ends at the last cell when the mouse goes beyond the strip, and at cell 0 on the
    // other side.
    QTest::newRow("past the right end") << QList<int>{} << QList<QPoint>{{xOf(45), y}, {900, y}} << range(45, 47);
    QTest::newRow("past the left end") << QList<int>{} << QList<QPoint>{{xOf(2), y}, {-50, y}} << range(0, 2);
    // The last pixel column lies past the last cell and counts as clear.
    QTest::newRow("press in the last pixel") << QList<int>{44, 45, 46, 47}
                                             << QList<QPoint>{{kWidth - 1, y}, {xOf(44), y}} << range(44, 47);
}

void TstScheduleBoard::drags()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<QPoint>, path);
    QFETCH(QList<int>, after);
    const QBitArray given = mapOf(before);
    m_board->setDataPointer(given);
    drag(m_board, path);
    QCOMPARE(setBits(m_board->getDataPointer()), after);
    // The board edits its own copy.
    QCOMPARE(setBits(given), before);
    // The cells drawn are the map's.
    QList<int> drawn;
    // Looks up the middle of each cell in the drawn region, so the picture and the map are
    // compared bit by bit.
    for (int i = 0; i < 48; ++i)
        if (m_board->cellsRegion().contains(QPoint(xOf(i), 10)))
            drawn << i;
    QCOMPARE(drawn, after);
}

void TstScheduleBoard::marksBoundTheDrag_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("after");
    // At 481 pixels the marks fall on whole cells; at 500 a mark's pixel
    // lies a fraction before the time it marks.
    for (int width : {481, 500}) {
        const QByteArray at = " at " + QByteArray::number(width);
        // The mark at the end closes the range and does not open a new cell: 04:00 to 08:00 is
        // cells 8 to 15, in both directions.
        QTest::newRow("04:00 mark to 08:00 mark" + at) << width << 8 << 16 << range(8, 15);
        QTest::newRow("08:00 mark back to 04:00 mark" + at) << width << 16 << 8 << range(8, 15);
        // A click on a mark is no empty range; it takes the half hour that begins there.
        QTest::newRow("a click on the 04:00 mark" + at) << width << 8 << 8 << QList<int>{8};
        QTest::newRow("00:00 mark to the day's end" + at) << width << 0 << 48 << range(0, 47);
    }
}

// A press and a release on the ruler's marks (the pixels int(k * cell
// width) where the grid draws them) cover the half hours between them.
void TstScheduleBoard::marksBoundTheDrag()
{
    QFETCH(int, width);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, after);
    m_board->resize(width, kHeight);
    const double cell = (width - 1) / 48.0;
    QCOMPARE(m_board->cellWidth(), cell);
    const int y = 10;
    drag(m_board, {{int(from * cell), y}, {int((from + to) / 2 * cell), y}, {int(to * cell), y}});
    QCOMPARE(setBits(m_board->getDataPointer()), after);
    // The green ends at the marks.
    const QImage picture = m_board->grab().toImage();
    const QColor set(0, 150, 30);
    // One pixel inside each end must be green and one pixel outside must not be. For cells 8 to 15
    // at 481 pixels these are 81 and 159 against 79 and 161.
    QCOMPARE(picture.pixelColor(int(after.first() * cell) + 1, y), set);
    QCOMPARE(picture.pixelColor(int((after.last() + 1) * cell) - 1, y), set);
    // A range that starts at 00:00 has no pixel before it to compare, and one that reaches cell 47
    // has none after it.
    if (after.first() > 0)
        QVERIFY(picture.pixelColor(int(after.first() * cell) - 1, y) != set);
    if (after.last() < 47)
        QVERIFY(picture.pixelColor(int((after.last() + 1) * cell) + 1, y) != set);
}

void TstScheduleBoard::rightButtonChangesNothing()
{
    // Gives the board a finished left drag to remember. The map is then emptied, so a right click
    // that replayed that drag would show up as set bits.
    drag(m_board, {{xOf(3), 10}, {xOf(6), 10}});
    QCOMPARE(setBits(m_board->getDataPointer()), range(3, 6));
    m_board->setDataPointer(mapOf({}));
    // A right click after a drag does not repeat the drag.
    drag(m_board, {{xOf(3), 10}}, Qt::RightButton);
    drag(m_board, {{xOf(10), 10}, {xOf(12), 10}}, Qt::RightButton);
    QVERIFY(setBits(m_board->getDataPointer()).isEmpty());
}

// Only the horizontal position counts during a drag. The second one starts on cell 10, set by the
// first, and so clears all three cells.
void TstScheduleBoard::leavingTheStripVertically()
{
    drag(m_board, {{xOf(10), 10}, {xOf(11), -40}, {xOf(12), 90}});
    QCOMPARE(setBits(m_board->getDataPointer()), range(10, 12));
    drag(m_board, {{xOf(10), 10}, {xOf(12), -300}});
    QCOMPARE(setBits(m_board->getDataPointer()), QList<int>{});
}

void TstScheduleBoard::cellsFollowTheSize()
{
    m_board->setDataPointer(mapOf({0, 16, 47}));
    const QColor set(0, 150, 30);
    auto colourAt = [this](int bit, int width) {
        const double cell = (width - 1) / 48.0;
        const QImage picture = m_board->grab().toImage();
        // The middle of the cell at the given width: bit 16 lies at pixel 165 on the small strip
        // and at 330 after the resize.
        return picture.pixelColor(int((bit + 0.5) * cell), 8);
    };
    QCOMPARE(colourAt(16, kWidth), set);
    QVERIFY(colourAt(17, kWidth) != set);
    m_board->resize(961, 41);
    QCOMPARE(m_board->cellWidth(), 20.0);
    QCOMPARE(colourAt(0, 961), set);
    QCOMPARE(colourAt(16, 961), set);
    QCOMPARE(colourAt(47, 961), set);
    QVERIFY(colourAt(15, 961) != set);
    QCOMPARE(m_board->cellsRegion().boundingRect().right(), 960);
}

// The day widget passes its map on to the strip inside it. While disabled it refuses clicks, and
// its getter still gives the map it was given.
void TstScheduleBoard::dayBoard()
{
    Widget_RecordSche_time day;
    QCOMPARE(day.objectName(), QStringLiteral("Widget_RecordSche_time"));
    QCOMPARE(day.minimumHeight(), 43);
    QVERIFY(day.findChild<RecScheduleBoard*>(QStringLiteral("mScheduleBoard")));
    day.resize(500, 60);
    day.show();
    QVERIFY(QTest::qWaitForWindowExposed(&day));
    RecScheduleBoard* strip = day.findChild<RecScheduleBoard*>();
    QVERIFY(strip->y() >= 25); // room for the ruler above

    const QBitArray given = mapOf({1, 2});
    day.initScheTimes(given);
    QCOMPARE(day.getBitArray(), given);
    day.setDisabled1(true);
    QVERIFY(day.getDisabled1());
    // The strip's width follows from the layout, so the middle of cell 10 is computed from the
    // cell width instead of xOf().
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(int(strip->cellWidth() * 10.5), 5));
    QCOMPARE(day.getBitArray(), given);
    day.setDisabled1(false);
    QVERIFY(!day.getDisabled1());
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(int(strip->cellWidth() * 10.5), 5));
    QCOMPARE(setBits(day.getBitArray()), QList<int>({1, 2, 10}));
    QCOMPARE(setBits(given), QList<int>({1, 2}));
    day.setDefault();
    // The comparison covers the size too: clearing must leave a map of 48 clear bits, not an empty
    // one.
    QCOMPARE(day.getBitArray(), QBitArray(48));
}

QTEST_MAIN(TstScheduleBoard)
#include "tst_schedule_board.moc"
