// The canvas arithmetic as tables: the mappings between canvas, picture and
// overview space, where the picture is drawn, the zoom slider's steps, the
// overview's view rectangle and which object positions are written.
#include <EmapViewMath.h>

#include <QtTest>

#include <cmath>
#include <limits>

using namespace EmapViewMath;

// Checks the functions of EmapViewMath against worked numbers. Qt Test calls a slot ending in
// _data first, then runs the slot of the same name once for each row, and QFETCH picks the columns
// up by name, so name and type must match in both. The geometry tables rest on an overview area of
// 210 x 180 units, the size of wholeView(); change that size and their expected numbers change
// too. The slots share no state and do not depend on their order.
class TestEmapViewMath : public QObject
{
    Q_OBJECT

private slots:
    void mappings_data();
    void mappings();
    void sourceRects();
    void outputRects_data();
    void outputRects();
    void zoomSteps_data();
    void zoomSteps();
    void viewRectangle_data();
    void viewRectangle();
    void objectPositionsWritten_data();
    void objectPositionsWritten();
    void storedValuesAreSane_data();
    void storedValuesAreSane();
};

// Each row takes one point through both mappings: from canvas to overview, then from there to the
// top left of an object's widget, 20 pixels left of and above the canvas point. In the first row
// (110 - 10) / 420 * 210 gives 50 and (80 - 20) / 360 * 180 gives 30; on the way back 110 - 20 and
// 80 - 20 give (90, 60).
void TestEmapViewMath::mappings_data()
{
    QTest::addColumn<QRectF>("output");
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<QPointF>("canvas");
    QTest::addColumn<QPointF>("overview");
    QTest::addColumn<QPoint>("widget");

    // The whole picture, 420 x 360 at (10, 20): two canvas pixels per unit.
    QTest::newRow("whole view") << QRectF(10, 20, 420, 360) << wholeView() << QPointF(110, 80) << QPointF(50, 30)
                                << QPoint(90, 60);
    // A quarter of the overview shown over the whole canvas.
    QTest::newRow("zoomed and panned") << QRectF(0, 0, 800, 600) << QRectF(50, 40, 100, 75) << QPointF(400, 300)
                                       << QPointF(100, 77.5) << QPoint(380, 280);
    // The canvas origin lands on the view's own corner, (50, 40). The widget position may be
    // negative: 0 - 20 stays -20 and is not cut to 0.
    QTest::newRow("top-left corner") << QRectF(0, 0, 800, 600) << QRectF(50, 40, 100, 75) << QPointF(0, 0)
                                     << QPointF(50, 40) << QPoint(-20, -20);
    // trunc towards zero, not floor: -0.5 - 20 becomes -20.
    QTest::newRow("left of the view truncates towards zero")
        << QRectF(0, 0, 800, 600) << QRectF(50, 40, 100, 75) << QPointF(-0.5, 0) << QPointF(49.9375, 40)
        << QPoint(-20, -20);
    // A picture that did not load: nothing divides by zero.
    QTest::newRow("empty output") << QRectF(300, 200, 0, 0) << wholeView() << QPointF(300, 200) << QPointF(0, 0)
                                  << QPoint(280, 180);
}

void TestEmapViewMath::mappings()
{
    QFETCH(QRectF, output);
    QFETCH(QRectF, view);
    QFETCH(QPointF, canvas);
    QFETCH(QPointF, overview);
    QFETCH(QPoint, widget);
    QCOMPARE(canvasToOverview(canvas, output, view), overview);
    // Starts from the table's overview point, not from the result above, so each mapping is held
    // to the table by itself.
    QCOMPARE(objectTopLeft(overview, output, view), widget);
}

void TestEmapViewMath::sourceRects()
{
    // One overview unit is 8400 / 210 = 40 picture pixels across but 3600 / 180 = 20 down, so
    // mixing up the axes would show: x 21 becomes 840 and y 18 becomes 360.
    const QSizeF picture(8400, 3600);
    QCOMPARE(sourceRect(wholeView(), picture), QRectF(0, 0, 8400, 3600));
    QCOMPARE(sourceRect(QRectF(21, 18, 105, 90), picture), QRectF(840, 360, 4200, 1800));
}

