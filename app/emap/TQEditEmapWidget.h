// The map canvas of the e-map page. While a map is open it draws the map
// picture at a zoom scale and a pan position and draws the map's objects
// over it, handing them the presses that hit them. In edit mode channels are dropped on it from
// the e-map tree and objects are added, moved, renamed, recoloured and
// deleted; in preview mode a double click opens live video of a hotspot's
// channel or the map a hot region links, and alarms blink on hotspots.
//
// Object positions and the view are kept in the overview's space (see
// EmapViewMath), so they survive any zoom, pan or canvas size.
//
// Drops from the e-map tree (EmapChannelDrop), editing the map's objects
// (EmapObjectEditor) and the live window of a hotspot (EmapLiveWindow) are
// parts of their own that the canvas owns. The first two change the open map
// through what the canvas hands them of itself (EmapCanvas): its functions
// for the mode, the view, its objects and shown channels; the live window
// knows the canvas only as the widget it shows in front of.
#pragma once

#include "EmapChannelDrop.h"
#include "EmapLiveWindow.h"
#include "EmapObjectEditor.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <Dialog_Base.h>

class QMimeData;
class Model_Alarm;
class TQEmap;
class TQEmapObject;
class TQGroupChannel;
class TQGroupsModel;
class TQPicLable;
class Widget_emap_Object;
class Widget_emap_movePanel;
class widget_emap_thumbnails_preview;

class TQEditEmapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TQEditEmapWidget(QWidget* parent = nullptr);
    ~TQEditEmapWidget() override;

    void init(TQPicLable* map, int width, int height);
    void saveStateToDB();
    void deleteCurEmap();
    void modifyEMap(TQEmap* edited);
    TQPicLable* getCurPicLable() const { return m_current; }
    void choiceEmapObject(int channelId);
    void closePreViewWin() { m_live.close(); }
    bool checkEmapObjectInMap(int channelId) const;

    // A drag from source entering the canvas: allowed from the e-map tree
    // in edit mode; otherwise a toast says how to place channels.
    bool enterDrag(QObject* source) { return m_drop.enter(source); }
    // Places the channel a drag of this process carries at a canvas point;
    // false when refused (not from the e-map tree, outside the picture, not
    // editing, an unknown channel or one the map already shows).
    bool dropChannel(const QMimeData* mime, QPointF at, QObject* source) { return m_drop.drop(mime, at, source); }

    bool isEditMode() const { return m_editMode; }
    void setEditMode(bool on) { m_editMode = on; }
    QMap<int, TQGroupChannel*> channelMap() const { return m_channels; }
    double scale() const { return m_scale; }
    double fitScale() const { return m_fitScale; }
    QRectF outputRect() const { return m_output; }
    QRectF sourceRect() const { return m_source; }
    QRectF viewRect() const;
    Widget_emap_Object* selectedObject() const;
    QList<Widget_emap_Object*> objects() const;
    Dialog_Base* liveWindow() const { return m_live.window(); }
    Widget_emap_movePanel* movePanel() const { return m_movePanel; }
    widget_emap_thumbnails_preview* overview() const { return m_overview; }

    // --- the open map's objects and channels, for the parts
    // The open map's record, null while none is open.
    TQEmap* record() const;
    // A widget for a stored object joins the map's objects.
    Widget_emap_Object* addObject(TQEmapObject* record);
    // The object leaves the map's objects (and the selection) and is
    // deleted; its area repaints.
    void takeObject(Widget_emap_Object* object);
    // The object becomes the selected one.
    void select(Widget_emap_Object* object);
    // A new object stands with its anchor on a canvas point, on top; its
    // position is stored in the overview's space.
    void placeNewObject(Widget_emap_Object* object, QPoint at);
    // The channels of the open map's hotspots, by channel id.
    TQGroupChannel* shownChannel(int channelId) const { return m_channels.value(channelId); }
    void addShownChannel(int channelId, TQGroupChannel* channel) { m_channels.insert(channelId, channel); }
    void removeShownChannel(int channelId) { m_channels.remove(channelId); }

signals:
    void showEditEmapObjectButton(bool show, int type);
    void pressEmaoObjectReq(int channelId);
    void jumpTOTargetMap(int mapId, bool);
    void modifyMapReq();
    // A map whose view was never stored opened, in edit mode: the page
    // shows its new-map buttons.
    void addEmapResButtonShowReq();

public slots:
    // The move panel and the overview.
    void moveViewDown();
    void moveViewRight();
    void moveViewUp();
    void moveViewLeft();
    void fitWholeMap();
    void zoomIn();
    void zoomOut();
    void valueChangedRes(int value);
    void updateEditEmapRes();

    // Objects.
    void ProcessEmapObjectPress();
    void ProcessEmapObjectDBPress();
    void addHotRegion() { m_editor.addHotRegions(); }
    void modifyEmapObject() { m_editor.modifySelected(); }
    void updateEmapObjectColor(const QString& colour) { m_editor.showColour(colour); }
    void updateEmapObjectName(const QString& name) { m_editor.showName(name); }
    void deleteEmapObject() { m_editor.deleteSelected(); }
    void deleteEmapObject(QList<int> channelIds) { m_editor.channelsDeleted(channelIds); }
    void forgetChannelsLeftMaps(QList<int> channelIds) { m_editor.channelsLeftMaps(channelIds); }
    void delDialog() { m_live.forget(); }

    // Alarms.
    void processArrivedAlarm(Model_Alarm* alarm, TQGroupChannel* channel);
    void ProcessClearAllAlarmReq();
    void clearAllAlarm();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QSize areaOr(int width, int height) const;
    void loadPicture();
    // Marks the canvas opaque while the map covers all of it.
    void followCover();
    void createWidget(int width);
    void restoreEmapInitStateFromDb(int width, int height);
    void caculateoutPutImageRect(int width, int height);
    void caculateoutPutImageRectForRestore(int width, int height);
    void caculateEmapObjectsShowPos();
    void placeOverview();
    // The topmost object whose area holds a canvas point.
    Widget_emap_Object* objectAt(QPoint p) const;
    bool inOverviewArea(QPoint p) const;
    // The canvas as its parts see it.
    EmapCanvas canvasForParts();

    QMap<int, TQGroupChannel*> m_channels;
    bool m_editMode = false;
    TQPicLable* m_current = nullptr;
    double m_scale = 1.0;
    QPixmap m_picture;
    double m_fitScale = 0;
    int m_panX = -1;
    int m_panY = -1;
    QRectF m_output;
    QRectF m_source;
    Widget_emap_movePanel* m_movePanel;
    widget_emap_thumbnails_preview* m_overview;
    EmapChannelDrop m_drop{canvasForParts()};
    EmapObjectEditor m_editor{canvasForParts()};
    EmapLiveWindow m_live{*this};
};
