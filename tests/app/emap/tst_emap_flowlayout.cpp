// The flow layout of the map list: rows that fill from the left and break
// at the right edge.
#include <TQFlowlayout.h>

#include <QWidget>
#include <QtTest>

namespace {

// Checks how the flow layout places items by giving it boxes of known size and comparing the
// positions, heights and spacings it reports with numbers worked out by hand. Box answers one size
// as both its preferred and its minimum size, so box sizes, width, spacing and margin are enough
// to predict a result. The table of rows goes through positionsIn, which places the items first
// and then reads back their corners. The other tests call the measuring, index and spacing
// functions directly.
class Box : public QWidget
{
public:
    explicit Box(QSize size, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};

QList<QPoint> positionsIn(TQFlowlayout& layout, const QRect& rect)
{
    // Placing comes first: the loop below reads widget geometry, which before this call does not
    // reflect the rect.
    layout.setGeometry(rect);
    QList<QPoint> out;
    for (int i = 0; i < layout.count(); ++i)
        out << layout.itemAt(i)->geometry().topLeft();
    return out;
}

} // namespace

using Points = QList<QPoint>;
using Sizes = QList<QSize>;

class TestEmapFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void measuringMovesNothing();
    void emptyLayout();
    void outOfRangeIndexes();
    void spacingFromTheEnvironment();
};

void TestEmapFlowLayout::rows_data()
{
    // rows() fetches these columns by name and type, and each row has to stream its values in this
    // same order.
    QTest::addColumn<Sizes>("items");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<Points>("expected");
    QTest::addColumn<int>("height");
    const QSize thumb(200, 236);
    // 3 x 200 plus two gaps of 10 is 620, which fits into 650.
    QTest::newRow("650 wide: one row") << Sizes{thumb, thumb, thumb} << 650 << 10
                                       << Points{{0, 0}, {210, 0}, {420, 0}} << 236;
    // The same 620 no longer fits, so the third item starts at y = 236 + 10 = 246 and the height
    // is 246 + 236 = 482.
    QTest::newRow("600 wide: third starts row two") << Sizes{thumb, thumb, thumb} << 600 << 10
                                                    << Points{{0, 0}, {210, 0}, {0, 246}} << 482;
    // 200 + 10 + 200 is 410, so a width of 411 leaves exactly the one spare pixel.
    QTest::newRow("a row needs one pixel beyond its items") << Sizes{thumb, thumb} << 411 << 10
                                                            << Points{{0, 0}, {210, 0}} << 236;
    QTest::newRow("without it the row breaks") << Sizes{thumb, thumb} << 410 << 10
                                               << Points{{0, 0}, {0, 246}} << 482;
    // The 900 wide item exceeds the row but is still placed, at x = 0. The next row starts at 50 +
    // 10 = 60, its second item at 100 + 10 = 110, and the height is 60 + 70 = 130.
    QTest::newRow("wide item stands alone") << Sizes{{900, 50}, {100, 50}, {100, 70}} << 600 << 10
                                            << Points{{0, 0}, {0, 60}, {110, 60}} << 130;
    QTest::newRow("spacing 0: no gap") << Sizes{thumb, thumb, thumb} << 601 << 0
                                       << Points{{0, 0}, {200, 0}, {400, 0}} << 236;
    // Two items take 205 of 250 and a third would need 310. Row two starts at 80 + 5 = 85, below
    // the tallest item rather than the last one, and ends at 95.
    QTest::newRow("row height is its tallest item") << Sizes{{100, 20}, {100, 80}, {100, 10}} << 250 << 5
                                                    << Points{{0, 0}, {105, 0}, {0, 85}} << 95;
}

void TestEmapFlowLayout::rows()
{
    QFETCH(Sizes, items);
    QFETCH(int, width);
    QFETCH(int, spacing);
    QFETCH(Points, expected);
    QFETCH(int, height);
    QWidget host;
    auto* layout = new TQFlowlayout(&host, 0, spacing, spacing);
    for (const QSize& s : items)
        layout->addWidget(new Box(s, &host));
    // Asked before anything is placed, so the height cannot depend on an earlier setGeometry.
    QCOMPARE(layout->heightForWidth(width), height);
    // The rect is only 10 high, less than any expected height, because the width alone decides
    // where rows break.
    QCOMPARE(positionsIn(*layout, QRect(0, 0, width, 10)), expected);
}

