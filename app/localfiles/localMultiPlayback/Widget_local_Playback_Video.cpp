/*
 * Runs one play of a channel's file list and turns the library's end message into Qt signals. A
 * channel is set first; play() then builds the file list and hands it over with the surface and a
 * token, and keeps the handle and play id that the later calls need. The handle being set is what
 * counts as playing throughout. stop() is the single way out, reached from the caller, the
 * destructor and customEvent() at the end of the list.
 */
#include "Widget_local_Playback_Video.h"

#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <PlaybackModes.h>
#include <QTQCodeEvent.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TQTreeModel.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Used as a Qt event type; it lies above QEvent::User (1000), which is why such events arrive in
// customEvent().
constexpr int kPlayMessage = 1005;
constexpr int kEndOfList = 11;

LocalPlaybackAdapter& adapter()
{
    return TQSeam<LocalPlaybackAdapter>::one();
}

} // namespace

Widget_local_Playback_Video::Widget_local_Playback_Video(TQTreeModel* model, int index, QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_index(index)
    , m_title(new QLabel(this))
    , m_surface(new QWidget(this))
{
    setObjectName(QStringLiteral("Widget_local_Playback_Video"));
    setFrameShape(QFrame::Box);
    m_surface->setObjectName(QStringLiteral("surface"));
    m_surface->setAutoFillBackground(true);
    m_surface->setMinimumSize(16, 16);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(1, 1, 1, 1);
    box->setSpacing(0);
    box->addWidget(m_title);
    box->addWidget(m_surface, 1);
}

// Ends the play while the surface still exists, since QWidget's destructor deletes the child
// widgets only after this body. A window that was playing still emits playStatusChanged(false)
// here.
Widget_local_Playback_Video::~Widget_local_Playback_Video()
{
    stop();
}

// Takes null as well, which blanks the title. A running play is not stopped and goes on with the
// files it was started with.
void Widget_local_Playback_Video::setChannel(TQGroupChannel* channel)
{
    m_channel = channel;
    m_title->setText(title());
}

QString Widget_local_Playback_Video::title() const
{
    return m_channel ? m_channel->Name : QString();
}

void Widget_local_Playback_Video::clearChannelInfo()
{
    if (!isPlaying())
        setChannel(nullptr);
}

bool Widget_local_Playback_Video::play(void* group)
{
    if (!m_channel || isPlaying())
        return false;
    // Has to stay a named local up to the start call, because param.files points into its storage.
    std::vector<__VIDEO_FILEINFO_S__> files =
        TQTreeModel::createVideoFileInfoFromLocalWndInfo(m_model->initPlayFrameLocalWndInfo(m_channel));
    if (files.empty())
        return false;
    PlayPreviewParam view{};
    view.widget = m_surface;
    view.syncPlay = group;
    // A group member only joins here and waits for the group to be started; a window alone starts
    // at once.
    view.flags = group ? QTQPlayJoinSync : QTQPlayStartAtOnce;
    QTQLocalRecordPlayFileListParam param{};
    param.receiver = this;
    // Each attempt gets a fresh token, which comes back with the play's messages. The first play
    // carries 1 and its stop raises the counter to 2, so a late message with 1 no longer matches.
    param.user = reinterpret_cast<void*>(++m_playToken);
    param.files = files.data();
    param.count = int(files.size());
    void* handle = adapter().startFileList(&view, &param);
    if (!handle)
        return false;
    // The fields change only after a successful start, so a failed one leaves the window stopped
    // and emits nothing. The play id is read from param after the call.
    m_handle = handle;
    m_play = param.play;
    m_inGroup = group != nullptr;
    m_mode = PlaybackModes::Normal;
    emit playStatusChanged(true);
    return true;
}

void Widget_local_Playback_Video::stop()
{
    if (!m_handle)
        return;
    adapter().stop(m_handle);
    // Cleared before the signal below, so a slot that asks isPlaying() gets false and may start
    // the next play at once.
    m_handle = nullptr;
    m_play = 0;
    m_mode = PlaybackModes::Stopped;
    // An end-of-list notice already queued belongs to the play just ended;
    // it must not end the next one.
    QCoreApplication::removePostedEvents(this, kPlayMessage);
    ++m_playToken;
    emit playStatusChanged(false);
}

// Asking for the mode already set does nothing, so no speed signal is repeated.
void Widget_local_Playback_Video::setMode(int mode)
{
    // A member of the group follows the group's speed, set by the page.
    if (!m_handle || m_inGroup || mode == m_mode)
        return;
    adapter().setPlayMode(m_handle, m_play, mode, 0);
    m_mode = mode;
    emit speedStatusChanged(m_mode, false);
}

void Widget_local_Playback_Video::pause()
{
    setMode(PlaybackModes::Paused);
}

void Widget_local_Playback_Video::resume()
{
    setMode(PlaybackModes::Normal);
}

void Widget_local_Playback_Video::fast()
{
    setMode(PlaybackModes::windowFaster(m_mode));
}

void Widget_local_Playback_Video::slow()
{
    setMode(PlaybackModes::windowSlower(m_mode));
}

// Unlike setMode(), this also works for a group member, because the group seeks by calling it on
// its windows.
bool Widget_local_Playback_Video::seek(const QDateTime& time)
{
    if (!m_handle || !time.isValid())
        return false;
    adapter().setPlayTimePos(m_handle, m_play, FileSearch::changeQDateTimeToQuint64(time));
    return true;
}

QDateTime Widget_local_Playback_Video::playedTime() const
{
    const uint64_t at = m_handle ? adapter().curPlayedTime(m_handle, m_play) : 0;
    return at ? FileSearch::changeQuint64ToTime(at) : QDateTime();
}

void Widget_local_Playback_Video::setSelected(bool on)
{
    m_selected = on;
    // The selector names the class, so the border stays on the frame and is not inherited by the
    // title and the surface.
    setStyleSheet(on ? QStringLiteral("Widget_local_Playback_Video { border: 1px solid rgb(0,180,255); }") : QString());
}

void Widget_local_Playback_Video::customEvent(QEvent* event)
{
    if (int(event->type()) != kPlayMessage)
        return;
    const auto* e = static_cast<QTQCodeEvent*>(event);
    if (e->code() != kEndOfList || reinterpret_cast<quintptr>(e->user()) != m_playToken || !m_handle)
        return;
    // The play is ended before filePlayEnd goes out, so its receivers find the window free for
    // another play.
    stop();
    emit filePlayEnd();
}

void Widget_local_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clickedWindow(m_index);
    QFrame::mousePressEvent(event);
}

// Qt delivers an ordinary press before the double click, so clickedWindow has already gone out for
// this window.
void Widget_local_Playback_Video::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseDoubleClickSignal(m_index);
    QFrame::mouseDoubleClickEvent(event);
}
