#include "Widget_local_Playback_Video.h"
#include "TqLocalIndexObject.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <MimeData.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PlaybackModes.h>
#include <PlaybackRecord.h>
#include <QTQCodeEvent.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQLogging.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <cstring>

const QString Widget_local_Playback_Video::DragFormat = QStringLiteral("Local-preview-video-drag");

namespace {

constexpr int kPlayMessage = 1005;
constexpr int kEndOfList = 11;
// The value the play library takes with the local play calls.
constexpr uint32_t kLocalPlay = 256;

const char* const kUnselectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(0,0,0);}";
const char* const kSelectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,255,0);}";
const char* const kSelectedStylePelma = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,153,0);}";

using WindowDrag = MimeData<QPointer<Widget_local_Playback_Video>>;

LocalPlaybackAdapter& adapter()
{
    return TQSeam<LocalPlaybackAdapter>::one();
}

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

const TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

tagMYRECT myRect(const QRect& r)
{
    return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()};
}

bool slowSky()
{
    const TQAppSettings* s = settings();
    return s && (s->bool_support_company_GIRU || s->bool_support_company_KOZ);
}

// The window a drag of this process carries; null for anything else.
Widget_local_Playback_Video* draggedWindow(const QMimeData* mime)
{
    const WindowDrag* drag = WindowDrag::from(mime);
    const QPointer<Widget_local_Playback_Video>* window =
        drag ? drag->data(Widget_local_Playback_Video::DragFormat) : nullptr;
    return window ? window->data() : nullptr;
}

} // namespace

