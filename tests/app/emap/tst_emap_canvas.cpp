// The map canvas (offscreen) over real database files: opening maps at 1.0
// and at the fit scale, zoom and pan through the move panel, placing
// channels by drops, and the state stored when a map is left.
#include "EmapWorld.h"

#include <EmapControlLook.h>
#include <EmapViewMath.h>
#include <TQEmap.h>
#include <TQEmapObject.h>
#include <TQEmapTreeView.h>
#include <Widget_emap_Object.h>
#include <Widget_emap_movePanel.h>
#include <widget_emap_thumbnails_preview.h>

#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

class TestEmapCanvas : public QObject
{
    Q_OBJECT

    struct Canvas
    {
        Canvas()
        {
            widget.resize(400, 300);
            widget.show();
        }
        TQEditEmapWidget widget;
        TQEmapTreeView tree;
    };

private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }
    void newMapsOpenAtOneThenAtFit();
    void zoomThroughThePanel();
    void placedChannelsSurviveZoomPanAndReopening();
    void refusedDrops_data();
    void refusedDrops();
    void failedInsertLeavesNoPlacement();
    void unloadablePictureStoresFiniteValues();
    void sitePlansPastQtsDefaultLimitLoad();
    void selectingAndMovingObjects();
    void heldPanelButtonsRepeat();
    void draggingTheOverviewRectangle();
    void floatingControlsLookTheSameAtEveryRepaint();
    void aMapZoomedOverTheWholeCanvasLeavesNothingOfTheMargins();
};

void TestEmapCanvas::newMapsOpenAtOneThenAtFit()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"));
    TQEmap* b = w.addMap(QStringLiteral("b"));
    TQPicLable la(a), lb(b);
    Canvas c;
    QSignalSpy newMap(&c.widget, &TQEditEmapWidget::addEmapResButtonShowReq);

    c.widget.init(&la, 400, 300);
    QCOMPARE(c.widget.scale(), 1.0);
    QCOMPARE(c.widget.movePanel()->getSlider()->value(), 100);
    QVERIFY(c.widget.isEditMode());
    QCOMPARE(newMap.size(), 1);
    // 800 x 600 at 1.0 in 400 x 300: the whole area, half of the map shown.
    QCOMPARE(c.widget.outputRect(), QRectF(0, 0, 400, 300));
    QCOMPARE(c.widget.viewRect(), QRectF(0, 0, 105, 90));
    QCOMPARE(c.widget.sourceRect(), QRectF(0, 0, 400, 300));
    c.widget.saveStateToDB();
    QCOMPARE(a->ZoomRate, 1.0);

    c.widget.init(&lb, 400, 300);
    QCOMPARE(c.widget.fitScale(), 0.5);
    QCOMPARE(c.widget.scale(), 0.5);
    QCOMPARE(c.widget.movePanel()->getSlider()->value(), 50);
    QCOMPARE(c.widget.viewRect(), EmapViewMath::wholeView());
    QCOMPARE(c.widget.outputRect(), QRectF(0, 0, 400, 300));
}

void TestEmapCanvas::zoomThroughThePanel()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"), 4000, 3000);
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    QSlider* slider = c.widget.movePanel()->getSlider();

    emit c.widget.movePanel()->larger();
    QCOMPARE(slider->value(), 107);
    QCOMPARE(c.widget.scale(), 1.07);
    emit c.widget.movePanel()->smaller();
    QCOMPARE(slider->value(), 100);
    // Fit is 0.1, below the slider: the slider stops at 33.
    emit c.widget.movePanel()->fullScreen();
    QCOMPARE(slider->value(), 33);
    QCOMPARE(c.widget.scale(), 0.33);
    emit c.widget.movePanel()->smaller();
    QCOMPARE(slider->value(), 33);
    slider->setValue(330);
    emit c.widget.movePanel()->larger();
    QCOMPARE(slider->value(), 330);
    QCOMPARE(c.widget.scale(), 3.3);

    // Arrow steps of 3 units, stopping one unit short of the edge.
    slider->setValue(100);
    const QRectF before = c.widget.viewRect();
    emit c.widget.movePanel()->forwordToRight();
    emit c.widget.movePanel()->forwordToDown();
    QCOMPARE(c.widget.viewRect(), before.translated(3, 3));
    for (int i = 0; i < 100; ++i)
        emit c.widget.movePanel()->forwordToRight();
    QCOMPARE(c.widget.viewRect().right(), 209.0);
}

