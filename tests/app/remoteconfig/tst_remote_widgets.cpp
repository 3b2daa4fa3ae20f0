// The editing widgets the configuration pages share, offscreen: the copy-to
// dialog's grids, availability and result mask; the schedule row's drags,
// words and four-only mode; the cell-grid editor's hits and drag strips; the
// sliders' edit reports.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <RecScheduleBox.h>
#include <RubberWidget.h>
#include <Slider.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <memory>

namespace {

// Delivers one synthetic left-button event straight to the widget and returns after it is handled.
// No window system picks the target, so a press sent to the row never passes through the cell
// lying under that point; the caller chooses the receiver.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::LeftButton)
{
    // Qt gives a move no button of its own; what is down travels in the held set instead.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // By the time of a release the button no longer counts as held, so the default argument is
    // overridden.
    if (type == QEvent::MouseButtonRelease)
        held = Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Offscreen no real pointer moves, so the slider tests tell a widget by hand that the pointer has
// come in. It stays in until leave() is sent.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Lists the checked cell indexes in ascending order, parted by spaces: cells 3, 4 and 7 give "3 4
// 7", none gives an empty string. Comparing the whole string also catches a cell that was checked
// by mistake.
QString checkedCells(RecScheduleBox& row)
{
    QStringList on;
    for (int i = 0; i < row.count(); ++i)
        if (row.cell(i)->isChecked())
            on << QString::number(i);
    return on.join(' ');
}

// The centre of a cell in the row's coordinates.
QPoint centreOf(RecScheduleBox& row, int i)
{
    return row.cell(i)->mapTo(&row, row.cell(i)->rect().center());
}

// Lists selected cells as "row,column" in index order. It walks the whole mask rather than the
// current grid, so bits outside the grid show up too. With 15 columns, cell 16 reads "1,1". The
// column count must be above zero once a bit is set, as it is the divisor.
QString selectedCells(const RubberWidget& w)
{
    QStringList on;
    for (int n = 0; n < RubberWidget::MaxCells; ++n)
        if (w.selected(n))
            on << QStringLiteral("%1,%2").arg(n / w.columns()).arg(n % w.columns());
    return on.join(' ');
}

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row. Each test builds its own widgets, so the order of the tests
// carries no state between them.
class TestRemoteWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void copyGrid_data();
    void copyGrid();
    void copyAvailability_data();
    void copyAvailability();
    void copyWeekdaysAndCancel();

    void rowDrag();
    void rowPressThroughACell();
    void rowPressOutsideTheCells();
    void rowWords();
    void rowFirstButton();
    void rowFourOnly();
    void rowGrid();
    void rowLabels();
    void rowWithoutCells();

    void rubberHitTest_data();
    void rubberHitTest();
    void rubberClicks();
    void rubberDragStrips();
    void rubberDragUpAndLeft();
    void rubberInit();
    void rubberNoGrid_data();
    void rubberNoGrid();
    void rubberLastCells();

    void sliderReportsThePointersChanges();
    void sliderChains_data();
    void sliderChains();
    void sliderBarFollowsTheEditFlag();

private:
    // Lives from initTestCase to cleanupTestCase, so every widget a test builds and destroys does
    // so while it exists.
    NumberedTexts* m_texts = nullptr;
};

void TestRemoteWidgets::initTestCase()
{
    m_texts = new NumberedTexts;
}

void TestRemoteWidgets::cleanupTestCase()
{
    delete m_texts;
}

// Each row gives the requested count, the boxes really made, the expected grid, the least size and
// the first label. The grid depends on the count's bracket: 13 items use the 4 columns of 16 and
// so need 4 rows, the last holding one box. From 24 items on the labels are plain numbers.
void TestRemoteWidgets::copyGrid_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("firstLabel");

    // The least sizes; the names of the test catalogue widen some.
    const QSize small(300, 160), wide(280, 160), tall(280, 320);
    QTest::newRow("1") << 1 << 1 << 1 << 1 << small << "t14871";
    QTest::newRow("4") << 4 << 4 << 2 << 2 << small << "t14871";
    QTest::newRow("8") << 8 << 8 << 2 << 4 << small << "t14871";
    QTest::newRow("9") << 9 << 9 << 3 << 3 << small << "t14871";
    QTest::newRow("10") << 10 << 10 << 2 << 5 << small << "t14871";
    QTest::newRow("12") << 12 << 12 << 3 << 4 << small << "t14871";
    QTest::newRow("16") << 16 << 16 << 4 << 4 << small << "t14871";
    QTest::newRow("20") << 20 << 20 << 4 << 5 << small << "t14871";
    QTest::newRow("24") << 24 << 24 << 4 << 6 << wide << "1";
    QTest::newRow("32") << 32 << 32 << 4 << 8 << wide << "1";
    QTest::newRow("40") << 40 << 40 << 5 << 8 << tall << "1";
    QTest::newRow("64") << 64 << 64 << 8 << 8 << tall << "1";
    QTest::newRow("3 takes the columns of 4") << 3 << 3 << 2 << 2 << small << "t14871";
    QTest::newRow("13 takes the columns of 16") << 13 << 13 << 4 << 4 << small << "t14871";
    QTest::newRow("33 takes the columns of 40") << 33 << 33 << 5 << 8 << tall << "1";
    QTest::newRow("65 is cut to 64") << 65 << 64 << 8 << 8 << tall << "1";
}