Widget_local_Playback_Video::Widget_local_Playback_Video(TQTreeModel* model, int index, TqLocalIndexObject* selection,
                                                         QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_index(index)
    , m_selection(selection)
    , m_surface(new Widget_Video(this))
{
    setObjectName(QStringLiteral("ui_Widget_local_Playback_Video"));
    resize(400, 269);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAcceptDrops(true);
    setMouseTracking(true);
    setStyleSheet(QString::fromLatin1(kUnselectedStyle));
    m_surface->setObjectName(QStringLiteral("video"));
    // Presses on the picture are the window's: selection, menu, drag. In
    // zoom mode the surface watches them too, for the band in its pixels.
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surface->installEventFilter(this);
    buildControls();
    changeBtnStatus(0, false);
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
    connect(m_titleTimer, &QTimer::timeout, this, qOverload<>(&Widget_local_Playback_Video::SetTitelTime));
}

Widget_local_Playback_Video::~Widget_local_Playback_Video()
{
    // A group member is the page's to stop.
    if (m_play && !m_synchronised)
        stop();
    if (m_selection && m_selection->m_selectedVideo == this)
        m_selection->m_selectedVideo = nullptr;
}

void Widget_local_Playback_Video::buildControls()
{
    struct ButtonDef {
        Control control;
        const char* icon;
        int iconSize;
        int text;
        void (Widget_local_Playback_Video::*slot)();
    };
    const ButtonDef buttons[] = {
        {Play, "mainview-play", 16, 1240, qOverload<>(&Widget_local_Playback_Video::play)},
        {Pause, "playback-stop", 16, 1241, &Widget_local_Playback_Video::pause},
        {Stop, "playback-exit", 16, 1242, &Widget_local_Playback_Video::stop},
        {Fast, "playback-forward", 16, 1244, &Widget_local_Playback_Video::fast},
        {Slow, slowSky() ? "playback-back_sky" : "playback-back", 16, 1243, &Widget_local_Playback_Video::slow},
        {Single, "playback-ff", 16, 1245, &Widget_local_Playback_Video::single},
        {Zoom, "playback-zoomout", 20, 1236, &Widget_local_Playback_Video::zoom},
        {Capture, "playback-capture", 16, 1237, &Widget_local_Playback_Video::capture},
        {Record, "playback-record", 16, 1238, &Widget_local_Playback_Video::record},
        {Sound, "playback-sound_off", 16, 1239, &Widget_local_Playback_Video::sound},
    };
    m_menu = new QMenu(this);
    for (const ButtonDef& s : buttons) {
        auto* b = new QToolButton(this);
        b->setIcon(icon(s.icon));
        b->setIconSize(QSize(s.iconSize, s.iconSize));
        b->setFixedSize(s.iconSize, s.iconSize);
        b->setToolTip(LoadStringFromID(s.text));
        connect(b, &QToolButton::clicked, this, s.slot);
        // The operation runs first, then the window is selected; the sound
        // selects the window itself.
        if (s.control != Sound)
            connect(b, &QToolButton::clicked, this, qOverload<>(&Widget_local_Playback_Video::setSelected));
        m_buttons[s.control] = b;
        auto* a = new QAction(icon(s.icon), LoadStringFromID(s.text), this);
        // The stop entry runs after the menu has closed.
        connect(a, &QAction::triggered, this, s.slot, s.control == Stop ? Qt::QueuedConnection : Qt::AutoConnection);
        m_actions[s.control] = a;
    }
    QList<QToolButton*> first{m_buttons[Play], m_buttons[Pause], m_buttons[Stop],
                              m_buttons[Slow], m_buttons[Fast],  m_buttons[Single]};
    QList<QToolButton*> second{m_buttons[Zoom], m_buttons[Capture], m_buttons[Record], m_buttons[Sound]};
    m_bar = new Widget_Video_Controlbar(this, first, second);
    m_bar->hide();

    const auto pageAction = [this](PageAction which, const char* iconName, int text) {
        auto* a = new QAction(icon(iconName), text ? LoadStringFromID(text) : QString(), this);
        m_pageActions[which] = a;
        return a;
    };
    pageAction(PreScreenAction, "local_playback_pre", 568);
    pageAction(NextScreenAction, "local_playback_next", 570);
    pageAction(FullScreenAction, "mainview-fullscreen", 1233);
    // Made for the page's all-channels sound, not placed in the menu.
    pageAction(OpenAllSoundAction, "playback-sound_on", 1248);
    pageAction(CloseAllSoundAction, "playback-sound_off", 1249);

    m_menu->addActions({m_actions[Play], m_actions[Pause], m_actions[Stop], m_actions[Fast], m_actions[Slow],
                        m_actions[Single], m_pageActions[PreScreenAction], m_pageActions[NextScreenAction]});
    m_menu->addSeparator();
    m_menu->addActions({m_actions[Zoom], m_actions[Capture], m_actions[Record], m_actions[Sound]});
    m_menu->addSeparator();
    m_menu->addAction(m_pageActions[FullScreenAction]);
}

QString Widget_local_Playback_Video::title() const
{
    return m_channel ? m_channel->Name : QString();
}

void Widget_local_Playback_Video::setChannel(TQGroupChannel* channel)
{
    if (channel)
        m_channel = channel;
}

void Widget_local_Playback_Video::clearChannelInfo()
{
    if (m_play)
        return;
    m_channel = nullptr;
    m_hasFiles = false;
    m_bar->hide();
    changeBtnStatus(0, m_synchronised);
    if (isSelected())
        setSelected(false);
}

void Widget_local_Playback_Video::showVideoCtrlBar(bool hasFiles)
{
    m_hasFiles = hasFiles;
    if (!hasFiles)
        m_bar->hide();
    changeBtnStatus(0, m_synchronised);
}

bool Widget_local_Playback_Video::isSelected() const
{
    return m_selection && m_selection->m_selectedVideo == this;
}

// ---- play and speed -----------------------------------------------------------

bool Widget_local_Playback_Video::play(void* group)
{
    _Local_WndInfo* record = m_channel ? m_model->initPlayFrameLocalWndInfo(m_channel) : nullptr;
    if (!record || !record->files)
        return false;
    if (m_handle) {
        // Paused or at another speed: the same play goes on at normal speed.
        m_mode = PlaybackModes::Normal;
        adapter().setPlayMode(m_handle, m_play, m_mode, 0);
        changeBtnStatus(0, false);
        return true;
    }
    std::vector<__VIDEO_FILEINFO_S__> files = TQTreeModel::createVideoFileInfoFromLocalWndInfo(record);
    if (files.empty())
        return false;
    PlayPreviewParam view{};
    view.widget = m_surface;
    view.syncPlay = group;
    view.flags = group ? QTQPlayJoinSync : QTQPlayStartAtOnce;
    QTQLocalRecordPlayFileListParam param{};
    param.receiver = this;
    param.user = reinterpret_cast<void*>(++m_playToken);
    param.files = files.data();
    param.count = int(files.size());
    void* handle = adapter().startFileList(&view, &param);
    if (!handle) {
        // Not one file of the list could be opened.
        QStringList names;
        for (const __VIDEO_FILEINFO_S__& f : files)
            names << QFileInfo(QString::fromLocal8Bit(f.path)).fileName();
        Msg() << (names.size() == 1 ? LoadStringFromID(4340) : LoadStringFromID(4342)).arg(names.join(QStringLiteral(", ")));
        return false;
    }
    m_handle = handle;
    m_play = param.play;
    m_mode = PlaybackModes::Normal;
    m_hasFiles = true;
    m_surface->factory = static_cast<QTQwinFactory*>(handle);
    m_surface->playHandle = m_play;
    m_surface->playing = true;
    const TQAppSettings* s = settings();
    if (s && s->autoOpenSound.value())
        openSound();
    else
        closeSound();
    m_synchronised = group != nullptr;
    if (!m_synchronised)
        m_titleTimer->start();
    changeBtnStatus(0, m_synchronised);
    emit playStatusChanged(true);
    return true;
}

void Widget_local_Playback_Video::stop()
{
    if (!m_handle)
        return;
    if (m_recording)
        record();
    if (m_zoomMode)
        zoom();
    if (m_soundWanted)
        closeSound();
    adapter().stop(m_handle);
    m_surface->setAttribute(Qt::WA_PaintOnScreen, false);
    m_surface->playing = false;
    m_surface->playHandle = 0;
    m_surface->factory = nullptr;
    m_handle = nullptr;
    m_play = 0;
    m_mode = PlaybackModes::Stopped;
    // A clip whose stop failed still ended with its play.
    m_recording = false;
    m_buttons[Record]->setIcon(icon("playback-record"));
    // An end-of-list notice already queued belongs to the play just ended;
    // it must not end the next one.
    QCoreApplication::removePostedEvents(this, kPlayMessage);
    ++m_playToken;
    m_titleTimer->stop();
    changeBtnStatus(0, m_synchronised);
    emit playStatusChanged(false);
    update();
}

void Widget_local_Playback_Video::applyMode(int mode)
{
    if (!m_channel || !m_play)
        return;
    m_mode = mode;
    // Sent also when the mode did not change: the play library may have
    // moved on by itself (one frame turns into pause).
    adapter().setPlayMode(m_handle, m_play, mode, 0);
    changeBtnStatus(0, m_synchronised);
}

void Widget_local_Playback_Video::resume()
{
    if (m_handle && !m_synchronised && m_mode != PlaybackModes::Normal)
        applyMode(PlaybackModes::Normal);
}

void Widget_local_Playback_Video::pause()
{
    if (!m_synchronised)
        applyMode(PlaybackModes::Paused);
}

void Widget_local_Playback_Video::fast()
{
    if (!m_synchronised)
        applyMode(PlaybackModes::windowFaster(m_mode));
}

void Widget_local_Playback_Video::slow()
{
    if (!m_synchronised)
        applyMode(PlaybackModes::windowSlower(m_mode));
}

void Widget_local_Playback_Video::single()
{
    if (m_handle && !m_synchronised)
        applyMode(PlaybackModes::Single);
}

bool Widget_local_Playback_Video::seek(const QDateTime& time)
{
    if (!m_handle || !m_play || !time.isValid())
        return false;
    adapter().setPlayTimePos(m_handle, m_play, FileSearch::changeQDateTimeToQuint64(time));
    return true;
}

QDateTime Widget_local_Playback_Video::playedTime() const
{
    const uint64_t at = m_handle ? adapter().curPlayedTime(m_handle, m_play) : 0;
    return at ? FileSearch::changeQuint64ToTime(at) : QDateTime();
}

void Widget_local_Playback_Video::SetTitelTime()
{
    if (!m_play || !m_channel || !m_handle)
        return;
    const QDateTime at = playedTime();
    if (at.isValid() && !m_synchronised)
        emit updateTimeposForPlay(at.time());
}

// ---- buttons ------------------------------------------------------------------

void Widget_local_Playback_Video::setControls(bool enabled, std::initializer_list<Control> which)
{
    for (Control c : which) {
        m_buttons[c]->setEnabled(enabled);
        m_actions[c]->setEnabled(enabled);
    }
}

void Widget_local_Playback_Video::changeBtnStatus(int, bool sync)
{
    m_synchronised = sync;
    const int mode = m_mode;
    const bool moving = mode == PlaybackModes::Normal || PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode);
    if (sync) {
        setControls(false, {Play, Pause, Stop, Fast, Slow, Single});
        if (moving)
            setControls(true, {Zoom, Capture, Record, Sound});
        else if (mode == PlaybackModes::Stopped || mode == PlaybackModes::Paused)
            setControls(false, {Zoom, Capture, Record, Sound});
    } else if (mode == PlaybackModes::Normal) {
        setControls(true, {Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(false, {Play});
    } else if (mode == PlaybackModes::Stopped) {
        setControls(false, {Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(m_hasFiles, {Play});
    } else if (mode == PlaybackModes::Paused) {
        setControls(true, {Play, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(false, {Pause});
    } else if (PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode) || mode == PlaybackModes::Single) {
        setControls(true, {Play, Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
    }
    if (isSelected())
        emit speedStatusChanged(m_mode, m_synchronised);
}

// ---- zoom, snapshot, clip ----------------------------------------------------------

void Widget_local_Playback_Video::zoom()
{
    if (!m_handle || !m_play)
        return;
    if (!m_zoomMode) {
        if (adapter().registerDraw(m_handle, m_play, &Widget_local_Playback_Video::DrawCallback, this, m_surface)
            != 0)
            return;
        // The cursor's hot spot is the middle of the pixmap.
        m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_zoomMode = true;
    } else {
        adapter().registerDraw(m_handle, m_play, nullptr, this, m_surface);
        tagMYRECT whole = myRect(QRect());
        adapter().setViewArea(m_handle, m_play, whole, 0, 0);
        m_surface->unsetCursor();
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_zoomMode = false;
    }
    m_zoomBand.reset();
}

bool Widget_local_Playback_Video::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface || !m_zoomMode)
        return QFrame::eventFilter(watched, event);
    const TQZoomBand::Reaction reaction = m_zoomBand.mouseEvent(event, m_surface->size());
    // A failure (the picture's size not known yet) leaves the picture as
    // it was; the area is kept all the same.
    if (reaction.view) {
        tagMYRECT area = myRect(reaction.view->area);
        adapter().setViewArea(m_handle, m_play, area, reaction.view->surface.width(),
                              reaction.view->surface.height());
    }
    if (reaction.repaint)
        m_surface->update();
    // The press goes on to the window: it selects it and opens its menu.
    return QFrame::eventFilter(watched, event);
}

void Widget_local_Playback_Video::DrawCallback(void*, unsigned viewWidth, unsigned viewHeight, void* user, unsigned,
                                               unsigned)
{
    static_cast<Widget_local_Playback_Video*>(user)->m_zoomBand.draw(viewWidth, viewHeight);
}

void Widget_local_Playback_Video::refuse(int operationText) const
{
    Msg() << (LoadStringFromID(1489) + QString::number(m_channel->NO + 1) + LoadStringFromID(operationText));
}

void Widget_local_Playback_Video::capture()
{
    if (!m_play || !m_channel)
        return;
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelCapture(m_channel)) {
        refuse(1250);
        return;
    }
    const uint64_t at = adapter().curPlayedTime(m_handle, m_play);
    if (at == 0) {
        Msg() << LoadStringFromID(1251);
        return;
    }
    // Named after the picture played, not the time now.
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(at), m_channel,
                                                        FileSearch::LocalPlaybackCapture);
    QTQNetDevCaptureParam param{};
    const uint32_t request[2] = {uint32_t(m_index), kLocalPlay};
    std::memcpy(param.request, request, sizeof param.request);
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || adapter().capture(m_handle, &param, m_play) != 0) {
        Msg() << LoadStringFromID(1252);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

void Widget_local_Playback_Video::record()
{
    if (!m_play || !m_channel)
        return;
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelRecord(m_channel)) {
        refuse(1253);
        return;
    }
    if (m_recording) {
        if (adapter().stopClip(m_handle, m_play) != 0) {
            qCWarning(lcPlayback) << "the clip could not be stopped";
            return;
        }
        m_recording = false;
        m_buttons[Record]->setIcon(icon("playback-record"));
        Msg()->Popup(m_clipPath, 2, 3000);
        return;
    }
    const uint64_t at = adapter().curPlayedTime(m_handle, m_play);
    if (at == 0) {
        Msg() << LoadStringFromID(1254);
        return;
    }
    m_clipPath = FileSearch::getRecordFileName(FileSearch::changeQuint64ToTime(at), m_channel,
                                               FileSearch::LocalPlaybackRecord);
    const QString snap = FileSearch::getRecordSnapName(m_clipPath);
    TQLocalRecordParamEx param{};
    // The writer's kind must match the suffix the name got from the same
    // setting.
    param.option1 = PlaybackRecord::fileFormatCode(settings() ? settings()->recordType.value() : 0);
    param.option2 = kLocalPlay;
    if (m_clipPath.isEmpty() || !FileSearch::QMemcpy(param.path, m_clipPath, sizeof param.path)
        || !FileSearch::QMemcpy(param.picturePath, snap, sizeof param.picturePath)
        || adapter().startClip(m_handle, m_play, &param) != 0) {
        m_recording = false;
        Msg() << LoadStringFromID(1256);
        return;
    }
    m_recording = true;
    m_buttons[Record]->setIcon(icon("playback-record_r"));
    Msg() << LoadStringFromID(1255);
}

// ---- sound -------------------------------------------------------------------------

void Widget_local_Playback_Video::openSound()
{
    if (!m_handle || !m_play)
        return;
    adapter().openSound(m_handle, m_play);
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    // Without several sounds at once every other player mutes; this one
    // listens only afterwards, so the request does not close it again.
    const TQAppSettings* s = settings();
    if (hub && !(s && s->enableMultiSound.value()))
        hub->closeSound();
    m_soundWanted = true;
    m_soundOpen = true;
    m_buttons[Sound]->setIcon(icon("playback-sound_on"));
    if (hub)
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_local_Playback_Video::closeSoundSwitchVideo,
                Qt::UniqueConnection);
    emit soundStateChanged();
}

void Widget_local_Playback_Video::closeSound()
{
    if (!m_handle || !m_play)
        return;
    m_buttons[Sound]->setIcon(icon("playback-sound_off"));
    adapter().closeSound(m_handle, m_play);
    m_soundOpen = false;
    m_soundWanted = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this,
                   &Widget_local_Playback_Video::closeSoundSwitchVideo);
    emit soundStateChanged();
}

void Widget_local_Playback_Video::closeSoundSwitchVideo()
{
    if (!m_handle || !m_play || !m_soundWanted || !m_soundOpen)
        return;
    adapter().closeSound(m_handle, m_play);
    m_soundOpen = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this,
                   &Widget_local_Playback_Video::closeSoundSwitchVideo);
    emit soundStateChanged();
}