void TestEmapCanvas::placedChannelsSurviveZoomPanAndReopening()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"));
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    emit c.widget.movePanel()->larger();
    emit c.widget.movePanel()->forwordToRight();
    emit c.widget.movePanel()->forwordToRight();
    emit c.widget.movePanel()->forwordToDown();

    const QList<QPoint> drops{{50, 60}, {200, 150}, {333, 277}};
    QList<QPointF> placed;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(c.widget.dropChannel(EmapWorld::dragOf(w.channelId(i)).get(), drops[i], &c.tree));
        placed << EmapViewMath::canvasToOverview(drops[i], c.widget.outputRect(), c.widget.viewRect());
        QVERIFY(w.channel(i)->m_onEmap);
        QCOMPARE(w.maps()->emapsOfChannel(w.channelId(i)), QList<int>{int(a->ID)});
    }
    QCOMPARE(c.widget.objects().size(), 3);
    QCOMPARE(c.widget.selectedObject(), c.widget.objects().last());
    // Each widget stands 20 pixels up and left of its drop point.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(c.widget.objects().at(i)->pos(), drops[i] - QPoint(20, 20));

    // A zoom moves the objects with the picture: the map point stays put.
    emit c.widget.movePanel()->larger();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(c.widget.objects().at(i)->pos(),
                 EmapViewMath::objectTopLeft(placed[i], c.widget.outputRect(), c.widget.viewRect()));

    const double scale = c.widget.scale();
    const QRectF view = c.widget.viewRect();
    c.widget.saveStateToDB();
    QVERIFY(c.widget.objects().isEmpty());
    QVERIFY(!c.widget.getCurPicLable());

    // A fresh model reads the stored rows back.
    TQEMapsModel fresh(nullptr);
    TQEmap* stored = fresh.emapById(int(a->ID));
    QVERIFY(stored);
    QCOMPARE(stored->ZoomRate, scale);
    auto six = [](double v) { return QString::number(v, 'g', 6); };
    QCOMPARE(six(stored->CoordinateX), six(view.x()));
    QCOMPARE(six(stored->Width), six(view.width()));
    TQPicLable again(stored);
    c.widget.init(&again, 400, 300);
    QVERIFY(!c.widget.isEditMode());
    QCOMPARE(c.widget.scale(), scale);
    QCOMPARE(six(c.widget.viewRect().y()), six(view.y()));
    QCOMPARE(six(c.widget.viewRect().height()), six(view.height()));
    QCOMPARE(c.widget.objects().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const TQEmapObject* o = c.widget.objects().at(i)->getEmapObject();
        QCOMPARE(int(o->ChannelID), w.channelId(i));
        QCOMPARE(six(o->CoordinateX), six(placed[i].x()));
        QCOMPARE(six(o->CoordinateY), six(placed[i].y()));
    }
    QCOMPARE(c.widget.channelMap().keys().size(), 3);
}

void TestEmapCanvas::refusedDrops_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("foreign mime data with pointer-like bytes") << "foreign";
    QTest::newRow("another kind of payload") << "otherFormat";
    QTest::newRow("a source other than the e-map tree") << "source";
    QTest::newRow("outside the output rectangle") << "margin";
    QTest::newRow("preview mode") << "preview";
    QTest::newRow("a channel that is gone") << "gone";
    QTest::newRow("a channel the map shows already") << "twice";
}

void TestEmapCanvas::refusedDrops()
{
    QFETCH(QString, how);
    EmapWorld w;
    // 200 x 150 in 400 x 300 at scale 1.0: a blank margin of 100 / 75.
    TQEmap* a = w.addMap(QStringLiteral("a"), 200, 150);
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    QCOMPARE(c.widget.outputRect(), QRectF(100, 75, 200, 150));

    std::unique_ptr<QMimeData> mime = EmapWorld::dragOf(w.channelId(0));
    QObject* source = &c.tree;
    QPoint at(150, 100);
    QObject stranger;
    if (how == QLatin1String("foreign")) {
        mime = std::make_unique<QMimeData>();
        const qint64 address = qint64(quintptr(w.channel(0)));
        QByteArray bytes;
        QDataStream(&bytes, QIODevice::WriteOnly) << address;
        mime->setData(QStringLiteral("DragChannel_emap"), bytes);
    } else if (how == QLatin1String("otherFormat")) {
        auto other = std::make_unique<MimeData<qint64>>();
        other->setData(QStringLiteral("DragedIndex"), w.channelId(0));
        mime = std::move(other);
    } else if (how == QLatin1String("source")) {
        source = &stranger;
    } else if (how == QLatin1String("margin")) {
        at = QPoint(50, 40);
    } else if (how == QLatin1String("preview")) {
        c.widget.setEditMode(false);
        QVERIFY(!c.widget.enterDrag(&c.tree));
        QVERIFY(w.env.toasts().contains(QStringLiteral("t465")));
    } else if (how == QLatin1String("gone")) {
        mime = EmapWorld::dragOf(99999);
    } else if (how == QLatin1String("twice")) {
        QVERIFY(c.widget.dropChannel(mime.get(), QPoint(120, 90), &c.tree));
    }
    const int before = EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject"));
    QVERIFY(!c.widget.dropChannel(mime.get(), at, source));
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")), before);
    QCOMPARE(c.widget.objects().size(), before);
    if (how != QLatin1String("twice"))
        QVERIFY(!w.channel(0)->m_onEmap);
}

