// Opening and closing a local playback window's play and its play
// controls: the day's files played as one list, alone or as a member of the
// page's group, pause, single frame, the speed ladders and seeks.
#include "Widget_local_Playback_Video.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <Model_MsgHelper.h>
#include <PlaybackModes.h>
#include <TQAppSettings.h>
#include <TQTreeModel.h>
#include <Widget_Video.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QToolButton>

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
