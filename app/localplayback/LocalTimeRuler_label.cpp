/*
 * Owns the visible stretch of time of the ruler and lets it be zoomed, stepped and dragged. A
 * change of step or begin goes out through ZoomChangeSignal, and a change of division width
 * through RulerWidthChange, so that listeners can draw on the same scale. Times are plain times of
 * day and wrap at midnight, except where a drag is stopped there. The time under the mouse is kept
 * separately and only drawn.
 */
#include "LocalTimeRuler_label.h"

#include <QMouseEvent>
#include <QPainter>

LocalTimeRuler_label::LocalTimeRuler_label(QWidget* parent)
    : QLabel(parent)
{
    m_scale.leftOffset = kLeftOffset;
    // Lets moves arrive with no button held, which the time under the mouse needs.
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

void LocalTimeRuler_label::announce()
{
    emit ZoomChangeSignal(m_scale.step, m_scale.begin);
    update();
}

void LocalTimeRuler_label::applyLevel()
{
    // Taken before the step changes, because the new begin is counted back from it by six steps.
    // With the centre at 12:00:00 and a step of 3600 seconds the ruler begins at 06:00:00; with
    // the centre at 02:00:00 it wraps to 20:00:00.
    const QTime centre = m_scale.centre();
    m_scale.step = LocalTimeScale::stepOfLevel(m_level);
    m_scale.begin = centre.addSecs(-6 * m_scale.step);
    announce();
}

void LocalTimeRuler_label::zoomout()
{
    // At the last level nothing is changed or announced.
    if (m_level == LocalTimeScale::kLevels - 1)
        return;
    ++m_level;
    applyLevel();
}

void LocalTimeRuler_label::zoomin()
{
    if (m_level == 0)
        return;
    --m_level;
    applyLevel();
}

void LocalTimeRuler_label::ZoomChange()
{
    applyLevel();
}

void LocalTimeRuler_label::forward()
{
    // Shows earlier times, despite the name: begin moves back one step, and from 00:30:00 with a
    // step of 3600 it wraps to 23:30:00. back() is the opposite.
    m_scale.begin = m_scale.begin.addSecs(-m_scale.step);
    announce();
}

void LocalTimeRuler_label::back()
{
    m_scale.begin = m_scale.begin.addSecs(m_scale.step);
    announce();
}

void LocalTimeRuler_label::caulateTimeScale(const QTime& start, const QTime& end)
{
    m_scale.step = LocalTimeScale::stepForSpan(start, end);
    // The zoom buttons go on from the level shown, not from an older one.
    m_level = LocalTimeScale::levelOfStep(m_scale.step);
    // The start given becomes the left edge exactly; the end only helps to choose the step.
    m_scale.begin = start;
    announce();
}

void LocalTimeRuler_label::mouseMoveRes(const QTime& dt)
{
    m_mouseTime = dt;
    update();
}

void LocalTimeRuler_label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_scale.pixelsPerDivision = LocalTimeScale::divisionWidthFor(width(), kLeftOffset);
    emit RulerWidthChange(m_scale.pixelsPerDivision);
}

void LocalTimeRuler_label::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_lastPos = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void LocalTimeRuler_label::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QLabel::mouseReleaseEvent(event);
}

void LocalTimeRuler_label::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging && m_scale.usable()) {
        const int dx = at.x() - m_lastPos.x();
        // Dragging right brings in earlier times, hence the minus: with a step of 3600 and 60
        // pixels per division, 10 pixels to the right move begin 600 seconds back.
        const double shift = -double(m_scale.step) * dx / m_scale.pixelsPerDivision;
        // int() cuts towards zero, so half a second is added away from zero to round: -10.6
        // becomes -11.
        const int seconds = int(shift + (shift < 0 ? -0.5 : 0.5));
        // The sum wraps at midnight, which is how the crossing is noticed: 00:05:00 less 600
        // seconds gives 23:55:00, later than begin although the drag went towards earlier times.
        const QTime moved = m_scale.begin.addSecs(seconds);
        // Dragged towards earlier times the ruler stops at midnight; towards
        // later times it wraps into the early hours.
        m_scale.begin = dx >= 0 && moved > m_scale.begin ? QTime(0, 0, 0) : moved;
        emit ZoomChangeSignal(m_scale.step, m_scale.begin);
    }
    // Renewed on each move, so dx is the distance since the last event and not since the press.
    m_lastPos = at;
    // Outside the ruler the last time stays on display.
    if (m_scale.usable() && at.x() >= kLeftOffset && at.x() <= kLeftOffset + m_scale.rulerWidth())
        m_mouseTime = m_scale.timeAt(at.x());
    update();
}

void LocalTimeRuler_label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int h = height() - 1;
    p.setPen(QPen(QColor(0, 174, 151), 1));
    QFont small = p.font();
    small.setPixelSize(10);
    p.setFont(small);
    for (const LocalTimeScale::Mark& m : m_scale.marks()) {
        p.drawLine(m.x, h, m.x, h - 6);
        p.drawText(QRect(QPoint(m.x - 18, h - 18), QPoint(m.x + 17, h - 9)), Qt::AlignCenter, m.text);
    }
    if (!m_scale.usable())
        return;
    p.setPen(QColor(0xff0000));
    QFont large = p.font();
    large.setPixelSize(12);
    p.setFont(large);
    const int mid = m_scale.rulerWidth() / 2;
    p.drawText(QRect(QPoint(mid - 43, 0), QPoint(mid + 76, 11)), Qt::AlignCenter,
               m_scale.centre().toString(QStringLiteral("hh:mm:ss")));
    // Nothing is drawn here until a time has come from a move on the ruler or through
    // mouseMoveRes().
    if (m_mouseTime.isValid()) {
        p.setFont(small);
        const int x = m_scale.posOf(m_mouseTime);
        p.drawText(QRect(QPoint(x - 30, h - 18), QPoint(x + 29, h - 9)), Qt::AlignCenter,
                   m_mouseTime.toString(QStringLiteral("hh:mm:ss")));
    }
}
