/*
 * Converts between canvas pixels, picture pixels and overview space, and works out zoom steps and
 * the movement of the view rectangle. outputRect decides where the picture is drawn and how large
 * the view should be; setInputParam then fits that size into the overview, and sourceRect and
 * objectTopLeft turn the resulting view into the picture part and the object places. No state is
 * kept between calls, so callers pass in the previous rectangle or view where one matters.
 */
#include "EmapViewMath.h"

#include <QPoint>

#include <algorithm>
#include <cmath>

namespace EmapViewMath {

QRectF wholeView() { return QRectF(0, 0, OverviewWidth, OverviewHeight); }

QPointF canvasToOverview(QPointF canvas, const QRectF& output, const QRectF& view)
{
    // An empty output rectangle (a picture that did not load) has no scale:
    // every point is the view's corner rather than a division by zero.
    if (output.width() <= 0 || output.height() <= 0)
        return view.topLeft();
    // With output (0, 0, 420, 360) and the whole view, canvas point (42, 36) becomes (21, 18).
    return QPointF((canvas.x() - output.x()) * view.width() / output.width() + view.x(),
                   (canvas.y() - output.y()) * view.height() / output.height() + view.y());
}

// The reverse of canvasToOverview, less the anchor: with output (0, 0, 420, 360) and the whole
// view, (21, 18) stands at pixel (42, 36), so the widget's corner is (22, 16). An empty view has
// no scale and puts the object at the output's corner.
QPoint objectTopLeft(QPointF pos, const QRectF& output, const QRectF& view)
{
    if (view.width() <= 0 || view.height() <= 0)
        return QPoint(int(output.x()) - ObjectAnchor, int(output.y()) - ObjectAnchor);
    const double left = (pos.x() - view.x()) * output.width() / view.width() - ObjectAnchor + output.x();
    const double top = (pos.y() - view.y()) * output.height() / view.height() - ObjectAnchor + output.y();
    // Far outside the view an object only has to end up off the canvas.
    auto toInt = [](double v) { return int(std::trunc(std::clamp(v, -1e8, 1e8))); };
    return QPoint(toInt(left), toInt(top));
}

QRectF sourceRect(const QRectF& view, QSizeF picture)
{
    if (view == wholeView())
        return QRectF(QPointF(0, 0), picture);
    // A 2100 x 1800 picture has 10 pixels to the unit, so view (21, 18, 105, 90) shows (210, 180,
    // 1050, 900).
    const double sx = picture.width() / OverviewWidth;
    const double sy = picture.height() / OverviewHeight;
    return QRectF(view.x() * sx, view.y() * sy, view.width() * sx, view.height() * sy);
}

Output outputRect(QSizeF picture, double scale, QSizeF area, QSizeF canvas, const QRectF& previous)
{
    Output out;
    const double sw = picture.width() * scale;
    const double sh = picture.height() * scale;
    const double width = area.width();
    const double height = area.height();
    if (sw <= width && sh <= height) {
        out.rect = QRectF((width - sw) / 2, (height - sh) / 2, sw, sh);
        out.whole = true;
        return out;
    }
    // At least one side overflows here. A side that fits is centred, and the other takes the full
    // length of the canvas. Only a side exactly equal to the area falls through to previous.
    if (sw > width && sh > height)
        out.rect = QRectF(0, 0, width, height);
    else if (width > sw)
        out.rect = QRectF((width - sw) / 2, 0, sw, canvas.height());
    else if (height > sh)
        out.rect = QRectF(0, (height - sh) / 2, canvas.width(), sh);
    else
        out.rect = previous;
    out.tellsView = true;
    // A side that fits gives more than the overview's length: a 1000 x 800 picture at scale 1 in a
    // 500 x 1000 area gives 105 x 225. setInputParam brings the 225 back to the full 180.
    out.viewSize = QSizeF(width * OverviewWidth / sw, height * OverviewHeight / sh);
    return out;
}

double fitScale(QSizeF picture, QSizeF area)
{
    if (picture.width() <= 0 || picture.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return 0;
    return std::min(area.width() / picture.width(), area.height() / picture.height());
}

int sliderValue(double scale)
{
    if (!std::isfinite(scale))
        return 0;
    return int(std::trunc(std::clamp(scale * 100, -1e6, 1e6)));
}

int zoomInValue(double scale)
{
    int a = sliderValue(1.07 * scale);
    // At small scales 7 percent is lost in the truncation and the slider would stand still: 0.1
    // gives 10 both times, so the result is 14. At 0.5 the step is 50 to 53.
    if (a == sliderValue(scale))
        a += 4;
    return a;
}

int zoomOutValue(double scale) { return sliderValue(scale / 1.07); }

int wheelValue(double scale, int delta) { return delta > 0 ? sliderValue(scale * 1.1) : sliderValue(scale / 1.1); }

int clampToSlider(int value) { return std::clamp(value, SliderMin, SliderMax); }

double storedZoomRate(double rate)
{
    if (!std::isfinite(rate))
        return 0;
    // Only the upper end is bounded: 5.0 becomes 3.3. The callers pass no negative rate.
    return std::min(rate, SliderMax / 100.0);
}

QRectF storedView(const QRectF& view)
{
    const double values[] = {view.x(), view.y(), view.width(), view.height()};
    for (double v : values)
        if (!std::isfinite(v))
            return wholeView();
    if (view.x() < 0 || view.y() < 0 || view.width() <= 0 || view.height() <= 0
        || view.x() + view.width() > OverviewWidth || view.y() + view.height() > OverviewHeight)
        return wholeView();
    return view;
}

QRectF setInputParam(const QRectF& view, double width, double height, double dx, double dy)
{
    const double fw = OverviewWidth;
    const double fh = OverviewHeight;
    if (width > -1e-11 && width < 1e-11 && height > -1e-11 && height < 1e-11)
        return wholeView();
    // Written as a negated comparison so that a size that is not a number also leaves the view as
    // it was.
    if (!(width > 1e-11) || !(height > 1e-11))
        return view;
    double x = view.x(), y = view.y(), w = view.width(), h = view.height();
    if (width != w) {
        if (width == fw) {
            x = 0;
        } else if (x + width > fw - 1) {
            // The frame's right edge stops at 209, one unit short of the overview's width. With x
            // = 150, a width of 80 would end at 230, so x moves back to 129; a width of 209 or
            // more has no room to move and becomes the full 210.
            if ((fw - 1) - width < 1e-11) {
                x = 0;
                w = fw;
            } else {
                x = (fw - 1) - width;
                w = width;
            }
        } else {
            w = width;
        }
    }
    if (height != h) {
        if (height == fh) {
            y = 0;
        } else if (y + height > fh - 1) {
            if ((fh - 1) - height < 1e-9) {
                y = 0;
                h = fh;
            } else {
                y = (fh - 1) - height;
                h = height;
            }
        } else {
            h = height;
        }
    }
    if (dx > 1e-9) {
        // A pan past the edge stops at it: x = 100, w = 105 and dx = 10 give x = 104. For a
        // full-width frame the result would be -1, which the next test turns into 0.
        if (x + w + dx > fw - 1) {
            x = (fw - 1) - w;
            if (x < 1e-7)
                x = 0;
        } else {
            x += dx;
        }
    } else if (dx < -1e-9) {
        x += dx;
        if (x < 1e-8)
            x = 0;
    }
    if (dy > 1e-9 || dy < -1e-9) {
        if (dy > 1e-8) {
            if (y + h + dy > fh - 1) {
                y = (fh - 1) - h;
                if (y < 1e-7)
                    y = 0;
            } else {
                y += dy;
            }
        } else {
            y += dy;
            if (y < 0)
                y = 0;
        }
    }
    return QRectF(x, y, w, h);
}

bool writesObjectPosition(double dx, double dy)
{
    // Zero on one axis alone still writes: (0, 5) is true, while (0, 0) and (-1, 5) are false. The
    // small tolerance absorbs rounding from the conversions.
    if (dx > -1e-14 && dx < 1e-14 && dy > -1e-14 && dy < 1e-14)
        return false;
    return !(dx < -1e-14 || dy < -1e-14);
}

} // namespace EmapViewMath
