#include "PreviewVideo.h"
#include "FreedMemory.h"

#include "LiveAdapter.h"
#include "LiveDeviceSender.h"
#include "LiveEdition.h"
#include "LiveMagnifier.h"
#include "LivePreviewRequest.h"
#include "LiveStreamRule.h"
#include "LiveTileSound.h"
#include "LiveToast.h"
#include "LiveZeroChannelSwitch.h"
#include "PreviewMap.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"
#include "VideoScreen.h"

#include <CXmlLanguage.h>
#include <QAlaramEvent.h>
#include <QConnectEvent.h>
#include <QTQAdapterEvents.h>
#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcStream, "tq.liveview.stream", QtWarningMsg)

const char* const IdleStyle = "QWidget{background-color: #ffffff;}";
const char* const LogoStyle = "QWidget{background-color: #ffffff;image: url(:/icons/res/gray1/GIRU.png);}";

} // namespace

PreviewVideo::PreviewVideo(PreviewVideoFrame* cell, QWidget* parent)
    : QWidget(parent)
    , m_surface(new VideoScreen(this))
    , m_cell(cell)
    , m_recorder(streamHandles(), [this] { return channel(); })
{
    m_sound = new LiveTileSound({streamHandles(), [this] { return m_playing && m_preview; },
                                 [this] { return groupDeviceStatus() == TQDevice::DEV_ONLINE; }},
                                this);
    connect(m_sound, &LiveTileSound::closed, this, &PreviewVideo::videoStatusChanged);
    LiveMagnifier::Play play;
    play.running = [this] { return m_preview && m_preview->play; };
    play.registerDraw = [this] {
        return TQSeam<LiveAdapter>::one().registerDrawFun(m_adapterHandle, playHandle(), &DrawCallback, this,
                                                          m_surface);
    };
    play.restoreDraw = [this] { registerOverlay(); };
    play.setViewArea = [this](const tagMYRECT& area, int width, int height) {
        TQSeam<LiveAdapter>::one().setViewArea(m_adapterHandle, playHandle(), area, width, height);
    };
    m_magnifier = new LiveMagnifier(m_surface, std::move(play), this);
    LiveZeroChannelSwitch::Tile zero;
    zero.receiver = this;
    zero.channel = [this] { return channel(); };
    zero.handle = [this] { return m_adapterHandle; };
    zero.connectionRuns = [this] { return m_device && m_device->devConnection() == m_adapterHandle; };
    zero.lastPress = [this] { return lastPress(); };
    zero.surfaceSize = [this] { return m_surface->size(); };
    m_zeroChannel = new LiveZeroChannelSwitch(std::move(zero), this);
    connect(m_zeroChannel, &LiveZeroChannelSwitch::toggleWall, this, [this] {
        if (m_wall)
            m_wall->maxmizeOrRestoreVideo(true);
    });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_surface);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
}

PreviewVideo::~PreviewVideo()
{
    m_zeroChannel->forget();
    releaseStream();
    PreviewMap::forgetVideo(this);
}

TQGroupChannel* PreviewVideo::channel() const
{
    return m_channel;
}

unsigned long PreviewVideo::playHandle() const
{
    return m_preview ? reinterpret_cast<unsigned long>(m_preview->play) : 0;
}

LiveStreamHandles PreviewVideo::streamHandles()
{
    return LiveStreamHandles{[this] { return m_adapterHandle; }, [this] { return playHandle(); }};
}

bool PreviewVideo::isSoundOn() const
{
    return m_sound->isOn();
}

bool PreviewVideo::isSoundPlaying() const
{
    return m_sound->isPlaying();
}

bool PreviewVideo::isMagnifier() const
{
    return m_magnifier->isOn();
}

QRect PreviewVideo::viewArea() const
{
    return m_magnifier->area();
}

QRect PreviewVideo::selection() const
{
    return m_magnifier->band();
}

QPoint PreviewVideo::lastPress() const
{
    return m_magnifier->lastPress();
}

int PreviewVideo::groupDeviceStatus() const
{
    return m_groupDevice ? m_groupDevice->devStatus() : int(TQDevice::DEV_CONNECTING);
}

void PreviewVideo::bindDevice(TQGroupChannel* channel)
{
    m_groupDevice = channel->getGroupDev();
    if (channel->m_inVirtualDevice) {
        m_device = channel->m_device;
        m_adapterHandle = m_device ? m_device->devConnection() : nullptr;
    } else {
        m_device = m_groupDevice ? m_groupDevice->getRealDevice() : nullptr;
        m_adapterHandle = m_groupDevice ? m_groupDevice->devConnection() : nullptr;
    }
}

