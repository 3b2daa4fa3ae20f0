/*
 * Runs one playback window: it opens a channel's record files through the adapter, shows them on
 * its surface, and drives the buttons, menu, zoom, clip and sound. A start fills m_handle and
 * m_play, and stop() clears them; most operations test these first. Button and menu slots pass
 * through applyMode() to the adapter and then refresh the controls. A window played in a group is
 * marked m_synchronised and leaves speed changes and its ending to the page. Windows of one page
 * share a selection object, which also decides whose sound is heard and which drags may be
 * swapped.
 */
#include "Widget_local_Playback_Video.h"
#include "LocalPlaybackCapture.h"
#include "LocalPlaybackSound.h"
#include "TqLocalIndexObject.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <MimeData.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PlaybackModes.h>
#include <PlaybackZoom.h>
#include <QTQCodeEvent.h>
#include <TQAppSettings.h>
#include <TQGroupChannel.h>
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

// Writer and reader of a window drag must use this same key: mouseMoveEvent stores the window
// under it and draggedWindow() looks it up.
const QString Widget_local_Playback_Video::DragFormat = QStringLiteral("Local-preview-video-drag");

namespace {

constexpr int kPlayMessage = 1005;
constexpr int kEndOfList = 11;

const char* const kUnselectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(0,0,0);}";
const char* const kSelectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,255,0);}";
const char* const kSelectedStylePelma = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,153,0);}";

using WindowDrag = MimeData<QPointer<Widget_local_Playback_Video>>;

LocalPlaybackAdapter& adapter()
{
    return TQSeam<LocalPlaybackAdapter>::one();
}

const TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

// The window a drag of this process carries; null for anything else.
Widget_local_Playback_Video* draggedWindow(const QMimeData* mime)
{
    const WindowDrag* drag = WindowDrag::from(mime);
    const QPointer<Widget_local_Playback_Video>* window =
        drag ? drag->data(Widget_local_Playback_Video::DragFormat) : nullptr;
    // The drag holds a QPointer, so a window deleted while it is being dragged reads as null here
    // and the drop is refused.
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
    // The controls must exist before CreateConnection() connects their buttons and actions, and
    // before changeBtnStatus() applies the first, idle state to them.
    buildControls();
    CreateConnection();
    changeBtnStatus(0, false);
}

Widget_local_Playback_Video::~Widget_local_Playback_Video()
{
    // A group member is the page's to stop.
    if (m_play && !m_synchronised)
        stop();
    // The shared selection outlives this window, so a pointer to it must not stay behind. It is
    // cleared directly, without the signals that setSelected() would send from a half-destroyed
    // object.
    if (m_selection && m_selection->m_selectedVideo == this)
        m_selection->m_selectedVideo = nullptr;
}

void Widget_local_Playback_Video::buildControls()
{
    // Created first because the capture and sound helpers below are given buttons that belong to
    // it.
    m_controls = new LocalPlaybackWindowControls(this);
    m_capture = new LocalPlaybackCapture(m_controls->button(Record), this);
    m_sound = new LocalPlaybackSound(m_controls->button(Sound), [this] { return current(); }, this);
    // A shaking click is a click: only a drawn band zooms further in.
    PlaybackZoom::Play zoomPlay;
    // Both callbacks read m_handle and m_play when they are called, not when they are set up, so
    // this one zoom object works for each later play as well.
    zoomPlay.registerDraw = [this](QTQDrawCallback callback, void* user) {
        return adapter().registerDraw(m_handle, m_play, callback, user, m_surface);
    };
    zoomPlay.setViewArea = [this](tagMYRECT& area, int width, int height) {
        adapter().setViewArea(m_handle, m_play, area, width, height);
    };
    m_zoom = new PlaybackZoom(m_surface, {TQZoomBand::StepAfter::DrawnBand, {0, 0, -1, -1}, true}, zoomPlay, this);
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
}

