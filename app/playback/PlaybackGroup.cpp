/*
 * Runs one adapter play that several windows share. start() checks the windows, creates the group,
 * hands its play handle to the windows and starts it; stop() ends all this and clears the state. A
 * non-null m_group means that a group runs; setMode() and moveTo() use it unchecked, so they need
 * a running group. A move stops the group, which starts again once m_moving is empty. A timer
 * reports the played time.
 */
#include "PlaybackGroup.h"

#include "PlaybackAdapter.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

#include <QTimer>

PlaybackGroup::PlaybackGroup(const QVector<Widget_Playback_Video*>& windows, Widget_Playback_TimeCtrl* ruler,
                             QObject* parent)
    : QObject(parent), m_windows(windows), m_ruler(ruler), m_pointerTimer(new QTimer(this))
{
    m_pointerTimer->setInterval(1000);
    connect(m_pointerTimer, &QTimer::timeout, this, &PlaybackGroup::tick);
}

unsigned long PlaybackGroup::playHandle() const { return reinterpret_cast<unsigned long>(m_group->play); }

// Call it only while no group runs, as m_group is replaced without stopping an earlier one.
bool PlaybackGroup::start(const QDate& day, QObject* receiver)
{
    TQDevice* previous = nullptr;
    TQDevice* last = nullptr;
    bool any = false;
    for (int k = 0; k < m_windows.size(); ++k) {
        TQGroupChannel* channel = m_windows[k]->getChannel();
        // A window without recordings or without a channel takes no part in the device check.
        if (m_ruler->GetWndRecFileNum(k) <= 0 || !channel)
            continue;
        TQDevice* d = channel->m_device;
        if (any && d && previous && (d->FactoryType != previous->FactoryType || d->ID != previous->ID)) {
            Msg() << LoadStringFromID(1114);
            return false;
        }
        any = true;
        previous = d;
        last = d;
    }
    if (!any || !last)
        return false;
    m_connection = last->devConnection();
    LoginRsp reply{};
    last->getDevinfo(m_connection, &reply);
    QTQUserParam user{};
    user.receiver = receiver;
    user.user = receiver;
    m_group = TQSeam<PlaybackAdapter>::one().createGroup(last->FactoryType, m_connection, &user);
    if (!m_group) {
        m_connection = nullptr;
        return false;
    }
    const unsigned long handle = playHandle();
    // The windows get the handle before startGroup(), so they have joined when the group begins to
    // play.
    for (Widget_Playback_Video* w : m_windows)
        w->play(handle);
    TQSeam<PlaybackAdapter>::one().startGroup(m_connection, m_group);
    m_day = day;
    m_pointerTimer->start();
    m_ruler->ShowPointer(0, true, true);
    m_mode = PlaybackModes::Normal;
    return true;
}

void PlaybackGroup::stop()
{
    if (!m_group)
        return;
    TQSeam<PlaybackAdapter>::one().stopGroup(m_connection, m_group);
    TQSeam<PlaybackAdapter>::one().destroyGroup(m_connection, m_group);
    for (Widget_Playback_Video* w : m_windows)
        w->stop();
    m_pointerTimer->stop();
    m_ruler->ShowPointer(0, false, true);
    m_ruler->SetPointerPos(0, 0, 0, 0, true);
    m_day = QDate();
    m_group = nullptr;
    m_connection = nullptr;
    // With the set empty, a late memberRepositioned() finds nothing to remove and returns.
    m_moving.clear();
    m_mode = PlaybackModes::Stopped;
}

void PlaybackGroup::setMode(int mode)
{
    m_mode = mode;
    TQSeam<PlaybackAdapter>::one().setPlayMode(m_connection, playHandle(), mode, 0);
}

void PlaybackGroup::moveTo(const ReposRecordDataReq& req)
{
    TQSeam<PlaybackAdapter>::one().stopGroup(m_connection, m_group);
    for (Widget_Playback_Video* w : m_windows) {
        TQGroupChannel* c = w->getChannel();
        if (c && c->m_device && w->getPlayID()) {
            w->reposition(req);
            m_moving.insert(w);
        }
    }
    // With no member to wait for, no memberRepositioned() would restart the group, so it starts
    // here.
    if (m_moving.isEmpty())
        TQSeam<PlaybackAdapter>::one().startGroup(m_connection, m_group);
}

void PlaybackGroup::memberRepositioned(Widget_Playback_Video* window)
{
    // remove() is false for a window that was not waiting. With three members moving, the first
    // two reports return here and the third goes on to the restart.
    if (!m_moving.remove(window) || !m_moving.isEmpty())
        return;
    // A group stopped meanwhile stays stopped.
    if (m_group)
        TQSeam<PlaybackAdapter>::one().startGroup(m_connection, m_group);
}

void PlaybackGroup::tick()
{
    if (!m_group)
        return;
    const uint64_t us = TQSeam<PlaybackAdapter>::one().curPlayedTime(m_connection, playHandle());
    // No picture time is known, so nothing is emitted until a later tick has one.
    if (us == 0)
        return;
    emit played(FileSearch::changeQuint64ToTime(us).time());
}
