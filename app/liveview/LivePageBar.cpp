/*
 * Turns clicks on the bar into calls on the wall and sets the buttons from the selected cell. Most
 * handlers split on LiveEdition::brelvane(): one side acts on the selected cell, the other on the
 * whole wall. The wall-wide actions are tracked in m_allSound, m_allRecord and m_allPreview, which
 * hold what this bar last did or showed, not what the tiles report. showCell() has to be called on
 * a change of selection, as it is the one place here that enables buttons again.
 */
#include "LivePageBar.h"

#include "LiveEdition.h"
#include "LiveRights.h"
#include "LiveStreamSwitcher.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "ScreenSwitchCtrlMenu.h"
#include "TQVideoScreen.h"
#include "VideoControlBarManager.h"
#include "WallPtzControl.h"

#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QAbstractButton>

namespace {

void setButtonIcon(QAbstractButton* button, const char* icon)
{
    button->setIcon(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icon))));
}

} // namespace

// The pointers are kept as given and used without null checks, so the wall, the menu, the helpers
// and the buttons must be set and outlive the bar's use.
LivePageBar::LivePageBar(const Buttons& buttons, TQVideoScreen* wall, ScreenSwitchCtrlMenu* switchMenu,
                         LiveStreamSwitcher* streams, WallPtzControl* ptz, std::function<void(bool)> allowDockedPtz,
                         QObject* parent)
    : QObject(parent)
    , m_buttons(buttons)
    , m_wall(wall)
    , m_switchMenu(switchMenu)
    , m_streams(streams)
    , m_ptz(ptz)
    , m_allowDockedPtz(std::move(allowDockedPtz))
{
}

void LivePageBar::showSelectedSound()
{
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    // With no cell or no channel the icon stays as it was; showCell() and cellsStopped() are what
    // set it to off.
    if (!cell || !cell->getChannel())
        return;
    setButtonIcon(m_buttons.volume, cell->tile()->isSoundOn() ? "playback-sound_on" : "playback-sound_off");
}

void LivePageBar::soundClicked()
{
    m_wall->controlBar()->hideControlBar();
    if (Model_ServiceLocator::getSettings()->enableMultiSound.value()) {
        // The wall gets the state from before the click, and the flag flips afterwards: the first
        // click passes false and leaves m_allSound true.
        m_wall->OpenOrCloseAllSound(m_allSound);
        if (m_allSound) {
            m_allSound = false;
            setButtonIcon(m_buttons.volume, "playback-sound_off");
        } else {
            m_allSound = true;
            setButtonIcon(m_buttons.volume, "playback-sound_on");
            m_wall->closeAllChannelSound();
        }
        return;
    }
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    if (cell && cell->getChannel()) {
        // With a single sound the tile toggles itself and the icon is read back from it, so no
        // flag is kept for this mode.
        cell->openOrCloseSound();
        showSelectedSound();
    }
}

void LivePageBar::recordClicked()
{
    if (!LiveEdition::brelvane()) {
        // The icon is not touched on this path; showCell() draws it from the tile's isRecording().
        m_wall->startOrStopRecord();
        return;
    }
    // As with the sound, the wall gets the old state: the first click passes false, then the flag
    // turns true and the icon changes to the recording one.
    m_wall->StartOrStopAllRecord(m_allRecord);
    m_allRecord = !m_allRecord;
    setButtonIcon(m_buttons.recording, m_allRecord ? "playback-record_r" : "playback-record");
}

void LivePageBar::captureClicked()
{
    if (LiveEdition::brelvane())
        m_wall->StartAllVideoCapture();
    else
        m_wall->startCapture();
}

void LivePageBar::stopAllClicked()
{
    if (!LiveEdition::brelvane()) {
        m_wall->stopAllPreview();
        m_switchMenu->StopSwitchTimer();
        return;
    }
    // What follows runs whichever way the toggle went. The buttons disabled here come back when
    // showCell() gets a cell with a channel.
    startOrStopAll();
    setButtonIcon(m_buttons.recording, "playback-record");
    m_buttons.recording->setEnabled(false);
    m_buttons.capture->setEnabled(false);
    m_buttons.streamMode->setEnabled(false);
    setButtonIcon(m_buttons.volume, "playback-sound_off");
    m_buttons.volume->setEnabled(false);
    // Matches the off icon set above, so the next sound click with several sounds allowed passes
    // false again.
    m_allSound = false;
}