void Widget_local_Playback_Video::CreateConnection()
{
    using Slot = void (Widget_local_Playback_Video::*)();
    // One table serves both the button and the menu entry of an operation, so the two run the same
    // slot. A new operation needs a row here to be connected at all. play is overloaded, hence the
    // explicit choice of the version without arguments.
    const std::pair<Control, Slot> operations[] = {
        {Play, qOverload<>(&Widget_local_Playback_Video::play)},
        {Pause, &Widget_local_Playback_Video::pause},
        {Stop, &Widget_local_Playback_Video::stop},
        {Fast, &Widget_local_Playback_Video::fast},
        {Slow, &Widget_local_Playback_Video::slow},
        {Single, &Widget_local_Playback_Video::single},
        {Zoom, &Widget_local_Playback_Video::zoom},
        {Capture, &Widget_local_Playback_Video::capture},
        {Record, &Widget_local_Playback_Video::record},
        {Sound, &Widget_local_Playback_Video::sound},
    };
    for (const auto& [control, slot] : operations) {
        connect(m_controls->button(control), &QToolButton::clicked, this, slot);
        // The operation runs first, then the window is selected; the sound
        // selects the window itself.
        if (control != Sound)
            connect(m_controls->button(control), &QToolButton::clicked, this,
                    qOverload<>(&Widget_local_Playback_Video::setSelected));
        // The stop entry runs after the menu has closed.
        connect(m_controls->action(control), &QAction::triggered, this, slot,
                control == Stop ? Qt::QueuedConnection : Qt::AutoConnection);
    }
    connect(m_sound, &LocalPlaybackSound::changed, this, &Widget_local_Playback_Video::soundStateChanged);
    connect(m_titleTimer, &QTimer::timeout, this, qOverload<>(&Widget_local_Playback_Video::SetTitelTime));
}

bool Widget_local_Playback_Video::isRecording() const { return m_capture->isRecording(); }
QString Widget_local_Playback_Video::clipPath() const { return m_capture->clipPath(); }
bool Widget_local_Playback_Video::isOpenSound() const { return m_sound->isWanted(); }
bool Widget_local_Playback_Video::isSoundOpen() const { return m_sound->isOpen(); }
bool Widget_local_Playback_Video::isZoomMode() const { return m_zoom->isOn(); }
QRect Widget_local_Playback_Video::zoomArea() const { return m_zoom->area(); }
QRect Widget_local_Playback_Video::dragRect() const { return m_zoom->band(); }

QString Widget_local_Playback_Video::title() const
{
    return m_channel ? m_channel->Name : QString();
}

void Widget_local_Playback_Video::setChannel(TQGroupChannel* channel)
{
    // Null is ignored, so a channel can be replaced here but not removed; clearChannelInfo() does
    // the removing.
    if (channel)
        m_channel = channel;
}

void Widget_local_Playback_Video::clearChannelInfo()
{
    // While a play is running the channel stays, because the title, snapshot, clip and mode
    // changes all depend on it.
    if (m_play)
        return;
    m_channel = nullptr;
    m_hasFiles = false;
    m_controls->bar()->hide();
    changeBtnStatus(0, m_synchronised);
    if (isSelected())
        setSelected(false);
}

void Widget_local_Playback_Video::showVideoCtrlBar(bool hasFiles)
{
    m_hasFiles = hasFiles;
    if (!hasFiles)
        m_controls->bar()->hide();
    changeBtnStatus(0, m_synchronised);
}

bool Widget_local_Playback_Video::isSelected() const
{
    return m_selection && m_selection->m_selectedVideo == this;
}

// ---- play and speed -----------------------------------------------------------

bool Widget_local_Playback_Video::play(void* group)
{
    // Without a channel, or without a record that has files, nothing starts and false is returned
    // with no message.
    _Local_WndInfo* record = m_channel ? m_model->initPlayFrameLocalWndInfo(m_channel) : nullptr;
    if (!record || !record->files)
        return false;
    // An open handle means the files are loaded already, so nothing is opened again and the group
    // argument is not looked at.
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
    // A member of a group joins the shared play given in syncPlay, whereas a lone window starts by
    // itself.
    view.flags = group ? QTQPlayJoinSync : QTQPlayStartAtOnce;
    QTQLocalRecordPlayFileListParam param{};
    param.receiver = this;
    // The new token travels with the play as its user value. customEvent() compares it with
    // m_playToken, so notices from an earlier play are told apart from those of this one.
    param.user = reinterpret_cast<void*>(++m_playToken);
    // This points into the local vector, which must therefore stay alive and unchanged until
    // startFileList has returned.
    param.files = files.data();
    param.count = int(files.size());
    void* handle = adapter().startFileList(&view, &param);
    if (!handle) {
        // Not one file of the list could be opened.
        QStringList names;
        for (const __VIDEO_FILEINFO_S__& f : files)
            names << QFileInfo(QString::fromLocal8Bit(f.path)).fileName();
        // The message text depends on the number of files: one name uses the first string, several
        // are joined with commas into the second.
        Msg() << (names.size() == 1 ? LoadStringFromID(4340) : LoadStringFromID(4342)).arg(names.join(QStringLiteral(", ")));
        return false;
    }
    m_handle = handle;
    // The play number comes back in param, so it can be read only after a successful start.
    m_play = param.play;
    m_mode = PlaybackModes::Normal;
    m_hasFiles = true;
    m_surface->factory = static_cast<QTQwinFactory*>(handle);
    m_surface->playHandle = m_play;
    m_surface->playing = true;
    // Without settings the sound is closed, the same as with the option off.
    const TQAppSettings* s = settings();
    if (s && s->autoOpenSound.value())
        m_sound->open();
    else
        m_sound->close();
    m_synchronised = group != nullptr;
    // Members of a group do not report their position themselves; the timer runs just for a lone
    // window and SetTitelTime() checks the same flag again.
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
    // Clip and zoom are ended first, while m_handle and m_play are still set: record() and zoom()
    // return without doing anything once m_play is 0.
    if (m_capture->isRecording())
        record();
    if (m_zoom->isOn())
        zoom();
    if (m_sound->isWanted())
        m_sound->close();
    adapter().stop(m_handle);
    m_surface->setAttribute(Qt::WA_PaintOnScreen, false);
    // The surface keeps its own copies of the handle and play number, so they are reset together
    // with those of the window.
    m_surface->playing = false;
    m_surface->playHandle = 0;
    m_surface->factory = nullptr;
    m_handle = nullptr;
    m_play = 0;
    // Set before changeBtnStatus() below, which draws the buttons from m_mode.
    m_mode = PlaybackModes::Stopped;
    m_capture->playEnded();
    // An end-of-list notice already queued belongs to the play just ended;
    // it must not end the next one.
    QCoreApplication::removePostedEvents(this, kPlayMessage);
    // A notice posted after the removal above still carries the old token, and this step makes
    // customEvent() drop it.
    ++m_playToken;
    m_titleTimer->stop();
    changeBtnStatus(0, m_synchronised);
    // Sent after all fields are reset, so a receiver that starts a new play in this window finds
    // it idle.
    emit playStatusChanged(false);
    update();
}