void TestRemoteWidgets::copyGrid()
{
    QFETCH(int, count);
    QFETCH(int, boxes);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QSize, size);
    QFETCH(QString, firstLabel);

    // The third argument is 0 for items and 1 for weekdays. The mask has every bit set, so
    // availability plays no part in this test.
    CopyWidget dialog(nullptr, count, 0, ~0ull);
    QCOMPARE(dialog.objectName(), QStringLiteral("copyWidget"));
    QVERIFY(dialog.windowFlags() & Qt::Popup);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("t39"));
    // The given size at least; wider where the item names need it, each
    // box as wide as its name.
    QCOMPARE(dialog.height(), size.height());
    QVERIFY2(dialog.width() >= size.width(), qPrintable(QString::number(dialog.width())));
    // The dialog is never shown here, so the layout has to be run by hand before the box widths
    // mean anything.
    dialog.layout()->activate();
    for (int k = 0; k < boxes; ++k)
        QVERIFY2(dialog.channelBoxes[k]->width() >= dialog.channelBoxes[k]->sizeHint().width(),
                 qPrintable(QStringLiteral("box %1: %2 of %3")
                                .arg(k + 1)
                                .arg(dialog.channelBoxes[k]->width())
                                .arg(dialog.channelBoxes[k]->sizeHint().width())));
    QCOMPARE(dialog.itemCount, boxes);
    auto* grid = qobject_cast<QGridLayout*>(dialog.groupBox->layout());
    QVERIFY(grid);
    int lastRow = -1, lastColumn = -1;
    // Goes past the boxes made, up to the capacity, because the unused entries must be null and
    // not left dangling or unset.
    for (int k = 0; k < CopyWidget::MaxItems; ++k) {
        QCOMPARE(dialog.channelBoxes[k] != nullptr, k < boxes);
        if (k >= boxes)
            continue;
        int r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(dialog.channelBoxes[k]), &r, &c, &rs, &cs);
        // Boxes fill the grid row by row: with 5 columns, box 7 sits in row 1, column 2.
        QCOMPARE(r, k / columns);
        QCOMPARE(c, k % columns);
        lastRow = std::max(lastRow, r);
        lastColumn = std::max(lastColumn, c);
    }
    QCOMPARE(lastRow + 1, rows);
    QCOMPARE(lastColumn + 1, std::min(columns, boxes));
    QCOMPARE(dialog.channelBoxes[0]->text(), firstLabel);
    // The box number is appended as text, not added: with 16 boxes the last label is "t148716".
    // For a count of 65 the label is "64", as the surplus item gets no box.
    QCOMPARE(dialog.channelBoxes[boxes - 1]->text(), count >= 24 ? QString::number(boxes) : QStringLiteral("t1487%1").arg(boxes));
    // isHidden() is true for a child only when it was hidden explicitly, so the check means
    // something even though the dialog itself is not on screen.
    for (QCheckBox* day : dialog.weekBoxes)
        QVERIFY(day->isHidden());
    QCOMPARE(dialog.okButton->size(), QSize(70, 23));
    QVERIFY(std::all_of(std::begin(dialog.copyMask), std::end(dialog.copyMask), [](quint32 w) { return w == 0; }));
}

// Bit k of the mask makes item k available. The constants are 64 bits wide because items 32 to 63
// need the upper half. In the two rows with a single available item the all box is expected to be
// ticked at opening.
void TestRemoteWidgets::copyAvailability_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QList<int>>("disabled");
    QTest::addColumn<bool>("allAtOpening");

    QTest::newRow("bit 2 clear") << 8 << quint64(~0ull & ~(1ull << 2)) << QList<int>{2} << false;
    QTest::newRow("bit 40 clear of 64") << 64 << quint64(~0ull & ~(1ull << 40)) << QList<int>{40} << false;
    // Builds the list 0 to 62 in place: every item but the last is disabled.
    QTest::newRow("only bit 63") << 64 << quint64(1ull << 63) << [] {
        QList<int> l;
        for (int k = 0; k < 63; ++k)
            l << k;
        return l;
    }() << true;
    QTest::newRow("only bit 0") << 4 << quint64(1) << QList<int>{1, 2, 3} << true;
}

