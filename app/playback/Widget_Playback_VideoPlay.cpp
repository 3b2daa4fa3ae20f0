// Opening and closing a remote playback window's stream and its play
// controls: play alone or as a member of the page's group, pause, single
// frame, the speed ladders with the key-frame-only rule of fast play, and
// moves to a new position, which wait for the device on a worker.
#include "Widget_Playback_Video.h"

#include "PlaybackModes.h"
#include "PlaybackRecord.h"
#include "PlaybackReposition.h"
#include "Widget_Playback_TimeCtrl.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>
#include <Widget_Video.h>

#include <QDate>
#include <QLabel>
#include <QTimer>

namespace
{
constexpr uint32_t kStartAtOnce = 64;
constexpr uint32_t kJoinGroup = 128;
// Counted in bytes from the start of LoginRsp, so it depends on the exact layout of that struct.
constexpr int kCapabilityByte = 282;
} // namespace

// Opens a stream for the whole day, or returns an already open one to normal speed. Checks for
// recordings, rights and a usable device come first, and each failure returns before anything is
// opened.
void Widget_Playback_Video::play(QPlayHandle group)
{
    if (!m_channel)
        return;
    m_group = group;
    if (!m_ruler || m_ruler->GetWndRecFileNum(m_index) <= 0)
        return;
    if (!rights().userPlayback(m_channel)) {
        refuse(1167);
        return;
    }
    TQDevice* d = device();
    // Without a device there is no login reply to read and nothing to play.
    if (!d)
        return;
    LoginRsp reply{};
    // Refreshed at every play that gets this far; a failed query gives 0, which turns the
    // key-frame rule off in IsOnlyIFrame().
    m_capability = d->getDevinfo(d->devConnection(), &reply) == 0 ? reinterpret_cast<const uint8_t*>(&reply)[kCapabilityByte] : 0;
    if (!deviceUsable(d)) {
        Msg() << LoadStringFromID(1168);
        return;
    }
    if (m_mode != PlaybackModes::Stopped) {
        m_mode = PlaybackModes::Normal;
        // Leaving key-frame play takes three steps in order: command 0 ends it, the position is
        // requested again from the time played, and only then is normal mode set.
        if (m_keyFramesOnly) {
            m_keyFramesOnly = false;
            if (m_capability != 0 && m_playback)
                adapter().playControl(d->devConnection(), m_playback, 0);
            repositionToPlayedTime();
        }
        adapter().setPlayMode(d->devConnection(), playHandle(), PlaybackModes::Normal, 0);
        changeBtnStatus(0, m_synchronised);
        return;
    }
    const QDate day = m_day ? *m_day : QDate();
    if (!day.isValid())
        return;
    QTQNetRecordPlayParam param{};
    param.channel = m_channel->NO;
    param.recordType = uint32_t(m_recType);
    param.start = PlaybackRecord::dayTime(day, 0, 0, 0);
    param.end = PlaybackRecord::dayTime(day, 23, 59, 59);
    param.user = this;
    param.receiver = this;
    param.option = uint8_t(m_streamType);
    PlayPreviewParam preview{};
    preview.widget = m_surface;
    preview.syncPlay = reinterpret_cast<void*>(group);
    // For group 0 the flag is 64, otherwise 128.
    preview.flags = group == 0 ? kStartAtOnce : kJoinGroup;
    _TQ_PREVIEW_* record = adapter().startPlayback(d->devConnection(), &param, &preview);
    if (!record)
        return;
    // playHandle() reads this record, so the assignment comes before the surface is given its
    // handle.
    m_playback = record;
    m_surface->factory = static_cast<QTQwinFactory*>(d->devConnection());
    m_surface->playHandle = playHandle();
    m_surface->playing = true;
    m_mode = PlaybackModes::Normal;
    m_channel->setPlaybackStatus(TQGroupChannel::OpenOnline, true);
    const TQGroupDevice* gd = m_channel->getGroupDev();
    const TQGroup* g = gd ? gd->getGroup() : nullptr;
    TQLog::StartRemotePlaybackOperation(g ? g->ID : -1, gd ? gd->ID : -1, m_channel->ID);
    m_synchronised = group != 0;
    // Timer and ruler pointer are started only for a window playing alone; stop() undoes them
    // under the same condition.
    if (!m_synchronised) {
        m_titleTimer->start();
        m_ruler->ShowPointer(m_index, true, false);
    }
    changeBtnStatus(0, m_synchronised);
    emit playStatusChanged(true);
}

void Widget_Playback_Video::pause()
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return;
    // The mode is stored first, since both the adapter call and changeBtnStatus() take it from
    // there.
    m_mode = PlaybackModes::Paused;
    adapter().setPlayMode(d->devConnection(), playHandle(), m_mode, 0);
    changeBtnStatus(0, m_synchronised);
}

void Widget_Playback_Video::single()
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return;
    m_mode = PlaybackModes::Single;
    adapter().setPlayMode(d->devConnection(), playHandle(), m_mode, 0);
    changeBtnStatus(0, m_synchronised);
}

// The next step is worked out from the current mode, so repeated clicks walk along the ladder one
// step at a time; applyMode() then carries it out.
void Widget_Playback_Video::slow() { applyMode(PlaybackModes::windowSlower(m_mode)); }
void Widget_Playback_Video::fast() { applyMode(PlaybackModes::windowFaster(m_mode)); }

