/*
 * Takes snapshots and runs one recording at a time on a stream it reaches through callbacks. Each
 * action asks for the play instance first and does nothing without one, except stopRecording(),
 * which goes ahead regardless. m_recording and m_recordPath change together once the adapter has
 * accepted a start, and the path then tells stopRecording() which file to report or delete.
 */
#include "LiveRecorder.h"

#include "LiveAdapter.h"
#include "LiveFileNames.h"
#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QFile>

#include <cstring>

namespace {

// UTF-8 into a zeroed fixed field, always terminated.
template <size_t N>
void copyPath(char (&field)[N], const QString& path)
{
    // At most N - 1 bytes are copied into the zeroed field, which leaves the terminator: with N =
    // 4, "abcdef" becomes "abc". The limit counts UTF-8 bytes, not characters.
    const QByteArray utf8 = path.toUtf8();
    std::memset(field, 0, N);
    std::memcpy(field, utf8.constData(), size_t(qMin<qsizetype>(utf8.size(), qsizetype(N) - 1)));
}

uint32_t recordFileKind(int recordType)
{
    switch (recordType) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    // A setting outside 0 to 2 gives no kind bit at all.
    default: return 0;
    }
}

} // namespace

LiveRecorder::LiveRecorder(LiveStreamHandles stream, std::function<TQGroupChannel*()> channel)
    : m_stream(std::move(stream)), m_channel(std::move(channel))
{
}

void LiveRecorder::capture()
{
    const unsigned long play = m_stream.play();
    if (!play)
        return;
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    void* handle = m_stream.handle();
    const uint64_t t = adapter->curPlayedTime(handle, play);
    // A played time of 0 gives nothing to name the file by. The snapshot ends silently here, while
    // record() shows a toast in the same case.
    if (t == 0)
        return;
    const QString path =
        TQSeam<LiveFileNames>::one().captureFileName(LiveFileNames::fromMicroseconds(t), m_channel());
    QTQNetDevCaptureParam param{};
    copyPath(param.path, path);
    // An empty name counts as a failure and the adapter is not called.
    if (!path.isEmpty() && adapter->capture(handle, &param, play) == 0)
        LiveToast::show(path, 1, 3000);
    else
        LiveToast::show(LoadStringFromID(417));
}

void LiveRecorder::record()
{
    const unsigned long play = m_stream.play();
    if (!play)
        return;
    // The same button stops the recording, and this path reports the result to the operator.
    if (m_recording) {
        stopRecording(true);
        return;
    }
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    void* handle = m_stream.handle();
    const uint64_t t = adapter->curPlayedTime(handle, play);
    if (t == 0) {
        LiveToast::show(LoadStringFromID(418));
        return;
    }
    LiveFileNames* names = &TQSeam<LiveFileNames>::one();
    const QString path = names->recordFileName(LiveFileNames::fromMicroseconds(t), m_channel());
    TQLocalRecordParamEx param{};
    param.option1 = recordFileKind(Model_ServiceLocator::getSettings()->recordType.value());
    copyPath(param.path, path);
    copyPath(param.picturePath, names->recordSnapName(path));
    if (!path.isEmpty() && adapter->startLocalRecord(handle, play, &param) == 0) {
        // Set only after the adapter accepted the start; a failed start leaves m_recording false
        // and the previous path in place.
        m_recording = true;
        m_recordPath = path;
        LiveToast::show(LoadStringFromID(420));
    } else {
        LiveToast::show(LoadStringFromID(419));
    }
}

void LiveRecorder::stopRecording(bool report)
{
    // Both start at 0, so a stop that fills in no times is treated as a recording without frames.
    uint64_t first = 0;
    uint64_t last = 0;
    const int result = TQSeam<LiveAdapter>::one().stopLocalRecord(m_stream.handle(), m_stream.play(), first, last);
    // Cleared whatever the adapter answered, so the next record() starts a new recording instead
    // of stopping again.
    m_recording = false;
    if (result == 0 && first != 0 && last != 0) {
        if (report)
            LiveToast::show(m_recordPath, 2, 3000);
        return;
    }
    // A file without frames plays nowhere; it is not kept.
    QFile::remove(m_recordPath);
    if (report)
        LiveToast::show(LoadStringFromID(421));
}

void LiveRecorder::switchRecord()
{
    const unsigned long play = m_stream.play();
    if (!m_recording || !play)
        return;
    // The new file is named by this computer's clock, not by the picture's time as in record().
    const QString path = TQSeam<LiveFileNames>::one().recordFileName(QDateTime::currentDateTime(), m_channel());
    TQLocalRecordParam param{};
    copyPath(param.path, path);
    if (!path.isEmpty() && TQSeam<LiveAdapter>::one().switchRecordFile(m_stream.handle(), play, &param) == 0) {
        // On failure the old path stays, and m_recording is still true, so a later stop deals with
        // the earlier file. After a switch, only the newest file can be removed for lack of
        // frames.
        m_recordPath = path;
        LiveToast::show(LoadStringFromID(423));
    } else {
        LiveToast::show(LoadStringFromID(422));
    }
}