void TestRemoteWidgets::copyAvailability()
{
    QFETCH(int, count);
    QFETCH(quint64, mask);
    QFETCH(QList<int>, disabled);
    QFETCH(bool, allAtOpening);

    CopyWidget dialog(nullptr, count, 0, mask);
    for (int k = 0; k < count; ++k)
        QCOMPARE(dialog.channelBoxes[k]->isEnabled(), !disabled.contains(k));
    QCOMPARE(dialog.allCheckBox->isChecked(), allAtOpening);
    // Even where the all box opens ticked, no item box does; the two agree only after a click.
    for (int k = 0; k < count; ++k)
        QVERIFY(!dialog.channelBoxes[k]->isChecked());

    // The all box sets only the boxes that are available.
    dialog.allCheckBox->setChecked(false);
    // The all box was unticked just before, so this click turns it on in every row. Without that
    // step the single-item rows would start ticked and the click would turn it off.
    dialog.allCheckBox->click();
    for (int k = 0; k < count; ++k)
        QCOMPARE(dialog.channelBoxes[k]->isChecked(), !disabled.contains(k));
    dialog.allCheckBox->click();
    for (int k = 0; k < count; ++k)
        QVERIFY(!dialog.channelBoxes[k]->isChecked());
}

// Covers the weekday form of the dialog, then the cancel path of the item form.
void TestRemoteWidgets::copyWeekdaysAndCancel()
{
    CopyWidget days(nullptr, 0, 1, ~0ull);
    auto* grid = qobject_cast<QGridLayout*>(days.groupBox->layout());
    for (int d = 0; d < 7; ++d) {
        int r, c, rs, cs;
        grid->getItemPosition(grid->indexOf(days.weekBoxes[d]), &r, &c, &rs, &cs);
        // Column and row are packed into one point so that a single comparison covers both. Day 5
        // belongs in column 1 of row 1, and its label is "t1537".
        QCOMPARE(QPoint(c, r), QPoint(d % 4, d / 4));
        QCOMPARE(days.weekBoxes[d]->text(), QStringLiteral("t%1").arg(1532 + d));
    }
    days.allCheckBox->click();
    QVERIFY(std::all_of(std::begin(days.weekBoxes), std::end(days.weekBoxes), [](QCheckBox* b) { return b->isChecked(); }));
    days.allCheckBox->click();
    QVERIFY(std::none_of(std::begin(days.weekBoxes), std::end(days.weekBoxes), [](QCheckBox* b) { return b->isChecked(); }));

    // Cancel leaves no selection behind, whatever the page had filled in.
    CopyWidget items(nullptr, 8, 0, ~0ull);
    // Shown first, so that the visibility check at the end proves that cancelling closed the
    // dialog.
    items.show();
    items.channelBoxes[3]->setChecked(true);
    // The mask is filled by hand in its first word, with the bit of box 3, and in word 7, to show
    // that cancelling clears more than the first word.
    items.copyMask[0] = 0x8;
    items.copyMask[7] = 0x80000000u;
    items.cancelButton->click();
    QVERIFY(std::all_of(std::begin(items.copyMask), std::end(items.copyMask), [](quint32 w) { return w == 0; }));
    QVERIFY(!items.isVisible());
}

// A press toggles the cell under it, and a drag toggles each cell it newly enters. The toggled
// signals are recorded in order, so a cell switched twice would show even if its final state were
// right.
void TestRemoteWidgets::rowDrag()
{
    EditCountingPage page;
    RecScheduleBox row(&page, 1, false);
    row.setDragButtonCount(24);
    page.show();
    QStringList order;
    for (int i = 0; i < 24; ++i)
        connect(row.cell(i), &QPushButton::toggled, this,
                [&order, i](bool on) { order << QStringLiteral("%1%2").arg(on ? '+' : '-').arg(i); });

    sendMouse(&row, QEvent::MouseButtonPress, centreOf(row, 3));
    for (int c : {3, 4, 5, 6, 7})
        sendMouse(&row, QEvent::MouseMove, centreOf(row, c));
    // Five entries for one press and five moves: the first move stays on the pressed cell 3 and
    // must not toggle it back.
    QCOMPARE(order, (QStringList{"+3", "+4", "+5", "+6", "+7"}));
    // Turning back from 7 enters 6 and 5 again and switches them off. Cell 7 was the current cell
    // at the turn and is not entered anew, so it stays checked.
    for (int c : {6, 5})
        sendMouse(&row, QEvent::MouseMove, centreOf(row, c));
    sendMouse(&row, QEvent::MouseButtonRelease, centreOf(row, 5));
    QCOMPARE(checkedCells(row), QStringLiteral("3 4 7"));

    // Moves after the release toggle nothing; a new press starts again.
    sendMouse(&row, QEvent::MouseMove, centreOf(row, 9));
    QCOMPARE(checkedCells(row), QStringLiteral("3 4 7"));
    // Cell 7 is still checked, so the press clears it; the move inside the same cell changes
    // nothing more.
    sendMouse(&row, QEvent::MouseButtonPress, centreOf(row, 7));
    sendMouse(&row, QEvent::MouseMove, centreOf(row, 7));
    sendMouse(&row, QEvent::MouseButtonRelease, centreOf(row, 7));
    QCOMPARE(checkedCells(row), QStringLiteral("3 4"));
}

