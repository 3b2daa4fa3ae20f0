// The preview area of the live display page of NVR-class devices: the
// channel's picture with two labels over it, the channel name and the
// clock, which the operator drags to where the device shall print them. The
// labels paint nothing themselves (the page's overlay draws their outlines
// and texts on the picture); the widget keeps them inside its area,
// remembers where each was left, and keeps the clock ticking with the time
// of the picture shown, in the page's date and time format.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class ChannelPreview;
class QLabel;
class QTimer;

class NewNVRLiveVideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NewNVRLiveVideoWidget(QWidget* parent);

    // Where a label of `label` size lands in an area of `area` size when
    // asked to go to `to`: inside the area.
    static QPoint clamp(QPoint to, QSize area, QSize label);
    // The clock's pattern for a date format (0 month first, 1 year first, 2
    // day first) and time format (0 24-hour, 1 12-hour); null for any other
    // pair, which leaves the clock as it is.
    static QString timePattern(int dateFormat, int timeFormat);

    void SetName(const QString& name);
    void SetDateFormat(int format);
    // Stores the time format only; renders with both given formats.
    void SetTimeFormat(int timeFormat, int dateFormat);
    void SetNamePos(const QPoint& pos);
    void SetTimePos(const QPoint& pos);
    // The page's preview, whose picture time the clock shows and which
    // redraws while a label is dragged; null for none.
    void setPreview(ChannelPreview* preview) { m_preview = preview; }

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QWidget* videoArea() const { return m_videoArea; }
    QPoint namePos() const { return m_namePos; }
    QPoint timePos() const { return m_timePos; }
    // The labels' places were last set from outside, not dragged.
    bool nameMoved() const { return m_nameMoved; }
    bool timeMoved() const { return m_timeMoved; }
    int dateFormat() const { return m_dateFormat; }
    int timeFormat() const { return m_timeFormat; }

public slots:
    void RefreshTime();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void renderTime(int dateFormat, int timeFormat);
    QPoint place(QLabel* label, QPoint to);

    QLabel* m_nameLabel;
    QLabel* m_timeLabel;
    QWidget* m_videoArea;
    QTimer* m_refresh;
    ChannelPreview* m_preview = nullptr;
    QPoint m_namePos;
    QPoint m_timePos;
    bool m_nameMoved = false;
    bool m_timeMoved = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QPoint m_lastDrag;
    int m_dateFormat = 0;
    int m_timeFormat = 0;
};
