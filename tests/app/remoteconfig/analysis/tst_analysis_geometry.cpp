// The analysis rules' geometry and the grid conversions, as tables.
#include <AnalysisGeometry.h>
#include <TQAnalysisGrid.h>

#include <QtTest>

using AnalysisGeometry::Corners;

// Checks integer geometry against worked results. Except for the arrow head, each check is a pair:
// the slot ending in _data fills a table, and Qt Test runs its partner once for every row. QFETCH
// finds a column by name and type, so both halves of a pair must change together. Many expected
// values depend on fractions being cut toward zero, so rounding instead would fail them.
class tst_analysis_geometry : public QObject
{
    Q_OBJECT
private slots:
    void rotate_data();
    void rotate();
    void sidePoints_data();
    void sidePoints();
    void arrowHeadIsShortAndSymmetric();
    void intersect_data();
    void intersect();
    void validRegion_data();
    void validRegion();
    void insideRegion_data();
    void insideRegion();
    void gridConversion_data();
    void gridConversion();
};

void tst_analysis_geometry::rotate_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("about");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPoint>("expected");
    // Exact results (0.0005, -9.99999998) truncate toward zero.
    QTest::newRow("90 degrees") << QPoint(10, 0) << QPoint(0, 0) << 90.0 << QPoint(0, -9);
    // Both parts are 7.07 and are cut to 7. With y growing downwards, a positive angle turns a
    // point on the right upwards.
    QTest::newRow("45 degrees") << QPoint(10, 0) << QPoint(0, 0) << 45.0 << QPoint(7, -7);
    // The centre is added before truncation: 50 - 9.99999998 is just above 40 and gives 40, while
    // truncating the offset first would give 41.
    QTest::newRow("about another centre") << QPoint(110, 50) << QPoint(100, 50) << 90.0 << QPoint(100, 40);
    QTest::newRow("zero turns nothing") << QPoint(-3, 8) << QPoint(5, 5) << 0.0 << QPoint(-3, 8);
}

void tst_analysis_geometry::rotate()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, about);
    QFETCH(double, degrees);
    QFETCH(QPoint, expected);
    QCOMPARE(AnalysisGeometry::rotate(p, about, degrees), expected);
}

void tst_analysis_geometry::sidePoints_data()
{
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QPoint>("a");
    // Both points lie 30 pixels from the middle of the line, square to it: the middle (150, 100)
    // gives y 70 and 130. Drawing the line the other way must not swap b and a, hence a row for
    // each direction.
    QTest::newRow("level, drawn rightwards") << QPoint(100, 100) << QPoint(200, 100) << QPoint(150, 70) << QPoint(150, 130);
    QTest::newRow("level, drawn leftwards") << QPoint(200, 100) << QPoint(100, 100) << QPoint(150, 70) << QPoint(150, 130);
    QTest::newRow("upright, drawn downwards") << QPoint(100, 100) << QPoint(100, 200) << QPoint(130, 150) << QPoint(70, 150);
    QTest::newRow("upright, drawn upwards") << QPoint(100, 200) << QPoint(100, 100) << QPoint(130, 150) << QPoint(70, 150);
    // 30 pixels along a diagonal is 21.2 on each axis: 150 - 21.2 = 128.8 becomes 128, and 150 +
    // 21.2 = 171.2 becomes 171.
    QTest::newRow("diagonal") << QPoint(100, 100) << QPoint(200, 200) << QPoint(128, 171) << QPoint(171, 128);
}

void tst_analysis_geometry::sidePoints()
{
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(QPoint, b);
    QFETCH(QPoint, a);
    const AnalysisGeometry::SidePoints s = AnalysisGeometry::sidePoints(p1, p2);
    QCOMPARE(s.b, b);
    QCOMPARE(s.a, a);
}

void tst_analysis_geometry::arrowHeadIsShortAndSymmetric()
{
    const AnalysisGeometry::Arrow a = AnalysisGeometry::arrow(QPoint(150, 100), QPoint(150, 70));
    QCOMPARE(a.shaft, QLine(QPoint(150, 100), QPoint(150, 70)));
    QCOMPARE(a.head1.p1(), QPoint(150, 70));
    QCOMPARE(a.head2.p1(), QPoint(150, 70));
    // The seven-eighths point (150, 73) turned 45 degrees each way about the
    // tip: strokes about 3.75 pixels long.
    QCOMPARE(a.head1.p2(), QPoint(152, 72));
    // Truncation makes the pair look lopsided: 150 plus and minus about 2.1 is 152.1 and 147.9,
    // which become 152 and 147.
    QCOMPARE(a.head2.p2(), QPoint(147, 72));
}

void tst_analysis_geometry::intersect_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QPoint>("c");
    QTest::addColumn<QPoint>("d");
    QTest::addColumn<bool>("expected");
    QTest::newRow("crossing") << QPoint(0, 0) << QPoint(10, 10) << QPoint(0, 10) << QPoint(10, 0) << true;
    QTest::newRow("sharing an end") << QPoint(0, 0) << QPoint(10, 0) << QPoint(10, 0) << QPoint(10, 10) << true;
    QTest::newRow("touching in the middle") << QPoint(0, 0) << QPoint(10, 0) << QPoint(5, 0) << QPoint(5, 10) << true;
    // Every end lies on the other segment's line, so a test that asks only for ends on opposite
    // sides would miss the shared stretch from x 5 to 10.
    QTest::newRow("overlapping on one line") << QPoint(0, 0) << QPoint(10, 0) << QPoint(5, 0) << QPoint(15, 0) << true;
    QTest::newRow("parallel, boxes apart") << QPoint(0, 0) << QPoint(10, 0) << QPoint(0, 5) << QPoint(10, 5) << false;
    // The boxes share x 6 to 10 and y 0 to 4, but the second segment runs along y = x - 6,
    // parallel to the first, so comparing boxes alone would report a crossing.
    QTest::newRow("boxes overlap, segments apart") << QPoint(0, 0) << QPoint(10, 10) << QPoint(6, 0) << QPoint(10, 4) << false;
}