// The view size is the overview size times canvas over scaled picture, side by side: 210 * 800 /
// 1600 = 105 and 180 * 600 / 1200 = 90. It is not limited to the area, so a picture narrower than
// the canvas gives 210 * 800 / 400 = 420.
void TestEmapViewMath::outputRects_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QSizeF>("viewSize");

    // Area and canvas 800 x 600; the previous rectangle is (1, 2, 3, 4).
    QTest::newRow("smaller: centred, whole view") << QSizeF(400, 300) << 1.0 << QRectF(200, 150, 400, 300) << true
                                                  << QSizeF();
    QTest::newRow("exactly the area: centred") << QSizeF(800, 600) << 1.0 << QRectF(0, 0, 800, 600) << true
                                               << QSizeF();
    QTest::newRow("larger both ways: the whole area")
        << QSizeF(1600, 1200) << 1.0 << QRectF(0, 0, 800, 600) << false << QSizeF(105, 90);
    QTest::newRow("narrow and tall: centred across")
        << QSizeF(400, 1200) << 1.0 << QRectF(200, 0, 400, 600) << false << QSizeF(420, 90);
    QTest::newRow("wide and low: centred down") << QSizeF(1600, 300) << 1.0 << QRectF(0, 150, 800, 300) << false
                                                << QSizeF(105, 360);
    // A width of exactly 800 counts as neither smaller nor larger once the height is larger, so no
    // case sets the rectangle and the previous one comes back.
    QTest::newRow("equal on one side keeps the rectangle")
        << QSizeF(800, 1200) << 1.0 << QRectF(1, 2, 3, 4) << false << QSizeF(210, 90);
    // The scale is applied before the comparison with the area: 400 x 300 at 4.0 is treated as
    // 1600 x 1200.
    QTest::newRow("scale applies") << QSizeF(400, 300) << 4.0 << QRectF(0, 0, 800, 600) << false
                                   << QSizeF(105, 90);
    QTest::newRow("empty picture") << QSizeF(0, 0) << 1.0 << QRectF(400, 300, 0, 0) << true << QSizeF();
}

void TestEmapViewMath::outputRects()
{
    QFETCH(QSizeF, picture);
    QFETCH(double, scale);
    QFETCH(QRectF, rect);
    QFETCH(bool, whole);
    QFETCH(QSizeF, viewSize);
    const Output out = outputRect(picture, scale, QSizeF(800, 600), QSizeF(800, 600), QRectF(1, 2, 3, 4));
    QCOMPARE(out.rect, rect);
    QCOMPARE(out.whole, whole);
    QCOMPARE(out.tellsView, !whole);
    // Rows that show the whole picture leave the view size blank, as it has no meaning there.
    if (!whole)
        QCOMPARE(out.viewSize, viewSize);
}

// The value column is the step's own result, the slider column that result held to 33..330. Values
// are percent with the fraction dropped: a step in from 0.5 is 50 * 1.07 = 53.5, hence 53.
void TestEmapViewMath::zoomSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("slider");

    QTest::newRow("in at 0.33") << "in" << 0.33 << 35 << 35;
    QTest::newRow("in at 0.5") << "in" << 0.5 << 53 << 53;
    QTest::newRow("in at 1.0") << "in" << 1.0 << 107 << 107;
    QTest::newRow("in at fit 0.10: +4, clamped") << "in" << 0.10 << 14 << 33;
    // The step itself knows no upper limit, 330 * 1.07 gives 353; the clamp brings it back to 330.
    QTest::newRow("in at 3.3 stays") << "in" << 3.3 << 353 << 330;
    QTest::newRow("out at 0.33") << "out" << 0.33 << 30 << 33;
    QTest::newRow("out at 0.5") << "out" << 0.5 << 46 << 46;
    QTest::newRow("out at 1.0") << "out" << 1.0 << 93 << 93;
    QTest::newRow("wheel up at 0.33") << "up" << 0.33 << 36 << 36;
    QTest::newRow("wheel down at 0.33") << "down" << 0.33 << 30 << 33;
    QTest::newRow("wheel up at 1.0") << "up" << 1.0 << 110 << 110;
    QTest::newRow("wheel down at 1.0") << "down" << 1.0 << 90 << 90;
    QTest::newRow("fit 0.10") << "fit" << 0.10 << 10 << 33;
    QTest::newRow("fit 12") << "fit" << 12.0 << 1200 << 330;
    // An infinite scale has no integer value, so it becomes 0 before the clamp lifts it to 33.
    QTest::newRow("fit not finite") << "fit" << std::numeric_limits<double>::infinity() << 0 << 33;
    // The value is capped at 1000000 while still a double, because converting a double beyond the
    // range of int is undefined in C++.
    QTest::newRow("huge stored rate") << "fit" << 1e300 << 1000000 << 330;
}

void TestEmapViewMath::zoomSteps()
{
    QFETCH(QString, step);
    QFETCH(double, scale);
    QFETCH(int, value);
    QFETCH(int, slider);
    int v = 0;
    if (step == QLatin1String("in"))
        v = zoomInValue(scale);
    else if (step == QLatin1String("out"))
        v = zoomOutValue(scale);
    else if (step == QLatin1String("up"))
        v = wheelValue(scale, 120);
    else if (step == QLatin1String("down"))
        v = wheelValue(scale, -120);
    else
        v = sliderValue(scale);
    QCOMPARE(v, value);
    QCOMPARE(clampToSlider(v), slider);
}

