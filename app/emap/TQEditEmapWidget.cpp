/*
 * The canvas of the open map: draws the picture and its objects, zooms and pans, lets objects be
 * dragged, and loads and saves the map's state. A zoom sets the slider, whose value becomes
 * m_scale; that gives the output rectangle and a view size for the overview. The overview's
 * request signal leads to updateEditEmapRes, which sets the picture part and the object places.
 * The view rectangle, the selection and the object list are held by the overview and shared with
 * it. init opens a map; saveStateToDB or deleteCurEmap closes it and has to reset the scale for
 * the next.
 */
#include "TQEditEmapWidget.h"

#include "EmapPictureFiles.h"
#include "EmapViewMath.h"
#include "EmapRights.h"
#include "TQEMapsModel.h"
#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQEmapTable.h"
#include "TQPicLable.h"
#include "Widget_emap_Object.h"
#include "Widget_emap_movePanel.h"
#include "widget_emap_thumbnails_preview.h"

#include <Dialog_Base.h>
#include <Model_Alarm.h>
#include <Model_Alarms.h>
#include <TQGroupChannel.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQGroupsModel.h>

#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace EmapViewMath;

TQEditEmapWidget::TQEditEmapWidget(QWidget* parent)
    : QWidget(parent)
    , m_movePanel(new Widget_emap_movePanel(this))
    , m_overview(new widget_emap_thumbnails_preview(this))
{
    m_movePanel->hide();
    m_overview->hide();
    setAcceptDrops(true);
    setObjectName(QStringLiteral("Emap_edit"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(m_movePanel, &Widget_emap_movePanel::forwordToDown, this, &TQEditEmapWidget::moveViewDown);
    connect(m_movePanel, &Widget_emap_movePanel::forwordToRight, this, &TQEditEmapWidget::moveViewRight);
    connect(m_movePanel, &Widget_emap_movePanel::forwordToUp, this, &TQEditEmapWidget::moveViewUp);
    connect(m_movePanel, &Widget_emap_movePanel::forwordToLeft, this, &TQEditEmapWidget::moveViewLeft);
    connect(m_movePanel, &Widget_emap_movePanel::fullScreen, this, &TQEditEmapWidget::fitWholeMap);
    connect(m_movePanel, &Widget_emap_movePanel::larger, this, &TQEditEmapWidget::zoomIn);
    connect(m_movePanel, &Widget_emap_movePanel::smaller, this, &TQEditEmapWidget::zoomOut);
    connect(m_movePanel, &Widget_emap_movePanel::valueChangedReq, this, &TQEditEmapWidget::valueChangedRes);
    connect(m_overview, &widget_emap_thumbnails_preview::updateEditEmapRequest, this,
            &TQEditEmapWidget::updateEditEmapRes);
    // Either model may be missing; the canvas then just doesn't hear of deleted channels or of
    // alarms.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        connect(groups, &TQGroupsModel::deleteItemForhotSpotDeleted, this,
                qOverload<QList<int>>(&TQEditEmapWidget::deleteEmapObject));
    if (Model_Alarms* alarms = Model_ServiceLocator::getAlarms()) {
        connect(alarms, &Model_Alarms::sendAlarmInfoForEmap, this, &TQEditEmapWidget::processArrivedAlarm);
        connect(alarms, &Model_Alarms::clearAllAlarmForEmap, this, &TQEditEmapWidget::ProcessClearAllAlarmReq);
    }
}

TQEditEmapWidget::~TQEditEmapWidget() { closePreViewWin(); }

TQEmap* TQEditEmapWidget::record() const { return m_current ? m_current->getEmap() : nullptr; }

QRectF TQEditEmapWidget::viewRect() const { return m_overview->m_viewRect; }

Widget_emap_Object* TQEditEmapWidget::selectedObject() const { return m_overview->m_selected; }

QList<Widget_emap_Object*> TQEditEmapWidget::objects() const { return m_overview->m_objects; }

// Each function captures this and reads the state when it is called, so a part sees the present
// map and selection, but must not be used after the widget is gone. mapObjects hands out a copy of
// the list, so a part may drop objects while it walks through it.
EmapCanvas TQEditEmapWidget::canvasForParts()
{
    EmapCanvas canvas;
    canvas.widget = this;
    canvas.editing = [this] { return isEditMode(); };
    canvas.setEditing = [this](bool on) { setEditMode(on); };
    canvas.openMap = [this] { return record(); };
    canvas.mapEntry = [this] { return getCurPicLable(); };
    canvas.pictureArea = [this] { return outputRect(); };
    canvas.shownPart = [this] { return viewRect(); };
    canvas.mapObjects = [this] { return objects(); };
    canvas.selectedOne = [this] { return selectedObject(); };
    canvas.showsChannel = [this](int channelId) { return checkEmapObjectInMap(channelId); };
    canvas.addObjectOf = [this](TQEmapObject* record) { return addObject(record); };
    canvas.dropObject = [this](Widget_emap_Object* object) { takeObject(object); };
    canvas.makeSelected = [this](Widget_emap_Object* object) { select(object); };
    canvas.placeObject = [this](Widget_emap_Object* object, QPoint at) { placeNewObject(object, at); };
    canvas.shownChannelOf = [this](int channelId) { return shownChannel(channelId); };
    canvas.noteShownChannel = [this](int channelId, TQGroupChannel* channel) { addShownChannel(channelId, channel); };
    canvas.forgetShownChannel = [this](int channelId) { removeShownChannel(channelId); };
    canvas.showObjectButtons = [this](bool show, int type) { emit showEditEmapObjectButton(show, type); };
    return canvas;
}

// A side given as 0 means the widget's own side, so each side can be replaced separately; the
// resize and zoom handlers pass 0 for both.
QSize TQEditEmapWidget::areaOr(int width, int height) const
{
    return QSize(width == 0 ? this->width() : width, height == 0 ? this->height() : height);
}

void TQEditEmapWidget::loadPicture()
{
    // Emptied first, so a canvas without a map doesn't keep the previous picture. The limit has to
    // be raised before the load, or a large site plan would be refused.
    m_picture = QPixmap();
    EmapPictureFiles::allowLargePictures();
    if (TQEmap* map = record())
        m_picture.load(map->Path);
    followCover();
}

void TQEditEmapWidget::followCover()
{
    // Where the map covers the whole canvas nothing under it shows, and Qt
    // need not paint the background before each repaint.
    const bool covered =
        !m_picture.isNull() && !m_picture.hasAlphaChannel() && m_output.contains(QRectF(rect()));
    // Has to run again whenever the picture, the output rectangle or the widget's size changes.
    // With the attribute left on while part of the canvas is bare, that part would keep old
    // pixels. A picture with an alpha channel doesn't count as covering, since the background
    // shows through it.
    if (testAttribute(Qt::WA_OpaquePaintEvent) != covered)
        setAttribute(Qt::WA_OpaquePaintEvent, covered);
}

void TQEditEmapWidget::init(TQPicLable* map, int width, int height)
{
    if (!map || !map->getEmap())
        return;
    m_current = map;
    TQEmap* rec = map->getEmap();
    // A rate of zero marks a map whose state was never saved: it opens in edit mode and fitted to
    // the area. The fit relies on m_scale being 0, as saveStateToDB and deleteCurEmap leave it,
    // because createWidget keeps a positive scale. Any other rate opens the map for viewing, with
    // its stored scale, view and objects.
    if (rec->ZoomRate > -1e-9 && rec->ZoomRate < 1e-9) {
        m_editMode = true;
        loadPicture();
        m_overview->init(map, m_picture);
        emit addEmapResButtonShowReq();
        // Needs the picture already loaded, and createWidget needs this value, so the order of
        // these calls matters. The output rectangle comes last because it uses the scale
        // createWidget settles on.
        m_fitScale = EmapViewMath::fitScale(m_picture.size(), areaOr(width, height));
        createWidget(width);
        caculateoutPutImageRect(width, height);
    } else {
        if (rec->ZoomRate > 1e-9)
            m_scale = storedZoomRate(rec->ZoomRate);
        m_editMode = false;
        loadPicture();
        m_overview->init(map, m_picture);
        m_fitScale = EmapViewMath::fitScale(m_picture.size(), areaOr(width, height));
        createWidget(width);
        restoreEmapInitStateFromDb(width, height);
    }
    m_overview->raise();
    update();
}

void TQEditEmapWidget::createWidget(int width)
{
    m_movePanel->move(10, 10);
    m_movePanel->show();
    if (m_scale > 1e-12) {
        m_movePanel->setSliderValue(m_scale);
    } else {
        m_movePanel->setSliderValue(m_fitScale);
        // Stored after the slider was set, so the exact fit replaces whatever valueChangedRes may
        // have put there during that call. The slider holds whole percents, and a fit of 0.2 lies
        // below its least value of 33.
        m_scale = m_fitScale;
    }
    m_overview->move(areaOr(width, 0).width() - m_overview->width(), this->height() - m_overview->height());
    m_overview->show();
}

void TQEditEmapWidget::restoreEmapInitStateFromDb(int width, int height)
{
    TQEmap* rec = record();
    // Taken from the record once more, since setting the slider in createWidget may have changed
    // m_scale. A negative rate, or one that is not a number, falls back to the fit.
    m_scale = rec->ZoomRate >= 0 ? storedZoomRate(rec->ZoomRate) : m_fitScale;
    // Widgets of a map forgotten without saving (a deleted map) go too.
    qDeleteAll(m_overview->m_objects);
    m_overview->m_objects.clear();
    m_overview->m_selected = nullptr;
    update();
    QList<int> ids;
    for (TQEmapObject* object : TQEmapObjectTable().getEmapObjectsByEmapID(rec->ID)) {
        addObject(object);
        if (object->Type == TQEmapObject::Hotspot)
            ids.append(int(object->ChannelID));
    }
    // The channels found here are kept by ID, and a double click on a hotspot looks its channel up
    // among them.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        m_channels = groups->searchChannelsForEmap(ids);
    // Written straight into the overview rather than through setInputParam, whose edge rules could
    // shift the stored frame. It has to be set before the call below, which redraws from it.
    m_overview->m_viewRect = storedView(QRectF(rec->CoordinateX, rec->CoordinateY, rec->Width, rec->Height));
    caculateoutPutImageRectForRestore(width, height);
}

// New objects, loaded or added by the parts, enter the list here, which is what gets them painted,
// hit by the mouse and saved. The changed signal carries the area to repaint.
Widget_emap_Object* TQEditEmapWidget::addObject(TQEmapObject* record)
{
    auto* object = new Widget_emap_Object(record, this);
    connect(object, &Widget_emap_Object::eMapObjectPress, this, &TQEditEmapWidget::ProcessEmapObjectPress);
    connect(object, &Widget_emap_Object::eMapObjectDBPress, this, &TQEditEmapWidget::ProcessEmapObjectDBPress);
    connect(object, &Widget_emap_Object::changed, this, qOverload<const QRect&>(&QWidget::update));
    m_overview->m_objects.append(object);
    return object;
}

void TQEditEmapWidget::takeObject(Widget_emap_Object* object)
{
    // Out of the list and the selection before the delete, so neither keeps a dead pointer, and
    // its area is read while it still exists. The object is deleted at once: the caller must not
    // use it afterwards.
    m_overview->m_objects.removeOne(object);
    if (m_overview->m_selected == object)
        m_overview->m_selected = nullptr;
    update(object->paintArea());
    delete object;
}

void TQEditEmapWidget::placeNewObject(Widget_emap_Object* object, QPoint at)
{
    // The point given is where the object stands, and its widget begins 20 pixels further left and
    // up: dropped at (100, 80), the corner goes to (80, 60).
    object->move(at - QPoint(ObjectAnchor, ObjectAnchor));
    object->raise();
    const QRectF v = m_overview->m_viewRect;
    // An output rectangle without size has no scale to convert with, so no position is saved.
    // saveEmapobjectPos takes the offset from the view's corner, not a place on the map: with
    // output (0, 0, 420, 360) and view (21, 18, 105, 90), the point (84, 72) gives (21, 18).
    if (m_output.width() > 0 && m_output.height() > 0)
        m_overview->saveEmapobjectPos((at.x() - m_output.x()) * v.width() / m_output.width(),
                                      (at.y() - m_output.y()) * v.height() / m_output.height(), object);
}

void TQEditEmapWidget::caculateoutPutImageRect(int width, int height)
{
    // The old m_output goes in as the rectangle to keep when the scaled picture is exactly as long
    // as the area on one side.
    const Output out = EmapViewMath::outputRect(m_picture.size(), m_scale, areaOr(width, height), size(), m_output);
    m_output = out.rect;
    followCover();
    // Four zeros are setInputParam's sign for the whole view. Otherwise just the size is passed,
    // with no shift, so the frame keeps its corner unless it would pass the overview's edge.
    if (out.whole)
        m_overview->setInputParam(0, 0, 0, 0);
    else
        m_overview->setInputParam(out.viewSize.width(), out.viewSize.height(), 0, 0);
}

void TQEditEmapWidget::caculateoutPutImageRectForRestore(int width, int height)
{
    // Takes the rectangle alone and leaves out the view size: passing it to the overview, as
    // caculateoutPutImageRect does, would resize the view just restored from the record.
    m_output = EmapViewMath::outputRect(m_picture.size(), m_scale, areaOr(width, height), size(), m_output).rect;
    followCover();
    m_overview->redrawAll();
}

void TQEditEmapWidget::updateEditEmapRes()
{
    // The picture part and the object places both have to follow from the same view rectangle, or
    // the objects would drift off the spots they mark.
    m_source = EmapViewMath::sourceRect(m_overview->m_viewRect, m_picture.size());
    // The overview's picture area covers its part with its own pixels and
    // repaints itself where its frame moves.
    update(QRegion(rect()) - m_overview->opaqueArea());
    caculateEmapObjectsShowPos();
}

void TQEditEmapWidget::caculateEmapObjectsShowPos()
{
    const QRectF view = m_overview->m_viewRect;
    // The whole canvas repaints on every view change: no object asks again.
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
        const TQEmapObject* rec = object->getEmapObject();
        object->setPos(objectTopLeft(QPointF(rec->CoordinateX, rec->CoordinateY), m_output, view));
    }
}

void TQEditEmapWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The full-size picture's source rectangle straight into the output
    // rectangle: no scaled copy is ever made, however far the map zooms.
    // Drawn rectangle by rectangle: the area to paint leaves out the
    // overview, and a scaled picture drawn through such a shape takes
    // Qt's slow general path, several times the cost of a rectangle.
    if (!m_picture.isNull()) {
        for (const QRect& part : event->region()) {
            // Each part draws the same source into the same output under its own clip, so the
            // scaling is equal throughout and the parts join up.
            painter.setClipRect(part);
            painter.drawPixmap(m_output, m_picture, m_source);
        }
        painter.setClipping(false);
    }
    QList<Widget_emap_Object*> stacked = m_overview->m_objects;
    // Low stack orders are painted first, so the highest ends on top, the one objectAt picks for
    // the mouse. A copy is sorted; the shared list keeps its own order.
    std::sort(stacked.begin(), stacked.end(), [](const Widget_emap_Object* a, const Widget_emap_Object* b) {
        return a->stackOrder() < b->stackOrder();
    });
    const QRect area = event->rect();
    const qreal ratio = devicePixelRatioF();
    for (const Widget_emap_Object* object : std::as_const(stacked))
        if (object->paintArea().intersects(area))
            object->paint(painter, ratio);
}