void tst_analysis_geometry::intersect()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QPoint, c);
    QFETCH(QPoint, d);
    QFETCH(bool, expected);
    QCOMPARE(AnalysisGeometry::intersect(a, b, c, d), expected);
}

void tst_analysis_geometry::validRegion_data()
{
    QTest::addColumn<Corners>("r");
    QTest::addColumn<bool>("expected");
    QTest::newRow("square clockwise") << Corners{{{50, 50}, {150, 50}, {150, 150}, {50, 150}}} << true;
    QTest::newRow("square counter-clockwise") << Corners{{{50, 50}, {50, 150}, {150, 150}, {150, 50}}} << true;
    // The first and third sides cross at (100, 100).
    QTest::newRow("bow tie") << Corners{{{50, 50}, {150, 150}, {150, 50}, {50, 150}}} << false;
    // No sides cross here, but (70, 70) lies on the same side of the line from (150, 50) to (50,
    // 150) as the first corner, so the shape is dented. A region must be convex.
    QTest::newRow("dart") << Corners{{{50, 50}, {150, 50}, {70, 70}, {50, 150}}} << false;
    QTest::newRow("collinear") << Corners{{{10, 10}, {20, 10}, {30, 10}, {40, 10}}} << false;
    QTest::newRow("corner on its neighbours' segment") << Corners{{{50, 50}, {100, 50}, {150, 50}, {100, 150}}} << false;
    QTest::newRow("skewed convex") << Corners{{{60, 40}, {200, 70}, {180, 160}, {40, 120}}} << true;
}

void tst_analysis_geometry::validRegion()
{
    QFETCH(Corners, r);
    QFETCH(bool, expected);
    QCOMPARE(AnalysisGeometry::isValidRegion(r), expected);
}

void tst_analysis_geometry::insideRegion_data()
{
    QTest::addColumn<Corners>("r");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<bool>("expected");
    const Corners diamond{{{0, -10}, {10, 0}, {0, 10}, {-10, 0}}};
    const Corners square{{{50, 50}, {150, 50}, {150, 150}, {50, 150}}};
    // Level with the left corner: counted once, so inside.
    QTest::newRow("diamond, level with a corner") << diamond << QPoint(-5, 0) << true;
    QTest::newRow("diamond, centre") << diamond << QPoint(0, 0) << true;
    QTest::newRow("diamond, left of it") << diamond << QPoint(-12, 0) << false;
    // A level ray to the left passes both the right and the left corner. Each has to count once,
    // for an even total, or the point would seem to be inside.
    QTest::newRow("diamond, level with a corner, outside") << diamond << QPoint(12, 0) << false;
    QTest::newRow("square, inside") << square << QPoint(100, 100) << true;
    QTest::newRow("square, above") << square << QPoint(100, 40) << false;
    QTest::newRow("square, right") << square << QPoint(160, 100) << false;
}

void tst_analysis_geometry::insideRegion()
{
    QFETCH(Corners, r);
    QFETCH(QPoint, p);
    QFETCH(bool, expected);
    QCOMPARE(AnalysisGeometry::insideRegion(p, r), expected);
}

void tst_analysis_geometry::gridConversion_data()
{
    QTest::addColumn<bool>("toGrid");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("expected");
    // 374 * 704 / 375 is 702.1 and 299 * 576 / 300 is 574.1, so the last pixel does not reach the
    // last grid unit, 703 by 575.
    QTest::newRow("last view pixel to grid") << true << QPoint(374, 299) << QPoint(702, 574);
    QTest::newRow("last grid unit to view") << false << QPoint(703, 575) << QPoint(374, 299);
    QTest::newRow("view origin") << true << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("view 100 to grid") << true << QPoint(100, 100) << QPoint(187, 192);
    // 187 * 375 / 704 is 99.6: view 100 went to grid 187 and comes back as 99, so a trip through
    // both conversions can lose a pixel.
    QTest::newRow("grid 187 back to view") << false << QPoint(187, 192) << QPoint(99, 100);
    // -375 / 704 is -0.53, which is cut to 0. A coordinate of -1 that means empty therefore has to
    // be recognised before it is converted.
    QTest::newRow("grid -1 truncates to view 0") << false << QPoint(-1, -1) << QPoint(0, 0);
}

void tst_analysis_geometry::gridConversion()
{
    QFETCH(bool, toGrid);
    QFETCH(QPoint, from);
    QFETCH(QPoint, expected);
    const int w = 375, h = 300;
    const QPoint got = toGrid ? QPoint(AnalysisGrid::toGrid(from.x(), w, AnalysisGrid::Width),
                                       AnalysisGrid::toGrid(from.y(), h, AnalysisGrid::Height))
                              : QPoint(AnalysisGrid::toView(from.x(), w, AnalysisGrid::Width),
                                       AnalysisGrid::toView(from.y(), h, AnalysisGrid::Height));
    QCOMPARE(got, expected);
}

// Only QtCore point types are used, so the test needs no display.
QTEST_GUILESS_MAIN(tst_analysis_geometry)
#include "tst_analysis_geometry.moc"
