// The overview in the canvas's bottom-right corner: the whole map picture in
// a 210 x 180 area with a translucent rectangle over the part the canvas
// shows. Dragging the rectangle moves the view. It also keeps, for the
// canvas, the view rectangle, the open map's object widgets and the
// selected one, and writes an object's position.
#pragma once

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QToolButton;
class TQPicLable;
class Widget_emap_Object;

class widget_emap_thumbnails_preview : public QWidget
{
    Q_OBJECT
public:
    explicit widget_emap_thumbnails_preview(QWidget* parent = nullptr);

    // `picture` is the canvas's own copy of the map; the overview keeps
    // only a copy at its size.
    void init(TQPicLable* label, const QPixmap& picture);
    void modifyPiclable(TQPicLable* label, const QPixmap& picture) { init(label, picture); }
    void setPicLable(TQPicLable* label);
    void setInputParam(double width, double height, double dx, double dy);
    void redrawAll();
    void saveEmapobjectPos(double dx, double dy, Widget_emap_Object* object);
    QWidget* getFullWidgetWidget() const { return m_full; }
    // The part of the parent the overview covers with its own pixels;
    // empty while the picture area is hidden.
    QRect opaqueArea() const;
    QToolButton* toggleButton() const { return m_toggle; }

    // Read and written by the canvas.
    QRectF m_viewRect;
    Widget_emap_Object* m_selected = nullptr;
    QList<Widget_emap_Object*> m_objects;

signals:
    void updateEditEmapRequest();

public slots:
    void showPanel(bool);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintArea();
    // Moves the view rectangle and repaints where its frame was and is.
    void moveView(const QRectF& to);
    static QRect frameArea(const QRectF& view);
    void dragTo(QPoint point);

    QToolButton* m_toggle;
    QWidget* m_full;
    QPoint m_press;
    TQPicLable* m_label = nullptr;
    // The map at the overview's own size, made once per map: painting the
    // full picture scaled down on every pan cost as much as the canvas.
    QPixmap m_thumbnail;
};
