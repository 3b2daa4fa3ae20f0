// The zoom geometry shared by every window that zooms: where a drag starts,
// how a band becomes the next view area, when a step is too small, and the
// box the draw callback outlines while the band is dragged.
#include "TQZoomArea.h"

#include <QtTest>

class TestZoomArea : public QObject
{
    Q_OBJECT

private slots:
    void deadZone_data();
    void deadZone();
    void step_data();
    void step();
    void drawnBox_data();
    void drawnBox();
    void outlineFromTheBottomLeft();
};

void TestZoomArea::deadZone_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("inside");
    QTest::newRow("no move") << QPoint(100, 100) << true;
    QTest::newRow("3 px both ways") << QPoint(103, 97) << true;
    QTest::newRow("4 px right") << QPoint(104, 100) << false;
    QTest::newRow("4 px left") << QPoint(96, 100) << false;
    QTest::newRow("4 px down") << QPoint(100, 104) << false;
    QTest::newRow("4 px up") << QPoint(100, 96) << false;
}

void TestZoomArea::deadZone()
{
    QFETCH(QPoint, at);
    QFETCH(bool, inside);
    QCOMPARE(TQZoomArea::inDeadZone(QPoint(100, 100), at), inside);
}

void TestZoomArea::step_data()
{
    QTest::addColumn<QRect>("view");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<QRect>("next"); // null: the step is dropped
    const QRect half(QPoint(0, 0), QPoint(175, 143)); // 176 x 144: half the surface each way
    QTest::newRow("whole picture: the band itself") << QRect() << QRect(QPoint(10, 20), QPoint(99, 79))
                                                    << QRect(QPoint(10, 20), QPoint(99, 79));
    QTest::newRow("inside a half view: halved and shifted")
        << QRect(QPoint(100, 100), QPoint(275, 243)) << half << QRect(100, 100, 88, 72);
    QTest::newRow("offset band in a half view")
        << QRect(QPoint(100, 100), QPoint(275, 243)) << QRect(QPoint(50, 30), QPoint(249, 229))
        << QRect(125, 115, 100, 100);
    // 20 x 20 of a half view are 10 x 10: just enough.
    QTest::newRow("10 px step kept") << half << QRect(0, 0, 20, 20) << QRect(0, 0, 10, 10);
    QTest::newRow("9 px wide dropped") << half << QRect(0, 0, 19, 40) << QRect();
    QTest::newRow("9 px high dropped") << half << QRect(0, 0, 40, 19) << QRect();
    // Single-precision factors, products truncated toward zero: across,
    // 117 / 352 of 60 is 19.94 and gives 19; down, a third of 60 comes out
    // as 20 in single precision.
    QTest::newRow("truncated edges") << QRect(QPoint(0, 0), QPoint(116, 95)) << QRect(7, 7, 60, 60)
                                     << QRect(2, 2, 19, 20);
}

void TestZoomArea::step()
{
    QFETCH(QRect, view);
    QFETCH(QRect, band);
    QFETCH(QRect, next);
    const std::optional<QRect> got = TQZoomArea::zoomStep(view, band, QSize(352, 288));
    QCOMPARE(got.has_value(), !next.isNull());
    if (got)
        QCOMPARE(*got, next);
}

void TestZoomArea::drawnBox_data()
{
    QTest::addColumn<QRect>("view");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<QRect>("box");
    QTest::newRow("whole picture: where it is drawn")
        << QRect() << QRect(QPoint(10, 20), QPoint(59, 49)) << QSize(704, 576) << QRect(10, 20, 50, 30);
    // The view area was taken on a CIF surface that now draws at D1: the
    // band is mapped with the size the view draws at.
    QTest::newRow("zoomed, drawn at another size")
        << QRect(QPoint(100, 100), QPoint(275, 243)) << QRect(0, 0, 100, 80) << QSize(704, 576)
        << QRect(100, 100, 25, 20);
    QTest::newRow("no band: nothing to outline") << QRect() << QRect() << QSize(352, 288) << QRect();
}

void TestZoomArea::drawnBox()
{
    QFETCH(QRect, view);
    QFETCH(QRect, band);
    QFETCH(QSize, drawn);
    QFETCH(QRect, box);
    QCOMPARE(TQZoomArea::drawnBox(view, band, drawn), box);
}

void TestZoomArea::outlineFromTheBottomLeft()
{
    QCOMPARE(TQZoomArea::outline(QRect(10, 20, 30, 40), 100),
             QPolygon({QPoint(10, 80), QPoint(40, 80), QPoint(40, 40), QPoint(10, 40)}));
    // A band dragged up and left is outlined from the press point back
    // toward the pointer while it is dragged, and put in order at the
    // release.
    const QRect backwards(QPoint(100, 100), QPoint(50, 60));
    QCOMPARE(TQZoomArea::outline(backwards, 200).boundingRect(), QRect(QPoint(51, 100), QPoint(100, 139)));
    QCOMPARE(TQZoomArea::normalisedBand(backwards), QRect(QPoint(50, 60), QPoint(100, 100)));
}

QTEST_APPLESS_MAIN(TestZoomArea)
#include "tst_zoom_area.moc"