// Tests the object's rectangle, not its drawn shape, and gives null over the bare map.
Widget_emap_Object* TQEditEmapWidget::objectAt(QPoint p) const
{
    Widget_emap_Object* top = nullptr;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects))
        if (object->geometry().contains(p) && (!top || object->stackOrder() > top->stackOrder()))
            top = object;
    return top;
}

bool TQEditEmapWidget::event(QEvent* event)
{
    // The canvas answers tooltips for its objects, which it also paints itself; other events go
    // the usual way. The position is made relative to the object before it is asked for its text.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Widget_emap_Object* object = objectAt(help->pos());
    const QString tip = object ? object->toolTipAt(help->pos() - object->pos()) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // With the object's rectangle given, Qt hides the tip once the mouse leaves that object.
        QToolTip::showText(help->globalPos(), tip, this, object->geometry());
    }
    return true;
}

void TQEditEmapWidget::placeOverview()
{
    m_overview->move(width() - m_overview->width(), height() - m_overview->height());
}

void TQEditEmapWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize changes the fit scale but not the zoom in use: the map stays at its scale and the
    // view frame is recalculated. followCover is called again below because without an open map
    // nothing else here would do it.
    m_fitScale = EmapViewMath::fitScale(m_picture.size(), size());
    if (m_current)
        caculateoutPutImageRect(0, 0);
    followCover();
    placeOverview();
}