void TestEmapCanvas::failedInsertLeavesNoPlacement()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"));
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    // The map's row goes behind the canvas's back: the object's foreign key
    // refuses the insert.
    RawSql().exec(QStringLiteral("DELETE FROM TEmap WHERE ID = %1").arg(a->ID));
    QSignalSpy buttons(&c.widget, &TQEditEmapWidget::showEditEmapObjectButton);
    QVERIFY(c.widget.dropChannel(EmapWorld::dragOf(w.channelId(1)).get(), QPoint(100, 100), &c.tree));
    QVERIFY(w.env.toasts().contains(QStringLiteral("t466")));
    QVERIFY(!w.channel(1)->m_onEmap);
    QVERIFY(w.maps()->emapsOfChannel(w.channelId(1)).isEmpty());
    QVERIFY(c.widget.objects().isEmpty());
    QVERIFY(c.widget.channelMap().isEmpty());
    QCOMPARE(buttons.size(), 1);
}

void TestEmapCanvas::unloadablePictureStoresFiniteValues()
{
    EmapWorld w;
    auto* broken = new TQEmap(QStringLiteral("broken"), w.env.scratch(QStringLiteral("missing.png")));
    QVERIFY(w.maps()->addEmap(broken));
    TQEmap* b = w.addMap(QStringLiteral("b"));
    TQPicLable lb(b), lbroken(broken);
    Canvas c;
    // Once a map was left, a new map opens at its fit scale: 0 here.
    c.widget.init(&lb, 400, 300);
    c.widget.saveStateToDB();
    c.widget.init(&lbroken, 400, 300);
    emit c.widget.movePanel()->larger();
    emit c.widget.movePanel()->forwordToRight();
    c.widget.saveStateToDB();
    TQEMapsModel fresh(nullptr);
    const TQEmap* stored = fresh.emapById(int(broken->ID));
    for (double v : {stored->ZoomRate, stored->CoordinateX, stored->CoordinateY, stored->Width, stored->Height})
        QVERIFY2(std::isfinite(v), qPrintable(QString::number(v)));
    QVERIFY(stored->Width > 0 && stored->Height > 0);
}

void TestEmapCanvas::sitePlansPastQtsDefaultLimitLoad()
{
    // 6400 x 5400 decodes to 138 MB, past the 128 MB Qt allows by default.
    EmapWorld w;
    TQEmap* big = w.addMap(QStringLiteral("big"), 6400, 5400);
    TQPicLable label(big);
    Canvas c;
    c.widget.init(&label, 400, 300);
    QCOMPARE(c.widget.sourceRect().size(), QSizeF(400, 300));
    label.setImageSize(200);
    QVERIFY(!label.pixmap().isNull());
    QVERIFY(!w.env.toasts().contains(QStringLiteral("t473")));
}

