/*
 * Drives the group through the play library while the windows keep their own plays. start()
 * creates the group, lets the windows join and then sets it running; setMode() and seek() need a
 * running group, as they use it unchecked. A timer reads the group's time and passes it on as a
 * signal.
 */
#include "LocalPlaybackGroup.h"

#include "Widget_local_Playback_Video.h"

#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <TQSeam.h>

#include <QTimer>

// Holds a reference to the page's list, not a copy, so the list has to outlive the group.
LocalPlaybackGroup::LocalPlaybackGroup(const QVector<Widget_local_Playback_Video*>& windows, QObject* parent)
    : QObject(parent), m_windows(windows), m_pointerTimer(new QTimer(this))
{
    m_pointerTimer->setInterval(1000);
    connect(m_pointerTimer, &QTimer::timeout, this, &LocalPlaybackGroup::tick);
}

unsigned long LocalPlaybackGroup::playHandle() const { return reinterpret_cast<unsigned long>(m_group->play); }

bool LocalPlaybackGroup::start(QObject* receiver)
{
    LocalPlaybackAdapter& adapter = TQSeam<LocalPlaybackAdapter>::one();
    QTQUserParam user{};
    user.receiver = receiver;
    user.user = receiver;
    m_group = adapter.createGroup(m_handle, &user);
    if (!m_group) {
        m_handle = nullptr;
        return false;
    }
    // The windows join before the group starts, so they begin together. One without files, or
    // already playing, returns false and stays out.
    for (Widget_local_Playback_Video* w : m_windows)
        w->play(m_group->play);
    adapter.startGroup(m_handle, m_group);
    m_mode = PlaybackModes::Normal;
    m_pointerTimer->start();
    return true;
}

// Does no harm without a group. The group is stopped before it is destroyed, and both pointers are
// cleared afterwards.
void LocalPlaybackGroup::stop()
{
    if (m_group) {
        LocalPlaybackAdapter& adapter = TQSeam<LocalPlaybackAdapter>::one();
        adapter.stopGroup(m_handle, m_group);
        adapter.destroyGroup(m_handle, m_group);
        m_group = nullptr;
        m_handle = nullptr;
        m_mode = PlaybackModes::Stopped;
    }
    m_pointerTimer->stop();
}

void LocalPlaybackGroup::setMode(int mode)
{
    m_mode = mode;
    TQSeam<LocalPlaybackAdapter>::one().setPlayMode(m_handle, playHandle(), mode, 0);
}

void LocalPlaybackGroup::seek(const QDateTime& at)
{
    LocalPlaybackAdapter& adapter = TQSeam<LocalPlaybackAdapter>::one();
    // Held while the windows move one after another, so none runs ahead; windows that are not
    // playing ignore the seek.
    adapter.stopGroup(m_handle, m_group);
    for (Widget_local_Playback_Video* w : m_windows)
        if (w->getChannel())
            w->seek(at);
    adapter.startGroup(m_handle, m_group);
}

void LocalPlaybackGroup::tick()
{
    if (!m_group)
        return;
    const uint64_t at = TQSeam<LocalPlaybackAdapter>::one().curPlayedTime(m_handle, playHandle());
    if (at != 0)
        emit played(FileSearch::changeQuint64ToTime(at).time());
}