// Sends the events to the cell instead of the row, as happens when a user clicks on it, and
// expects one toggle and one reported edit for the whole click.
void TestRemoteWidgets::rowPressThroughACell()
{
    EditCountingPage page;
    RecScheduleBox row(&page, 1, false);
    row.setDragButtonCount(8);
    page.show();
    page.changes.setListening(true);
    DragPushButton* cell = row.cell(2);
    const QPoint inside = cell->rect().center();

    // Pressed on the cell, the press reaches the row; the release does not
    // toggle the cell back.
    sendMouse(cell, QEvent::MouseButtonPress, inside);
    sendMouse(cell, QEvent::MouseButtonRelease, inside);
    QCOMPARE(checkedCells(row), QStringLiteral("2"));
    // Edits reach the page as posted events, so the queue has to be emptied before they are
    // counted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 1);
    QCOMPARE(cell->size(), QSize(20, 20));
}

// Checks both borders of the cell area. The last pixel inside still belongs to cell 23, and the
// pixel after it to none.
void TestRemoteWidgets::rowPressOutsideTheCells()
{
    RecScheduleBox row(nullptr, 1, false);
    row.setDragButtonCount(24);
    row.show();
    const int left = row.cellArea()->x();
    const int width = row.cellArea()->width();
    QCOMPARE(row.caculateButtonIndex(QPoint(left + width - 1, 5)), 23);
    // One pixel left of the area matters on its own: the offset is -1, and an integer division by
    // the cell width would truncate that to 0 and hit the first cell.
    for (int x : {left + width, left + width + 7, left - 1}) {
        sendMouse(&row, QEvent::MouseButtonPress, QPoint(x, 5));
        sendMouse(&row, QEvent::MouseButtonRelease, QPoint(x, 5));
    }
    QCOMPARE(checkedCells(row), QString());
}

