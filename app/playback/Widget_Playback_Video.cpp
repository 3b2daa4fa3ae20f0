/*
 * Turns button clicks, menu entries and adapter messages into calls on one shared playback
 * adapter, and shows the outcome in the title, the control bar and the time ruler. play() opens a
 * stream and keeps its record in m_playback, which the other operations test before they act;
 * stop() closes the stream and clears it. Speed, zoom, clips, sound and moves are left to helper
 * objects, most of which are handed a fresh play from current() at each call. A channel, a valid
 * day and recordings on the ruler must be in place before play() can open anything. The selection
 * belongs to the host, so the windows share it.
 */
#include "Widget_Playback_Video.h"

#include "PlaybackAdapter.h"
#include "PlaybackCapture.h"
#include "PlaybackModes.h"
#include "PlaybackRecord.h"
#include "PlaybackReposition.h"
#include "PlaybackRights.h"
#include "PlaybackSound.h"
#include "PlaybackSpeed.h"
#include "PlaybackWindowControls.h"
#include "PlaybackZoom.h"
#include "Widget_Playback_TimeCtrl.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>
#include <TQSeam.h>
#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>

#include <TQLogging.h>
#include <QTQCodeEvent.h>

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The selector names the object, so the border is drawn on this frame and not on the widgets
// inside it. It matches only while the constructor sets the same object name.
const char* const kSelectedStyle = "QFrame#Widget_Playback_Video{border:1px solid rgb(255,255,0);}";
const char* const kUnselectedStyle = "QFrame#Widget_Playback_Video{border:1px solid rgb(0,0,0);}";
const char* const kNoTime = "0000-00-00 00:00:00";
// Compared with QEvent::type(). Qt hands types from QEvent::User (1000) upwards to customEvent(),
// so 1005 arrives there.
constexpr int kPlaybackMessage = 1005;
constexpr int kEndOfRecords = 11;
constexpr int kPlayingLocally = 306;
constexpr uint32_t kStartAtOnce = 64;
constexpr uint32_t kJoinGroup = 128;
// An offset in bytes from the start of LoginRsp, read without a field name; any change to that
// struct's layout changes what play() reads.
constexpr int kCapabilityByte = 282;

PlaybackAdapter& adapter() { return TQSeam<PlaybackAdapter>::one(); }
const PlaybackRights& rights() { return TQSeam<PlaybackRights>::one(); }

using Controls = PlaybackWindowControls;

} // namespace

// The order of the last three calls matters: CreateConnection() connects objects that
// buildControls() makes, and changeBtnStatus() reads the mode from m_speed and applies it to
// m_controls.
Widget_Playback_Video::Widget_Playback_Video(QWidget* parent, PlaybackWindowHost* host, Widget_Playback_TimeCtrl* ruler)
    : QFrame(parent), m_host(host), m_ruler(ruler)
{
    setObjectName(QStringLiteral("Widget_Playback_Video"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QString::fromLatin1(kUnselectedStyle));
    buildControls();
    CreateConnection();
    changeBtnStatus(0, false);
}

// The child widgets still exist here, because QObject deletes children only after this body has
// run, so stop() can still write to the title and the surface.
Widget_Playback_Video::~Widget_Playback_Video()
{
    // A group member's playback is the page's to stop.
    if (m_playback && !m_synchronised)
        stop();
    // Without this the host would keep a dangling pointer, and the next window to be selected
    // would call selected(false) on it.
    if (m_host && m_host->m_selected == this)
        m_host->m_selected = nullptr;
}

// Builds from top to bottom: a title row of 20 pixels, the surface, then the control bar.
// m_controls has to exist before the clip and sound helpers, which take its buttons, and m_surface
// before the zoom.
void Widget_Playback_Video::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* titlebar = new QWidget(this);
    titlebar->setObjectName(QStringLiteral("titlebar"));
    titlebar->setFixedHeight(20);
    auto* titleLayout = new QHBoxLayout(titlebar);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(5, 0, 5, 0);
    m_title = new QLabel(QStringLiteral("Window01"), titlebar);
    m_title->setObjectName(QStringLiteral("window"));
    m_time = new QLabel(QString::fromLatin1(kNoTime), titlebar);
    m_time->setObjectName(QStringLiteral("datetime"));
    titleLayout->addWidget(m_title);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_time);
    layout->addWidget(titlebar);

    // The play library draws into the surface's own view.
    m_surface = new Widget_Video(this);
    m_surface->setObjectName(QStringLiteral("video"));
    m_surface->setMinimumSize(16, 16);
    m_surface->setMouseTracking(true);
    // The stretch of 1 gives the surface all the height that the title row and the bar leave over.
    layout->addWidget(m_surface, 1);

    m_controls = new PlaybackWindowControls(this);
    layout->addWidget(m_controls->bar());

    // Refreshes the title once a second. It is started by play() only for a window playing alone.
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
    m_reposition = new PlaybackReposition(this);
    m_speed = new PlaybackSpeed(this);
    m_capture = new PlaybackCapture(m_controls->button(Controls::Record), this);
    // The sound gets a function instead of a play, so it can look up the playback open at the
    // moment it acts, not the one that was open at construction.
    m_sound = new PlaybackSound(m_controls->button(Controls::Sound), [this] { return current(); }, this);
    // A release after any move of the pointer zooms further in, as the
    // remote windows always did.
    PlaybackZoom::Play zoomPlay;
    // Both functions look up the device and the play handle when called, so the one zoom object
    // serves each later playback of this window.
    zoomPlay.registerDraw = [this](QTQDrawCallback callback, void* user) {
        return adapter().registerDraw(device()->devConnection(), playHandle(), callback, user, m_surface);
    };
    zoomPlay.setViewArea = [this](tagMYRECT& area, int width, int height) {
        if (TQDevice* d = device())
            adapter().setViewArea(d->devConnection(), playHandle(), area, width, height);
    };
    m_zoom = new PlaybackZoom(m_surface, {TQZoomBand::StepAfter::AnyMove, {0, 0, 0, 0}, false}, zoomPlay, this);
}

