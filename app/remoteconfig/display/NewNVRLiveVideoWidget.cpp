/*
 * Shows a channel's live picture with a name label and a clock label that can be dragged over it.
 * Setters and drags both move a label through place, which clamps it against the widget's size at
 * that moment. The one-second timer and the format setters all end in renderTime, which takes the
 * time from the preview's played picture. The event filter carries a drag from press to release,
 * with one press point and one dragging flag shared by both labels.
 */
#include "NewNVRLiveVideoWidget.h"

#include <ChannelPreview.h>
#include <CXmlLanguage.h>

#include <QDateTime>
#include <QTimeZone>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char* const kNewNVRLiveLabelStyle = "background-color:rgb(100, 100, 100);border:1px solid red;color:white";
}

NewNVRLiveVideoWidget::NewNVRLiveVideoWidget(QWidget* parent)
    : QWidget(parent)
    , m_videoArea(new QWidget(this))
    , m_refresh(new QTimer(this))
{
    // Mouse events over the picture pass through to this widget, while the labels, being siblings
    // of the video area, still get their own.
    m_videoArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    ChannelPreview::dressSurface(m_videoArea);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_videoArea);

    // The labels come after the video area, so they lie above it. They
    // paint nothing: the overlay draws them on the picture, and a label
    // that painted would cover the video.
    m_nameLabel = new QLabel(LoadStringFromID(1489), this);
    m_nameLabel->setFixedHeight(20);
    m_timeLabel = new QLabel(QLocale::c().toString(QDateTime::currentDateTime(), "MM-dd-yyyy HH:mm:ss"), this);
    m_timeLabel->setFixedSize(120, 20);
    for (QLabel* label : {m_nameLabel, m_timeLabel}) {
        // Device names are shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(kNewNVRLiveLabelStyle);
        // This stops painting only: the label still keeps its text and position and receives the
        // mouse events that dragging needs.
        label->setUpdatesEnabled(false);
        label->installEventFilter(this);
        label->move(0, 0);
    }

    connect(m_refresh, &QTimer::timeout, this, &NewNVRLiveVideoWidget::RefreshTime);
    m_refresh->start(1000);
}

// The upper bound is checked last, so it wins when the label is larger than the area: a 120-wide
// label in a 100-wide area ends at x = -20 whatever was asked.
QPoint NewNVRLiveVideoWidget::clamp(QPoint to, QSize area, QSize label)
{
    int x = to.x(), y = to.y();
    if (x < 0)
        x = 0;
    if (x > area.width() - label.width())
        x = area.width() - label.width();
    if (y < 0)
        y = 0;
    if (y > area.height() - label.height())
        y = area.height() - label.height();
    return {x, y};
}

QString NewNVRLiveVideoWidget::timePattern(int dateFormat, int timeFormat)
{
    static const char* const dates[] = {"MM-dd-yyyy", "yyyy-MM-dd", "dd-MM-yyyy"};
    if (dateFormat < 0 || dateFormat > 2 || timeFormat < 0 || timeFormat > 1)
        return QString();
    // With AP in the pattern, Qt reads hh as a 12-hour value, so 15:04:05 prints as 03:04:05 PM.
    return QString::fromLatin1(dates[dateFormat]) + (timeFormat == 0 ? " HH:mm:ss" : " hh:mm:ss AP");
}

QPoint NewNVRLiveVideoWidget::place(QLabel* label, QPoint to)
{
    const QPoint at = clamp(to, size(), label->size());
    label->move(at);
    return at;
}

void NewNVRLiveVideoWidget::SetName(const QString& name)
{
    m_nameLabel->setText(name.isEmpty() ? LoadStringFromID(1489) : name);
}

void NewNVRLiveVideoWidget::SetDateFormat(int format)
{
    m_dateFormat = format;
    renderTime(m_dateFormat, m_timeFormat);
}

void NewNVRLiveVideoWidget::SetTimeFormat(int timeFormat, int dateFormat)
{
    m_timeFormat = timeFormat;
    renderTime(dateFormat, timeFormat);
}

void NewNVRLiveVideoWidget::SetNamePos(const QPoint& pos)
{
    m_namePos = place(m_nameLabel, pos);
    m_nameMoved = false;
}

void NewNVRLiveVideoWidget::SetTimePos(const QPoint& pos)
{
    m_timePos = place(m_timeLabel, pos);
    m_timeMoved = false;
}

void NewNVRLiveVideoWidget::RefreshTime()
{
    renderTime(m_dateFormat, m_timeFormat);
}

void NewNVRLiveVideoWidget::renderTime(int dateFormat, int timeFormat)
{
    const QString pattern = timePattern(dateFormat, timeFormat);
    if (pattern.isNull())
        return;
    // The played time is microseconds since 1970, shown to the nearest
    // second in UTC, as the device's clock prints it.
    const quint64 us = m_preview ? m_preview->playedTime() : 0;
    // 1499999 gives 1 and 1500000 gives 2. Without a preview the value is 0, the start of 1970.
    const quint64 seconds = us / 1000000 + (us % 1000000 >= 500000 ? 1 : 0);
    m_timeLabel->setText(QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc()), pattern));
}

bool NewNVRLiveVideoWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (label != m_nameLabel && label != m_timeLabel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
        label->raise();
        m_dragging = true;
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The pointer is measured from the label's own corner, and the label moves along, so
            // its difference from the press point is the step still to go: pressed at x 5 with the
            // label at 100, a pointer at 12 moves the label to 107.
            m_lastDrag = place(label, label->pos() + (pointer - m_pressPoint));
            if (m_preview)
                m_preview->redraw();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            if (label == m_nameLabel) {
                // The flag turns on only if the label was left away from its stored place, and
                // then stays on until SetNamePos clears it. The comparison has to come before the
                // stored place is overwritten.
                m_nameMoved = m_nameMoved || m_nameLabel->pos() != m_namePos;
                m_namePos = m_nameLabel->pos();
            } else {
                m_timeMoved = m_timeMoved || m_timeLabel->pos() != m_timePos;
                m_timePos = m_timeLabel->pos();
            }
        }
        break;
    default:
        break;
    }
    return false;
}
