// The time control under the local playback windows: the clock ruler with
// its step and zoom buttons on top, one record-time bar per window below,
// both on one scale. The page and the windows reach the bars through it.
#pragma once

#include <QTime>
#include <QWidget>

class LocalTimeRuler_label;
class QToolButton;
class TQTreeModel;
class widget_Localplayback_AllBars;

// The ruler row: earlier, the ruler, later, zoom out, zoom in.
class widget_Localplayback_TimeRuler : public QWidget
{
    Q_OBJECT
public:
    explicit widget_Localplayback_TimeRuler(QWidget* parent = nullptr);

    LocalTimeRuler_label* label() const { return m_label; }
    QToolButton* earlierButton() const { return m_earlier; }
    QToolButton* laterButton() const { return m_later; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* m_earlier;
    QToolButton* m_later;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    LocalTimeRuler_label* m_label;
};

class widget_Localplayback_timectrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBars = 32;

    widget_Localplayback_timectrl(TQTreeModel* model, QWidget* parent = nullptr);

    widget_Localplayback_AllBars* bars() const { return m_bars; }
    widget_Localplayback_TimeRuler* rulerRow() const { return m_ruler; }
    LocalTimeRuler_label* ruler() const;

    void ClearWndRecTime(int window);
    // The window's bar takes a copy of its current list.
    void setWndIndex(int window);
    void updateProgressbar(int window);
    void setBarSelected(int window);
    // Fits the ruler to the earliest start and latest end of the lists.
    void caulateTimeScale();
    void SetPointerPos(int window, const QTime& time);
    int GetWndRecFileNum(int window) const;
    void ShowPointer(int window, bool show, bool synchronous);

signals:
    void SendChangePos(const QTime& dt, int index);
    void sendProgressbarPress(int index);

private:
    TQTreeModel* m_model;
    widget_Localplayback_AllBars* m_bars;
    widget_Localplayback_TimeRuler* m_ruler;
};
