// The week schedule boards, both classes through one table: what a drag
// inverts, what it leaves alone, the edit report's latch of each class, and
// the kinds' bands checked by the pixels of the board.
#include "RemoteConfigTestSupport.h"

#include <ScheduleBoard.h>

#include <QImage>
#include <QtTest>

#include <array>
#include <memory>

namespace {

// Drives the boards with synthetic mouse events and judges them by the buffer they edit in place,
// by the number of edit reports and by grabbed pixels. A test attaches a local buffer with
// SetScheduleData, sends a press, moves and a release through drag, then compares the bytes with a
// copy taken earlier. One byte holds one half hour of a day, and a kind is one bit of that byte.
// The kCanary extra bytes lie behind the board's own range, so a write past its end shows up as a
// changed byte.
constexpr int kCanary = 16;
using Buffer = std::array<unsigned char, ScheduleBoard::Bytes + kCanary>;

// Neighbouring bytes differ and wrap at 256 (11, 48, 85, 122, ...), so the bits of a kind are set
// in some cells and clear in others. Inverting a block can then be told apart from setting or
// clearing it.
Buffer pattern()
{
    Buffer b;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 37 + 11);
    return b;
}

// A board of 481 x 141: cells 10 wide, day rows 20 high.
std::unique_ptr<ScheduleBoard> makeBoard(const QString& kind, unsigned kinds, QWidget* parent = nullptr,
                                         QSize size = QSize(481, 141))
{
    std::unique_ptr<ScheduleBoard> board;
    if (kind == QLatin1String("nvr"))
        board = std::make_unique<NewNvrScheduleBoard>(parent, kinds);
    else
        board = std::make_unique<NewDVRScheduleBoard>(parent, kinds);
    board->resize(size);
    board->show();
    return board;
}

// The event goes straight to the widget without a hit test, so positions outside the board, such
// as (-30, -30), reach it too. Delivery is synchronous: the buffer can be compared as soon as this
// returns.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // The held buttons describe the state after the event: none on a release, but still the
    // pressed one during a move, although the move itself names no button.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// An empty list of moves makes a plain click. The release carries its own position, so callers
// that want a real drag also pass the end point as the last move.
void drag(QWidget* w, QPoint from, QList<QPoint> through, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, from);
    for (QPoint p : through)
        mouse(w, QEvent::MouseMove, p);
    mouse(w, QEvent::MouseButtonRelease, to);
}

// Index of a half hour in the buffer, days one after the other: day 1, half hour 2 is byte 50, and
// the last cell, day 6, half hour 47, is byte 335.
int cell(int day, int halfHour)
{
    return day * 48 + halfHour;
}

} // namespace

class TestScheduleBoard : public QObject
{
    Q_OBJECT
private slots:
    void drags_data();
    void drags();
    void reportLatch_data();
    void reportLatch();
    void bands_data();
    void bands();
    void noGrid_data();
    void noGrid();
    void frameHoldsTheBoard();
};

void TestScheduleBoard::drags_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<int>>("inverted");

    for (const char* board : {"nvr", "dvr"}) {
        // Puts the board's name in the first column, so a row below adds only the start, the end
        // and the inverted cells.
        auto row = [board](const char* name) -> QTestData& { return QTest::addRow("%s: %s", board, name) << QString(board); };
        row("click without move") << QPoint(25, 30) << QPoint(25, 30) << QList<int>{cell(1, 2)};
        // Column 25 / 10 = 2 to 45 / 10 = 4 and row 30 / 20 = 1 to 50 / 20 = 2, both ends
        // included, which makes six cells. Their bits for kind 1 start out partly set and partly
        // clear.
        row("a block of mixed cells") << QPoint(25, 30) << QPoint(45, 50)
                                      << QList<int>{cell(1, 2), cell(1, 3), cell(1, 4), cell(2, 2), cell(2, 3),
                                                    cell(2, 4)};
        // Starts in column 46 of day 6. The end lies far outside and is cut to the last column and
        // row, so two cells remain.
        row("beyond the right and bottom") << QPoint(465, 125) << QPoint(900, 500)
                                           << QList<int>{cell(6, 46), cell(6, 47)};
        row("beyond the left and top") << QPoint(-30, -30) << QPoint(15, 25)
                                       << QList<int>{cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1)};
        // Both ends lie outside, so nothing may be inverted; cutting them to the grid without this
        // distinction would hit cell (0, 0).
        row("wholly left and above") << QPoint(-50, -40) << QPoint(-5, -3) << QList<int>{};
        row("the pixel (0, 0)") << QPoint(0, 0) << QPoint(0, 0) << QList<int>{};
    }
}