void Widget_Playback_Video::CreateConnection()
{
    using Slot = void (Widget_Playback_Video::*)();
    // One row per control, so that its button and its menu entry run the same slot. qOverload<>()
    // picks the play() without arguments, which plays alone with group 0.
    const std::pair<Controls::Control, Slot> operations[] = {
        {Controls::Play, qOverload<>(&Widget_Playback_Video::play)},
        {Controls::Pause, &Widget_Playback_Video::pause},
        {Controls::Stop, &Widget_Playback_Video::stop},
        {Controls::Slow, &Widget_Playback_Video::slow},
        {Controls::Fast, &Widget_Playback_Video::fast},
        {Controls::Single, &Widget_Playback_Video::single},
        {Controls::Zoom, &Widget_Playback_Video::zoom},
        {Controls::Capture, &Widget_Playback_Video::capture},
        {Controls::Record, &Widget_Playback_Video::record},
        {Controls::Sound, &Widget_Playback_Video::sound},
        {Controls::Download, &Widget_Playback_Video::fileDownload},
    };
    for (const auto& [control, slot] : operations) {
        // The sound selects the window itself.
        if (control != Controls::Sound)
            connect(m_controls->button(control), &QToolButton::clicked, this, [this] { setSelected(true); });
        // Qt runs directly connected slots in the order of connection, so the window is already
        // selected when the operation itself starts.
        connect(m_controls->button(control), &QToolButton::clicked, this, slot);
        // The stop entry runs after the menu has closed.
        connect(m_controls->action(control), &QAction::triggered, this, slot,
                control == Controls::Stop ? Qt::QueuedConnection : Qt::AutoConnection);
    }
    connect(m_controls->fullScreenAction(), &QAction::triggered, this, [this] {
        if (m_host)
            m_host->FullScreen();
    });
    connect(m_titleTimer, &QTimer::timeout, this, &Widget_Playback_Video::SetTitelTime);
    // The waiting text goes first, so receivers of repositioned() find the title already brought
    // up to date.
    connect(m_reposition, &PlaybackReposition::done, this, [this] {
        showWaiting(false);
        emit repositioned();
    });
    // When the speed helper reports this, the device is asked to play on from the time now
    // reached.
    connect(m_speed, &PlaybackSpeed::allFramesAgain, this, &Widget_Playback_Video::repositionToPlayedTime);
}

QToolButton* Widget_Playback_Video::button(const QString& name) const { return m_controls->button(name); }
Widget_Video_Controlbar* Widget_Playback_Video::controlBar() const { return m_controls->bar(); }

