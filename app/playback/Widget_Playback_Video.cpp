#include "Widget_Playback_Video.h"

#include "PlaybackAdapter.h"
#include "PlaybackModes.h"
#include "PlaybackRecord.h"
#include "PlaybackReposition.h"
#include "PlaybackRights.h"
#include "Widget_Playback_TimeCtrl.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <FileSearch.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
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
#include <TQAppSettings.h>

#include <QAction>
#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const char* const kSelectedStyle = "QFrame#Widget_Playback_Video{border:1px solid rgb(255,255,0);}";
const char* const kUnselectedStyle = "QFrame#Widget_Playback_Video{border:1px solid rgb(0,0,0);}";
const char* const kNoTime = "0000-00-00 00:00:00";
constexpr int kPlaybackMessage = 1005;
constexpr int kEndOfRecords = 11;
constexpr int kPlayingLocally = 306;
constexpr uint32_t kStartAtOnce = 64;
constexpr uint32_t kJoinGroup = 128;
constexpr int kCapabilityByte = 282;

PlaybackAdapter& adapter() { return TQSeam<PlaybackAdapter>::one(); }
const PlaybackRights& rights() { return TQSeam<PlaybackRights>::one(); }

QIcon icon(const char* name) { return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))); }

tagMYRECT myRect(const QRect& r) { return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()}; }

} // namespace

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
    changeBtnStatus(0, false);
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
    connect(m_titleTimer, &QTimer::timeout, this, &Widget_Playback_Video::SetTitelTime);
    m_reposition = new PlaybackReposition(this);
    connect(m_reposition, &PlaybackReposition::done, this, [this] {
        showWaiting(false);
        emit repositioned();
    });
}

Widget_Playback_Video::~Widget_Playback_Video()
{
    // A group member's playback is the page's to stop.
    if (m_playback && !m_synchronised)
        stop();
    if (m_host && m_host->m_selected == this)
        m_host->m_selected = nullptr;
}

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

    // The play library draws into the surface's own view; the window
    // watches its mouse for the digital zoom.
    m_surface = new Widget_Video(this);
    m_surface->setObjectName(QStringLiteral("video"));
    m_surface->setMinimumSize(16, 16);
    m_surface->setMouseTracking(true);
    m_surface->installEventFilter(this);
    layout->addWidget(m_surface, 1);

    m_menu = new QMenu(this);
    auto make = [&](Control& c, const char* name, const char* iconName, int text, int size, void (Widget_Playback_Video::*slot)(), bool selects) {
        c.button = new QToolButton;
        c.button->setObjectName(QString::fromLatin1(name));
        c.button->setIcon(icon(iconName));
        c.button->setIconSize(QSize(size, size));
        c.button->setAutoRaise(true);
        c.button->setToolTip(LoadStringFromID(text));
        if (selects)
            connect(c.button, &QToolButton::clicked, this, [this] { setSelected(true); });
        connect(c.button, &QToolButton::clicked, this, slot);
        c.action = new QAction(icon(iconName), LoadStringFromID(text), this);
        connect(c.action, &QAction::triggered, this, slot);
    };
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    const char* const slowIcon = settings->bool_support_company_GIRU || settings->bool_support_company_KOZ
                                     ? "playback-back_sky"
                                     : "playback-back";
    make(m_play, "play", "mainview-play", 1156, 16, qOverload<>(&Widget_Playback_Video::play), true);
    make(m_pause, "pause", "playback-stop", 1157, 16, &Widget_Playback_Video::pause, true);
    make(m_stop, "stop", "playback-exit", 1158, 16, &Widget_Playback_Video::stop, true);
    make(m_slow, "slow", slowIcon, 1159, 16, &Widget_Playback_Video::slow, true);
    make(m_fast, "fast", "playback-forward", 1160, 16, &Widget_Playback_Video::fast, true);
    make(m_single, "single", "playback-ff", 1161, 16, &Widget_Playback_Video::single, true);
    make(m_zoom, "zoom", "playback-zoomout", 1151, 20, &Widget_Playback_Video::zoom, true);
    make(m_capture, "capture", "playback-capture", 1152, 16, &Widget_Playback_Video::capture, true);
    make(m_record, "record", "playback-record", 1153, 16, &Widget_Playback_Video::record, true);
    make(m_soundCtl, "sound", "playback-sound_off", 1154, 16, &Widget_Playback_Video::sound, false);
    make(m_download, "download", "playback-download", 1155, 16, &Widget_Playback_Video::fileDownload, true);
    QList<QToolButton*> left{m_play.button, m_pause.button, m_stop.button, m_slow.button, m_fast.button, m_single.button};
    QList<QToolButton*> right{m_zoom.button, m_capture.button, m_record.button, m_soundCtl.button, m_download.button};
    m_bar = new Widget_Video_Controlbar(this, left, right);
    m_bar->setObjectName(QStringLiteral("controlbar"));
    m_bar->hide();
    layout->addWidget(m_bar);

    // The stop entry runs after the menu has closed.
    disconnect(m_stop.action, &QAction::triggered, this, nullptr);
    connect(m_stop.action, &QAction::triggered, this, &Widget_Playback_Video::stop, Qt::QueuedConnection);
    m_menu->addActions({m_play.action, m_pause.action, m_stop.action, m_fast.action, m_slow.action, m_single.action});
    m_menu->addSeparator();
    m_menu->addActions({m_zoom.action, m_capture.action, m_record.action, m_soundCtl.action, m_download.action});
    m_menu->addSeparator();
    m_fullScreen = m_menu->addAction(QIcon(Model_IconProvider::GetByName("mainview-fullscreen")), QString());
    connect(m_fullScreen, &QAction::triggered, this, [this] {
        if (m_host)
            m_host->FullScreen();
    });
}

