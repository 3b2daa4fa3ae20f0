// The tool bar of the stand-alone live window: capture, record and magnifier
// within reach; PTZ, colour and sound built but kept off the bar. It acts on
// its one tile, steers the tile's channel through its own PTZ dialog and
// adjusts its colour through its own colour panel.
//
// GUI thread only.
#pragma once

#include "Widget_MainView_PTZ.h"

#include <QFrame>
#include <QPoint>

#include <cstdint>

class Dialog_Base;
class PreviewRgbControl;
class PreviewVideo;
class QToolButton;

class TQVideoControlBar : public QFrame
{
    Q_OBJECT
public:
    TQVideoControlBar(PreviewVideo* tile, QWidget* parent = nullptr);
    ~TQVideoControlBar() override;

    enum Button { Capture, Record, Ptz, Magnifier, Colour, Sound };
    QToolButton* button(Button which) const { return m_buttons[which]; }
    // Null until the PTZ dialog is first opened.
    Dialog_Base* ptzDialog() const { return m_ptzDialog; }
    Widget_MainView_PTZ* ptzPanel() const { return m_ptzPanel; }
    // Null until the colour panel is first opened.
    PreviewRgbControl* rgbControl() const { return m_rgb; }

    void updateButtonStatus();

    // Where a pop-up of width popupWidth opens beside a 400-pixel window
    // whose top-left corner is at windowPos: right of it when it fits on the
    // desktop, else left of it.
    static QPoint popupPosition(int x0, int popupWidth, int desktopWidth, const QPoint& windowPos);

public slots:
    void doSwitchMagnifierMode();

private slots:
    void ptzNormalCtrl(UINT command, UINT flag, UINT speed);
    void ptzPresetCtrl(UINT row, UINT command);
    void ptzCruiseCtrl(UINT flag, UINT value);
    void openPtzPanel();
    void showRgbPanel();
    void doStartCapture();
    void doStartOrStopRecord();
    void doOpenOrCloseSound();

private:
    void createPtzDialog();
    // Where a pop-up opens beside the window.
    QPoint popupPlace(const QWidget* popup) const;
    void updateRecordIcon();
    void updateSoundIcon();
    void updateMagnifierButton();
    void sendPtz(uint32_t command, uint32_t second, uint32_t third);

    QToolButton* m_buttons[6] = {};
    Dialog_Base* m_ptzDialog = nullptr;
    Widget_MainView_PTZ* m_ptzPanel = nullptr;
    PreviewRgbControl* m_rgb = nullptr;
    PreviewVideo* m_tile;
};