void Widget_local_Playback_Video::openSoundSwitchVideo()
{
    if (!m_handle || !m_play || !m_soundWanted || m_soundOpen)
        return;
    const bool wanted = m_soundWanted;
    openSound();
    m_soundWanted = wanted;
}

void Widget_local_Playback_Video::sound()
{
    if (!m_play)
        return;
    if (m_soundWanted)
        closeSound();
    else
        openSound();
    setSelected(true);
}

void Widget_local_Playback_Video::setSoundValue(int value)
{
    if (value < 0 || value > 100 || !m_handle || !m_play || !m_soundWanted)
        return;
    adapter().setVolume(m_handle, m_play, value);
}

// ---- selection -----------------------------------------------------------------------

void Widget_local_Playback_Video::selected(bool on)
{
    const TQAppSettings* s = settings();
    const char* style = !on ? kUnselectedStyle : (s && s->bool_support_company_PELMA) ? kSelectedStylePelma : kSelectedStyle;
    setStyleSheet(QString::fromLatin1(style));
}

void Widget_local_Playback_Video::setSelected(bool select)
{
    if (!m_selection || m_selection->m_selectedVideo == this)
        return;
    if (Widget_local_Playback_Video* previous = m_selection->m_selectedVideo) {
        previous->selected(false);
        previous->closeSoundSwitchVideo();
    }
    if (select && m_channel) {
        m_selection->m_selectedVideo = this;
        selected(true);
        openSoundSwitchVideo();
    } else {
        m_selection->m_selectedVideo = nullptr;
    }
    emit videoSelected2profressbarSel();
    emit curIndexChanged();
    emit speedStatusChanged(m_mode, m_synchronised);
}