void TestEmapFlowLayout::measuringMovesNothing()
{
    QWidget host;
    auto* layout = new TQFlowlayout(&host, 7, 10, 10);
    auto* a = new Box(QSize(200, 236), &host);
    auto* b = new Box(QSize(200, 236), &host);
    layout->addWidget(a);
    layout->addWidget(b);
    // At 1000 wide both boxes share a row, and b lands at 7 + 200 + 10 = 217.
    layout->setGeometry(QRect(0, 0, 1000, 10));
    QCOMPARE(b->geometry().topLeft(), QPoint(217, 7));
    // 300 wide puts b on a second row: 7 + 236 + 10 + 236 + 7.
    QCOMPARE(layout->heightForWidth(300), 496);
    // Had measuring for 300 placed the items, b would now be at (7, 253).
    QCOMPARE(a->geometry().topLeft(), QPoint(7, 7));
    QCOMPARE(b->geometry().topLeft(), QPoint(217, 7));
    // One box plus the margin of 7 on both sides: 200 + 14 and 236 + 14, not two boxes side by
    // side.
    QCOMPARE(layout->minimumSize(), QSize(214, 250));
    QCOMPARE(layout->sizeHint(), layout->minimumSize());
    QVERIFY(layout->hasHeightForWidth());
    QCOMPARE(layout->expandingDirections(), Qt::Orientations());
}

void TestEmapFlowLayout::emptyLayout()
{
    TQFlowlayout layout(4, 10, 10);
    // No rows, so only the two margins of 4 count. The minimum below is one less, which fits a
    // default QSize of -1 growing by the same 8.
    QCOMPARE(layout.heightForWidth(300), 8);
    QCOMPARE(layout.minimumSize(), QSize(7, 7));
}

void TestEmapFlowLayout::outOfRangeIndexes()
{
    QWidget host;
    auto* layout = new TQFlowlayout(&host, 0, 10, 10);
    layout->addWidget(new Box(QSize(10, 10), &host));
    layout->addWidget(new Box(QSize(10, 10), &host));
    // With two items the valid indexes are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (int index : {-1, 2}) {
        QCOMPARE(layout->itemAt(index), nullptr);
        QCOMPARE(layout->takeAt(index), nullptr);
    }
    QCOMPARE(layout->count(), 2);
    QLayoutItem* taken = layout->takeAt(1);
    QVERIFY(taken);
    QCOMPARE(layout->count(), 1);
    // takeAt hands the item over to the caller. Deleting it does not delete the box, which still
    // belongs to host.
    delete taken;
}

void TestEmapFlowLayout::spacingFromTheEnvironment()
{
    QWidget host;
    // -1 means no stored spacing, so the layout has to ask its surroundings: here the style of the
    // widget it sits on.
    auto* layout = new TQFlowlayout(&host, 0, -1, -1);
    const int fromStyle = host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host);
    QCOMPARE(layout->horizontalSpacing(), fromStyle);
    QCOMPARE(layout->verticalSpacing(), host.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &host));

    // Inside another layout the gap is that layout's spacing.
    QWidget outerHost;
    auto* outer = new QVBoxLayout(&outerHost);
    outer->setSpacing(13);
    auto* inner = new TQFlowlayout(0, -1, -1);
    // inner is created without a parent and gets one only here, so its spacing is asked for
    // afterwards.
    outer->addLayout(inner);
    QCOMPARE(inner->horizontalSpacing(), 13);
    QCOMPARE(inner->verticalSpacing(), 13);

    // Stored spacings win.
    TQFlowlayout fixed(0, 3, 4);
    QCOMPARE(fixed.horizontalSpacing(), 3);
    QCOMPARE(fixed.verticalSpacing(), 4);
}

QTEST_MAIN(TestEmapFlowLayout)
#include "tst_emap_flowlayout.moc"