void PreviewVideo::listenTo(TQDevice* device)
{
    if (m_listened == device)
        return;
    if (m_listened)
        disconnect(m_listened, nullptr, this, nullptr);
    m_listened = device;
    if (device) {
        connect(device, &TQDevice::loginSuccessful, this, &PreviewVideo::deviceLoginState);
        connect(device, &TQDevice::devVideolossState, this, &PreviewVideo::notifyvideolossState);
    }
}

void PreviewVideo::setPreviewChannel(TQGroupChannel* channel)
{
    if (!channel)
        return;
    if (m_channel != channel) {
        disconnect(m_channelGone);
        // A channel deleted while shown takes its stream and map entries
        // along; its members are gone by then, so nothing of it is read.
        m_channelGone = connect(channel, &QObject::destroyed, this, [this] {
            releaseStream();
            PreviewMap::forgetVideo(this);
            m_surface->detach();
        });
    }
    m_analysisOverlay = false;
    m_channel = channel;
    m_channelNo = channel->NO;
    m_streamType = channel->StreamType;
    m_refusedStreams = 0;
    PreviewMap::mapChToVideo(channel, this);
    bindDevice(channel);
    if (!m_device)
        return;
    // No device says whether it analyses video: every tile with a device
    // draws what the device reports, which is nothing for one that doesn't.
    m_analysisOverlay = true;
    m_overlay.reset();
    listenTo(m_device);
}

void PreviewVideo::play()
{
    if (!m_channel || groupDeviceStatus() != TQDevice::DEV_ONLINE || m_preview)
        return;
    // The session may have a new connection since the channel was bound.
    bindDevice(m_channel);

    if (m_device && m_device->channelVideoLoss(m_channelNo)) {
        setStyleSheet(QString::fromLatin1(LiveEdition::showsLogo() ? LogoStyle : IdleStyle));
        return;
    }

    m_channel->setPreviewStatus(TQGroupChannel::OpenOnline, true);

    LiveStreamRule::Inputs in = LivePreviewRequest::inputs(m_device, m_channelNo, m_streamType);
    in.zeroChannelSupport = m_device && m_device->hasZeroChannel();
    const LiveStreamRule::Request request = LiveStreamRule::choose(in);

    QTQNetPreviewParam preview = LivePreviewRequest::param(request, this);
    m_channel->StreamType = request.stream;

    PlayPreviewParam play{};
    play.widget = m_surface;
    play.flags = QTQPreviewKeyFrameApart;

    askChannelStatus(m_channel->m_device);

    // The start stays on this thread: it makes the stream's view, a widget,
    // and leaves the device's socket to the network library's receive task
    // and its key-frame request to the device's sender, so nothing in it
    // waits for the device.
    started(TQSeam<LiveAdapter>::one().startPreview(m_adapterHandle, &preview, &play));
    askKeyFrame(m_device, preview);
    if (m_preview && m_preview->play && m_analysisOverlay)
        registerOverlay();
}

void PreviewVideo::askChannelStatus(TQDevice* device)
{
    LiveDeviceSender* sender = LiveDeviceSender::of(device);
    const QList<int> codes = device ? device->chstatusRequests(false) : QList<int>();
    if (!sender || codes.isEmpty())
        return;
    LiveDeviceSender::Request request;
    // Every opening asks alike: one request that has not gone out yet
    // answers for all of them.
    request.key = QStringLiteral("channel status");
    request.send = [codes](LiveAdapter& adapter, void* handle) {
        for (int code : codes)
            adapter.simpleCmd(handle, code, 890, nullptr, 0);
        return true;
    };
    sender->post(std::move(request));
}

void PreviewVideo::askKeyFrame(TQDevice* device, const QTQNetPreviewParam& preview)
{
    LiveDeviceSender* sender = LiveDeviceSender::of(device);
    if (!sender || !m_preview || !(m_preview->flags & QTQPreviewJoined))
        return;
    LiveDeviceSender::Request request;
    // Tiles joining one stream meanwhile all wait for its next key frame.
    request.key = QStringLiteral("key frame %1 %2 %3 %4 %5")
                      .arg(preview.channel)
                      .arg(uint(preview.type))
                      .arg(uint(preview.content))
                      .arg(uint(preview.timepos))
                      .arg(uint(preview.reserved));
    request.send = [preview](LiveAdapter& adapter, void* handle) {
        return adapter.askJoinKeyFrame(handle, &preview) == 0;
    };
    sender->post(std::move(request));
}

