// The clock ruler above the local playback bars: twelve divisions of one of
// six steps (2 hours to 5 minutes), stepped, zoomed and dragged; every change
// of its begin time or step is sent to the bars so that both keep one scale.
// The ruler never moves playback: only the bars seek.
#pragma once

#include "LocalTimeScale.h"

#include <QLabel>
#include <QPoint>

class LocalTimeRuler_label : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kLeftOffset = 18;

    explicit LocalTimeRuler_label(QWidget* parent = nullptr);

    const LocalTimeScale& scale() const { return m_scale; }
    int zoomLevel() const { return m_level; }
    QTime centreTime() const { return m_scale.centre(); }
    QTime mouseTime() const { return m_mouseTime; }

    int changeTimeToPos(const QTime& t) const { return m_scale.posOf(t); }
    QTime changePosToTime(int x) const { return m_scale.timeAt(x); }
    static int changeTimeTosec(const QTime& t) { return LocalTimeScale::seconds(t); }

    // Shows the files from start to end: the step that fits their whole
    // hours, and the zoom level of that step, from start.
    void caulateTimeScale(const QTime& start, const QTime& end);

public slots:
    // One division earlier or later, across midnight.
    void forward();
    void back();
    // A finer or a coarser step about the centre time.
    void zoomout();
    void zoomin();
    void ZoomChange();
    void mouseMoveRes(const QTime& dt);

signals:
    void ZoomChangeSignal(int timeWidth, const QTime& beginDateTime);
    // Pixels per division, which the bars take as their own.
    void RulerWidthChange(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLevel();
    void announce();

    LocalTimeScale m_scale;
    int m_level = 0;
    bool m_dragging = false;
    QPoint m_lastPos;
    QTime m_mouseTime;
};