// The args are width, height, step in x and step in y, applied to the rectangle in before. All
// four being 0 is a special request for the whole area, not an empty rectangle.
void TestEmapViewMath::viewRectangle_data()
{
    QTest::addColumn<QRectF>("before");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<QRectF>("after");

    const QRectF any(37, 21, 60, 44);
    QTest::newRow("0,0,0,0 is the whole area") << any << QList<double>{0, 0, 0, 0} << wholeView();
    QTest::newRow("grows in place") << QRectF(0, 0, 100, 80) << QList<double>{150, 120, 0, 0}
                                    << QRectF(0, 0, 150, 120);
    // The furthest x is one less than the room left: 210 - 150 = 60, so a step to 100 ends at 59.
    // Downwards 180 - 80 = 100 gives 99 in the same way.
    QTest::newRow("a step right stops one short of the edge")
        << QRectF(0, 0, 150, 120) << QList<double>{150, 120, 100, 0} << QRectF(59, 0, 150, 120);
    QTest::newRow("too wide for its place is pushed back")
        << QRectF(100, 50, 100, 80) << QList<double>{150, 80, 0, 0} << QRectF(59, 50, 150, 80);
    QTest::newRow("larger than the area is cut to it") << any << QList<double>{250, 200, 0, 0} << wholeView();
    // A request for exactly 210 x 180 is a case apart from a larger one: the position goes to 0,
    // but the old size of 60 x 44 stays.
    QTest::newRow("the area's own size only moves to 0")
        << any << QList<double>{210, 180, 0, 0} << QRectF(0, 0, 60, 44);
    // The whole call is dropped, including the step of 3 in x.
    QTest::newRow("a negative size changes nothing") << any << QList<double>{-5, 100, 3, 0} << any;
    QTest::newRow("a step left past 0 stops at 0") << QRectF(2, 0, 100, 80) << QList<double>{100, 80, -3, 0}
                                                  << QRectF(0, 0, 100, 80);
    QTest::newRow("a step up past 0 stops at 0") << QRectF(0, 2, 100, 80) << QList<double>{100, 80, 0, -3}
                                                << QRectF(0, 0, 100, 80);
    QTest::newRow("a step down stops one short") << QRectF(0, 98, 100, 80) << QList<double>{100, 80, 0, 3}
                                                << QRectF(0, 99, 100, 80);
    QTest::newRow("an ordinary step") << QRectF(10, 10, 100, 80) << QList<double>{100, 80, 3, 3}
                                      << QRectF(13, 13, 100, 80);
}

void TestEmapViewMath::viewRectangle()
{
    QFETCH(QRectF, before);
    QFETCH(QList<double>, args);
    QFETCH(QRectF, after);
    QCOMPARE(setInputParam(before, args[0], args[1], args[2], args[3]), after);
}

// A position is written when neither offset is negative and they are not both 0. A single 0 is
// allowed, as on the top edge.
void TestEmapViewMath::objectPositionsWritten_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("written");
    QTest::newRow("on the corner") << 0.0 << 0.0 << false;
    QTest::newRow("on the top edge") << 0.0 << 5.0 << true;
    QTest::newRow("inside") << 3.5 << 7.25 << true;
    QTest::newRow("left of the view") << -1.0 << 5.0 << false;
    QTest::newRow("above the view") << 5.0 << -0.5 << false;
}

void TestEmapViewMath::objectPositionsWritten()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, written);
    QCOMPARE(writesObjectPosition(dx, dy), written);
}

// Rates and views read back from storage are checked independently, so a row may pair a good one
// with a bad one. A rate that is not finite becomes 0, one too large becomes the slider's top,
// 3.3. A view that is empty, not finite or outside the area is replaced as a whole and not
// trimmed.
void TestEmapViewMath::storedValuesAreSane_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("taken");
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<QRectF>("viewTaken");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("ordinary") << 0.85 << 0.85 << QRectF(10, 20, 100, 80) << QRectF(10, 20, 100, 80);
    // Small rates are not raised to the slider's lower end of 0.33, since fitting a large picture
    // can need less.
    QTest::newRow("below the slider keeps its fit") << 0.1 << 0.1 << wholeView() << wholeView();
    QTest::newRow("fit marker") << -1.0 << -1.0 << wholeView() << wholeView();
    // The view reaches 150 + 100 = 250, past the width of 210.
    QTest::newRow("too large") << 1e12 << 3.3 << QRectF(150, 20, 100, 80) << wholeView();
    QTest::newRow("not a number") << nan << 0.0 << QRectF(nan, 0, 10, 10) << wholeView();
    QTest::newRow("infinite") << inf << 0.0 << QRectF(0, 0, inf, 10) << wholeView();
    QTest::newRow("empty view") << 1.0 << 1.0 << QRectF(0, 0, 0, 0) << wholeView();
}

void TestEmapViewMath::storedValuesAreSane()
{
    QFETCH(double, rate);
    QFETCH(double, taken);
    QFETCH(QRectF, view);
    QFETCH(QRectF, viewTaken);
    QCOMPARE(storedZoomRate(rate), taken);
    QCOMPARE(storedView(view), viewTaken);
}

// No application object is created; the functions work on plain values and need neither event loop
// nor window.
QTEST_APPLESS_MAIN(TestEmapViewMath)
#include "tst_emap_viewmath.moc"