int PreviewVideo::registerOverlay()
{
    return TQSeam<LiveAdapter>::one().registerDrawFun(m_adapterHandle, playHandle(),
                                                      m_analysisOverlay ? &InAnalysisDrawCallback : nullptr, this,
                                                      m_surface);
}

void PreviewVideo::DrawCallback(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    if (auto* tile = static_cast<PreviewVideo*>(user))
        tile->m_magnifier->drawBand(width, height);
}

void PreviewVideo::InAnalysisDrawCallback(void* context, unsigned width, unsigned height, void* user,
                                          unsigned hmargin, unsigned vmargin)
{
    if (auto* tile = static_cast<PreviewVideo*>(user))
        tile->InAnalysisDrawMac(context, width, height, hmargin, vmargin);
}

void PreviewVideo::InAnalysisDrawMac(void* context, unsigned width, unsigned height, unsigned hmargin,
                                     unsigned vmargin)
{
    m_overlay.draw(context, m_device, m_channel, m_channelNo, width, height, hmargin, vmargin);
}

void PreviewVideo::ConvertPos(unsigned width, unsigned height, unsigned hmargin, unsigned vmargin)
{
    m_overlay.convertPos(m_device, m_channelNo, width, height, hmargin, vmargin);
}

void PreviewVideo::started(_TQ_PREVIEW_* record)
{
    m_preview = record;
    m_failedOpenings = 0;
    m_surface->attach(m_adapterHandle, record);
    m_playing = true;
    m_paused = false;
}

void PreviewVideo::stop()
{
    stopVideo(false);
}

void PreviewVideo::releaseStream()
{
    if (m_recorder.isRecording())
        m_recorder.stopRecording(false);
    m_magnifier->reset();
    // A stream runs on its device's connection: once the session has
    // stopped that connection (or the device is gone), the stream went with
    // it and its record must not be touched again.
    const bool connectionAlive = m_device ? m_device->devConnection() == m_adapterHandle : !m_adapterHandle;
    const bool streamRuns = m_preview && connectionAlive;
    m_sound->dropWithStream(streamRuns);
    if (streamRuns)
        handOverStop();
    m_preview = nullptr;
    m_playing = false;
}

PreviewVideo::Halt PreviewVideo::haltStream()
{
    const int status = groupDeviceStatus();
    m_surface->detach();
    // The session stopped every stream before the device went offline.
    if (status == TQDevice::DEV_OFFLINE) {
        m_magnifier->reset();
        return Halt::Offline;
    }
    if (m_recorder.isRecording())
        record();
    m_magnifier->leave();
    if (!m_preview)
        return Halt::NoStream;
    if (m_sound->isOn() && m_sound->isPlaying())
        closeSound();
    handOverStop();
    m_playing = false;
    return Halt::Stopped;
}

void PreviewVideo::handOverStop()
{
    // A stop waits for the stream's receive task and its decoder: a wall
    // turning a page, or stopping 64 tiles, would wait for each in turn. The
    // tile lets go of the stream now and a worker stops it; the tile may
    // start its next stream meanwhile (the network library keeps a stream
    // that is being left apart from one being joined).
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    void* handle = m_adapterHandle;
    _TQ_PREVIEW_* record = m_preview;
    m_preview = nullptr;
    m_surface->retire();
    // Entered here, left by the worker: the device's logout waits for the
    // stops handed over before it, so none finds its connection gone and
    // leaves its play instance behind.
    auto call = std::make_shared<TQDeviceCallGate::Call>(m_device ? m_device->callGate() : nullptr);
    // The session the stream ran on has ended (the device logged out, or
    // reconnected under a new handle): it stopped the stream and freed the
    // record with its connection, which must not be touched again.
    if (m_device && call->handle() != handle) {
        qCDebug(lcStream) << "tile" << this << "drops the stop of" << record << "with its ended session";
        return;
    }
    qCDebug(lcStream) << "tile" << this << "hands over the stop of" << record;
    // Until the worker's stop returns, the stream's threads may still report
    // to this tile, which the wall may delete at once.
    adapter->leavePreview(handle, record);
    auto inFlight = std::make_shared<FreedMemory::StopInFlight>();
    adapter->runBlocking([adapter, call, inFlight, handle, record]() mutable {
        adapter->stopPreview(handle, record);
        call.reset();
        inFlight.reset();
    });
}

