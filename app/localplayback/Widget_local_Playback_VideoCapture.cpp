// A local playback window's snapshot and clip: both are named after the
// picture played, and each asks the operator's right for the channel first.
#include "Widget_local_Playback_Video.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PlaybackRecord.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQGroupChannel.h>
#include <TQLogging.h>

#include <QIcon>
#include <QToolButton>

#include <cstring>

namespace {

// The value the play library takes with the local play calls.
constexpr uint32_t kLocalPlay = 256;

} // namespace

// Joins a lead text, the channel's number counted from one and the text of the refused operation
// into one message, so a channel whose NO is 0 is reported as 1. It reads m_channel unchecked;
// callers must have ruled out null first, as capture() and record() do.
void Widget_local_Playback_Video::refuse(int operationText) const
{
    Msg() << (LoadStringFromID(1489) + QString::number(m_channel->NO + 1) + LoadStringFromID(operationText));
}

void Widget_local_Playback_Video::capture()
{
    if (!m_play || !m_channel)
        return;
    // A missing rights object counts as a refusal, the same as a right not held.
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionChannelCapture(m_channel)) {
        refuse(1250);
        return;
    }
    // Zero means that no picture time is known yet. The file name is built from this time, so the
    // snapshot ends here with its own message.
    const uint64_t at = adapter().curPlayedTime(m_handle, m_play);
    if (at == 0) {
        Msg() << LoadStringFromID(1251);
        return;
    }
    // Named after the picture played, not the time now.
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(at), m_channel,
                                                        FileSearch::LocalPlaybackCapture);
    // The request is two 32-bit values, the window's index and the local play value. The copy
    // takes the size of the target field, so that field must not be larger than the array.
    QTQNetDevCaptureParam param{};
    const uint32_t request[2] = {uint32_t(m_index), kLocalPlay};
    std::memcpy(param.request, request, sizeof param.request);
    // The order matters: an empty name, or one that does not fit the path field, ends the test
    // before the library is asked. From the library any result but 0 is a failure.
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || adapter().capture(m_handle, &param, m_play) != 0) {
        Msg() << LoadStringFromID(1252);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

// One call starts a clip, the next one ends it, with m_recording telling which. stop() also calls
// this to close a running clip, and must do so while the handle and play number are still set, or
// the first test returns at once.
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
        // When the stop fails, the flag and the icon stay as they are, so the next call tries to
        // stop again instead of starting a second clip.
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
    // Kept in a member because the call that ends the clip shows this path to the operator.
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
    // Set only after the library accepted the clip, so a failed start leaves the next call to
    // start afresh.
    m_recording = true;
    m_buttons[Record]->setIcon(icon("playback-record_r"));
    Msg() << LoadStringFromID(1255);
}
