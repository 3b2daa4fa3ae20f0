// The live tile's actions on a running stream: snapshot, manual recording,
// sound, display scale, and the channel's colour settings on the device.
#include "PreviewVideo.h"

#include "LiveAdapter.h"
#include "LiveChannelMask.h"
#include "LiveFileNames.h"
#include "LiveToast.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QFile>

#include <cstring>

namespace {

// UTF-8 into a zeroed fixed field, always terminated.
template <size_t N>
void copyPath(char (&field)[N], const QString& path)
{
    // At most N - 1 bytes are copied, so the last byte of the zeroed field stays as the
    // terminator: a 300-byte path in a 260-byte field keeps 259 bytes. The cut counts bytes, not
    // characters, and can split a multi-byte one.
    const QByteArray utf8 = path.toUtf8();
    std::memset(field, 0, N);
    std::memcpy(field, utf8.constData(), size_t(qMin<qsizetype>(utf8.size(), qsizetype(N) - 1)));
}

// Maps the stored setting 0, 1 or 2 to a single bit 1, 2 or 4 for option1; a setting outside that
// range gives 0.
uint32_t recordFileKind(int recordType)
{
    switch (recordType) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    default: return 0;
    }
}

} // namespace

void PreviewVideo::capture()
{
    if (!playHandle())
        return;
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    // The file name is built from the stream's played time. Zero ends the snapshot silently, where
    // record() shows a message.
    const uint64_t t = adapter->curPlayedTime(m_adapterHandle, playHandle());
    if (t == 0)
        return;
    const QString path = TQSeam<LiveFileNames>::one().captureFileName(LiveFileNames::fromMicroseconds(t), m_channel);
    QTQNetDevCaptureParam param{};
    copyPath(param.path, path);
    if (!path.isEmpty() && adapter->capture(m_adapterHandle, &param, playHandle()) == 0)
        LiveToast::show(path, 1, 3000);
    else
        LiveToast::show(LoadStringFromID(417));
}

void PreviewVideo::record()
{
    if (!playHandle())
        return;
    if (m_recording) {
        stopRecording(true);
        return;
    }
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    const uint64_t t = adapter->curPlayedTime(m_adapterHandle, playHandle());
    if (t == 0) {
        LiveToast::show(LoadStringFromID(418));
        return;
    }
    LiveFileNames* names = &TQSeam<LiveFileNames>::one();
    const QString path = names->recordFileName(LiveFileNames::fromMicroseconds(t), m_channel);
    TQLocalRecordParamEx param{};
    param.option1 = recordFileKind(Model_ServiceLocator::getSettings()->recordType.value());
    copyPath(param.path, path);
    copyPath(param.picturePath, names->recordSnapName(path));
    if (!path.isEmpty() && adapter->startLocalRecord(m_adapterHandle, playHandle(), &param) == 0) {
        // Set only after the adapter accepted the start, so that stopRecording() and
        // switchRecord() find the file being written in m_recordPath.
        m_recording = true;
        m_recordPath = path;
        LiveToast::show(LoadStringFromID(420));
    } else {
        LiveToast::show(LoadStringFromID(419));
    }
}

// Ends the recording and clears m_recording whatever the adapter returns. The file is kept only if
// the result is 0 and both first and last are nonzero; otherwise it is removed, even when report
// is false and no message appears.
void PreviewVideo::stopRecording(bool report)
{
    uint64_t first = 0;
    uint64_t last = 0;
    const int result = TQSeam<LiveAdapter>::one().stopLocalRecord(m_adapterHandle, playHandle(), first, last);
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

void PreviewVideo::switchRecord()
{
    if (!m_recording || !playHandle())
        return;
    const QString path = TQSeam<LiveFileNames>::one().recordFileName(QDateTime::currentDateTime(), m_channel);
    TQLocalRecordParam param{};
    copyPath(param.path, path);
    if (!path.isEmpty() && TQSeam<LiveAdapter>::one().switchRecordFile(m_adapterHandle, playHandle(), &param) == 0) {
        // The path moves on only once the switch worked; after a failure it still names the
        // earlier file, which stopRecording() then shows or removes.
        m_recordPath = path;
        LiveToast::show(LoadStringFromID(423));
    } else {
        LiveToast::show(LoadStringFromID(422));
    }
}

// ---- sound --------------------------------------------------------------------

void PreviewVideo::openSoundOutput()
{
    // The hub opens the audio and has every other tile close its own (unless
    // several may sound); this tile joins that request only afterwards, so
    // it keeps its sound.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor()) {
        const unsigned long play = playHandle();
        hub->openSound(m_adapterHandle, play, 0);
        m_soundPlaying = true;
        // closeSoundOutput() undoes this connection. The unique type keeps a second open without a
        // close in between from connecting twice, which would run the slot twice for one request.
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &PreviewVideo::closeSoundSwitchVideo,
                Qt::UniqueConnection);
    } else {
        TQSeam<LiveAdapter>::one().openSound(m_adapterHandle, playHandle());
        m_soundPlaying = true;
    }
}

