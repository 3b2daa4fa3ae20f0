// A remote playback window's snapshot and clip: both are named after the
// picture played, and each asks the operator's right for the channel first.
#include "Widget_Playback_Video.h"

#include "PlaybackRecord.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQLogging.h>

#include <QIcon>
#include <QToolButton>

// Saves the picture now played to a file and shows the result in a popup. Nothing happens without
// an open playback, and a missing right is refused before the device is asked.
void Widget_Playback_Video::capture()
{
    TQDevice* d = device();
    if (!m_playback || !d)
        return;
    if (!rights().userCapture(m_channel)) {
        refuse(1169);
        return;
    }
    // The file is named after the picture played, not the current time.
    const uint64_t us = adapter().curPlayedTime(d->devConnection(), playHandle());
    // Without a played time there is nothing to name the file after.
    if (us == 0)
        return;
    const QString path = FileSearch::getCaptureFileName(FileSearch::changeQuint64ToTime(us),
                                                        m_channel, FileSearch::PlaybackCapture);
    QTQNetDevCaptureParam param{};
    // Evaluated from left to right: the device is asked only once a non-empty path has been copied
    // into the fixed-size field, and any result but 0 counts as failure.
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, sizeof param.path)
        || adapter().capture(d->devConnection(), &param, playHandle()) != 0) {
        Msg() << LoadStringFromID(1170);
        return;
    }
    Msg()->Popup(path, 1, 3000);
}

// Works as a switch on m_clip: the first call starts a clip, the next ends it.
void Widget_Playback_Video::record()
{
    TQDevice* d = device();
    if (!m_playback || !d)
        return;
    if (!m_clip) {
        if (!rights().userRecord(m_channel)) {
            refuse(1172);
            return;
        }
        // Kept in a member because the closing call shows this name again.
        m_clipFile = FileSearch::getRecordFileName(m_channel, FileSearch::PlaybackRecord);
        TQLocalRecordParamEx param{};
        param.option1 = PlaybackRecord::fileFormatCode(Model_ServiceLocator::getSettings()->recordType.value());
        const QString snap = FileSearch::getRecordSnapName(m_clipFile);
        // Both names must be copied before the clip starts. On failure m_clip stays false, so the
        // next call tries a new start.
        if (m_clipFile.isEmpty() || !FileSearch::QMemcpy(param.path, m_clipFile, sizeof param.path)
            || !FileSearch::QMemcpy(param.picturePath, snap, sizeof param.picturePath)
            || adapter().startClip(d->devConnection(), playHandle(), &param) != 0) {
            Msg() << LoadStringFromID(1173);
            return;
        }
        m_clip = true;
        m_record.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-record_r")));
        return;
    }
    uint64_t first = 0, last = 0;
    // If stopping fails, m_clip and the icon stay as they are, and the next call tries to stop
    // again.
    if (adapter().stopClip(d->devConnection(), playHandle(), first, last) != 0) {
        qCWarning(lcPlayback) << "the clip could not be stopped";
        return;
    }
    m_clip = false;
    m_record.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-record")));
    Msg()->Popup(m_clipFile, 2, 3000);
}