// ---- zoom and pan

void TQEditEmapWidget::valueChangedRes(int value)
{
    // The buttons and the wheel don't touch the scale: they set the slider, and its change comes
    // back here. A value of 150 gives 1.5.
    m_scale = value / 100.0;
    caculateoutPutImageRect(0, 0);
}

void TQEditEmapWidget::zoomIn() { m_movePanel->getSlider()->setValue(zoomInValue(m_scale)); }

void TQEditEmapWidget::zoomOut() { m_movePanel->getSlider()->setValue(zoomOutValue(m_scale)); }

void TQEditEmapWidget::fitWholeMap() { m_movePanel->getSlider()->setValue(sliderValue(m_fitScale)); }

void TQEditEmapWidget::wheelEvent(QWheelEvent* event)
{
    m_movePanel->getSlider()->setValue(wheelValue(m_scale, event->angleDelta().y()));
    event->accept();
}

// The four moves pass the view's own size, so setInputParam shifts the frame without resizing it
// and stops it at the edge. The step is 3 overview units: with a view 105 wide filling 700 pixels,
// the map moves by 20 pixels.
void TQEditEmapWidget::moveViewLeft()
{
    const QRectF v = m_overview->m_viewRect;
    m_overview->setInputParam(v.width(), v.height(), -3, 0);
}

