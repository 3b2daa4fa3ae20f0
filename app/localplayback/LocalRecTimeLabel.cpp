/*
 * Paints the files of one window as filled spans on a time scale and turns pointer positions on it
 * back into times. The scale is set from outside in parts (step, begin, division width), and after
 * each part the play pointer's x is worked out again from the stored play time. A seek runs from
 * double click to release, with m_seeking carrying it between the two events. In synchronous mode
 * the pointer's position is also signalled while seeking, so that others can follow it.
 */
#include "LocalRecTimeLabel.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQTreeModel.h>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A file that began before midnight and ends within the first minute of the
// next day is drawn to the end of its own day.
QTime drawnEnd(const _Local_recfile_info_t& file)
{
    const QTime start = file.start.time();
    const QTime end = file.end.time();
    // Only the times of day are compared. A file from 23:50:00 to 00:00:30 ends at 23:59:59, since
    // its real end would lie left of its start. One from 00:00:10 to 00:00:50 keeps its end,
    // because its start is too early to belong to the day before.
    if (start > QTime(0, 1, 3) && end >= QTime(0, 0, 0) && end < QTime(0, 1, 0))
        return QTime(23, 59, 59);
    return end;
}

} // namespace

LocalRecTimeLabel::LocalRecTimeLabel(TQTreeModel* model, QWidget* parent)
    : QLabel(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ProgressBarLable"));
    setMouseTracking(true);
    m_scale.leftOffset = kLeftOffset;
}

LocalRecTimeLabel::~LocalRecTimeLabel() = default;

void LocalRecTimeLabel::placePointer()
{
    // Until a play time is set the pointer rests at the left edge.
    m_playPointerX = m_playTime.isValid() ? m_scale.posOf(m_playTime) : kLeftOffset;
    update();
}

void LocalRecTimeLabel::SetZoomChange(int timeWidth, const QTime& begin)
{
    m_scale.step = timeWidth;
    m_scale.begin = begin;
    placePointer();
}

void LocalRecTimeLabel::SetBeginDateTime(const QTime& begin)
{
    m_scale.begin = begin;
    placePointer();
}

void LocalRecTimeLabel::SetRulerWidth(int width)
{
    // The extra pixel in the rectangle's width takes in the closing edge, so its right() is
    // kLeftOffset + kDivisions * width.
    m_scale.pixelsPerDivision = width;
    // Without a scale nothing lies inside the bar.
    m_barRect = width > 0 ? QRect(kLeftOffset, 0, LocalTimeScale::kDivisions * width + 1, 25) : QRect();
    placePointer();
}

void LocalRecTimeLabel::setMousePointer(int x, bool show)
{
    m_mouseX = x;
    m_showMousePointer = show;
    update();
}

void LocalRecTimeLabel::SetPointerPos(const QTime& time)
{
    m_playTime = time;
    placePointer();
}

// Puts both pointers back to the left edge and the play time to the scale's begin, so a real
// position has to be set after this call, not before it.
void LocalRecTimeLabel::ShowPointer(bool show, bool synchronous)
{
    m_showPlayPointer = show;
    m_synchronous = synchronous;
    m_mouseX = m_playPointerX = kLeftOffset;
    m_playTime = m_scale.begin;
    update();
}

void LocalRecTimeLabel::ClearWndRecFile()
{
    m_files.clear();
    m_showPlayPointer = false;
}

void LocalRecTimeLabel::updateTime(int window)
{
    // No model and no list for the window both give an empty strip.
    const QList<_Local_recfile_info_t>* files = m_model ? m_model->getPlayingFileInfoForIndex(window) : nullptr;
    setFiles(files ? *files : QList<_Local_recfile_info_t>());
}

void LocalRecTimeLabel::setFiles(const QList<_Local_recfile_info_t>& files)
{
    m_files = files;
    update();
}