// Silences the output but leaves m_soundOn alone, so closeSoundSwitchVideo() can mute a tile that
// openSoundSwitchVideo() later makes sound again.
void PreviewVideo::closeSoundOutput()
{
    TQSeam<LiveAdapter>::one().closeSound(m_adapterHandle, playHandle());
    m_soundPlaying = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &PreviewVideo::closeSoundSwitchVideo);
    emit videoStatusChanged();
}

// m_soundOn holds the choice made for this tile, m_soundPlaying whether its output is open. A tile
// muted by the hub has the first true and the second false; openSound() then does nothing, while
// closeSound() withdraws the choice.
void PreviewVideo::openSound()
{
    if (!m_playing || !m_preview || m_soundOn)
        return;
    m_soundOn = true;
    openSoundOutput();
}

void PreviewVideo::closeSound()
{
    if (!m_playing || !m_preview || !m_soundOn)
        return;
    m_soundOn = false;
    closeSoundOutput();
}

void PreviewVideo::openOrCloseSound()
{
    if (groupDeviceStatus() != TQDevice::DEV_ONLINE)
        return;
    if (m_soundOn)
        closeSound();
    else
        openSound();
}

void PreviewVideo::closeSoundSwitchVideo()
{
    if (!m_playing || !m_preview || !m_soundOn || !m_soundPlaying)
        return;
    closeSoundOutput();
}

void PreviewVideo::openSoundSwitchVideo()
{
    if (!m_playing || !m_preview || !m_soundOn || m_soundPlaying)
        return;
    openSoundOutput();
}

void PreviewVideo::switchMode()
{
    // Flips between 0 and 1, so the field has to start as one of them. It flips even without a
    // preview, when nothing is sent to the adapter.
    m_displayScale = 1 - m_displayScale;
    if (m_preview)
        TQSeam<LiveAdapter>::one().displayScale(m_adapterHandle, playHandle(), m_displayScale);
}

// ---- colour -------------------------------------------------------------------

void PreviewVideo::RgbInfoCallback(void* item, void* user)
{
    if (item && user)
        std::memcpy(&static_cast<PreviewVideo*>(user)->m_colour, item, sizeof(ColourRecord));
}

void PreviewVideo::queryRgbInfo()
{
    // Reset first, so a query that brings no record leaves default values rather than those of an
    // earlier query.
    m_colour = ColourRecord();
    // The first word, 36, equals the size of the request in bytes: 9 words of 4.
    uint32_t request[9] = {36, LiveChannelMask::colourMask(m_channelNo), 0, 0, 0, 0, 0, 0, 0};
    TQNetQueryParamParam param{};
    param.paramType = LiveColorParam;
    param.request = request;
    param.itemSize = sizeof(ColourRecord);
    param.itemCallback = &PreviewVideo::RgbInfoCallback;
    param.userParam = this;
    if (TQSeam<LiveAdapter>::one().queryParam(m_adapterHandle, &param) == 1)
        LiveToast::show(LoadStringFromID(424));
}

void PreviewVideo::getRgbInfo(uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation,
                              uchar& sharpness, uchar& range)
{
    // The values are read straight after the query, so this relies on RgbInfoCallback() having
    // filled m_colour before queryParam() returns.
    queryRgbInfo();
    colour = m_colour.colour;
    brightness = m_colour.brightness;
    contrast = m_colour.contrast;
    saturation = m_colour.saturation;
    sharpness = m_colour.sharpness;
    // Only the low two bits are passed on: 0x06 gives 2.
    range = m_colour.range & 0x03;
}

void PreviewVideo::setRgbInfo(uchar colour, uchar brightness, uchar contrast, uchar saturation, uchar sharpness,
                              bool restoreDefaults)
{
    // A fresh record gives range, which is not among the arguments, its default instead of a
    // queried value. The record then stays in m_colour as it was sent, until the next query or
    // set.
    m_colour = ColourRecord();
    m_colour.channelMask = LiveChannelMask::colourMask(m_channelNo);
    m_colour.colour = colour;
    m_colour.brightness = brightness;
    m_colour.contrast = contrast;
    m_colour.saturation = saturation;
    m_colour.sharpness = sharpness;
    m_colour.restoreDefaults = restoreDefaults ? 1 : 0;
    TQNetSetParamParam param{};
    param.paramType = LiveColorParam;
    param.list = &m_colour;
    param.listCount = 1;
    if (TQSeam<LiveAdapter>::one().setParam(m_adapterHandle, &param) == 1)
        LiveToast::show(LoadStringFromID(424));
}