void TQEditEmapWidget::moveViewRight()
{
    const QRectF v = m_overview->m_viewRect;
    m_overview->setInputParam(v.width(), v.height(), 3, 0);
}

void TQEditEmapWidget::moveViewUp()
{
    const QRectF v = m_overview->m_viewRect;
    m_overview->setInputParam(v.width(), v.height(), 0, -3);
}

void TQEditEmapWidget::moveViewDown()
{
    const QRectF v = m_overview->m_viewRect;
    m_overview->setInputParam(v.width(), v.height(), 0, 3);
}

bool TQEditEmapWidget::inOverviewArea(QPoint p) const
{
    const QSize area = m_overview->getFullWidgetWidget()->size();
    // The bottom right corner, where placeOverview puts the overview, in canvas coordinates.
    return QRect(width() - area.width(), height() - area.height(), area.width(), area.height()).contains(p);
}

void TQEditEmapWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Only the left button presses an object; any other clears the
    // selection as on the bare map.
    if (event->button() == Qt::LeftButton) {
        if (Widget_emap_Object* object = objectAt(p)) {
            // Returns before the code that clears the selection and starts a pan, so a press on an
            // object does neither.
            object->pressed(m_editMode);
            event->accept();
            return;
        }
    }
    if (Widget_emap_Object* selected = m_overview->m_selected) {
        selected->clearMousePress();
        m_overview->m_selected = nullptr;
    }
    emit showEditEmapObjectButton(false, -1);
    if (inOverviewArea(p)) {
        // -1 means no pan: mouseMoveEvent then ignores the drag that began over the overview.
        m_panX = -1;
        event->ignore();
        return;
    }
    if (rect().contains(p)) {
        m_panX = p.x();
        m_panY = p.y();
        event->accept();
    }
}

void TQEditEmapWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const QRectF v = m_overview->m_viewRect;
    if (Widget_emap_Object* selected = m_overview->m_selected) {
        // While an object is selected the mouse never pans.
        if (selected->isPressedLook() && m_editMode && EmapRights::mayEdit() && m_output.contains(p)) {
            // m_output.contains(p) is false for an empty rectangle, so the divisions below have a
            // size to work with. The record changes in memory as the object moves: with output (0,
            // 0, 420, 360) and view (21, 18, 105, 90), the mouse at (84, 72) gives 84 * 105 / 420
            // + 21 = 42 and 72 * 90 / 360 + 18 = 36.
            selected->move(p - QPoint(ObjectAnchor, ObjectAnchor));
            TQEmapObject* rec = selected->getEmapObject();
            rec->CoordinateX = std::trunc(p.x() - m_output.x()) * v.width() / m_output.width() + v.x();
            rec->CoordinateY = std::trunc(p.y() - m_output.y()) * v.height() / m_output.height() + v.y();
        }
        return;
    }
    // A fit scale of zero means there is no picture to pan.
    if (inOverviewArea(p) || m_panX == -1 || (m_fitScale > -1e-10 && m_fitScale < 1e-10))
        return;
    const double sw = m_picture.width() * m_scale;
    const double sh = m_picture.height() * m_scale;
    // A map smaller than the canvas on both sides is shown whole and has nowhere to go.
    if (width() > sw && height() > sh)
        return;
    if (!rect().contains(p))
        return;
    // The old point less the new one, so the map follows the mouse: dragging from 200 to 180 on a
    // canvas 420 wide, with a view 105 wide, moves the frame 5 units right.
    m_overview->setInputParam(v.width(), v.height(), (m_panX - p.x()) * v.width() / width(),
                              (m_panY - p.y()) * v.height() / height());
    // The start moves along, so the next event adds just the new distance rather than the whole
    // drag again.
    m_panX = p.x();
    m_panY = p.y();
}

void TQEditEmapWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (Widget_emap_Object* object = objectAt(event->position().toPoint())) {
        const TQEmapObject* rec = object->getEmapObject();
        const QRectF v = m_overview->m_viewRect;
        // The record holds the place on the whole map, while saveEmapobjectPos takes the offset
        // from the view's corner, so the corner is subtracted again.
        m_overview->saveEmapobjectPos(rec->CoordinateX - v.x(), rec->CoordinateY - v.y(), object);
        event->accept();
    }
}

void TQEditEmapWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (Widget_emap_Object* object = objectAt(p))
        object->doubleClicked();
    else if (rect().contains(p))
        emit modifyMapReq();
}

// ---- selection

void TQEditEmapWidget::select(Widget_emap_Object* object)
{
    // Selects from code: unlike ProcessEmapObjectPress it emits no signal of the canvas and
    // doesn't raise the object. Null just clears the selection. The old object is released before
    // the new one is marked, so two don't look pressed at once.
    Widget_emap_Object* previous = m_overview->m_selected;
    if (previous && previous != object)
        previous->clearMousePress();
    m_overview->m_selected = object;
    if (object)
        object->mousePress();
}

void TQEditEmapWidget::ProcessEmapObjectPress()
{
    // Works from sender(), so it has to be reached through an object's signal; a direct call would
    // find no object and return. An object no longer in the list is ignored.
    auto* object = qobject_cast<Widget_emap_Object*>(sender());
    if (!object || !m_overview->m_objects.contains(object))
        return;
    Widget_emap_Object* previous = m_overview->m_selected;
    if (previous && previous != object)
        previous->clearMousePress();
    m_overview->m_selected = object;
    object->setEmapObjectOnly();
    object->raise();
    const TQEmapObject* rec = object->getEmapObject();
    emit showEditEmapObjectButton(m_editMode, rec->Type);
    object->mousePress();
    // 0 stands for no channel, sent for any object that is not a hotspot.
    emit pressEmaoObjectReq(rec->Type == TQEmapObject::Hotspot ? int(rec->ChannelID) : 0);
}

void TQEditEmapWidget::choiceEmapObject(int channelId)
{
    Widget_emap_Object* found = nullptr;
    const TQEmap* map = record();
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
        const TQEmapObject* rec = object->getEmapObject();
        if (rec->Type == TQEmapObject::Hotspot && int(rec->ChannelID) == channelId && map && rec->EmapID == map->ID) {
            found = object;
            break;
        }
    }
    // The old selection is cleared even when the channel has no hotspot here, so asking for a
    // channel that isn't on this map leaves nothing selected.
    if (Widget_emap_Object* previous = m_overview->m_selected)
        previous->clearMousePress();
    m_overview->m_selected = found;
    if (found)
        found->mousePress();
}

bool TQEditEmapWidget::checkEmapObjectInMap(int channelId) const
{
    for (const Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
        const TQEmapObject* rec = object->getEmapObject();
        if (rec->Type == TQEmapObject::Hotspot && int(rec->ChannelID) == channelId)
            return true;
    }
    return false;
}

void TQEditEmapWidget::ProcessEmapObjectDBPress()
{
    auto* object = qobject_cast<Widget_emap_Object*>(sender());
    if (!object || !m_overview->m_objects.contains(object))
        return;
    const TQEmapObject* rec = object->getEmapObject();
    if (m_editMode) {
        // modifyEmapObject works on the selected object, so the one double-clicked has to be
        // selected first.
        select(object);
        modifyEmapObject();
        return;
    }
    if (rec->Type == TQEmapObject::HotRegion) {
        // Outside edit mode a hot region leads to its linked map: this canvas hides before the
        // request to open the other one goes out.
        hide();
        emit jumpTOTargetMap(int(rec->LinkMapID), false);
        return;
    }
    // A hotspot whose channel isn't among those found in the device tree opens nothing.
    if (rec->Type == TQEmapObject::Hotspot)
        if (TQGroupChannel* channel = m_channels.value(int(rec->ChannelID)))
            m_live.open(channel);
}