// ---- adapter messages ------------------------------------------------------------------

void Widget_local_Playback_Video::customEvent(QEvent* event)
{
    if (int(event->type()) != kPlayMessage)
        return;
    const auto* e = static_cast<QTQCodeEvent*>(event);
    if (e->code() != kEndOfList || reinterpret_cast<quintptr>(e->user()) != m_playToken || !m_handle)
        return;
    // A group ends as a whole, stopped by the page.
    if (m_synchronised) {
        emit filePlayEnd();
        return;
    }
    stop();
    emit filePlayEnd();
}

// ---- frame, bar, mouse ------------------------------------------------------------------

void Widget_local_Playback_Video::placeSurface(bool barShown)
{
    const int w = width();
    const int h = height();
    const int barHeight = m_bar->height();
    if (barShown) {
        m_surface->setGeometry(1, 1, w - 2, h - barHeight - 3);
        m_bar->setGeometry(1, h - barHeight - 2, w - 2, barHeight);
    } else {
        m_surface->setGeometry(1, 1, w - 2, h - 2);
        m_bar->setGeometry(1, h - barHeight, w - 2, barHeight);
    }
}

void Widget_local_Playback_Video::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeSurface(false);
}

void Widget_local_Playback_Video::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    if (!m_channel)
        return;
    placeSurface(true);
    if (m_hasFiles) {
        m_bar->show();
        m_bar->raise();
    }
}