void LivePageBar::startOrStopAll()
{
    // Starts out false, so a first click opens the wall. showCell() also sets it in Brelvane when
    // the cell has a channel, and the next click then stops the wall even if it was not opened
    // from this button.
    if (m_allPreview) {
        m_wall->stopAllPreview();
        setButtonIcon(m_buttons.stopAll, "mainview-play");
        m_allPreview = false;
        return;
    }
    m_wall->openAllPreview();
    m_wall->setLastOpening(TQVideoScreen::OpenedGroup, nullptr);
    setButtonIcon(m_buttons.stopAll, "mainview-stop");
    m_allPreview = true;
    m_switchMenu->StopSwitchTimer();
}

void LivePageBar::showCell(PreviewVideoFrame* cell)
{
    // A null channel stands for both no cell and an empty cell; the Brelvane branch tells the two
    // apart, the other one does not.
    TQGroupChannel* channel = cell ? cell->getChannel() : nullptr;
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    if (LiveEdition::brelvane()) {
        if (!cell) {
            m_buttons.recording->setEnabled(false);
            m_buttons.capture->setEnabled(false);
            m_buttons.streamMode->setEnabled(false);
            m_buttons.volume->setEnabled(false);
            return;
        }
        // An empty cell leaves the buttons as they are in Brelvane, unlike no cell at all, which
        // disables them.
        if (!channel)
            return;
        m_buttons.recording->setEnabled(true);
        m_buttons.capture->setEnabled(true);
        m_buttons.streamMode->setEnabled(true);
        // Both reduced types show the same icon, but the mode handed over depends on the device
        // and not on the stored type: an IP camera's channel stored as 1 still gives mode 2. A
        // channel without a device counts as kind 0 and gives 1.
        if (channel->StreamType == 1 || channel->StreamType == 2) {
            const int kind = channel->m_device ? channel->m_device->devKind() : 0;
            m_streams->setStreamMode(kind == DeviceKind::IpChannelRecorder || kind == DeviceKind::IpCamera ? 2 : 1);
            setButtonIcon(m_buttons.streamMode, "mainview_SD");
        } else {
            m_streams->setStreamMode(0);
            setButtonIcon(m_buttons.streamMode, "mainview_HD");
        }
        m_buttons.volume->setEnabled(true);
        setButtonIcon(m_buttons.stopAll, "mainview-stop");
        m_allPreview = true;
        // The panel needs both the user's PTZ right and the device's remote right number 2 for
        // this channel.
        if (TQGroupDevice* groupDevice = channel->getGroupDev())
            m_allowDockedPtz(rights->userPtz(channel) && groupDevice->devRemoteRight(2, channel));
        return;
    }
    if (!channel) {
        m_ptz->hidePtzPanel();
        m_buttons.capture->setEnabled(false);
        m_buttons.recording->setEnabled(false);
        setButtonIcon(m_buttons.recording, "playback-record");
        setButtonIcon(m_buttons.volume, "playback-sound_off");
        m_buttons.volume->setEnabled(false);
        return;
    }
    // This can only hide the panel; gaining the right does not open it.
    if (!rights->userPtz(channel))
        m_ptz->hidePtzPanel();
    // From here on cell is not null, since a channel was found through it. Snapshot and recording
    // follow the user's rights, while the sound button needs none.
    m_buttons.capture->setEnabled(rights->userCapture(channel));
    m_buttons.recording->setEnabled(rights->userRecord(channel));
    m_buttons.volume->setEnabled(true);
    setButtonIcon(m_buttons.volume, cell->tile()->isSoundOn() ? "playback-sound_on" : "playback-sound_off");
    setButtonIcon(m_buttons.recording, cell->tile()->isRecording() ? "playback-record_r" : "playback-record");
}

void LivePageBar::cellsStopped()
{
    // While any cell still plays, the sound button and m_allSound are left alone, so a caller may
    // report each stop as it happens.
    if (!m_wall->isAllPreviewStop())
        return;
    setButtonIcon(m_buttons.volume, "playback-sound_off");
    m_buttons.volume->setEnabled(false);
    m_allSound = false;
}
