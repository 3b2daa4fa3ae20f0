// The floating tool bar of a video wall: one bar that sits on the bottom
// edge of the cell under the mouse (capture, record, PTZ, stop, magnifier,
// colour, sound), and the PTZ dialog and colour panel it opens. It watches the mouse events
// of every cell, moves the bar from cell to cell, keeps the buttons in step
// with the user's rights, the channel's capabilities and the tile's state,
// and is the road by which both PTZ panels of a page steer the wall's
// selected cell.
//
// It draws nothing and stays at (0, 0) of the wall, so cursor positions
// mapped into it compare directly with the cells' geometries.
//
// GUI thread only.
#pragma once

#include "PlainClick.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

class PreviewRgbControl;
class PreviewVideoFrame;
class TQDevice;
class TQGroupChannel;
class TQVideoScreen;
class QToolButton;
class WallPtzControl;
class Widget_Video_Controlbar;

class VideoControlBarManager : public QWidget
{
    Q_OBJECT
public:
    explicit VideoControlBarManager(TQVideoScreen* wall);
    ~VideoControlBarManager() override;

    Widget_Video_Controlbar* bar() const { return m_bar; }
    WallPtzControl* ptzControl() const { return m_ptz; }
    PreviewRgbControl* rgbControl() const { return m_rgb; }
    PreviewVideoFrame* hoverCell() const { return m_hover; }

    enum Button { Capture, Record, Ptz, StopPreview, Magnifier, Colour, Sound };
    QToolButton* button(Button which) const;

    void locateControlBar(PreviewVideoFrame* cell);
    void hideControlBar();
    void hidePtzPanel();
    void UpdatePtzAndColorBtn(const TQDevice* device, const TQGroupChannel* channel);

    // Where the colour panel opens: right of the bar, else left of it, else
    // over the bar's left edge; its bottom level with the bar's.
    static QPoint rgbPanelPosition(const QPoint& barTopLeft, const QSize& bar, const QSize& panel, int desktopRight);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void setVideoSelRequest(PreviewVideoFrame* cell);

public slots:
    void openPtzPanel();
    void setSelectedVideo(PreviewVideoFrame* cell) { m_selected = cell; }
    void updateButtonStatus();

private slots:
    void doStopPreview();
    void doStartCapture();
    void doStartOrStopRecord();
    void doOpenOrCloseSound();
    void doControlBarWasHiden();
    void showRgbPanel();
    void doSwitchMagnifierMode();

private:
    void cellEntered(PreviewVideoFrame* cell);
    void cellLeft(PreviewVideoFrame* cell);
    // Whether the cursor lies inside rect of the wall's coordinates.
    bool cursorIn(const QRect& rect) const;
    void leaveCell(PreviewVideoFrame* cell);
    void updateRecordIcon();
    void updateSoundIcon();
    // The magnifier button is down while the hover cell's tile magnifies.
    void updateMagnifierButton();
    int barHeight() const;

    TQVideoScreen* m_wall;
    Widget_Video_Controlbar* m_bar = nullptr;
    WallPtzControl* m_ptz = nullptr;
    PreviewRgbControl* m_rgb = nullptr;
    QPointer<PreviewVideoFrame> m_hover;
    QPointer<PreviewVideoFrame> m_selected;
    PlainClick m_click;
    bool m_busy = false;
    QToolButton* m_buttons[7] = {};
};
