// One window's record-time strip under the local playback ruler: the spans
// of the files the window plays, on the ruler's scale, with the window's play
// pointer. A double click seeks at once; holding that second press, dragging
// and letting go seeks again where it is let go.
#pragma once

#include "LocalTimeScale.h"

#include <TQTreeModel.h>

#include <QLabel>
#include <QList>
#include <QRect>
#include <QVector>

class TQTreeModel;

class LocalRecTimeLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kLeftOffset = 3;

    LocalRecTimeLabel(TQTreeModel* model, QWidget* parent = nullptr);
    ~LocalRecTimeLabel() override;

    void setWndIndex(int index) { m_wndIndex = index; }
    int wndIndex() const { return m_wndIndex; }
    const LocalTimeScale& scale() const { return m_scale; }
    QRect barRect() const { return m_barRect; }

    void SetZoomChange(int timeWidth, const QTime& begin);
    void SetBeginDateTime(const QTime& begin);
    void SetRulerWidth(int width);
    void setMousePointer(int x, bool show);
    void SetPointerPos(const QTime& time);
    void ShowPointer(bool show, bool synchronous);
    bool pointerShown() const { return m_showPlayPointer; }
    int pointerX() const { return m_playPointerX; }
    bool mousePointerShown() const { return m_showMousePointer; }
    // Forgets the files and hides the play pointer.
    void ClearWndRecFile();
    // Takes a copy of the window's current list from the model.
    void updateTime(int window);
    void setFiles(const QList<_Local_recfile_info_t>& files);
    int GetWndRecFileNum() const { return m_files.size(); }
    // The rectangles the files fill, as painted.
    QVector<QRect> spans() const;

signals:
    void mouseMove(const QTime& dt);
    void SendChangePos(const QTime& dt, int wndIndex);
    void showSynMouseSignal(int x, bool show);
    void progressBarPress();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inside(int x) const { return m_barRect.contains(QPoint(x, 0)); }
    void placePointer();

    TQTreeModel* m_model;
    LocalTimeScale m_scale;
    QRect m_barRect;
    bool m_showPlayPointer = false;
    bool m_synchronous = false;
    bool m_seeking = false;
    bool m_showMousePointer = false;
    int m_mouseX = kLeftOffset;
    int m_playPointerX = kLeftOffset;
    QTime m_playTime;
    int m_wndIndex = -1;
    // A copy: the model frees and remakes its lists on every search.
    QList<_Local_recfile_info_t> m_files;
};
