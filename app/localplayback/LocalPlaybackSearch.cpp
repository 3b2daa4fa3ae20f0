/*
 * Finds local recordings and binds them to playback windows. The model builds the file list of
 * each window, and a window's place in the page's list is the key shared by the model's lists and
 * the ruler's rows. Binding therefore starts with the model, then sets the window's channel and
 * has the ruler row read its files, and only after that recalculates the ruler's scale. Marking
 * the calendar is a separate path that binds nothing and ends by naming unreadable files.
 */
#include "LocalPlaybackSearch.h"

#include "Widget_local_Playback_Video.h"
#include "widget_Localplayback_timectrl.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQTreeModel.h>
#include <TqCalendar.h>

#include <QFileInfo>

namespace
{
// Without a rights object the answer is no, so the channel is treated as refused.
bool mayPlayLocally(const TQGroupChannel* channel)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionChannelLocalplayBack(channel);
}
} // namespace

LocalPlaybackSearch::LocalPlaybackSearch(TQTreeModel* model, const QVector<Widget_local_Playback_Video*>& windows,
                                         widget_Localplayback_timectrl* ruler, TqCalendar* calendar)
    : m_model(model), m_windows(windows), m_ruler(ruler), m_calendar(calendar)
{
}

void LocalPlaybackSearch::readBar(int index) { m_ruler->setWndIndex(index); }

void LocalPlaybackSearch::month()
{
    m_calendar->clearRecordFlag();
    const QList<TQGroupChannel*> channels = m_model->getCurCheckedChannels();
    // The old marks are gone by now, so with nothing ticked, or more channels than windows, the
    // calendar stays unmarked.
    if (channels.isEmpty() || channels.size() > m_windows.size())
        return;
    for (TQGroupChannel* channel : channels) {
        // A null entry ends the marking, but days already marked stay and the report below still
        // runs.
        if (!channel)
            break;
        for (const QDate& day : m_model->searchLocalVodeosDates(m_calendar->GetCurrentDate(), channel))
            m_calendar->setRecordFlag(day);
    }
    reportUnreadableFiles();
}

void LocalPlaybackSearch::reportUnreadableFiles()
{
    const QStringList files = m_model->takeUnreadableFiles();
    if (files.isEmpty())
        return;
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    Msg() << (names.size() == 1 ? LoadStringFromID(4340) : LoadStringFromID(4342)).arg(names.join(QStringLiteral(", ")));
}

void LocalPlaybackSearch::days(const QList<TQGroupChannel*>& channels, const QDate& day)
{
    m_model->CreatePlayingFileInfo(day);
    int refused = 0;
    // k numbers both the channel and its window, so the caller must pass no more channels than
    // there are windows. A refused channel still uses up its number: if channel 1 is refused,
    // channel 2 goes to window 2, not window 1.
    for (int k = 0; k < channels.size(); ++k) {
        if (!mayPlayLocally(channels.at(k))) {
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
    // Done once after the loop, when the rows of all accepted channels have been read.
    m_ruler->caulateTimeScale();
    if (refused == channels.size())
        Msg() << LoadStringFromID(1401);
    else if (refused > 0)
        Msg() << LoadStringFromID(1402);
}

void LocalPlaybackSearch::window(Widget_local_Playback_Video* window, TQGroupChannel* channel, const QDate& day)
{
    const int k = window->index();
    m_model->addChannelTosearchChannels(channel);
    m_model->addPlayingFileInfo(channel, day, k);
    window->setChannel(channel);
    readBar(k);
    m_ruler->caulateTimeScale();
    const QList<_Local_recfile_info_t>* files = m_model->getPlayingFileInfoForIndex(k);
    window->showVideoCtrlBar(files && !files->isEmpty());
}