void TestEmapCanvas::selectingAndMovingObjects()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"));
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    QVERIFY(c.widget.dropChannel(EmapWorld::dragOf(w.channelId(0)).get(), QPoint(100, 100), &c.tree));
    QVERIFY(c.widget.dropChannel(EmapWorld::dragOf(w.channelId(1)).get(), QPoint(200, 100), &c.tree));
    Widget_emap_Object* first = c.widget.objects().at(0);
    Widget_emap_Object* second = c.widget.objects().at(1);
    QVERIFY(second->isPressedLook() && !first->isPressedLook());

    // The tree selects a channel's object; another channel clears it.
    c.widget.choiceEmapObject(w.channelId(0));
    QCOMPARE(c.widget.selectedObject(), first);
    QVERIFY(first->isPressedLook() && !second->isPressedLook());
    c.widget.choiceEmapObject(w.channelId(2));
    QVERIFY(!c.widget.selectedObject());

    // A press on the object selects it and names its channel; dragging it
    // in edit mode moves it, and the release writes its place.
    QSignalSpy pressed(&c.widget, &TQEditEmapWidget::pressEmaoObjectReq);
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, first->pos() + QPoint(30, 30));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), w.channelId(0));
    QCOMPARE(c.widget.selectedObject(), first);
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 200), c.widget.mapToGlobal(QPointF(150, 200)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&c.widget, &move);
    QCOMPARE(first->pos(), QPoint(130, 180));
    QTest::mouseRelease(&c.widget, Qt::LeftButton, {}, QPoint(150, 200));
    const QPointF expected = EmapViewMath::canvasToOverview(QPointF(150, 200), c.widget.outputRect(),
                                                            c.widget.viewRect());
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT CoordinateY FROM TEmapObject WHERE ID = %1")
                                 .arg(first->getEmapObject()->ID)).toDouble(),
             TQEmapTable::storedValue(expected.y()));

    // In preview mode the same drag moves nothing.
    c.widget.setEditMode(false);
    QMouseEvent again(QEvent::MouseMove, QPointF(300, 250), c.widget.mapToGlobal(QPointF(300, 250)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&c.widget, &again);
    QCOMPARE(first->pos(), QPoint(130, 180));

    // A press on the canvas clears the selection; so does a right press
    // on an object.
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!c.widget.selectedObject());
    QVERIFY(!first->isPressedLook());
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, second->pos() + QPoint(30, 30));
    QTest::mousePress(&c.widget, Qt::RightButton, {}, second->pos() + QPoint(30, 30));
    QVERIFY(!c.widget.selectedObject());
    QCOMPARE(pressed.size(), 2);

    // Where objects overlap the one pressed last is on top and takes the
    // press.
    c.widget.setEditMode(true);
    QVERIFY(c.widget.dropChannel(EmapWorld::dragOf(w.channelId(2)).get(), QPoint(170, 210), &c.tree));
    Widget_emap_Object* third = c.widget.objects().at(2);
    const QPoint overlap(155, 195);
    QVERIFY(first->geometry().contains(overlap) && third->geometry().contains(overlap));
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, overlap);
    QCOMPARE(c.widget.selectedObject(), third);
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, first->pos() + QPoint(5, 5));
    QCOMPARE(c.widget.selectedObject(), first);
    QTest::mousePress(&c.widget, Qt::LeftButton, {}, overlap);
    QCOMPARE(c.widget.selectedObject(), first);
}

void TestEmapCanvas::heldPanelButtonsRepeat()
{
    EmapTestEnv env;
    Widget_emap_movePanel panel;
    panel.show();
    QSignalSpy right(&panel, &Widget_emap_movePanel::forwordToRight);
    QSignalSpy fit(&panel, &Widget_emap_movePanel::fullScreen);
    QTest::mousePress(panel.m_pButtonRight, Qt::LeftButton);
    QCOMPARE(right.size(), 1);
    QTRY_VERIFY(right.size() >= 3);
    QTest::mouseRelease(panel.m_pButtonRight, Qt::LeftButton);
    const int held = int(right.size());
    QCoreApplication::processEvents();
    QCOMPARE(right.size(), held);
    // The fit button is an ordinary button: one click, one signal.
    QTest::mouseClick(panel.m_pButtonFull, Qt::LeftButton);
    QCOMPARE(fit.size(), 1);

    panel.setSliderValue(0.25);
    QCOMPARE(panel.getSlider()->value(), 33);
    panel.setSliderValue(1.0);
    QCOMPARE(panel.getSlider()->value(), 100);
}

void TestEmapCanvas::draggingTheOverviewRectangle()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"), 1600, 1200);
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    widget_emap_thumbnails_preview* overview = c.widget.overview();
    QWidget* area = overview->getFullWidgetWidget();
    QCOMPARE(c.widget.viewRect(), QRectF(0, 0, 52.5, 45));

    // Held inside the rectangle, the drag moves the view; a step that would
    // pass the right edge is not taken.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 20), area->mapToGlobal(QPointF(40, 20)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(area, &move);
    QCOMPARE(c.widget.viewRect(), QRectF(30, 10, 52.5, 45));
    for (int i = 0; i < 12; ++i) {
        const QRectF v = c.widget.viewRect();
        const QPoint from(int(v.x() + 2), int(v.y() + 5));
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QMouseEvent drag(QEvent::MouseMove, QPointF(from + QPoint(30, 0)), QPointF(), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(area, &drag);
    }
    QVERIFY(c.widget.viewRect().right() <= 210);
    QVERIFY(c.widget.viewRect().right() > 180);
    // The canvas draws what the overview shows.
    QCOMPARE(c.widget.sourceRect(), EmapViewMath::sourceRect(c.widget.viewRect(), QSizeF(1600, 1200)));

    // Hidden, the area takes no drag.
    overview->showPanel(true);
    QVERIFY(!area->isVisible());
    const QRectF before = c.widget.viewRect();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(int(before.x() + 2), int(before.y() + 2)));
    QMouseEvent hidden(QEvent::MouseMove, QPointF(before.x() - 20, before.y() + 2), QPointF(), Qt::NoButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(area, &hidden);
    QCOMPARE(c.widget.viewRect(), before);
}

