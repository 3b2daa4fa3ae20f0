// The live layouts: the grid with merged blocks, the table of 18 layouts and
// the layout menu.
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <Widget_MainView_LayoutMenu.h>

#include <QGridLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Flattens the grid row by row, position (r, c) landing at index r * cols + c, so that two layouts
// can be compared value by value. The zeros of covered positions are kept: a 4 x 4 grid gives 16
// values whatever has been merged.
QVector<int> values(const TQVideoScreenLayout& l)
{
    unsigned char rows = 0, cols = 0;
    l.dimension(rows, cols);
    QVector<int> v;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            v.append(l.cellSize(uchar(r), uchar(c)));
    return v;
}

// The visible cell number of grid position (row, col) in row-major order.
int cellNumberAt(const TQVideoScreenLayout& l, int row, int col)
{
    unsigned char rows = 0, cols = 0;
    l.dimension(rows, cols);
    int k = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The test comes before the addition, so the result counts the visible cells ahead of
            // the position and leaves out the position itself.
            if (r == row && c == col)
                return k;
            // Positions covered by a block have size 0 and take no number. In a 4 x 4 grid with a
            // 2 x 2 block at (1, 1), row 0 takes 0 to 3, (1, 0) takes 4, the block 5, and (1, 3)
            // takes 6 because (1, 2) is skipped.
            k += l.cellSize(uchar(r), uchar(c)) != 0;
        }
    // Reached when the position lies outside the grid.
    return -1;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data
// first, to build the rows of the test it is named after. Merge tests work on layouts of their
// own; the table tests read the one shared manager and must leave its layouts as they are.
class TestLiveLayouts : public QObject
{
    Q_OBJECT

private slots:
    void newLayoutIsAllPlainCells();
    void mergingABlock();
    void refusedMergesKeepTheValues_data();
    void refusedMergesKeepTheValues();
    void growingABlockInPlaceEqualsOneMerge();
    void tableCellCounts();
    void mergedBlocksAreNumberedInScanOrder_data();
    void mergedBlocksAreNumberedInScanOrder();
    void outsideIndexesAreClamped();
    void menuButtonsEmitTheirIndex();
    void menuIconsShowTheirOwnCells();
};

void TestLiveLayouts::newLayoutIsAllPlainCells()
{
    TQVideoScreenLayout l(4, 4);
    QCOMPARE(l.count(), 16);
    QCOMPARE(values(l), QVector<int>(16, 1));
    // Outside the grid the size reads as 0, the same value a covered position has. Row 4 and
    // column 4 are the first ones outside, 255 is the largest index a byte can hold.
    QCOMPARE(int(l.cellSize(4, 0)), 0);
    QCOMPARE(int(l.cellSize(0, 4)), 0);
    QCOMPARE(int(l.cellSize(255, 255)), 0);
}

void TestLiveLayouts::mergingABlock()
{
    TQVideoScreenLayout l(4, 4);
    QVERIFY(l.expandCell(1, 1, 2));
    // A block of size 2 replaces four plain cells by one: 16 - 4 + 1 = 13.
    QCOMPARE(l.count(), 13);
    QCOMPARE(int(l.cellSize(1, 1)), 2);
    QCOMPARE(int(l.cellSize(1, 2)), 0);
    QCOMPARE(int(l.cellSize(2, 1)), 0);
    QCOMPARE(int(l.cellSize(2, 2)), 0);
    QCOMPARE(int(l.cellSize(1, 3)), 1);
}