QVector<QRect> LocalRecTimeLabel::spans() const
{
    QVector<QRect> rects;
    if (!m_scale.usable())
        return rects;
    // Spans keep a pixel free above and below: a strip 25 high gives h = 24 and fills rows 1 to
    // 23.
    const int h = height() - 1;
    for (const _Local_recfile_info_t& file : m_files) {
        const int startX = m_scale.posOf(file.start.time());
        const int endX = m_scale.posOf(drawnEnd(file));
        if (endX < startX)
            continue;
        // A span outside the visible stretch draws nothing; a file shorter
        // than a pixel still leaves a 2-pixel mark.
        const int left = std::max(startX, m_barRect.left());
        // The end is exclusive, so files that follow each other do not overlap: start 10 and end
        // 20 fill 10 to 19. With start and end both at 10, right comes out as 9 and is raised to
        // 11 below.
        int right = std::min(endX - 1, m_barRect.right());
        if (left > m_barRect.right() || endX - 1 < m_barRect.left())
            continue;
        if (right <= left)
            right = left + 1;
        rects.append(QRect(QPoint(left, std::max(1, m_barRect.top())), QPoint(right, std::min(h - 1, m_barRect.bottom()))));
    }
    return rects;
}

void LocalRecTimeLabel::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (inside(x))
        emit mouseMove(m_scale.timeAt(x));
    m_mouseX = x;
    // Only a drag begun by a double click is passed on; plain hovering is not.
    if (m_seeking && m_synchronous)
        emit showSynMouseSignal(x, m_showMousePointer);
    update();
}

// Qt sends the double click event in place of the second press, so a double click emits this
// signal once, from its first press.
void LocalRecTimeLabel::mousePressEvent(QMouseEvent* event)
{
    if (inside(int(event->position().x())))
        emit progressBarPress();
    update();
}

void LocalRecTimeLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (inside(x)) {
        // Remembered for the release, which seeks once more even when the pointer has not moved.
        m_seeking = true;
        m_showMousePointer = true;
        emit SendChangePos(m_scale.timeAt(x), m_wndIndex);
    }
    update();
}

void LocalRecTimeLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (m_seeking && inside(x))
        emit SendChangePos(m_scale.timeAt(x), m_wndIndex);
    // Cleared wherever the button is let go, so a release outside the bar ends the seek without a
    // second jump.
    m_seeking = false;
    m_showMousePointer = false;
    if (m_synchronous)
        emit showSynMouseSignal(x, false);
    update();
}

void LocalRecTimeLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    const int h = height() - 1;
    // The fill shades from top to bottom only, so one brush serves every
    // span, and spans that touch or overlap fill as one: a day of one-minute
    // files is some 1440 spans on a few hundred pixels, repainted with every
    // move of the pointer.
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, QColor(0, 255, 0));
    shade.setColorAt(1, Qt::black);
    const QBrush fill(shade);
    QRect run;
    for (const QRect& r : spans()) {
        // Adjoining spans join as well as overlapping ones: 10 to 19 and 20 to 29 become 10 to 29.
        // The last test covers files not in time order, where a span lying further left must not
        // be joined across a gap. Equal top and bottom keep the united rectangle from covering
        // more than the two spans.
        if (!run.isNull() && r.top() == run.top() && r.bottom() == run.bottom() && r.left() <= run.right() + 1
            && r.right() >= run.left() - 1) {
            run = run.united(r);
            continue;
        }
        if (!run.isNull())
            p.fillRect(run, fill);
        run = r;
    }
    if (!run.isNull())
        p.fillRect(run, fill);
    // The mouse pointer is drawn only along with the play pointer.
    if (!m_showPlayPointer)
        return;
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    const auto pointer = [&](int x) {
        if (!inside(x))
            return;
        p.drawLine(x, -1, x, h + 1);
        // The small arrowhead at the top marks a pointer that moves for its own window alone.
        if (!m_synchronous) {
            p.drawLine(x - 3, 3, x, 0);
            p.drawLine(x + 3, 3, x, 0);
        }
    };
    p.setPen(QPen(s && s->bool_support_company_MUDREK ? Qt::black : Qt::white, 1));
    pointer(m_playPointerX);
    if (m_showMousePointer) {
        p.setPen(QPen(QColor(255, 0, 0), 1));
        pointer(m_mouseX);
    }
}