void TestScheduleBoard::drags()
{
    QFETCH(QString, board);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<int>, inverted);

    // Kind 1 is the current kind and not shown: the mouse still edits it.
    auto b = makeBoard(board, 0x5);
    Buffer bytes = pattern();
    const Buffer before = bytes;
    b->SetScheduleData(bytes.data());
    b->setKind(1);
    drag(b.get(), from, from == to ? QList<QPoint>{} : QList<QPoint>{to}, to);

    for (size_t i = 0; i < bytes.size(); ++i) {
        // The canary bytes can't count as flipped, and in a flipped cell only bit 1, the current
        // kind, may change. The other kinds' bits have to survive.
        const bool flipped = i < size_t(ScheduleBoard::Bytes) && inverted.contains(int(i));
        QCOMPARE(int(bytes[i]), int(flipped ? before[i] ^ 0x02 : before[i]));
    }
}

void TestScheduleBoard::reportLatch_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("secondDrag");
    QTest::newRow("record board re-arms on release") << "nvr" << 1;
    QTest::newRow("analysis board stays reported") << "dvr" << 0;
}

// The expected totals after the listening starts run 1, 2, 3, 4, 5 for nvr and 1, 1, 2, 3, 3 for
// dvr, because secondDrag adds one for every drag that only a re-armed latch reports.
void TestScheduleBoard::reportLatch()
{
    QFETCH(QString, board);
    QFETCH(int, secondDrag);
    EditCountingPage page;
    auto* holder = new QWidget(&page);
    auto b = makeBoard(board, 0x7, holder);
    Buffer bytes = pattern();
    b->SetScheduleData(bytes.data());
    // Posted events are delivered before the count is read, so a report still in the queue is not
    // missed.
    auto edits = [&page] {
        QCoreApplication::sendPostedEvents();
        return page.edits;
    };

    // Nothing is reported while the page is being filled, neither a click
    // nor a drag.
    drag(b.get(), QPoint(25, 30), {}, QPoint(25, 30));
    drag(b.get(), QPoint(25, 30), {QPoint(40, 30)}, QPoint(40, 30));
    QCOMPARE(edits(), 0);

    page.changes.setListening(true);
    // Three moves within one drag may give only one report.
    drag(b.get(), QPoint(25, 30), {QPoint(35, 30), QPoint(45, 30), QPoint(55, 30)}, QPoint(55, 30));
    QCOMPARE(edits(), 1);
    drag(b.get(), QPoint(25, 30), {QPoint(35, 30), QPoint(45, 30)}, QPoint(45, 30));
    QCOMPARE(edits(), 1 + secondDrag);

    b->setReported(false); // what the frame's SetSendChangeEvent(false) does
    drag(b.get(), QPoint(25, 30), {QPoint(35, 30)}, QPoint(35, 30));
    QCOMPARE(edits(), 2 + secondDrag);

    // A click without a move toggles its cell and is an edit too: reported
    // once, under the same latch.
    page.show(); // the board gets its cells' size
    QVERIFY(b->cellWidth() > 0);
    b->setReported(false);
    b->setKind(0);
    const Buffer before = bytes;
    drag(b.get(), QPoint(25, 30), {}, QPoint(25, 30));
    QVERIFY(bytes != before);
    QCOMPARE(edits(), 3 + secondDrag);
    // The second click turns the same cell back. That is still an edit, so the latch alone decides
    // whether it is reported.
    drag(b.get(), QPoint(25, 30), {}, QPoint(25, 30));
    QCOMPARE(edits(), 3 + 2 * secondDrag);
}

void TestScheduleBoard::bands_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<QList<int>>("drawn");  // kinds top to bottom
    QTest::addColumn<QList<int>>("sampleY"); // one row of pixels inside each band

    for (const char* board : {"nvr", "dvr"}) {
        QTest::addRow("%s: kinds 0 and 2", board) << QString(board) << 5u << QList<int>{0, 2} << QList<int>{4, 15};
        QTest::addRow("%s: kinds 0 to 2", board) << QString(board) << 7u << QList<int>{0, 1, 2} << QList<int>{3, 10, 17};
        // Two samples for one kind: near the top and near the bottom of the row, since a single
        // kind fills the full height.
        QTest::addRow("%s: kind 1 alone", board) << QString(board) << 2u << QList<int>{1} << QList<int>{3, 17};
    }
    // Six bands share 20 pixels, about 3.3 each, so the samples sit inside them: 4 falls in the
    // second band (3.3 to 6.7), 11 in the fourth (10 to 13.3).
    QTest::newRow("nvr: six kinds") << QString("nvr") << 63u << QList<int>{0, 1, 2, 3, 4, 5}
                                    << QList<int>{1, 4, 7, 11, 14, 17};
    QTest::newRow("dvr: six asked, three known") << QString("dvr") << 63u << QList<int>{0, 1, 2}
                                                 << QList<int>{3, 10, 17};
}

