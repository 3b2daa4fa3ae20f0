/*
 * Writes snapshots and clips from the play it is handed, after checking the user's right and
 * reading the time of the picture. That time names the file, the path is copied into the library's
 * fixed-size parameter, and a non-zero result from the library counts as failure. clip() works as
 * a switch on the recording flag, which showRecording() keeps in step with the button's icon. The
 * window has to call playEnded() when its play ends, or the flag would outlast the clip.
 */
#include "LocalPlaybackCapture.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PlaybackRecord.h>
#include <PlaybackRights.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQLogging.h>
#include <TQSeam.h>

#include <QIcon>
#include <QToolButton>

#include <cstring>

namespace
{
// The value the play library takes with the local play calls.
constexpr uint32_t kLocalPlay = 256;
} // namespace

LocalPlaybackCapture::LocalPlaybackCapture(QToolButton* recordButton, QObject* parent)
    : QObject(parent), m_recordButton(recordButton)
{
}

void LocalPlaybackCapture::showRecording(bool on)
{
    m_recording = on;
    m_recordButton->setIcon(QIcon(Model_IconProvider::GetByName(on ? "playback-record_r" : "playback-record")));
}

// Goes through right, time, name and library call in that order and leaves at the first that
// fails, each time with a message to the user. Without a rights object the request is refused.
void LocalPlaybackCapture::snapshot(const LocalPlay& play, TQGroupChannel* channel, int window)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelCapture(channel)) {
        refusePlaybackOperation(channel, 1250);
        return;
    }
    const uint64_t at = TQSeam<LocalPlaybackAdapter>::one().curPlayedTime(play.handle, play.play);
    // A time of 0 means no picture is known yet, so there is nothing to name the file after.
    if (at == 0) {
        Msg() << LoadStringFromID(1251);
        return;
    }
    // Named after the picture played, not the time now.
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(at), channel,
                                                        FileSearch::LocalPlaybackCapture);
    QTQNetDevCaptureParam param{};
    const uint32_t request[2] = {uint32_t(window), kLocalPlay};
    // The size is taken from the destination, so the request array here must never be shorter than
    // param.request.
    std::memcpy(param.request, request, sizeof param.request);
    // The order matters: the library is asked only once the path is known to be non-empty and to
    // fit the fixed buffer.
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || TQSeam<LocalPlaybackAdapter>::one().capture(play.handle, &param, play.play) != 0) {
        Msg() << LoadStringFromID(1252);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

void LocalPlaybackCapture::clip(const LocalPlay& play, TQGroupChannel* channel)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelRecord(channel)) {
        refusePlaybackOperation(channel, 1253);
        return;
    }
    if (m_recording) {
        // When the stop fails, the flag and icon stay as they are, so the next press tries to stop
        // the same clip again instead of starting a second one.
        if (TQSeam<LocalPlaybackAdapter>::one().stopClip(play.handle, play.play) != 0) {
            qCWarning(lcPlayback) << "the clip could not be stopped";
            return;
        }
        showRecording(false);
        Msg()->Popup(m_clipPath, 2, 3000);
        return;
    }
    const uint64_t at = TQSeam<LocalPlaybackAdapter>::one().curPlayedTime(play.handle, play.play);
    if (at == 0) {
        Msg() << LoadStringFromID(1254);
        return;
    }
    // Kept in a member because the message at the end of the clip, in a later call, shows this
    // path.
    m_clipPath = FileSearch::getRecordFileName(FileSearch::changeQuint64ToTime(at), channel,
                                               FileSearch::LocalPlaybackRecord);
    const QString snap = FileSearch::getRecordSnapName(m_clipPath);
    TQLocalRecordParamEx param{};
    // The writer's kind must match the suffix the name got from the same
    // setting.
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    param.option1 = PlaybackRecord::fileFormatCode(settings ? settings->recordType.value() : 0);
    param.option2 = kLocalPlay;
    // Both paths, the clip's and its picture's, have to fit their buffers before the library is
    // asked to start.
    if (m_clipPath.isEmpty() || !FileSearch::QMemcpy(param.path, m_clipPath, sizeof param.path)
        || !FileSearch::QMemcpy(param.picturePath, snap, sizeof param.picturePath)
        || TQSeam<LocalPlaybackAdapter>::one().startClip(play.handle, play.play, &param) != 0) {
        m_recording = false;
        Msg() << LoadStringFromID(1256);
        return;
    }
    showRecording(true);
    Msg() << LoadStringFromID(1255);
}

// Touches the flag and icon only, without a library call, since the play's handle may be gone by
// now.
void LocalPlaybackCapture::playEnded() { showRecording(false); }
