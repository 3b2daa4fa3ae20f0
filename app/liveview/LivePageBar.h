// The wall-wide buttons of the live-view page's bottom bar: the sound (the
// selected cell's, or every cell's where several sounds may play), the
// recording and the snapshot (the selected cell's, or every cell's in
// Brelvane), and stopping the wall (in Brelvane a button that starts and
// stops every cell). The buttons follow the selected cell: what the user
// may do with its channel, whether its sound is on and whether it records;
// in Brelvane also its stream for the stream-mode button and its PTZ right
// for the docked PTZ panel.
//
// GUI thread only.
#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class LiveStreamSwitcher;
class PreviewVideoFrame;
class ScreenSwitchCtrlMenu;
class TQVideoScreen;
class WallPtzControl;

class LivePageBar : public QObject
{
public:
    // The bar's buttons this part drives.
    struct Buttons
    {
        QAbstractButton* volume = nullptr;
        QAbstractButton* recording = nullptr;
        QAbstractButton* capture = nullptr;
        QAbstractButton* streamMode = nullptr;
        QAbstractButton* stopAll = nullptr;
    };

    // `allowDockedPtz` tells the page what the selected cell allows its
    // docked PTZ panel.
    LivePageBar(const Buttons& buttons, TQVideoScreen* wall, ScreenSwitchCtrlMenu* switchMenu,
                LiveStreamSwitcher* streams, WallPtzControl* ptz, std::function<void(bool)> allowDockedPtz,
                QObject* parent = nullptr);

    void soundClicked();
    void recordClicked();
    void captureClicked();
    void stopAllClicked();
    // Brelvane's button: starts every cell, or stops them all.
    void startOrStopAll();
    // The buttons for the selected cell, null for none.
    void showCell(PreviewVideoFrame* cell);
    // The sound button shows the selected cell's sound.
    void showSelectedSound();
    // Cells were stopped from elsewhere: with none left playing the sound
    // button is off.
    void cellsStopped();

private:
    const Buttons m_buttons;
    TQVideoScreen* m_wall;
    ScreenSwitchCtrlMenu* m_switchMenu;
    LiveStreamSwitcher* m_streams;
    WallPtzControl* m_ptz;
    const std::function<void(bool)> m_allowDockedPtz;
    bool m_allSound = false;
    bool m_allRecord = false;
    bool m_allPreview = false;
};