// Cell i is bit i % 32 of word i / 32. The counts 32, 33 and 48 lie on and past the edge of the
// first word, where a wrong shift or word index would show.
void TestRemoteWidgets::rowWords()
{
    RecScheduleBox row(nullptr, 1, false);
    row.setDragButtonCount(24);
    row.setData(0x0F);
    QCOMPARE(checkedCells(row), QStringLiteral("0 1 2 3"));

    // With 48 cells the one-word call checks nothing; a row of this length takes its state from
    // the array of eight words.
    row.setDragButtonCount(48);
    row.setData(0x0F);
    QCOMPARE(checkedCells(row), QString());
    // Word 0 covers cells 0 to 31 and bit 0 of word 1 is cell 32, which makes 33 checked cells.
    // The cast is needed because the braces do not allow a narrowing conversion to int.
    const int words[8] = {int(0xFFFFFFFF), 0x1, 0, 0, 0, 0, 0, 0};
    row.setData(words);
    QCOMPARE(row.getCheckedButtonCount(), 33);
    QVERIFY(row.cell(32)->isChecked() && !row.cell(33)->isChecked());

    // Exactly one full word: all 32 bits are set and nothing may spill into word 1.
    row.setDragButtonCount(32);
    row.setAllButtonChecked(true);
    int* out = row.getData();
    QCOMPARE(quint32(out[0]), 0xFFFFFFFFu);
    QCOMPARE(out[1], 0);

    // A new count starts with unchecked cells, which is why word 0 is expected to be 0 although
    // all 32 cells were checked before. Cell 32 alone gives 1 in word 1.
    row.setDragButtonCount(33);
    row.cell(32)->setChecked(true);
    out = row.getData();
    QCOMPARE(out[0], 0);
    QCOMPARE(out[1], 1);

    // The words hold 256 cells: a longer row is cut to them.
    row.setDragButtonCount(300);
    QCOMPARE(row.count(), 256);
    const int all[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    row.setData(all);
    QCOMPARE(row.getCheckedButtonCount(), 256);
    out = row.getData();
    // A word of -1 has all 32 bits set, the sign bit included, so the round trip also covers cells
    // 31, 63 and so on up to 255.
    QVERIFY(std::all_of(out, out + 8, [](int w) { return w == -1; }));
}

// The first button mirrors whether all cells are checked, and clicking it checks or clears them
// all. The mirroring from setData must be silent.
void TestRemoteWidgets::rowFirstButton()
{
    RecScheduleBox row(nullptr, 1, false);
    row.setDragButtonCount(6);
    QSignalSpy toggled(row.firstButton(), &QPushButton::toggled);
    // 0x3F has six bits set, one for each cell, so the row is full; 0x1F further down leaves out
    // cell 5. The other seven words are zero.
    const int words[8] = {0x3F};
    row.setData(words);
    QVERIFY(row.firstButton()->isChecked());
    QCOMPARE(toggled.count(), 0);
    row.setData(0x1F);
    QVERIFY(!row.firstButton()->isChecked());

    // The button is unchecked at this point, so the first click completes the row to six cells and
    // the second empties it.
    row.firstButton()->click();
    QCOMPARE(row.getCheckedButtonCount(), 6);
    row.firstButton()->click();
    QCOMPARE(row.getCheckedButtonCount(), 0);
}

// In this mode at most four cells may be checked. Reaching four disables the rest, and unchecking
// one enables them again. The first button, which would check all eight, is disabled.
void TestRemoteWidgets::rowFourOnly()
{
    RecScheduleBox row(nullptr, 1, false);
    row.setOnlySupport4Param(true);
    row.setDragButtonCount(8);
    row.show();
    QVERIFY(!row.firstButton()->isEnabled());
    auto press = [&row](int c) {
        sendMouse(&row, QEvent::MouseButtonPress, centreOf(row, c));
        sendMouse(&row, QEvent::MouseButtonRelease, centreOf(row, c));
    };
    for (int c : {0, 1, 2, 3})
        press(c);
    QCOMPARE(checkedCells(row), QStringLiteral("0 1 2 3"));
    for (int c = 4; c < 8; ++c)
        QVERIFY(!row.cell(c)->isEnabled());
    // The press goes to the row, not to the disabled cell, so Qt's own blocking of disabled
    // widgets does not help here: the row itself has to refuse the fifth check.
    press(5);
    QCOMPARE(checkedCells(row), QStringLiteral("0 1 2 3"));

    // A checked cell still answers at the limit; otherwise there would be no way back from four.
    press(1);
    QCOMPARE(checkedCells(row), QStringLiteral("0 2 3"));
    for (int c = 0; c < 8; ++c)
        QVERIFY(row.cell(c)->isEnabled());

    // A drag across unchecked cells checks one and never a fifth.
    sendMouse(&row, QEvent::MouseButtonPress, centreOf(row, 4));
    for (int c : {5, 6, 7})
        sendMouse(&row, QEvent::MouseMove, centreOf(row, c));
    sendMouse(&row, QEvent::MouseButtonRelease, centreOf(row, 7));
    QCOMPARE(checkedCells(row), QStringLiteral("0 2 3 4"));

    // RefreshStatus(0) leaves no cell checked and the cells enabled.
    row.RefreshStatus(0);
    QCOMPARE(row.getCheckedButtonCount(), 0);
    QVERIFY(row.cell(7)->isEnabled());
    row.setData(0x0F);
    // After setData has brought in four checks, RefreshStatus(1) must leave the other cells
    // disabled, just as four presses would.
    row.RefreshStatus(1);
    QVERIFY(!row.cell(5)->isEnabled());
}

// With the third constructor argument true the cells wrap after eight, so cell 8 lies directly
// under cell 0 and the hit test has to use the y coordinate as well.
void TestRemoteWidgets::rowGrid()
{
    RecScheduleBox row(nullptr, 1, true);
    row.hideFirstButton();
    row.setDragButtonCount(12);
    row.show();
    QCOMPARE(row.cell(8)->y(), row.cell(0)->y() + row.cell(0)->height());
    QCOMPARE(row.cell(8)->x(), row.cell(0)->x());
    // The first and last cell of each grid row, where a wrong row width would show first.
    for (int c : {0, 7, 8, 11})
        QCOMPARE(row.caculateButtonIndex(centreOf(row, c)), c);
    sendMouse(&row, QEvent::MouseButtonPress, centreOf(row, 9));
    sendMouse(&row, QEvent::MouseButtonRelease, centreOf(row, 9));
    QCOMPARE(checkedCells(row), QStringLiteral("9"));
    // Right of cell 11 in the second grid row lies no cell.
    QCOMPARE(row.caculateButtonIndex(centreOf(row, 11) + QPoint(20, 0)), -1);
}

// The start index shifts only the text of a cell, not its index. The row's style sheet is handed
// on to the cells, and the comparison is exact, so the appended text must match to the letter.
void TestRemoteWidgets::rowLabels()
{
    RecScheduleBox row(nullptr, 1, false);
    const QString sheet = QStringLiteral(":checked {background-color: rgb(0, 147, 220);}");
    row.setStyleSheet(sheet);
    row.setStartIndex(1);
    row.setDragButtonCount(16);
    QCOMPARE(row.cell(0)->text(), QStringLiteral("1"));
    QCOMPARE(row.cell(15)->text(), QStringLiteral("16"));
    QCOMPARE(row.cell(15)->styleSheet(), sheet);
    // 16 cells are the most that take the sheet unchanged; from 17 on the left alignment is
    // appended to it.
    row.setDragButtonCount(17);
    QCOMPARE(row.cell(16)->styleSheet(), sheet + QStringLiteral("QPushButton {text-align:left;}"));
}

// A row with no cells has to take hits, presses and moves without effect, and a negative count is
// taken as none. The row stays usable: a later count of 3 builds normal cells.
void TestRemoteWidgets::rowWithoutCells()
{
    RecScheduleBox row(nullptr, 0, false);
    row.show();
    QCOMPARE(row.caculateButtonIndex(QPoint(5, 5)), -1);
    sendMouse(&row, QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(&row, QEvent::MouseMove, QPoint(9, 5));
    QCOMPARE(row.getData()[0], 0);
    row.setDragButtonCount(-1);
    QCOMPARE(row.count(), 0);
    row.setDragButtonCount(3);
    QCOMPARE(row.cell(2)->size(), QSize(20, 20));
}

// In a 300 by 240 widget with 12 rows of 15, each cell is 20 by 20 and owns its right and bottom
// edge: x from 1 to 20 is column 0, and 21 is column 1. So 0 lies outside while 300 and 240 lie
// inside. The last cell is 11 * 15 + 14 = 179.
void TestRemoteWidgets::rubberHitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cell");
    QTest::newRow("(20, 20) first cell") << QPoint(20, 20) << 0;
    QTest::newRow("(21, 20) second column") << QPoint(21, 20) << 1;
    QTest::newRow("(20, 21) second row") << QPoint(20, 21) << 15;
    QTest::newRow("(0, 10) left edge") << QPoint(0, 10) << -1;
    QTest::newRow("(10, 0) top edge") << QPoint(10, 0) << -1;
    QTest::newRow("(300, 240) last cell") << QPoint(300, 240) << 179;
    QTest::newRow("(301, 10) right of it") << QPoint(301, 10) << -1;
    QTest::newRow("(10, 241) below it") << QPoint(10, 241) << -1;
}

void TestRemoteWidgets::rubberHitTest()
{
    QFETCH(QPoint, point);
    QFETCH(int, cell);
    RubberWidget w(nullptr, 12, 15);
    // The cell size follows from the widget's size, so the points in the table hold only for this
    // one.
    w.resize(300, 240);
    QCOMPARE(w.HitTest(point), cell);
}

void TestRemoteWidgets::rubberClicks()
{
    RubberWidget w(nullptr, 12, 15);
    w.resize(300, 240);
    // The same click twice: the first selects the cell at row 1, column 1, the second clears it
    // again.
    for (const char* expected : {"1,1", ""}) {
        sendMouse(&w, QEvent::MouseButtonPress, QPoint(30, 30));
        sendMouse(&w, QEvent::MouseButtonRelease, QPoint(30, 30));
        QCOMPARE(selectedCells(w), QString::fromLatin1(expected));
    }
    // The direct call needs no press and release around it; x 50 is column 2 and y 10 is row 0.
    w.RegionAreaClicked(QPoint(50, 10));
    QCOMPARE(selectedCells(w), QStringLiteral("0,2"));
    w.ClearAllArea();
    QCOMPARE(selectedCells(w), QString());
}

// Follows the mask through a drag that grows and then shrinks. A drag inverts the cells it covers,
// and stepping back reverts strips of them, so the result depends on each move and not just on
// where the drag ends.
void TestRemoteWidgets::rubberDragStrips()
{
    RubberWidget w(nullptr, 12, 15);
    w.resize(300, 240);
    QSignalSpy steps(&w, &RubberWidget::DragMouseMove);
    // The centre of a cell, clear of the shared edges: row 1, column 1 gives (30, 30).
    auto at = [](int r, int c) { return QPoint(c * 20 + 10, r * 20 + 10); };

    sendMouse(&w, QEvent::MouseButtonPress, at(1, 1));
    sendMouse(&w, QEvent::MouseMove, at(3, 4));
    QCOMPARE(selectedCells(w), QStringLiteral("1,1 1,2 1,3 1,4 2,1 2,2 2,3 2,4 3,1 3,2 3,3 3,4"));
    // Back to (2, 2): the strips right of and below the new corner, its own
    // column and row included, are reverted...
    sendMouse(&w, QEvent::MouseMove, at(2, 2));
    QCOMPARE(selectedCells(w), QStringLiteral("1,1"));
    // ...until the next move applies the smaller rectangle.
    sendMouse(&w, QEvent::MouseMove, at(2, 2));
    QCOMPARE(selectedCells(w), QStringLiteral("1,1 1,2 2,1 2,2"));
    // Each move is signalled, including the second one to the same point.
    QCOMPARE(steps.count(), 3);
    sendMouse(&w, QEvent::MouseButtonRelease, at(2, 2));

    // A new drag toggles the same cells again.
    sendMouse(&w, QEvent::MouseButtonPress, at(1, 1));
    sendMouse(&w, QEvent::MouseMove, at(2, 2));
    sendMouse(&w, QEvent::MouseButtonRelease, at(2, 2));
    QCOMPARE(selectedCells(w), QString());

    // Everything selected: a drag clears what it covers.
    w.SetAllArea();
    sendMouse(&w, QEvent::MouseButtonPress, at(0, 0));
    sendMouse(&w, QEvent::MouseMove, at(11, 14));
    sendMouse(&w, QEvent::MouseButtonRelease, at(11, 14));
    // Each listed cell contains one comma, so counting commas counts cells. SetAllArea fills the
    // whole mask of 1600 cells, and the drag over the grid clears its 12 * 15 = 180.
    QCOMPARE(selectedCells(w).count(','), 1600 - 180);
}

// The press point may be any corner of the rectangle: dragging up and left covers the same 12
// cells as the opposite direction. Going back toward the press point then leaves even cell 1,1
// selected.
void TestRemoteWidgets::rubberDragUpAndLeft()
{
    RubberWidget w(nullptr, 12, 15);
    w.resize(300, 240);
    auto at = [](int r, int c) { return QPoint(c * 20 + 10, r * 20 + 10); };
    sendMouse(&w, QEvent::MouseButtonPress, at(3, 4));
    sendMouse(&w, QEvent::MouseMove, at(1, 1));
    const QString block = QStringLiteral("1,1 1,2 1,3 1,4 2,1 2,2 2,3 2,4 3,1 3,2 3,3 3,4");
    QCOMPARE(selectedCells(w), block);
    // The bottom-right corner stays at the press point: nothing shrank.
    sendMouse(&w, QEvent::MouseMove, at(2, 2));
    QCOMPARE(selectedCells(w), block);
}

// RegionAreaInit takes over the grid's size and as many mask bytes as its cells need, rounded up:
// 18 * 22 = 396 bits make 50 bytes. The rest of the mask is zeroed.
void TestRemoteWidgets::rubberInit()
{
    RubberWidget w(nullptr, 12, 15);
    std::array<uchar, 400> device;
    device.fill(0xAB);
    // A pattern unlike both the device's bytes and zero, so that a tail left untouched would be
    // noticed.
    std::memset(w.mask, 0x11, sizeof w.mask);
    w.RegionAreaInit(device.data(), 18, 22);
    QCOMPARE(w.rows(), 18);
    QCOMPARE(w.columns(), 22);
    for (int i = 0; i < RubberWidget::MaskBytes; ++i)
        QCOMPARE(int(w.mask[i]), i < 50 ? 0xAB : 0);

    // A grid of more than 1600 cells copies no more than the mask holds.
    w.RegionAreaInit(device.data(), 60, 60);
    QVERIFY(std::all_of(std::begin(w.mask), std::end(w.mask), [](uchar b) { return b == 0xAB; }));
}

void TestRemoteWidgets::rubberNoGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("200 x 200 fixed zones") << 200 << 200;
    QTest::newRow("201 x 201 fixed zones") << 201 << 201;
    QTest::newRow("no rows") << 0 << 15;
    QTest::newRow("no columns") << 12 << 0;
}