void TestLiveLayouts::refusedMergesKeepTheValues_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QVector<QVector<int>>>("before"); // merges applied first: row, col, size
    QTest::addColumn<QVector<int>>("request");

    QTest::newRow("covered position") << 4 << QVector<QVector<int>>{{1, 1, 2}} << QVector<int>{2, 2, 2};
    QTest::newRow("anchor already that large") << 4 << QVector<QVector<int>>{{0, 0, 2}} << QVector<int>{0, 0, 2};
    QTest::newRow("anchor already larger") << 4 << QVector<QVector<int>>{{0, 0, 3}} << QVector<int>{0, 0, 2};
    // Rows 2 to 4 would be needed, and the grid ends at row 3.
    QTest::newRow("leaves the grid") << 4 << QVector<QVector<int>>{} << QVector<int>{2, 2, 3};
    QTest::newRow("row outside") << 4 << QVector<QVector<int>>{} << QVector<int>{4, 0, 2};
    QTest::newRow("size one") << 4 << QVector<QVector<int>>{} << QVector<int>{0, 0, 1};
    // 3 + 255 is 258, which wraps to 2 in a single byte and would then seem to fit a grid of 4.
    // The row holds the range check to a wider sum.
    QTest::newRow("size near the byte's end") << 4 << QVector<QVector<int>>{} << QVector<int>{3, 3, 255};
    // The blocks cover columns 0 to 1 and 2 to 3 of the first two rows. Size 3 at (0, 0) would
    // reach column 2 and swallow the anchor at (0, 2).
    QTest::newRow("overlaps another block's anchor")
        << 5 << QVector<QVector<int>>{{0, 2, 2}, {0, 0, 2}} << QVector<int>{0, 0, 3};
}

void TestLiveLayouts::refusedMergesKeepTheValues()
{
    QFETCH(int, grid);
    QFETCH(QVector<QVector<int>>, before);
    QFETCH(QVector<int>, request);
    TQVideoScreenLayout l{uchar(grid), uchar(grid)};
    for (const QVector<int>& m : before)
        QVERIFY(l.expandCell(uchar(m[0]), uchar(m[1]), uchar(m[2])));
    // Taken after the preparing merges, so the comparison below shows that a refusal leaves
    // earlier blocks whole as well, with no half-written merge.
    const QVector<int> kept = values(l);
    const int count = l.count();
    QVERIFY(!l.expandCell(uchar(request[0]), uchar(request[1]), uchar(request[2])));
    QCOMPARE(values(l), kept);
    QCOMPARE(l.count(), count);
}

void TestLiveLayouts::growingABlockInPlaceEqualsOneMerge()
{
    TQVideoScreenLayout grown(4, 4);
    QVERIFY(grown.expandCell(0, 0, 2));
    // The positions covered by the block's own earlier size must not count as an obstacle here,
    // unlike those of another block.
    QVERIFY(grown.expandCell(0, 0, 3));
    TQVideoScreenLayout once(4, 4);
    QVERIFY(once.expandCell(0, 0, 3));
    QCOMPARE(values(grown), values(once));
    // 16 - 9 + 1 = 8.
    QCOMPARE(grown.count(), 8);
}

void TestLiveLayouts::tableCellCounts()
{
    TQVideoScreenLayoutManager* m = TQVideoScreenLayoutManager::instance();
    QVERIFY(m);
    QCOMPARE(TQVideoScreenLayoutManager::instance(), m);
    QCOMPARE(m->count(), 18);
    // The place in this list is the layout's index. Ten cells occur at 5 and 6 and thirteen at 7
    // and 8, so a cell count alone does not name a layout.
    const QVector<int> expected{1, 4, 6, 8, 9, 10, 10, 13, 13, 14, 16, 17, 19, 22, 25, 32, 64, 128};
    QVector<int> counts;
    for (int i = 0; i < m->count(); ++i)
        counts.append(m->getLayout(i)->count());
    QCOMPARE(counts, expected);
    // The layouts are the manager's children, in index order.
    QCOMPARE(m->children().size(), 18);
    QCOMPARE(m->children().at(17), static_cast<QObject*>(m->getLayout(17)));
}

void TestLiveLayouts::mergedBlocksAreNumberedInScanOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cell");
    QTest::newRow("13 cells, middle block") << 7 << 1 << 1 << 2 << 5;
    // This block and the next row's both start in grid row 2 of the same layout: the one at column
    // 0 is number 8, its covered column 1 takes none, so the one at column 2 is 9.
    QTest::newRow("32 cells, 3x3 block") << 15 << 2 << 2 << 3 << 9;
    QTest::newRow("32 cells, lower left block") << 15 << 2 << 0 << 2 << 8;
    QTest::newRow("13 cells, four blocks, third") << 8 << 2 << 0 << 2 << 4;
    QTest::newRow("14 cells, 2x2 block") << 9 << 0 << 3 << 2 << 1;
    QTest::newRow("128 cells, second 3x3 block") << 17 << 0 << 3 << 3 << 1;
}