void Widget_Playback_Video::setWindowText(const QString& text) { m_title->setText(text); }
QString Widget_Playback_Video::windowText() const { return m_title->text(); }
QString Widget_Playback_Video::titleTime() const { return m_time->text(); }

int Widget_Playback_Video::playMode() const { return m_speed->mode(); }
bool Widget_Playback_Video::isOnlyIFrameOn() const { return m_speed->keyFramesOnly(); }
bool Widget_Playback_Video::isRecording() const { return m_capture->isRecording(); }
bool Widget_Playback_Video::isZoomOn() const { return m_zoom->isOn(); }
QRect Widget_Playback_Video::zoomArea() const { return m_zoom->area(); }
QRect Widget_Playback_Video::dragRect() const { return m_zoom->band(); }
bool Widget_Playback_Video::isOpenSound() const { return m_sound->isOn(); }

// The host holds a single pointer, so at most one of its windows is selected; a window without a
// host never is.
bool Widget_Playback_Video::isSelected() const { return m_host && m_host->m_selected == this; }

TQDevice* Widget_Playback_Video::device() const { return m_channel ? m_channel->m_device : nullptr; }

// A channel recorder that has its channel information counts as usable whatever its own status
// says; any other device must be online.
bool Widget_Playback_Video::deviceUsable(const TQDevice* d) const
{
    return d && ((d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo()) || d->devStatus() == TQDevice::DEV_ONLINE);
}

// The play pointer passed as a number, with 0 standing for no playback.
unsigned long Widget_Playback_Video::playHandle() const
{
    return m_playback ? reinterpret_cast<unsigned long>(m_playback->play) : 0;
}

// Gathers connection, record and handle afresh for each operation. The empty result tests as
// false, which is how the callers skip their work when there is no device or no playback.
PlaybackPlay Widget_Playback_Video::current() const
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return {};
    return {d->devConnection(), m_playback, playHandle()};
}

// ---- play, pause, speeds --------------------------------------------------------

void Widget_Playback_Video::play(QPlayHandle group)
{
    if (!m_channel)
        return;
    // Stored before the remaining checks, so it changes even when the play is then refused.
    m_group = group;
    // Also guarantees that m_ruler is set for the pointer calls further down.
    if (!m_ruler || m_ruler->GetWndRecFileNum(m_index) <= 0)
        return;
    if (!rights().userPlayback(m_channel)) {
        refusePlaybackOperation(m_channel, 1167);
        return;
    }
    TQDevice* d = device();
    // Without a device there is no login reply to read and nothing to play.
    if (!d)
        return;
    // Read before the mode is looked at, so a return to normal speed works with the current
    // capability too. If the query fails, the capability becomes 0.
    LoginRsp reply{};
    m_speed->setCapability(d->getDevinfo(d->devConnection(), &reply) == 0
                               ? reinterpret_cast<const uint8_t*>(&reply)[kCapabilityByte]
                               : 0);
    if (!deviceUsable(d)) {
        Msg() << LoadStringFromID(1168);
        return;
    }
    // A window that is already open, for instance paused or playing fast, goes back to normal
    // speed here and opens no second stream. It keeps its place in or out of the group.
    if (m_speed->mode() != PlaybackModes::Stopped) {
        m_speed->normal({d->devConnection(), m_playback, playHandle()});
        changeBtnStatus(0, m_synchronised);
        return;
    }
    // The day belongs to the page and may have changed since setDate(), so it is read at this
    // moment. A null pointer yields an invalid QDate and ends the play.
    const QDate day = m_day ? *m_day : QDate();
    if (!day.isValid())
        return;
    QTQNetRecordPlayParam param{};
    param.channel = m_channel->NO;
    param.recordType = uint32_t(m_recType);
    // The request covers the whole day, from 00:00:00 to 23:59:59; a later start is chosen through
    // ChangePlayTime().
    param.start = PlaybackRecord::dayTime(day, 0, 0, 0);
    param.end = PlaybackRecord::dayTime(day, 23, 59, 59);
    param.user = this;
    // Names this window as receiver; playback messages are handled in customEvent().
    param.receiver = this;
    param.option = uint8_t(m_streamType);
    PlayPreviewParam preview{};
    preview.widget = m_surface;
    preview.syncPlay = reinterpret_cast<void*>(group);
    // Group 0 gives flag 64 and the window plays alone; any other group gives 128, with the
    // group's handle passed in syncPlay.
    preview.flags = group == 0 ? kStartAtOnce : kJoinGroup;
    _TQ_PREVIEW_* record = adapter().startPlayback(d->devConnection(), &param, &preview);
    // A failed start leaves mode, surface and channel status as they were, so play can simply be
    // pressed again.
    if (!record)
        return;
    // Must be set before playHandle() is called below, which reads the handle out of this record.
    m_playback = record;
    m_surface->factory = static_cast<QTQwinFactory*>(d->devConnection());
    m_surface->playHandle = playHandle();
    m_surface->playing = true;
    m_speed->started();
    m_channel->setPlaybackStatus(TQGroupChannel::OpenOnline, true);
    const TQGroupDevice* gd = m_channel->getGroupDev();
    // The log takes -1 for a group or device that the channel does not have.
    const TQGroup* g = gd ? gd->getGroup() : nullptr;
    TQLog::StartRemotePlaybackOperation(g ? g->ID : -1, gd ? gd->ID : -1, m_channel->ID);
    m_synchronised = group != 0;
    // A member of a group neither runs its own title timer nor shows its own pointer on the ruler.
    if (!m_synchronised) {
        m_titleTimer->start();
        m_ruler->ShowPointer(m_index, true, false);
    }
    changeBtnStatus(0, m_synchronised);
    emit playStatusChanged(true);
}