void Widget_local_Playback_Video::applyMode(int mode)
{
    // Pause, faster, slower, single frame and resume all come through here, so this one check
    // covers a window without a channel or a play.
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
    // Unlike play(), this does not open files: an idle window, a group member or a window already
    // at normal speed is left as it is.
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
    // The next speed is worked out from m_mode, the last mode asked for, and applyMode() stores
    // the result for the next press.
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
    // An invalid time is turned away before it is converted. True means that the position was
    // handed to the adapter.
    if (!m_handle || !m_play || !time.isValid())
        return false;
    adapter().setPlayTimePos(m_handle, m_play, FileSearch::changeQDateTimeToQuint64(time));
    return true;
}

QDateTime Widget_local_Playback_Video::playedTime() const
{
    // Zero stands for no position, both from the adapter and for a window that is not playing, and
    // becomes an invalid QDateTime that callers test with isValid().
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

void Widget_local_Playback_Video::changeBtnStatus(int, bool sync)
{
    // The first argument is unused, as the buttons follow m_mode. The second is stored and not
    // just displayed, so callers that only want a refresh must pass m_synchronised back in, or the
    // window would leave or join group handling.
    m_synchronised = sync;
    m_controls->apply(m_mode, sync, m_hasFiles);
    // The shared speed display follows the selected window, so the others change their own buttons
    // silently.
    if (isSelected())
        emit speedStatusChanged(m_mode, m_synchronised);
}

// ---- zoom, snapshot, clip, sound ------------------------------------------------

void Widget_local_Playback_Video::zoom()
{
    if (m_handle && m_play)
        m_zoom->toggle();
}

void Widget_local_Playback_Video::capture()
{
    if (m_play && m_channel)
        m_capture->snapshot(current(), m_channel, m_index);
}

void Widget_local_Playback_Video::record()
{
    if (m_play && m_channel)
        m_capture->clip(current(), m_channel);
}

void Widget_local_Playback_Video::openSound() { m_sound->open(); }
void Widget_local_Playback_Video::closeSound() { m_sound->close(); }
void Widget_local_Playback_Video::closeSoundSwitchVideo() { m_sound->mute(); }
void Widget_local_Playback_Video::openSoundSwitchVideo() { m_sound->unmute(); }
void Widget_local_Playback_Video::setSoundValue(int value) { m_sound->setVolume(value); }

void Widget_local_Playback_Video::sound()
{
    if (!m_play)
        return;
    m_sound->toggle();
    // Selecting comes after the toggle; when another window was selected, that one is muted and
    // this one unmuted on the way.
    setSelected(true);
}

// ---- selection -----------------------------------------------------------------------

void Widget_local_Playback_Video::selected(bool on)
{
    // Changes the frame alone. The shared selection and the sound are handled by setSelected(),
    // which calls this for the old and the new window.
    const TQAppSettings* s = settings();
    const char* style = !on ? kUnselectedStyle : (s && s->bool_support_company_PELMA) ? kSelectedStylePelma : kSelectedStyle;
    setStyleSheet(QString::fromLatin1(style));
}

void Widget_local_Playback_Video::setSelected(bool select)
{
    if (!m_selection || m_selection->m_selectedVideo == this)
        return;
    // The previous window loses its frame and is muted before the new one is unmuted, so the sound
    // passes from one to the other.
    if (Widget_local_Playback_Video* previous = m_selection->m_selectedVideo) {
        previous->selected(false);
        previous->closeSoundSwitchVideo();
    }
    // A window without a channel cannot hold the selection: pressing an empty one takes the
    // selection from the previous window and leaves none.
    if (select && m_channel) {
        m_selection->m_selectedVideo = this;
        selected(true);
        openSoundSwitchVideo();
    } else {
        m_selection->m_selectedVideo = nullptr;
    }
    // The signals follow the change, so a receiver that asks the page for selectedVideo() gets the
    // new state.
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
    // Three things must hold: the code is end of list, the token is that of the current play, and
    // a play is still open. Otherwise a late notice could stop a play it does not belong to.
    if (e->code() != kEndOfList || reinterpret_cast<quintptr>(e->user()) != m_playToken || !m_handle)
        return;
    // A group ends as a whole, stopped by the page.
    if (m_synchronised) {
        emit filePlayEnd();
        return;
    }
    // Stopping first means receivers of filePlayEnd find the window free; playStatusChanged(false)
    // therefore reaches them before it.
    stop();
    emit filePlayEnd();
}

// ---- frame, bar, mouse ------------------------------------------------------------------

void Widget_local_Playback_Video::placeSurface(bool barShown)
{
    const int w = width();
    const int h = height();
    Widget_Video_Controlbar* bar = m_controls->bar();
    const int barHeight = bar->height();
    if (barShown) {
        // In a window 400 by 269 with a bar 30 high, the picture takes rows 1 to 236 and the bar
        // starts at 237, so they touch without overlapping. The remaining pixels leave the frame
        // border visible.
        m_surface->setGeometry(1, 1, w - 2, h - barHeight - 3);
        bar->setGeometry(1, h - barHeight - 2, w - 2, barHeight);
    } else {
        m_surface->setGeometry(1, 1, w - 2, h - 2);
        bar->setGeometry(1, h - barHeight, w - 2, barHeight);
    }
}

void Widget_local_Playback_Video::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Each resize lays the window out without room for the bar; the next enterEvent() makes that
    // room again.
    placeSurface(false);
}

