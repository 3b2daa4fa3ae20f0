// The arithmetic of the map canvas: where the picture is drawn, which part
// of it, where objects stand, how the zoom slider steps, and how the
// overview's view rectangle is set. Pure functions, so every rule is checked
// by a table of cases without a window.
//
// Three spaces meet: canvas pixels; picture pixels; and overview space, the
// 210 x 180 area of the overview into which the whole picture is stretched.
// Stored views and object positions are in overview space.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace EmapViewMath {

constexpr double OverviewWidth = 210;
constexpr double OverviewHeight = 180;
constexpr int SliderMin = 33;
constexpr int SliderMax = 330;
// An object's stored position is this far right of and below the top-left
// corner of its widget.
constexpr int ObjectAnchor = 20;

QRectF wholeView();

// A canvas point in overview space.
QPointF canvasToOverview(QPointF canvas, const QRectF& output, const QRectF& view);
// The top-left corner of an object widget standing at pos (overview space).
QPoint objectTopLeft(QPointF pos, const QRectF& output, const QRectF& view);
// The part of the picture the view shows, in picture pixels.
QRectF sourceRect(const QRectF& view, QSizeF picture);

// Where the picture is drawn for an area of the given size, and what the
// overview is to be told: the whole picture (centred, smaller than the
// area) or a view of viewSize.
struct Output
{
    QRectF rect;
    bool whole = false;      // setInputParam(0, 0, 0, 0)
    bool tellsView = false;  // setInputParam(viewSize.width(), viewSize.height(), 0, 0)
    QSizeF viewSize;
};
// previous is the rectangle kept when the scaled picture equals the area
// on one side; canvas is the widget's own size.
Output outputRect(QSizeF picture, double scale, QSizeF area, QSizeF canvas, const QRectF& previous);

// min(width / picture width, height / picture height); 0 for an empty
// picture or area.
double fitScale(QSizeF picture, QSizeF area);

// The slider value for a scale: trunc(scale * 100), kept finite and within
// the int range (a stored rate may be anything); the slider clamps it.
int sliderValue(double scale);
int zoomInValue(double scale);
int zoomOutValue(double scale);
int wheelValue(double scale, int delta);
int clampToSlider(int value);

// A stored zoom rate as the canvas takes it: a positive rate at most the
// slider's largest scale, not below 0; anything not finite counts as never
// stored (0).
double storedZoomRate(double rate);
// A stored view: one that is not finite or does not lie within the
// overview area becomes the whole area.
QRectF storedView(const QRectF& view);

// The overview's view rectangle after setInputParam(width, height, dx, dy).
QRectF setInputParam(const QRectF& view, double width, double height, double dx, double dy);
// Whether saveEmapobjectPos(dx, dy) writes: false on or left of / above the
// view's top-left corner.
bool writesObjectPosition(double dx, double dy);

} // namespace EmapViewMath