void Widget_Playback_Video::pause()
{
    // The mode is changed first and the buttons follow, because changeBtnStatus() reads the mode
    // back from m_speed. Single frame, slower and faster work the same way.
    if (const PlaybackPlay p = current()) {
        m_speed->pause(p);
        changeBtnStatus(0, m_synchronised);
    }
}

void Widget_Playback_Video::single()
{
    if (const PlaybackPlay p = current()) {
        m_speed->single(p);
        changeBtnStatus(0, m_synchronised);
    }
}

void Widget_Playback_Video::slow()
{
    if (const PlaybackPlay p = current()) {
        m_speed->slower(p);
        changeBtnStatus(0, m_synchronised);
    }
}

void Widget_Playback_Video::fast()
{
    if (const PlaybackPlay p = current()) {
        m_speed->faster(p);
        changeBtnStatus(0, m_synchronised);
    }
}

void Widget_Playback_Video::ChangePlayTime(int hour, int minute, int second)
{
    // Only the start moves; the end stays at the close of the day. Asked for 14:30:05, the request
    // runs from 14:30:05 to 23:59:59 on the window's day.
    if (!m_day || !m_day->isValid())
        return;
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
    // The record is handed to the helper while the move is under way, which is why stop() has to
    // make the helper forget it before closing the playback.
    m_reposition->move(&adapter(), d->callGate(), m_playback, req);
    showWaiting(true);
}

bool Widget_Playback_Video::isRepositioning() const { return m_reposition->busy(); }

void Widget_Playback_Video::showWaiting(bool on)
{
    // A second move asked for while the first still waits leaves the title alone.
    if (on == m_waiting)
        return;
    // Has to change before SetTitelTime() is called, since that returns early as long as m_waiting
    // is true.
    m_waiting = on;
    if (on)
        m_time->setText(LoadStringFromID(660)); // waiting for the device's answer
    else if (m_playback)
        SetTitelTime();
}

void Widget_Playback_Video::repositionToPlayedTime()
{
    const PlaybackPlay p = current();
    if (!p)
        return;
    // Only the time of day is taken from the played position; the date comes from m_day. A
    // position of 10:15:20 becomes a request from 10:15:20 to 23:59:59.
    const uint64_t us = adapter().curPlayedTime(p.connection, p.play);
    const QTime t = FileSearch::changeQuint64ToTime(us).time();
    ChangePlayTime(t.hour(), t.minute(), t.second());
}

// ---- stop -------------------------------------------------------------------------

