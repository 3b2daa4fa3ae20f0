/*
 * Writes snapshots and clips of a playing picture to local files through PlaybackAdapter, asking
 * PlaybackRights before a snapshot or a new clip. clip() is a toggle on m_recording, which changes
 * only after the adapter has reported a successful start or stop, and the button's icon changes
 * along with it.
 */
#include "PlaybackCapture.h"

#include "PlaybackAdapter.h"
#include "PlaybackRecord.h"
#include "PlaybackRights.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQLogging.h>
#include <TQSeam.h>

#include <QIcon>
#include <QToolButton>

namespace
{
} // namespace

PlaybackCapture::PlaybackCapture(QToolButton* recordButton, QObject* parent)
    : QObject(parent), m_recordButton(recordButton)
{
}

void PlaybackCapture::snapshot(const PlaybackPlay& play, TQGroupChannel* channel)
{
    if (!TQSeam<PlaybackRights>::one().userCapture(channel)) {
        refusePlaybackOperation(channel, 1169);
        return;
    }
    // The file is named after the picture played, not the current time.
    const uint64_t us = TQSeam<PlaybackAdapter>::one().curPlayedTime(play.connection, play.play);
    // No picture time is known, so there is nothing to name the file after.
    if (us == 0)
        return;
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(us),
                                                        channel, FileSearch::PlaybackCapture);
    QTQNetDevCaptureParam param{};
    // The tests run left to right and end at the first failure, so the adapter is asked only once
    // the path is in param.
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || TQSeam<PlaybackAdapter>::one().capture(play.connection, &param, play.play) != 0) {
        Msg() << LoadStringFromID(1170);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

void PlaybackCapture::clip(const PlaybackPlay& play, TQGroupChannel* channel)
{
    if (!m_recording) {
        // The right is asked for only at the start; ending a clip does not ask again.
        if (!TQSeam<PlaybackRights>::one().userRecord(channel)) {
            refusePlaybackOperation(channel, 1172);
            return;
        }
        // Kept in a member because the popup at the end of the clip, in a later call, shows it.
        m_clipFile = FileSearch::getRecordFileName(channel, FileSearch::PlaybackRecord);
        TQLocalRecordParamEx param{};
        param.option1 = PlaybackRecord::fileFormatCode(Model_ServiceLocator::getSettings()->recordType.value());
        const QString snap = FileSearch::getRecordSnapName(m_clipFile);
        if (m_clipFile.isEmpty() || !FileSearch::QMemcpy(param.path, m_clipFile, sizeof param.path)
            || !FileSearch::QMemcpy(param.picturePath, snap, sizeof param.picturePath)
            || TQSeam<PlaybackAdapter>::one().startClip(play.connection, play.play, &param) != 0) {
            Msg() << LoadStringFromID(1173);
            return;
        }
        m_recording = true;
        m_recordButton->setIcon(QIcon(Model_IconProvider::GetByName("playback-record_r")));
        return;
    }
    uint64_t first = 0, last = 0;
    // On failure m_recording stays true, so the next call tries to stop again instead of starting
    // another clip.
    if (TQSeam<PlaybackAdapter>::one().stopClip(play.connection, play.play, first, last) != 0) {
        qCWarning(lcPlayback) << "the clip could not be stopped";
        return;
    }
    m_recording = false;
    m_recordButton->setIcon(QIcon(Model_IconProvider::GetByName("playback-record")));
    Msg()->Popup(m_clipFile, 2, 3000);
}