void PreviewVideo::stopVideo(bool keepChannel)
{
    if (haltStream() == Halt::Offline) {
        // Only the binding is left. The map entry goes with it, or the
        // channel could never be opened in another cell again.
        if (m_channel)
            PreviewMap::breakChToVideoMap(m_channel);
        m_channel = nullptr;
        return;
    }
    m_playing = false; // also after a start that was refused

    if (!keepChannel && m_channel) {
        PreviewMap::breakChToVideoMap(m_channel);
        m_channel->setPreviewStatus(groupDeviceStatus() == TQDevice::DEV_CONNECTING
                                        ? TQGroupChannel::ClosedOffline
                                        : TQGroupChannel::ClosedOnline,
                                    true);
        m_channel = nullptr;
        // A sound left switched on but silenced must not come back with
        // the next channel of this tile.
        m_sound->switchOff();
        setStyleSheet(QString::fromLatin1(IdleStyle));
    }
    update();
}

void PreviewVideo::setMainStream(int stream)
{
    if (stream == m_streamType || !m_playing)
        return;
    restartOn(stream);
}

void PreviewVideo::restartOn(int stream)
{
    const bool soundWasOn = m_sound->isOn();
    m_paused = true;
    stopVideo(true);
    m_streamType = ushort(stream);
    play();
    if (soundWasOn && !m_sound->isOn() && m_playing)
        openSound();
}

void PreviewVideo::deviceLoginState(bool ok)
{
    if (!ok) {
        m_surface->detach();
        return;
    }
    // The stream was kept through the loss and reopens by itself on the
    // device's connection once it is logged in again: show it again.
    if (m_playing && m_preview && m_device && m_device->devConnection() == m_adapterHandle)
        m_surface->attach(m_adapterHandle, m_preview);
}

void PreviewVideo::notifyvideolossState(int channel, bool lost)
{
    if (channel == m_channelNo)
        videolossState(lost);
}

void PreviewVideo::videolossState(bool lost)
{
    if (lost) {
        m_paused = true;
        stopVideo(true);
    } else {
        play();
    }
}

void PreviewVideo::customEvent(QEvent* event)
{
    if (int(event->type()) == QTQEvent::RemoteTest) {
        auto* answer = static_cast<QAlaramEvent*>(event);
        m_zeroChannel->answer(answer->code(), QByteArray(answer->data(), int(answer->length())));
        return;
    }
    if (int(event->type()) == QTQEvent::StreamStatus) {
        auto* status = static_cast<QConnectEvent*>(event);
        onStreamStatus(status->user(), status->code());
        return;
    }
    if (int(event->type()) != QTQEvent::PreviewStatus)
        return;
    LiveToast::show(QStringLiteral("Computer resources shortage"));
    if (static_cast<QPreviewStatus*>(event)->code() != QPreviewStatus::DecodeResourcesShort)
        return;
    if (m_wall)
        m_wall->stopLastOpening(this);
    TQSeam<LiveAdapter>::one().clearDecodeShortage();
}

void PreviewVideo::onStreamStatus(const void* record, int code)
{
    // A report of a stream this tile has let go meanwhile says nothing of
    // the present one.
    if (!m_preview || record != m_preview || !m_channel)
        return;
    int text = 0;
    switch (code) {
    case QTQStreamStatus::Opened: m_failedOpenings = 0; return;
    // The network library tries again every few seconds: once may be the
    // network, twice in a row on a live session is the device saying no.
    case QTQStreamStatus::OpenFailed: {
        if (++m_failedOpenings < 2)
            return;
        // A channel need not have every stream its device names (an IP
        // camera behind a recorder often has no mobile stream): the tile
        // takes the main, then the sub stream before it gives up. A stream
        // asked for again after a refusal (the device's channel record
        // chose it) ends the round.
        const int asked = m_channel->StreamType;
        const bool askedBefore = asked < 32 && (m_refusedStreams & (1u << asked));
        const int next = askedBefore ? -1 : LiveStreamRule::fallbackStream(asked, m_refusedStreams);
        if (asked < 32)
            m_refusedStreams |= 1u << asked;
        if (next >= 0) {
            qCDebug(lcStream) << "tile" << this << "falls back from stream" << asked << "to" << next;
            m_failedOpenings = 0;
            restartOn(next);
            return;
        }
        text = 4791;
        break;
    }
    case QTQStreamStatus::TooManyStreams: text = 2184; break;
    case QTQStreamStatus::DevicePlayback: text = 2183; break;
    case QTQStreamStatus::NoBandwidth: text = 2185; break;
    case QTQStreamStatus::NoPreviewRight: text = 1482; break;
    default: return;
    }
    LiveToast::show(QStringLiteral("%1: %2").arg(m_channel->Name, LoadStringFromID(text)));
    m_failedOpenings = 0;
    // The cell lets the channel go (it counts as closed again) and the
    // surface shows no stale picture.
    if (m_cell)
        m_cell->stopPreview();
    else
        stop();
    m_surface->detach();
}