void Widget_Playback_Video::stop()
{
    // A repeated call ends here, because the first one has set m_playback to null.
    TQDevice* d = device();
    if (!m_channel || !m_playback || !d)
        return;
    // Clip, zoom and sound are ended while the playback is still open: each works through
    // current(), which is empty once m_playback is cleared.
    if (m_capture->isRecording())
        record();
    if (m_zoom->isOn())
        zoom();
    if (m_sound->isOn())
        closeSound();
    // A move still waiting for the device is returned by the stop.
    m_reposition->forget(m_playback);
    adapter().stopPlayback(d->devConnection(), m_playback);
    // Follows stopPlayback() because that call is what releases a move still waiting.
    m_reposition->settle();
    // Cleared directly and not through showWaiting(false), which would ask for the played time of
    // a playback just closed, as m_playback is still set.
    m_waiting = false;
    const TQGroupDevice* gd = m_channel->getGroupDev();
    const TQGroup* g = gd ? gd->getGroup() : nullptr;
    TQLog::StopRemotePlaybackOperation(g ? g->ID : -1, gd ? gd->ID : -1, m_channel->ID);
    m_speed->stopped();
    m_time->setText(QString::fromLatin1(kNoTime));
    m_playback = nullptr;
    m_surface->playHandle = 0;
    m_surface->playing = false;
    // Returns the surface to Qt's normal buffered painting now that the play library no longer
    // draws into it.
    m_surface->setAttribute(Qt::WA_PaintOnScreen, false);
    // Only a device that is connecting marks the channel as closed offline; every other status
    // gives closed online.
    m_channel->setPlaybackStatus(d->devStatus() == TQDevice::DEV_CONNECTING ? TQGroupChannel::ClosedOffline
                                                                         : TQGroupChannel::ClosedOnline,
                                 true);
    // The flag still describes the playback that has just ended, so only a window that started its
    // own timer and pointer takes them down.
    if (!m_synchronised) {
        m_titleTimer->stop();
        m_ruler->ShowPointer(m_index, false, false);
        m_ruler->SetPointerPos(m_index, 0, 0, 0, false);
    }
    changeBtnStatus(0, m_synchronised);
    update();
    emit playStatusChanged(false);
}

void Widget_Playback_Video::zoom()
{
    if (m_channel && current())
        m_zoom->toggle();
}

void Widget_Playback_Video::clearChannelInfo()
{
    // The channel must stay while the window plays, because device() and therefore stop() reach
    // the device through it.
    if (m_playback)
        return;
    m_ruler->ClearWndRecFile(m_index);
    m_channel = nullptr;
}

// ---- title time ---------------------------------------------------------------------

void Widget_Playback_Video::SetTitelTime()
{
    TQDevice* d = device();
    if (!m_playback || !d || m_waiting)
        return;
    // For a channel recorder with channel information the state of the channel itself decides, and
    // it must be 2; for other devices the device status decides.
    const bool reachable = (d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo())
                               ? d->channelConnectState(m_channel->NO) == 2
                               : d->devStatus() == TQDevice::DEV_ONLINE;
    // With the device out of reach the title keeps the last time shown.
    if (!reachable)
        return;
    const uint64_t us = adapter().curPlayedTime(d->devConnection(), playHandle());
    // A played time of 0 is treated as no time yet, so neither title nor pointer jumps.
    if (us == 0)
        return;
    const QDateTime t = FileSearch::changeQuint64ToTime(us);
    m_time->setText(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (!m_synchronised)
        m_ruler->SetPointerPos(m_index, t.time().hour(), t.time().minute(), t.time().second(), false);
}

// ---- buttons ------------------------------------------------------------------------

void Widget_Playback_Video::changeBtnStatus(int, bool synchronised)
{
    // Overwrites the window's group flag, so callers that only want the buttons refreshed pass
    // m_synchronised back in.
    m_synchronised = synchronised;
    m_controls->apply(m_speed->mode(), synchronised, m_barOn);
    // Only the selected window reports its speed from here; setSelected() sends the same signal
    // when the selection changes.
    if (isSelected())
        emit speedStatusChanged(m_speed->mode(), m_synchronised);
}

void Widget_Playback_Video::showVideoCtrlBar(bool on)
{
    // Turning the bar on does not call show() here: the flag is passed on to apply() and lets
    // enterEvent() show the bar when the pointer comes in.
    m_barOn = on;
    if (!on) {
        m_controls->bar()->setMenuHide();
        m_controls->bar()->hide();
    }
    changeBtnStatus(0, m_synchronised);
}

// ---- selection ------------------------------------------------------------------------

void Widget_Playback_Video::selected(bool on)
{
    setStyleSheet(QString::fromLatin1(on ? kSelectedStyle : kUnselectedStyle));
}

void Widget_Playback_Video::setSelected(bool select)
{
    // Further clicks in the selected window stop here, so they neither touch the sound nor send
    // the signals again.
    if (!m_host || m_host->m_selected == this)
        return;
    // With A selected and B clicked, A loses its border and is muted, then B becomes the host's
    // selection, gets the border and is unmuted. Muting first keeps the two from sounding
    // together.
    if (Widget_Playback_Video* previous = m_host->m_selected) {
        previous->selected(false);
        previous->closeSoundSwitchVideo();
    }
    if (select) {
        m_host->m_selected = this;
        selected(true);
        openSoundSwitchVideo();
    } else {
        // No window is selected after this, and the previous one stays muted.
        m_host->m_selected = nullptr;
    }
    emit curIndexChanged();
    emit speedStatusChanged(m_speed->mode(), m_synchronised);
}

void Widget_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button selects, so the menu opened by the right button acts on the window that is
    // now selected.
    setSelected(true);
    if (event->button() == Qt::RightButton)
        m_controls->popupMenu(event->globalPosition().toPoint(), m_host && m_host->isFullScreen(),
                              m_capture->isRecording(), m_sound->isOn());
    QFrame::mousePressEvent(event);
}