QToolButton* Widget_Playback_Video::button(const QString& name) const
{
    // The bar names its buttons "left" and "right" for the style sheet.
    const std::pair<const char*, const Control*> named[] = {
        {"play", &m_play},       {"pause", &m_pause},     {"stop", &m_stop},       {"fast", &m_fast},
        {"slow", &m_slow},       {"single", &m_single},   {"zoom", &m_zoom},       {"capture", &m_capture},
        {"record", &m_record},   {"sound", &m_soundCtl}, {"download", &m_download}};
    for (const auto& n : named)
        if (name == QLatin1String(n.first))
            return n.second->button;
    return nullptr;
}

void Widget_Playback_Video::setWindowText(const QString& text) { m_title->setText(text); }
QString Widget_Playback_Video::windowText() const { return m_title->text(); }
QString Widget_Playback_Video::titleTime() const { return m_time->text(); }

bool Widget_Playback_Video::isSelected() const { return m_host && m_host->m_selected == this; }

TQDevice* Widget_Playback_Video::device() const { return m_channel ? m_channel->m_device : nullptr; }

bool Widget_Playback_Video::deviceUsable(const TQDevice* d) const
{
    return d && ((d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo()) || d->devStatus() == TQDevice::DEV_ONLINE);
}

unsigned long Widget_Playback_Video::playHandle() const
{
    return m_playback ? reinterpret_cast<unsigned long>(m_playback->play) : 0;
}

void Widget_Playback_Video::refuse(int operationText) const
{
    Msg() << (LoadStringFromID(1489) + QString::number(m_channel->NO + 1) + LoadStringFromID(operationText));
}

// ---- play, pause, speeds --------------------------------------------------------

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
    m_capability = d->getDevinfo(d->devConnection(), &reply) == 0 ? reinterpret_cast<const uint8_t*>(&reply)[kCapabilityByte] : 0;
    if (!deviceUsable(d)) {
        Msg() << LoadStringFromID(1168);
        return;
    }
    if (m_mode != PlaybackModes::Stopped) {
        m_mode = PlaybackModes::Normal;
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
    preview.flags = group == 0 ? kStartAtOnce : kJoinGroup;
    _TQ_PREVIEW_* record = adapter().startPlayback(d->devConnection(), &param, &preview);
    if (!record)
        return;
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

void Widget_Playback_Video::slow() { applyMode(PlaybackModes::windowSlower(m_mode)); }
void Widget_Playback_Video::fast() { applyMode(PlaybackModes::windowFaster(m_mode)); }

void Widget_Playback_Video::applyMode(int mode)
{
    TQDevice* d = device();
    if (!d || !m_playback)
        return;
    m_mode = mode;
    const bool before = m_keyFramesOnly;
    IsOnlyIFrame(mode);
    const int value = PlaybackModes::keyFrameModeValue(m_keyFramesOnly, m_capability);
    if (before && !m_keyFramesOnly)
        repositionToPlayedTime();
    adapter().setPlayMode(d->devConnection(), playHandle(), mode, value);
    changeBtnStatus(0, m_synchronised);
}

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
    if (before && !m_keyFramesOnly)
        adapter().playControl(d->devConnection(), m_playback, 0);
    else if (!before && m_keyFramesOnly && PlaybackModes::keyFrameCommand(m_capability))
        adapter().playControl(d->devConnection(), m_playback, PlaybackModes::keyFrameCommand(m_capability));
}