void Widget_local_Playback_Video::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    if (!m_channel)
        return;
    placeSurface(true);
    if (m_hasFiles) {
        m_controls->bar()->show();
        // The bar and the picture are siblings, so it is raised to stay on top wherever they
        // overlap.
        m_controls->bar()->raise();
    }
}

void Widget_local_Playback_Video::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // The pointer may only have moved onto the bar's pop-up over the window.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        // The pop-up is closed along with the bar, or it would stay open over a window the pointer
        // has left.
        m_controls->bar()->setMenuHide();
        m_controls->bar()->hide();
    }
    placeSurface(false);
}

void Widget_local_Playback_Video::prepareMenu()
{
    // The menu texts and states are refreshed on each opening, since full screen, clip and sound
    // can change between two openings.
    m_controls->prepareMenu(m_selection && m_selection->videosFullScreen(), m_capture->isRecording(),
                            m_sound->isOpen());
}

void Widget_local_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    // Any button selects the window before anything else, so the menu and a drag both act on the
    // selected one.
    setSelected(true);
    if (event->button() == Qt::RightButton) {
        prepareMenu();
        m_controls->menu()->popup(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        m_dragPressPos = event->position().toPoint();
        // Arms one drag for this press. mouseMoveEvent() clears it when the drag starts, so
        // further moves of the same press cannot start a second.
        m_leftHeld = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Widget_local_Playback_Video::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    // In zoom mode a left drag draws the zoom band, so it must not begin moving the window.
    if (!m_channel || m_zoom->isOn() || !(event->buttons() & Qt::LeftButton) || !m_leftHeld)
        return;
    // The distance is the sum of both directions: with a threshold of 10, a move of 6 across and 4
    // down starts the drag, while 5 and 4 is still a click.
    if ((event->position().toPoint() - m_dragPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_leftHeld = false;
    auto* mime = new WindowDrag;
    mime->setData(DragFormat, QPointer<Widget_local_Playback_Video>(this));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, so it is not deleted here.
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(Model_IconProvider::GetByName(QStringLiteral("channel-preview"))).scaledToHeight(30));
    drag->setHotSpot(QPoint(20, 13));
    runDrag(drag);
}

void Widget_local_Playback_Video::runDrag(QDrag* drag)
{
    // This call returns only when the drag has been dropped or cancelled, and events are handled
    // meanwhile.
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
    // Entering uses the same test as moving, because Qt sends move events only to a widget that
    // accepted the enter.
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
    // The window does not rearrange anything itself; the receiver gets source and target and
    // carries out the swap.
    emit switchVideoFrame(source, this);
}