void TestScheduleBoard::bands()
{
    QFETCH(QString, board);
    QFETCH(unsigned, kinds);
    QFETCH(QList<int>, drawn);
    QFETCH(QList<int>, sampleY);

    auto b = makeBoard(board, kinds);
    Buffer bytes{};
    bytes[cell(0, 0)] = 0xFF; // every kind, and bits the board never reads
    bytes[cell(2, 3)] = 0x01 << drawn.last();
    b->SetScheduleData(bytes.data());
    const QImage image = b->grab().toImage();

    for (int i = 0; i < sampleY.size(); ++i) {
        // With fewer kinds than samples, as for kind 1 alone, every sample belongs to the one
        // band.
        const int kind = drawn.size() == sampleY.size() ? drawn[i] : drawn[0];
        QCOMPARE(image.pixelColor(5, sampleY[i]), ScheduleBoard::kindColour(kind));
    }
    // Day 2, half hour 3 holds the last kind only: its band is filled, the
    // first kind's band of that cell is not.
    QCOMPARE(image.pixelColor(35, 40 + sampleY.last()), ScheduleBoard::kindColour(drawn.last()));
    // With a single kind the first and last band are the same, and this check would contradict the
    // one above.
    if (drawn.size() > 1)
        QVERIFY(image.pixelColor(35, 40 + sampleY.first()) != ScheduleBoard::kindColour(drawn.first()));
    // An empty cell shows none of the kinds' colours.
    for (int k = 0; k < 6; ++k)
        QVERIFY(image.pixelColor(55, 65) != ScheduleBoard::kindColour(k));
}

void TestScheduleBoard::noGrid_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("attached");
    for (const char* board : {"nvr", "dvr"}) {
        QTest::addRow("%s: one pixel wide", board) << QString(board) << 7u << QSize(1, 141) << true;
        QTest::addRow("%s: one pixel high", board) << QString(board) << 7u << QSize(481, 1) << true;
        QTest::addRow("%s: no kind shown", board) << QString(board) << 0u << QSize(481, 141) << true;
        QTest::addRow("%s: no buffer", board) << QString(board) << 7u << QSize(481, 141) << false;
    }
}

// Where there is no room for cells, no kind or no buffer, mouse input must leave the bytes alone
// and painting must still work. With a kind mask of 0 nothing is edited, unlike in drags, where a
// current kind that is merely hidden still is.
void TestScheduleBoard::noGrid()
{
    QFETCH(QString, board);
    QFETCH(unsigned, kinds);
    QFETCH(QSize, size);
    QFETCH(bool, attached);

    auto b = makeBoard(board, kinds, nullptr, size);
    Buffer bytes = pattern();
    const Buffer before = bytes;
    b->SetScheduleData(bytes.data());
    // The buffer was attached first, so this also checks that a null pointer detaches it: a board
    // that kept the old pointer would change the bytes.
    if (!attached)
        b->SetScheduleData(nullptr);
    drag(b.get(), QPoint(0, 0), {QPoint(300, 100)}, QPoint(300, 100));
    drag(b.get(), QPoint(1, 1), {}, QPoint(1, 1));
    QVERIFY(bytes == before);
    QVERIFY(!b->grab().isNull());
}

void TestScheduleBoard::frameHoldsTheBoard()
{
    NewNvrScheduleFrame frame(nullptr, 0x3);
    frame.resize(550, 300);
    frame.show();
    // The frame keeps 30 pixels free at the left and the top: 550 - 30 = 520 wide and 300 - 30 =
    // 270 high.
    QCOMPARE(frame.board()->geometry(), QRect(30, 30, 520, 270));
    Buffer bytes{};
    frame.SetScheduleData(bytes.data());
    frame.SetRecType(RecordType1);
    drag(frame.board(), QPoint(5, 5), {}, QPoint(5, 5));
    QCOMPARE(int(bytes[0]), 0x02);

    NewDVRScheduleFrame analysis(nullptr, 0x7);
    analysis.resize(550, 300);
    analysis.show();
    // Both frames edit the same buffer, so the byte goes from 0x02 to 0x06: the second click adds
    // bit 2 and must keep bit 1.
    analysis.SetScheduleData(bytes.data());
    analysis.SetRecType(DVRRecordType2);
    drag(analysis.board(), QPoint(5, 5), {}, QPoint(5, 5));
    QCOMPARE(int(bytes[0]), 0x06);
    // Set by hand first, so that the check below proves the frame's call cleared it.
    analysis.board()->setReported(true);
    analysis.SetSendChangeEvent(false);
    QVERIFY(!analysis.board()->reported());
}

QTEST_MAIN(TestScheduleBoard)
#include "tst_remote_schedule_board.moc"