void Widget_Playback_Video::ChangePlayTime(int hour, int minute, int second)
{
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
    m_reposition->move(&adapter(), d->callGate(), m_playback, req);
    showWaiting(true);
}

bool Widget_Playback_Video::isRepositioning() const { return m_reposition->busy(); }

void Widget_Playback_Video::showWaiting(bool on)
{
    if (on == m_waiting)
        return;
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
    m_waiting = false;
    const TQGroupDevice* gd = m_channel->getGroupDev();
    const TQGroup* g = gd ? gd->getGroup() : nullptr;
    TQLog::StopRemotePlaybackOperation(g ? g->ID : -1, gd ? gd->ID : -1, m_channel->ID);
    m_mode = PlaybackModes::Stopped;
    m_time->setText(QString::fromLatin1(kNoTime));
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
    m_keyFramesOnly = false;
    update();
    emit playStatusChanged(false);
}

// ---- digital zoom -------------------------------------------------------------------

void Widget_Playback_Video::zoom()
{
    TQDevice* d = device();
    if (!m_playback || !m_channel || !d)
        return;
    if (!m_zoomOn) {
        if (adapter().registerDraw(d->devConnection(), playHandle(), &Widget_Playback_Video::DrawCallback, this,
                                   m_surface)
            != 0)
            return;
        m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
        m_zoomOn = true;
    } else {
        adapter().registerDraw(d->devConnection(), playHandle(), nullptr, this, m_surface);
        tagMYRECT whole{0, 0, 0, 0};
        adapter().setViewArea(d->devConnection(), playHandle(), whole, 0, 0);
        m_surface->unsetCursor();
        m_zoomOn = false;
    }
    m_zoomBand.reset();
}

bool Widget_Playback_Video::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface || !m_zoomOn)
        return QFrame::eventFilter(watched, event);
    const TQZoomBand::Reaction reaction = m_zoomBand.mouseEvent(event, m_surface->size());
    if (reaction.view) {
        if (TQDevice* d = device()) {
            tagMYRECT area = myRect(reaction.view->area);
            adapter().setViewArea(d->devConnection(), playHandle(), area, reaction.view->surface.width(),
                                  reaction.view->surface.height());
        }
    }
    if (reaction.repaint)
        m_surface->update();
    // The press still selects the window and opens its menu.
    return QFrame::eventFilter(watched, event);
}

void Widget_Playback_Video::DrawCallback(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    static_cast<Widget_Playback_Video*>(user)->m_zoomBand.draw(width, height);
}