// Covers grids that cannot be edited: a press, a move, a release and a direct click must leave the
// mask as it was and signal no step.
void TestRemoteWidgets::rubberNoGrid()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    RubberWidget w(nullptr, 12, 15);
    w.resize(300, 240);
    std::memset(w.mask, 0x5A, sizeof w.mask);
    std::array<uchar, 200> device{};
    // The device mask is all zeros. In the two large cases it must not be copied, which would show
    // as a lost 0x5A pattern.
    w.RegionAreaInit(device.data(), rows, columns);
    if (rows == 0 || columns == 0)
        std::memset(w.mask, 0x5A, sizeof w.mask); // an empty grid takes an empty mask
    QSignalSpy steps(&w, &RubberWidget::DragMouseMove);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(30, 30));
    sendMouse(&w, QEvent::MouseMove, QPoint(90, 90));
    sendMouse(&w, QEvent::MouseButtonRelease, QPoint(90, 90));
    w.RegionAreaClicked(QPoint(30, 30));
    // The large grids still report a cell at this point, so a missed hit is not what keeps their
    // mask unchanged. Only an empty grid reports none.
    QCOMPARE(w.HitTest(QPoint(30, 30)) == -1, rows == 0 || columns == 0);
    QVERIFY(std::all_of(std::begin(w.mask), std::end(w.mask), [](uchar b) { return b == 0x5A; }));
    QCOMPARE(steps.count(), 0);

    // Without a mask the old one stays.
    w.RegionAreaInit(nullptr, 12, 15);
    QVERIFY(std::all_of(std::begin(w.mask), std::end(w.mask), [](uchar b) { return b == 0x5A; }));
}