void TestLiveLayouts::mergedBlocksAreNumberedInScanOrder()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, size);
    QFETCH(int, cell);
    const TQVideoScreenLayout* l = TQVideoScreenLayoutManager::instance()->getLayout(index);
    // The size is checked first because cellNumberAt() also returns a number for a covered
    // position, namely that of the next visible cell.
    QCOMPARE(int(l->cellSize(uchar(row), uchar(col))), size);
    QCOMPARE(cellNumberAt(*l, row, col), cell);
}

void TestLiveLayouts::outsideIndexesAreClamped()
{
    QCOMPARE(TQVideoScreenLayoutManager::clampedIndex(-3), 0);
    QCOMPARE(TQVideoScreenLayoutManager::clampedIndex(17), 17);
    // 18 equals the count and is thus the first index outside; it falls back to the last layout.
    QCOMPARE(TQVideoScreenLayoutManager::clampedIndex(18), 17);
    QCOMPARE(TQVideoScreenLayoutManager::clampedIndex(1 << 30), 17);
}

void TestLiveLayouts::menuButtonsEmitTheirIndex()
{
    Widget_MainView_LayoutMenu menu;
    QCOMPARE(menu.size(), QSize(255, 140));
    QVERIFY(menu.windowFlags() & Qt::Popup);
    auto* grid = menu.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QSignalSpy spy(&menu, &Widget_MainView_LayoutMenu::currentIndexChanged);
    for (int i = 0; i < 18; ++i) {
        // Three rows of six in index order: index 8 is row 1, column 2, the second 13-cell layout.
        auto* button = qobject_cast<QToolButton*>(grid->itemAtPosition(i / 6, i % 6)->widget());
        QVERIFY(button);
        // The buttons share one object name, so they are told apart by their place in the grid.
        QCOMPARE(button->objectName(), QStringLiteral("toolbutton"));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        button->click();
        // Exactly one signal per click; a doubled connection would show here.
        QCOMPARE(spy.size(), i + 1);
        QCOMPARE(spy.last().at(0).toInt(), i);
    }
    // The second 10-cell and 13-cell buttons keep their plain numbers.
    QCOMPARE(qobject_cast<QToolButton*>(grid->itemAtPosition(1, 0)->widget())->text(), QStringLiteral("10"));
    QCOMPARE(qobject_cast<QToolButton*>(grid->itemAtPosition(1, 2)->widget())->text(), QStringLiteral("13"));
}

QTEST_MAIN(TestLiveLayouts)
// Each button's picture is its own layout's: no two are alike, the two
// ten-cell and the two thirteen-cell layouts included.
void TestLiveLayouts::menuIconsShowTheirOwnCells()
{
    Widget_MainView_LayoutMenu menu;
    const QList<QToolButton*> buttons = menu.buttons();
    QCOMPARE(buttons.size(), 18);
    QList<QImage> pictures;
    for (QToolButton* b : buttons) {
        // Icons are rendered to images because QImage compares by pixel content, which QIcon does
        // not offer.
        const QImage picture = b->icon().pixmap(24, 24).toImage();
        QVERIFY2(!picture.isNull(), qPrintable(b->text()));
        pictures.append(picture);
    }
    for (int i = 0; i < pictures.size(); ++i) {
        // Starting at i + 1 compares each pair once, 18 * 17 / 2 = 153 pairs.
        for (int j = i + 1; j < pictures.size(); ++j)
            QVERIFY2(pictures.at(i) != pictures.at(j), qPrintable(QStringLiteral("layouts %1 and %2").arg(i).arg(j)));
    }
}

#include "tst_live_layouts.moc"