// ---- stand-alone window -------------------------------------------------------

void PreviewVideo::setPreviewChannelForEMap(TQGroupChannel* channel)
{
    if (!channel)
        return;
    m_device = nullptr;
    m_analysisOverlay = false;
    m_channel = channel;
    m_channelNo = channel->NO;
    m_streamType = channel->StreamType <= 1 ? channel->StreamType : 0;
    m_groupDevice = channel->getGroupDev();
    TQDevice* device = channel->m_inVirtualDevice
                           ? channel->m_device
                           : (m_groupDevice ? m_groupDevice->getRealDevice() : nullptr);
    m_adapterHandle = device ? device->devConnection() : nullptr;
}

void PreviewVideo::playForEmap()
{
    if (!m_channel || groupDeviceStatus() != TQDevice::DEV_ONLINE || m_preview)
        return;
    LiveStreamRule::Request request;
    request.channel = uint32_t(m_channelNo);
    request.stream = m_streamType == 0 ? LiveStreamRule::Main : LiveStreamRule::Sub;
    request.previewMode = LiveStreamRule::Plain;
    QTQNetPreviewParam preview = LivePreviewRequest::param(request, this);
    PlayPreviewParam play{};
    play.widget = m_surface;
    play.flags = QTQPreviewKeyFrameApart;
    started(TQSeam<LiveAdapter>::one().startPreview(m_adapterHandle, &preview, &play));
    TQGroupDevice* groupDevice = m_channel->getGroupDev();
    askKeyFrame(m_channel->m_inVirtualDevice ? m_channel->m_device
                                             : (groupDevice ? groupDevice->getRealDevice() : nullptr),
                preview);
}

void PreviewVideo::stopForEmap()
{
    switch (haltStream()) {
    case Halt::Offline:
        m_channel = nullptr;
        return;
    case Halt::NoStream:
        return;
    case Halt::Stopped:
        break;
    }
    if (!m_paused)
        m_channel = nullptr;
    update();
}

// ---- the parts' own work ------------------------------------------------------

void PreviewVideo::zoom()
{
    m_magnifier->toggle();
}

void PreviewVideo::processZeroChnPlay(bool maximized)
{
    m_zeroChannel->ask(maximized);
}

void PreviewVideo::capture()
{
    m_recorder.capture();
}

void PreviewVideo::record()
{
    m_recorder.record();
}

void PreviewVideo::switchRecord()
{
    m_recorder.switchRecord();
}

void PreviewVideo::openOrCloseSound()
{
    m_sound->openOrCloseSound();
}

void PreviewVideo::openSound()
{
    m_sound->openSound();
}

void PreviewVideo::closeSound()
{
    m_sound->closeSound();
}

void PreviewVideo::openSoundSwitchVideo()
{
    m_sound->openSoundSwitchVideo();
}

void PreviewVideo::closeSoundSwitchVideo()
{
    m_sound->closeSoundSwitchVideo();
}

void PreviewVideo::switchMode()
{
    m_displayScale = 1 - m_displayScale;
    if (m_preview)
        TQSeam<LiveAdapter>::one().displayScale(m_adapterHandle, playHandle(), m_displayScale);
}

void PreviewVideo::queryRgbInfo()
{
    m_colour.query(m_adapterHandle, m_channelNo);
}

void PreviewVideo::getRgbInfo(uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation,
                              uchar& sharpness, uchar& range)
{
    m_colour.get(m_adapterHandle, m_channelNo, colour, brightness, contrast, saturation, sharpness, range);
}

void PreviewVideo::setRgbInfo(uchar colour, uchar brightness, uchar contrast, uchar saturation, uchar sharpness,
                              bool restoreDefaults)
{
    m_colour.set(m_adapterHandle, m_channelNo, colour, brightness, contrast, saturation, sharpness,
                 restoreDefaults);
}
