// The time ruler under the playback windows: per window the recordings a day
// search found, drawn as bars on a 24-hour scale of twelve divisions that
// zooms (2 hours to 5 minutes a division) and scrolls; a pointer per window
// playing alone or one for the synchronised group; a click in a row asks to
// continue playback at the time clicked (SendChangePos).
#pragma once

#include "PlaybackRecord.h"
#include "RulerScale.h"

#include <QList>
#include <QTime>
#include <QVector>
#include <QWidget>

#include <memory>

class QToolButton;

class Widget_Playback_TimeCtrl : public QWidget
{
    Q_OBJECT
public:
    // `windows` is the number of playback windows (one record list each);
    // 0 takes the program's playback window count.
    explicit Widget_Playback_TimeCtrl(QWidget* parent = nullptr, int windows = 0);
    ~Widget_Playback_TimeCtrl() override;

    int windowCount() const { return m_windows.size(); }

    // 4 shows four rows (windows 0-3), any other count one row (the selected
    // window).
    void setSearchChlNum(int n);
    void setCurSelWnd(int window);
    void AddWndRecTime(int window, const _recfile_info_t& info);
    void ClearWndRecFile(int window);
    int GetWndRecFileNum(int window) const;
    // The window's list, owned by the ruler for its whole life (the download
    // dialog writes download states into it); null for a window it lacks.
    QList<_recfile_info_t>* getAllRecFiles(int window);
    void ShowPointer(int window, bool show, bool group);
    void SetPointerPos(int window, int hour, int minute, int second, bool group);

    int zoomLevel() const { return m_level; }
    const RulerScale& scale() const { return m_scale; }
    QString hoverText() const { return m_hover; }
    // The labels of the scale's ticks, left to right, as painted.
    QStringList tickLabels() const;

public slots:
    void btnZoomOut();
    void btnZoomIn();
    void btnNext();
    void btnForward();

signals:
    void SendChangePos(QTime tm, int wndIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Window {
        QTime pointer{0, 0, 0};
        bool showPointer = false;
        QList<_recfile_info_t> records;
    };

    bool validWindow(int w) const { return w >= 0 && w < m_windows.size(); }
    int shownRows() const { return m_rowsMode == 4 ? 4 : 1; }
    int windowOfRow(int row) const;
    void placeButtons();
    void applyLevel();
    void stepView(int divisions);
    bool inScaleBand(const QPoint& p) const;
    bool inRows(const QPoint& p) const;
    int rowAt(int y) const;
    void setCursorShape(Qt::CursorShape shape);
    void updateHover(int x);
    void releaseOnRows();

    void paintTicks(class QPainter& p);
    void paintRecords(class QPainter& p, int row, const QList<_recfile_info_t>& records);
    void paintPointer(class QPainter& p, int x, int top, int height, bool arrow, const QColor& colour);

    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    QToolButton* m_left;
    QToolButton* m_right;
    QVector<Window> m_windows;
    RulerScale m_scale;
    int m_level = 0;
    int m_firstDivision = 0;
    int m_endDivision = 12;
    int m_divisionsPerDay = 12;
    int m_rightMargin = 15;
    bool m_scalePressed = false;
    bool m_rowsPressed = false;
    bool m_dragging = false;
    bool m_groupPointer = false;
    QString m_hover;
    QPoint m_mouse;
    QPoint m_previous;
    int m_dragX = 0;
    int m_pressedRow = -1;
    QTime m_groupTime{0, 0, 0};
    Qt::CursorShape m_cursor = Qt::CrossCursor;
    int m_rowsMode = 0;
    int m_selected = 0;
};
