// The map canvas of the e-map page. While a map is open it draws the map
// picture at a zoom scale and a pan position and draws the map's objects
// over it, handing them the presses that hit them. In edit mode channels are dropped on it from
// the e-map tree and objects are added, moved, renamed, recoloured and
// deleted; in preview mode a double click opens live video of a hotspot's
// channel or the map a hot region links, and alarms blink on hotspots.
//
// Object positions and the view are kept in the overview's space (see
// EmapViewMath), so they survive any zoom, pan or canvas size.
#pragma once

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
    void closePreViewWin();
    bool checkEmapObjectInMap(int channelId) const;

    // A drag from source entering the canvas: allowed from the e-map tree
    // in edit mode; otherwise a toast says how to place channels.
    bool enterDrag(QObject* source);
    // Places the channel a drag of this process carries at a canvas point;
    // false when refused (not from the e-map tree, outside the picture, not
    // editing, an unknown channel or one the map already shows).
    bool dropChannel(const QMimeData* mime, QPointF at, QObject* source);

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
    Dialog_Base* liveWindow() const { return m_liveWindow; }
    Widget_emap_movePanel* movePanel() const { return m_movePanel; }
    widget_emap_thumbnails_preview* overview() const { return m_overview; }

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
    void forwordToDown();
    void forwordToRight();
    void forwordToUp();
    void forwordToLeft();
    void fullScreen();
    void largerres();
    void smaller();
    void valueChangedRes(int value);
    void updateEditEmapRes();

    // Objects.
    void ProcessEmapObjectPress();
    void ProcessEmapObjectDBPress();
    void addHotRegion();
    void modifyEmapObject();
    void updateEmapObjectColor(const QString& colour);
    void updateEmapObjectName(const QString& name);
    void deleteEmapObject();
    void deleteEmapObject(QList<int> channelIds);
    void deleteEmapUpdateTree(QList<int> channelIds);
    void delDialog();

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
    TQEmap* record() const;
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
    Widget_emap_Object* addObjectWidget(TQEmapObject* record);
    // The topmost object whose area holds a canvas point.
    Widget_emap_Object* objectAt(QPoint p) const;
    void select(Widget_emap_Object* object);
    void placeNewObject(Widget_emap_Object* object, QPoint at);
    void forgetPlacement(int channelId, TQGroupChannel* channel);
    void openLiveWindow(TQGroupChannel* channel);
    bool inOverviewArea(QPoint p) const;
    static bool fromEmapTree(const QObject* source);
    TQGroupChannel* droppedChannel(const QMimeData* mime) const;

    QMap<int, TQGroupChannel*> m_channels;
    bool m_editMode = false;
    QPointer<Dialog_Base> m_liveWindow;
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
};