// A cell is 10 by 10 here. The mask ends at cell 1599, so the drag straddles its end: of the three
// cells in column 49, only the one in row 31 has a bit.
void TestRemoteWidgets::rubberLastCells()
{
    // 40 rows of 50: cells 1600 and on lie beyond the mask.
    RubberWidget w(nullptr, 40, 50);
    w.resize(500, 400);
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(495, 315)); // row 31, column 49: cell 1599
    sendMouse(&w, QEvent::MouseMove, QPoint(495, 335));        // to row 33
    sendMouse(&w, QEvent::MouseButtonRelease, QPoint(495, 335));
    QCOMPARE(selectedCells(w), QStringLiteral("31,49"));
    std::array<uchar, 200> before;
    std::memcpy(before.data(), w.mask, 200);
    // Row 32, column 0 is cell 1600, the first without a bit. The saved copy shows that the click
    // does not land on some other cell instead.
    sendMouse(&w, QEvent::MouseButtonPress, QPoint(5, 325));
    sendMouse(&w, QEvent::MouseButtonRelease, QPoint(5, 325));
    QVERIFY(std::equal(before.begin(), before.end(), w.mask));
}

// The slider reports a change only between enter and leave, which tells a user's change from a
// page filling in values. Each real change counts once: 20 and 21 make two edits.
void TestRemoteWidgets::sliderReportsThePointersChanges()
{
    EditCountingPage page;
    auto* slider = new Slider(Qt::Horizontal, &page);
    slider->setRange(0, 100);
    slider->setValue(10); // a page filling it from a record
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 0);

    enter(slider);
    slider->setValue(20);
    slider->setValue(21);
    slider->setValue(21); // no change, no signal
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 2);
    leave(slider);
    slider->setValue(30);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 2);
}