void Widget_Playback_Video::clearChannelInfo()
{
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
    const bool reachable = (d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo())
                               ? d->channelConnectState(m_channel->NO) == 2
                               : d->devStatus() == TQDevice::DEV_ONLINE;
    if (!reachable)
        return;
    const uint64_t us = adapter().curPlayedTime(d->devConnection(), playHandle());
    if (us == 0)
        return;
    const QDateTime t = FileSearch::changeQuint64ToTime(us);
    m_time->setText(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (!m_synchronised)
        m_ruler->SetPointerPos(m_index, t.time().hour(), t.time().minute(), t.time().second(), false);
}

// ---- buttons ------------------------------------------------------------------------

void Widget_Playback_Video::setControls(bool play, bool pause, bool stop, bool fast, bool slow, bool single,
                                         bool others, bool keepOthers)
{
    const std::pair<Control*, bool> states[] = {{&m_play, play}, {&m_pause, pause}, {&m_stop, stop},
                                                {&m_fast, fast}, {&m_slow, slow}, {&m_single, single}};
    for (const auto& s : states) {
        s.first->button->setEnabled(s.second);
        s.first->action->setEnabled(s.second);
    }
    if (keepOthers)
        return;
    for (Control* c : {&m_zoom, &m_capture, &m_record, &m_soundCtl}) {
        c->button->setEnabled(others);
        c->action->setEnabled(others);
    }
}

void Widget_Playback_Video::changeBtnStatus(int, bool synchronised)
{
    m_download.button->setEnabled(m_barOn);
    m_download.action->setEnabled(m_barOn);
    m_synchronised = synchronised;
    const int mode = m_mode;
    const bool moving = mode == PlaybackModes::Normal || PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode);
    if (synchronised) {
        if (moving)
            setControls(false, false, false, false, false, false, true);
        else if (mode == PlaybackModes::Stopped || mode == PlaybackModes::Paused)
            setControls(false, false, false, false, false, false, false);
        else if (mode == PlaybackModes::Single)
            setControls(false, false, false, false, false, false, false, true);
    } else if (mode == PlaybackModes::Normal) {
        setControls(false, true, true, true, true, true, true);
    } else if (mode == PlaybackModes::Stopped) {
        setControls(m_barOn, false, false, false, false, false, false);
        m_download.button->setEnabled(false);
    } else if (mode == PlaybackModes::Paused) {
        setControls(true, false, true, true, true, true, true);
    } else if (PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode) || mode == PlaybackModes::Single) {
        setControls(true, true, true, true, true, true, true);
    }
    if (isSelected())
        emit speedStatusChanged(m_mode, m_synchronised);
}

void Widget_Playback_Video::showVideoCtrlBar(bool on)
{
    m_barOn = on;
    if (!on) {
        m_bar->setMenuHide();
        m_bar->hide();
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
    if (!m_host || m_host->m_selected == this)
        return;
    if (Widget_Playback_Video* previous = m_host->m_selected) {
        previous->selected(false);
        previous->closeSoundSwitchVideo();
    }
    if (select) {
        m_host->m_selected = this;
        selected(true);
        openSoundSwitchVideo();
    } else {
        m_host->m_selected = nullptr;
    }
    emit curIndexChanged();
    emit speedStatusChanged(m_mode, m_synchronised);
}

void Widget_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    setSelected(true);
    if (event->button() == Qt::RightButton)
        openMenu(event->globalPosition().toPoint());
    QFrame::mousePressEvent(event);
}

void Widget_Playback_Video::openMenu(const QPoint& at)
{
    const bool full = m_host && m_host->isFullScreen();
    m_fullScreen->setText(LoadStringFromID(full ? 1147 : 1148));
    m_record.action->setText(LoadStringFromID(m_clip ? 1149 : 1150));
    m_record.action->setIcon(icon(m_clip ? "playback-record_r" : "playback-record"));
    m_soundCtl.action->setText(LoadStringFromID(m_soundOn ? 1247 : 1246));
    m_soundCtl.action->setIcon(icon(m_soundOn ? "playback-sound_off" : "playback-sound_on"));
    m_menu->popup(at);
}

void Widget_Playback_Video::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit mouseDoubleClickSignal();
    QFrame::mouseDoubleClickEvent(event);
}

void Widget_Playback_Video::enterEvent(QEnterEvent* event)
{
    if (m_barOn)
        m_bar->show();
    QFrame::enterEvent(event);
}

void Widget_Playback_Video::leaveEvent(QEvent* event)
{
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_bar->setMenuHide();
        m_bar->hide();
    }
    QFrame::leaveEvent(event);
}

void Widget_Playback_Video::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches the page's windows container, which toggles full screen.
    event->ignore();
}

// ---- snapshot and clip ------------------------------------------------------------------