// Sets a speed together with its key-frame rule. With a capability other than 0, going from a fast
// mode to one that is not fast sends command 0, requests the played position again and then sets
// the mode with the value for all frames.
void Widget_Playback_Video::applyMode(int mode)
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return;
    m_mode = mode;
    // Saved because IsOnlyIFrame() overwrites the flag, and the change from true to false is what
    // calls for the reposition below.
    const bool before = m_keyFramesOnly;
    IsOnlyIFrame(mode);
    // Has to follow IsOnlyIFrame(), as it depends on the new flag.
    const int value = PlaybackModes::keyFrameModeValue(m_keyFramesOnly, m_capability);
    if (before && !m_keyFramesOnly)
        repositionToPlayedTime();
    adapter().setPlayMode(d->devConnection(), playHandle(), mode, value);
    changeBtnStatus(0, m_synchronised);
}

// Makes the key-frame flag follow the mode: on for fast modes, off for others. A device with
// capability 0 always keeps it off.
void Widget_Playback_Video::IsOnlyIFrame(int mode)
{
    TQDevice* d = device();
    if (!d)
        return;
    if (m_capability == 0) {
        m_keyFramesOnly = false;
        return;
    }
    const bool before = m_keyFramesOnly;
    m_keyFramesOnly = PlaybackModes::isFast(mode);
    if (!m_playback)
        return;
    // The device hears only of changes: moving from one fast step to the next sends nothing.
    // Turning the rule on also sends nothing when the capability has no command, that is when
    // keyFrameCommand() gives 0.
    if (before && !m_keyFramesOnly)
        adapter().playControl(d->devConnection(), m_playback, 0);
    else if (!before && m_keyFramesOnly && PlaybackModes::keyFrameCommand(m_capability))
        adapter().playControl(d->devConnection(), m_playback, PlaybackModes::keyFrameCommand(m_capability));
}

void Widget_Playback_Video::ChangePlayTime(int hour, int minute, int second)
{
    if (!m_day || !m_day->isValid())
        return;
    // Start is the time asked for, end is the last second of the same day, so playing carries on
    // from there.
    ReposRecordDataReq req{};
    req.start = PlaybackRecord::dayTime(*m_day, hour, minute, second);
    req.end = PlaybackRecord::dayTime(*m_day, 23, 59, 59);
    reposition(req);
}

void Widget_Playback_Video::reposition(const ReposRecordDataReq& req)
{
    TQDevice* d = device();
    if (!m_playback || !d)
        return;
    // The call gate of the device goes along with the record, and the title shows the waiting text
    // until the helper is done or the window stops.
    m_reposition->move(&adapter(), d->callGate(), m_playback, req);
    showWaiting(true);
}

bool Widget_Playback_Video::isRepositioning() const { return m_reposition->busy(); }

void Widget_Playback_Video::showWaiting(bool on)
{
    if (on == m_waiting)
        return;
    // Set ahead of the title update, which does nothing while a wait is on.
    m_waiting = on;
    if (on)
        m_time->setText(LoadStringFromID(660)); // waiting for the device's answer
    else if (m_playback)
        SetTitelTime();
}

void Widget_Playback_Video::repositionToPlayedTime()
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return;
    // The position is read from the adapter and not from the title, which may be up to a second
    // old or show the waiting text.
    const uint64_t us = adapter().curPlayedTime(d->devConnection(), playHandle());
    const QTime t = FileSearch::changeQuint64ToTime(us).time();
    ChangePlayTime(t.hour(), t.minute(), t.second());
}

// ---- stop -------------------------------------------------------------------------

void Widget_Playback_Video::stop()
{
    TQDevice* d = device();
    if (!m_channel || !m_playback || !d)
        return;
    // Clip, zoom and sound need the open playback to shut down, so they go before the stream.
    if (m_clip)
        record();
    if (m_zoomOn)
        zoom();
    if (m_soundOn)
        closeSound();
    // A move still waiting for the device is returned by the stop.
    m_reposition->forget(m_playback);
    adapter().stopPlayback(d->devConnection(), m_playback);
    m_reposition->settle();
    // Reset by hand, because showWaiting(false) would query the time of the stream just closed.
    m_waiting = false;
    const TQGroupDevice* gd = m_channel->getGroupDev();
    const TQGroup* g = gd ? gd->getGroup() : nullptr;
    TQLog::StopRemotePlaybackOperation(g ? g->ID : -1, gd ? gd->ID : -1, m_channel->ID);
    m_mode = PlaybackModes::Stopped;
    m_time->setText(QString::fromLatin1(kNoTime));
    // From here on the window counts as closed, and a further stop() returns at its first check.
    m_playback = nullptr;
    m_surface->playHandle = 0;
    m_surface->playing = false;
    m_surface->setAttribute(Qt::WA_PaintOnScreen, false);
    m_channel->setPlaybackStatus(d->devStatus() == TQDevice::DEV_CONNECTING ? TQGroupChannel::ClosedOffline
                                                                         : TQGroupChannel::ClosedOnline,
                                 true);
    if (!m_synchronised) {
        m_titleTimer->stop();
        m_ruler->ShowPointer(m_index, false, false);
        m_ruler->SetPointerPos(m_index, 0, 0, 0, false);
    }
    changeBtnStatus(0, m_synchronised);
    // Cleared so that the next playback starts with all frames and no leftover key-frame state.
    m_keyFramesOnly = false;
    update();
    emit playStatusChanged(false);
}