// The number of plain widgets sets how far up the parent chain the page is: with 9 between, it is
// the tenth object. An edit has to find it at any of these depths.
void TestRemoteWidgets::sliderChains_data()
{
    QTest::addColumn<int>("between");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("posted");
    // between: the plain widgets between the sliders and the page.
    QTest::newRow("page is the parent") << 0 << false << true;
    QTest::newRow("page is the 10th object") << 9 << false << true;
    QTest::newRow("page far above") << 14 << false << true;
    // A page held by another is its controls' page, not its holder.
    QTest::newRow("in a held page") << 3 << true << false;
}

void TestRemoteWidgets::sliderChains()
{
    QFETCH(int, between);
    QFETCH(bool, held);
    QFETCH(bool, posted);
    EditCountingPage page;
    page.changes.setListening(true);
    EditCountingPage* inner = nullptr;
    QWidget* parent = &page;
    for (int i = 0; i < between; ++i) {
        // In the held case the second link becomes a page of its own, so the chain runs from the
        // sliders through a plain widget to the inner page, then through another plain widget to
        // the outer one.
        if (held && i == 1) {
            inner = new EditCountingPage(parent);
            inner->changes.setListening(true);
            parent = inner;
            continue;
        }
        parent = new QWidget(parent);
    }
    auto* slider = new Slider(Qt::Horizontal, parent);
    auto* bar = new SliderBar(Qt::Horizontal, parent);
    // Only the slider needs the pointer; the bar beside it reports because its page is listening.
    enter(slider);
    slider->setValue(5);
    bar->setValue(5);
    QCoreApplication::sendPostedEvents();
    // One edit from the slider and one from the bar. In the held case both go to the inner page
    // and the outer one gets none.
    QCOMPARE(page.edits, posted ? 2 : 0);
    // Without an inner page this compares 2 with 2 and checks nothing.
    QCOMPARE(inner ? inner->edits : 2, 2);
}

// The bar goes by the page's listening flag alone. Both mixed cases are tried: pointer in with the
// flag off gives no edit, pointer out with the flag on gives one.
void TestRemoteWidgets::sliderBarFollowsTheEditFlag()
{
    EditCountingPage page;
    auto* bar = new SliderBar(Qt::Vertical, &page);
    enter(bar); // the pointer does not count for this one
    bar->setValue(3);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 0);
    page.changes.setListening(true);
    leave(bar);
    bar->setValue(4);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.edits, 1);
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestRemoteWidgets)
#include "tst_remote_widgets.moc"