void TestEmapCanvas::floatingControlsLookTheSameAtEveryRepaint()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("a"), 1600, 1200);
    TQPicLable la(a);
    Canvas c;
    c.widget.init(&la, 400, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&c.widget));
    // What the window shows, as the screen has it after each repaint; the
    // event loop runs between repaints as it does between a user's steps.
    auto shown = [&] {
        QCoreApplication::processEvents();
        c.widget.update();
        QCoreApplication::sendPostedEvents(&c.widget, QEvent::UpdateRequest);
        const QPoint at = c.widget.mapToGlobal(QPoint(0, 0));
        return c.widget.screen()->grabWindow(0, at.x(), at.y(), c.widget.width(), c.widget.height()).toImage();
    };
    // A kept picture laid over the map may round a half-covered edge pixel
    // differently from the control drawing itself there; a missing or
    // wrong picture differs by far more.
    auto sameLook = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                    || std::abs(qBlue(p) - qBlue(q)) > 2)
                    return false;
            }
        return true;
    };
    // The panel's buttons and slider and the overview's toggle are drawn
    // from kept pictures once they stop changing: the first repaints are
    // their own drawing, the later ones must show the same.
    const QImage first = shown();
    for (int i = 0; i < 4; ++i)
        QVERIFY(sameLook(shown(), first));
    auto* look = c.widget.movePanel()->findChild<EmapControlLook*>();
    QVERIFY(look);
    QVERIFY(look->hasPicture(c.widget.movePanel()->getSlider()));
    QVERIFY(look->hasPicture(c.widget.movePanel()->m_pButtonTop));
    // A zoom moves the slider's handle; once it rests, it keeps its look.
    emit c.widget.movePanel()->larger();
    const QImage zoomed = shown();
    QVERIFY(zoomed != first);
    QVERIFY(!look->hasPicture(c.widget.movePanel()->getSlider()));
    for (int i = 0; i < 4; ++i)
        QVERIFY(sameLook(shown(), zoomed));
    QVERIFY(look->hasPicture(c.widget.movePanel()->getSlider()));
}

void TestEmapCanvas::aMapZoomedOverTheWholeCanvasLeavesNothingOfTheMargins()
{
    // A wide map first fits with bands of background above and below it;
    // zoomed in until it covers the canvas, the canvas no longer has Qt
    // paint its background, so every pixel of the bands must be the map's.
    EmapWorld w;
    const QColor red(200, 0, 0);
    TQEmap* map = w.addMap(QStringLiteral("wide"), 1600, 400, red);
    TQPicLable label(map);
    Canvas c;
    c.widget.init(&label, 400, 300);
    c.widget.fitWholeMap();
    QVERIFY(QTest::qWaitForWindowExposed(&c.widget));
    auto shown = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(&c.widget, QEvent::UpdateRequest);
        const QPoint at = c.widget.mapToGlobal(QPoint(0, 0));
        return c.widget.screen()->grabWindow(0, at.x(), at.y(), c.widget.width(), c.widget.height()).toImage();
    };
    // The floating controls stand over the map.
    QRegion controls;
    for (const QWidget* child : c.widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls += child->geometry();
    auto notMap = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!controls.contains(QPoint(x, y)) && image.pixelColor(x, y) != red)
                    ++count;
        return count;
    };
    QVERIFY2(notMap(shown()) > 0, "the fitted map leaves no band");
    const QRectF whole = QRectF(c.widget.rect());
    for (int i = 0; i < 30 && !c.widget.outputRect().contains(whole); ++i)
        emit c.widget.movePanel()->larger();
    QVERIFY(c.widget.outputRect().contains(whole));
    QCOMPARE(notMap(shown()), 0);
    // Panned, the map still covers it all.
    emit c.widget.movePanel()->forwordToDown();
    emit c.widget.movePanel()->forwordToRight();
    QCOMPARE(notMap(shown()), 0);
}

QTEST_MAIN(TestEmapCanvas)
#include "tst_emap_canvas.moc"
