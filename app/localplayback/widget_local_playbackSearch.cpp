// The record search of the local playback page: the month's recording days
// marked on the calendar, the day search of the Search button binding the
// ticked channels to windows 0, 1, 2 ..., and a channel dropped on a window,
// which searches that channel's day there and plays it.
#include "widget_local_playback.h"

#include "Widget_local_Playback_Video.h"
#include "widget_Localplayback_timectrl.h"
#include "widget_local_playback_p.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQTreeModel.h>
#include <TqCalendar.h>
#include <TqSplashScreen.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

namespace {

// Without a rights object the answer is no, so nothing plays until the current user's rights are
// known.
bool mayPlay(const TQGroupChannel* channel)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionChannelLocalplayBack(channel);
}

} // namespace

void widget_local_playback::searchRecFilesByMonth()
{
    // The old marks go before any check, so with no channel ticked, or more than there are
    // windows, the calendar stays unmarked.
    m_calendar->clearRecordFlag();
    const QList<TQGroupChannel*> channels = m_model->getCurCheckedChannels();
    if (channels.isEmpty() || channels.size() > kWindows)
        return;
    for (TQGroupChannel* channel : channels) {
        if (!channel)
            break;
        // Marks add up over the channels: a day is flagged as soon as one ticked channel has
        // records on it.
        for (const QDate& day : m_model->searchLocalVodeosDates(m_calendar->GetCurrentDate(), channel))
            m_calendar->setRecordFlag(day);
    }
    reportUnreadableFiles();
}

void widget_local_playback::reportUnreadableFiles()
{
    // Both searches end here, so files that could not be read are named in one message per search,
    // not one each.
    const QStringList files = m_model->takeUnreadableFiles();
    if (files.isEmpty())
        return;
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    // One file uses text 4340, several use 4342; the placeholder takes the bare names, as in
    // "a.mp4, b.mp4".
    Msg() << (names.size() == 1 ? LoadStringFromID(4340) : LoadStringFromID(4342)).arg(names.join(QStringLiteral(", ")));
}

// To be called after the model's files for this window have changed, so that its bar shows the new
// list.
void widget_local_playback::readBar(int index)
{
    m_ruler->setWndIndex(index);
}

void widget_local_playback::clearAllRecfiles()
{
    // The model is emptied first; the bars re-read below would otherwise pick up the old files
    // again.
    m_model->initPlayingFileInfo();
    // Every bar re-reads, also those of windows without a channel: a bar
    // never keeps files of lists that are gone.
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        readBar(w->index());
        w->clearChannelInfo();
    }
}

void widget_local_playback::searchRecFilesByDay()
{
    TqSplashScreen splash(this);
    splash.showMessage(LoadStringFromID(883), Qt::AlignCenter, Qt::red);
    splash.show();
    m_search->setEnabled(false);
    // Clearing comes before the checks, so a search that is turned down also leaves every window
    // without a channel.
    clearAllRecfiles();
    const QList<TQGroupChannel*> channels = m_model->getCurCheckedChannels();
    const QDate day = m_calendar->getSelectDate();
    if (channels.isEmpty() || channels.size() > kWindows) {
        // No channel ticked, or more than there are windows. A running playback or an invalid day
        // gets no message, and the ticks stay.
        Msg() << LoadStringFromID(1400);
    } else if (!isPlaying() && day.isValid()) {
        m_model->CreatePlayingFileInfo(day);
        int refused = 0;
        // k is both the place in the ticked list and the window number, so a refused channel
        // leaves a gap instead of moving the later ones up. With three ticked and the second
        // refused, windows 0 and 2 are filled, window 1 stays empty and refused is 1, which gives
        // message 1402; had all three been refused, it would be 1401.
        for (int k = 0; k < channels.size(); ++k) {
            if (!mayPlay(channels.at(k))) {
                // The window stays empty and shows none of its files.
                m_model->removeLocalWndInfo(k);
                m_model->removeVideoFremAndChannelIndexpair(k, -1);
                ++refused;
                continue;
            }
            m_windows.at(k)->setChannel(channels.at(k));
            m_model->updateVideoFremAndChannelIndexpair(k, k);
            readBar(k);
            const QList<_Local_recfile_info_t>* files = m_model->getPlayingFileInfoForIndex(k);
            m_windows.at(k)->showVideoCtrlBar(files && !files->isEmpty());
        }
        // The scale is worked out once, after every bar has its files.
        m_ruler->caulateTimeScale();
        if (refused == channels.size())
            Msg() << LoadStringFromID(1401);
        else if (refused > 0)
            Msg() << LoadStringFromID(1402);
        m_model->clearAllChecked();
    }
    m_search->setEnabled(true);
    splash.hide();
    reportUnreadableFiles();
}

void widget_local_playback::searchResponse(TQGroupChannel* channel, QWidget* widget)
{
    // A running group was built from the windows as they were, so no channel is dropped into it.
    if (m_group) {
        Msg() << LoadStringFromID(1391);
        return;
    }
    Widget_local_Playback_Video* w = windowOf(widget);
    if (!w || !channel)
        return;
    const int k = w->index();
    if (w->isPlaying()) {
        // This must run while the window still holds its old channel; setChannel() below replaces
        // it.
        m_model->removeChannelTosearchChannels(k, w->getChannel());
        m_ruler->ClearWndRecTime(k);
        w->stop();
        m_ruler->ShowPointer(k, false, false);
    }
    // The control bar stays hidden until the new files are known, and also when no valid day is
    // chosen.
    w->showVideoCtrlBar(false);
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid())
        return;
    m_model->addChannelTosearchChannels(channel);
    m_model->addPlayingFileInfo(channel, day, k);
    w->setChannel(channel);
    readBar(k);
    m_ruler->caulateTimeScale();
    const QList<_Local_recfile_info_t>* files = m_model->getPlayingFileInfoForIndex(k);
    w->showVideoCtrlBar(files && !files->isEmpty());
    // With Synchronous ticked, one drop starts the group of all windows; m_group is null here, so
    // play() builds a new one. Otherwise just this window starts, and its pointer appears only if
    // play() succeeds.
    if (m_synchronous->isChecked()) {
        play();
    } else if (w->play(nullptr)) {
        m_ruler->ShowPointer(k, true, false);
        if (LocalPlaybackPage::setting(&TQAppSettings::autoOpenSound))
            w->openSound();
    }
    w->setSelected(true);
    m_model->clearAllChecked();
}