void Widget_local_Playback_Video::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // The pointer may only have moved onto the bar's pop-up over the window.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_bar->setMenuHide();
        m_bar->hide();
    }
    placeSurface(false);
}

void Widget_local_Playback_Video::prepareMenu()
{
    const bool full = m_selection && m_selection->videosFullScreen();
    m_pageActions[FullScreenAction]->setText(LoadStringFromID(full ? 1232 : 1233));
    m_actions[Record]->setText(LoadStringFromID(m_recording ? 1234 : 1235));
    m_actions[Sound]->setText(LoadStringFromID(m_soundOpen ? 1247 : 1246));
    m_actions[Sound]->setIcon(icon(m_soundOpen ? "playback-sound_off" : "playback-sound_on"));
    const TQAppSettings* s = settings();
    const bool multi = s && s->enableMultiSound.value();
    m_pageActions[OpenAllSoundAction]->setEnabled(multi);
    m_pageActions[CloseAllSoundAction]->setEnabled(multi);
}

void Widget_local_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    setSelected(true);
    if (event->button() == Qt::RightButton) {
        prepareMenu();
        m_menu->popup(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        m_dragPressPos = event->position().toPoint();
        m_leftHeld = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Widget_local_Playback_Video::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if (!m_channel || m_zoomMode || !(event->buttons() & Qt::LeftButton) || !m_leftHeld)
        return;
    if ((event->position().toPoint() - m_dragPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_leftHeld = false;
    auto* mime = new WindowDrag;
    mime->setData(DragFormat, QPointer<Widget_local_Playback_Video>(this));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(Model_IconProvider::GetByName(QStringLiteral("channel-preview"))).scaledToHeight(30));
    drag->setHotSpot(QPoint(20, 13));
    runDrag(drag);
}

void Widget_local_Playback_Video::runDrag(QDrag* drag)
{
    drag->exec(Qt::MoveAction);
}

void Widget_local_Playback_Video::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Taken here: the video area around would otherwise toggle the layout
    // a second time.
    event->accept();
    emit mouseDoubleClickSignal(m_index);
}

void Widget_local_Playback_Video::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void Widget_local_Playback_Video::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedWindow(event->mimeData())) {
        // A channel from the tree is for the video area around.
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Widget_local_Playback_Video::dropEvent(QDropEvent* event)
{
    Widget_local_Playback_Video* source = draggedWindow(event->mimeData());
    // A window of another page is not one to swap with.
    if (!source || source->m_selection != m_selection) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit switchVideoFrame(source, this);
}