void Widget_Playback_Video::capture()
{
    TQDevice* d = device();
    if (!m_playback || !d)
        return;
    if (!rights().userCapture(m_channel)) {
        refuse(1169);
        return;
    }
    // The file is named after the picture played, not the current time.
    const uint64_t us = adapter().curPlayedTime(d->devConnection(), playHandle());
    if (us == 0)
        return;
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(us),
                                                        m_channel, FileSearch::PlaybackCapture);
    QTQNetDevCaptureParam param{};
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || adapter().capture(d->devConnection(), &param, playHandle()) != 0) {
        Msg() << LoadStringFromID(1170);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

void Widget_Playback_Video::record()
{
    TQDevice* d = device();
    if (!m_playback || !d)
        return;
    if (!m_clip) {
        if (!rights().userRecord(m_channel)) {
            refuse(1172);
            return;
        }
        m_clipFile = FileSearch::getRecordFileName(m_channel, FileSearch::PlaybackRecord);
        TQLocalRecordParamEx param{};
        param.option1 = PlaybackRecord::fileFormatCode(Model_ServiceLocator::getSettings()->recordType.value());
        const QString snap = FileSearch::getRecordSnapName(m_clipFile);
        if (m_clipFile.isEmpty() || !FileSearch::QMemcpy(param.path, m_clipFile, sizeof param.path)
            || !FileSearch::QMemcpy(param.picturePath, snap, sizeof param.picturePath)
            || adapter().startClip(d->devConnection(), playHandle(), &param) != 0) {
            Msg() << LoadStringFromID(1173);
            return;
        }
        m_clip = true;
        m_record.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-record_r")));
        return;
    }
    uint64_t first = 0, last = 0;
    if (adapter().stopClip(d->devConnection(), playHandle(), first, last) != 0) {
        qCWarning(lcPlayback) << "the clip could not be stopped";
        return;
    }
    m_clip = false;
    m_record.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-record")));
    Msg()->Popup(m_clipFile, 2, 3000);
}

// ---- sound ----------------------------------------------------------------------------

void Widget_Playback_Video::openSound()
{
    TQDevice* d = device();
    if (m_channel && !d)
        return;
    if (m_channel && m_playback) {
        DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
        const unsigned long play = playHandle();
        if (hub)
            hub->openSound(d->devConnection(), play, 1);
        else
            adapter().openSound(d->devConnection(), play);
        m_soundOn = true;
        m_soundPlaying = true;
        m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
        // Connected only now, so the hub's request of this very opening
        // does not close it again.
        if (hub)
            connect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Playback_Video::closeSoundSwitchVideo,
                    Qt::UniqueConnection);
    }
    emit soundStateChanged();
}

void Widget_Playback_Video::closeSound()
{
    TQDevice* d = device();
    if (m_channel && !d)
        return;
    if (m_channel && m_playback) {
        m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
        adapter().closeSound(d->devConnection(), playHandle());
        m_soundOn = false;
        m_soundPlaying = false;
        if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
            disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Playback_Video::closeSoundSwitchVideo);
    }
    emit soundStateChanged();
}

void Widget_Playback_Video::sound()
{
    setSelected(true);
    if (m_soundOn)
        closeSound();
    else
        openSound();
}

void Widget_Playback_Video::closeSoundSwitchVideo()
{
    TQDevice* d = device();
    if (!m_soundPlaying || !d || !m_playback)
        return;
    adapter().closeSound(d->devConnection(), playHandle());
    m_soundPlaying = false;
    m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
}

void Widget_Playback_Video::openSoundSwitchVideo()
{
    TQDevice* d = device();
    if (!m_soundOn || m_soundPlaying || !d || !m_playback)
        return;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->openSound(d->devConnection(), playHandle(), 1);
    else
        adapter().openSound(d->devConnection(), playHandle());
    m_soundPlaying = true;
    m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
}

void Widget_Playback_Video::setSoundValue(int value)
{
    TQDevice* d = device();
    if (value < 0 || value > 100 || !d || !m_playback)
        return;
    adapter().setVolume(d->devConnection(), playHandle(), value);
}

// ---- download ---------------------------------------------------------------------------

void Widget_Playback_Video::fileDownload()
{
    if (m_channel && !rights().userDownload(m_channel)) {
        refuse(1166);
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
    const int code = static_cast<QTQCodeEvent*>(event)->code();
    if (code == kPlayingLocally) {
        Msg() << LoadStringFromID(1171);
        if (m_host)
            m_host->stopAllPlayback();
    } else if (code == kEndOfRecords) {
        if (m_synchronised)
            emit filePlayEnd();
        else
            stop();
    }
}