// ---- drops from the e-map tree

void TQEditEmapWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (enterDrag(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQEditEmapWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again for each position, so a drag refused at one spot can still be accepted at the
    // next. The drop action is set before accept(), so a move is reported whatever action the drag
    // proposed.
    if (m_drop.accepts(event->source(), event->position())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQEditEmapWidget::dropEvent(QDropEvent* event)
{
    if (dropChannel(event->mimeData(), event->position(), event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- alarms

void TQEditEmapWidget::processArrivedAlarm(Model_Alarm* alarm, TQGroupChannel* channel)
{
    if (!alarm || !channel || !m_current)
        return;
    // Goes on after a match, so that each hotspot of the channel on the open map is lit.
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
        const TQEmapObject* rec = object->getEmapObject();
        if (rec->Type == TQEmapObject::Hotspot && rec->ChannelID == quint64(channel->ID))
            object->setHotSpotWithLight(alarm);
    }
}

void TQEditEmapWidget::ProcessClearAllAlarmReq()
{
    if (!m_current)
        return;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects))
        object->setEmapObjectOnly();
}

void TQEditEmapWidget::clearAllAlarm()
{
    // Needs the e-map right, unlike ProcessClearAllAlarmReq, which follows the alarm model's
    // signal for any user.
    if (!EmapRights::mayEdit())
        return;
    for (Widget_emap_Object* object : std::as_const(m_overview->m_objects))
        object->clearAlarmLight();
}

// ---- opening, saving, closing

void TQEditEmapWidget::saveStateToDB()
{
    // Closes the open map as well as saving it: afterwards there is no record, no object and no
    // selection, and a second call returns at once.
    TQEmap* rec = record();
    if (!rec)
        return;
    {
        TQAutoTransaction transaction;
        // A map whose picture did not load has no meaningful scale: it is
        // stored as never left rather than with a rate that is not a number.
        rec->ZoomRate = std::isfinite(m_scale) ? m_scale : 0;
        // Stores a view that restoreEmapInitStateFromDb will take back unchanged; a frame outside
        // the overview becomes the whole view.
        const QRectF view = storedView(m_overview->m_viewRect);
        rec->CoordinateX = view.x();
        rec->CoordinateY = view.y();
        rec->Width = view.width();
        rec->Height = view.height();
        TQEmapTable().modifyEmap(rec);
        rec->isOpen = false;
        TQEmapObjectTable objects;
        // Each object's record is written before its widget goes, in the same transaction as the
        // map, so positions changed by dragging reach the store here.
        for (Widget_emap_Object* object : std::as_const(m_overview->m_objects)) {
            objects.modifyEmapObject(object->getEmapObject());
            delete object;
        }
    }
    // The list and the selection still point at the deleted widgets and have to be emptied before
    // a paint or a mouse event walks through them.
    m_overview->m_objects.clear();
    update();
    m_overview->m_selected = nullptr;
    // The next map depends on this zero: with a scale left over, createWidget would keep it
    // instead of fitting a new map.
    m_scale = 0;
    m_current = nullptr;
}

void TQEditEmapWidget::deleteCurEmap()
{
    // The map and its objects are gone from the store: their widgets go
    // without writing anything.
    qDeleteAll(m_overview->m_objects);
    m_overview->m_objects.clear();
    m_overview->m_selected = nullptr;
    m_scale = 0;
    m_current = nullptr;
    m_picture = QPixmap();
    // With the picture gone the canvas no longer covers its background, so Qt has to be told to
    // paint it again.
    followCover();
    m_fitScale = 0;
    update();
}

void TQEditEmapWidget::modifyEMap(TQEmap* edited)
{
    TQEmap* rec = record();
    if (!rec || !edited)
        return;
    *rec = *edited;
    // The edited values may name another picture. It is loaded before the fit scale and the
    // overview are updated, because both take their values from it. The zoom in use stays as it
    // was.
    loadPicture();
    m_fitScale = EmapViewMath::fitScale(m_picture.size(), size());
    m_overview->modifyPiclable(m_current, m_picture);
    m_current->update();
    update();
}