void Widget_Playback_Video::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit mouseDoubleClickSignal();
    QFrame::mouseDoubleClickEvent(event);
}

void Widget_Playback_Video::enterEvent(QEnterEvent* event)
{
    if (m_barOn)
        m_controls->bar()->show();
    QFrame::enterEvent(event);
}

void Widget_Playback_Video::leaveEvent(QEvent* event)
{
    // A leave event can also arrive while the pointer is still over the frame, for example when a
    // popup opens, so the real cursor position decides.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_controls->bar()->setMenuHide();
        m_controls->bar()->hide();
    }
    QFrame::leaveEvent(event);
}

void Widget_Playback_Video::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches the page's windows container, which toggles full screen.
    event->ignore();
}

// ---- snapshot, clip, sound, download ------------------------------------------------------

void Widget_Playback_Video::capture()
{
    if (const PlaybackPlay p = current())
        m_capture->snapshot(p, m_channel);
}

void Widget_Playback_Video::record()
{
    // One call both starts and ends a clip; stop() relies on this to finish a clip that is
    // running.
    if (const PlaybackPlay p = current())
        m_capture->clip(p, m_channel);
}

void Widget_Playback_Video::openSound()
{
    if (m_channel && !device())
        return;
    if (m_channel && m_playback)
        m_sound->open(current());
    // Sent even when there was no playback to open the sound for, so receivers should ask
    // isOpenSound() for the actual state.
    emit soundStateChanged();
}

void Widget_Playback_Video::closeSound()
{
    if (m_channel && !device())
        return;
    if (m_channel && m_playback)
        m_sound->close(current());
    emit soundStateChanged();
}

void Widget_Playback_Video::sound()
{
    // Selecting first mutes the window selected before, so its sound is gone before this one is
    // switched.
    setSelected(true);
    if (m_sound->isOn())
        closeSound();
    else
        openSound();
}

// Used when the selection moves. Unlike closeSound() and openSound(), these do not send
// soundStateChanged().
void Widget_Playback_Video::closeSoundSwitchVideo() { m_sound->mute(); }
void Widget_Playback_Video::openSoundSwitchVideo() { m_sound->unmute(); }
void Widget_Playback_Video::setSoundValue(int value) { m_sound->setVolume(value); }

void Widget_Playback_Video::fileDownload()
{
    // Lacking the download right ends in the refusal message, and the page is not told of any
    // dialog.
    if (m_channel && !rights().userDownload(m_channel)) {
        refusePlaybackOperation(m_channel, 1166);
        return;
    }
    emit downloadDialogOpened(this);
}

// ---- adapter messages ----------------------------------------------------------------------

void Widget_Playback_Video::customEvent(QEvent* event)
{
    if (event->type() != kPlaybackMessage)
        return;
    qCDebug(lcPlayback) << "PlaybackInfoEvent";
    // The cast rests on the type check above: each event of type 1005 sent to this window must be
    // a QTQCodeEvent.
    const int code = static_cast<QTQCodeEvent*>(event)->code();
    // Ends every playback of the host, not just the one in this window.
    if (code == kPlayingLocally) {
        Msg() << LoadStringFromID(1171);
        if (m_host)
            m_host->stopAllPlayback();
    } else if (code == kEndOfRecords) {
        // A group member leaves the decision to the page, as its destructor does; a window playing
        // alone closes its own stream.
        if (m_synchronised)
            emit filePlayEnd();
        else
            stop();
    }
}
