// The live tile: one widget that shows the live stream of one channel and
// carries every per-channel live action. It starts and stops the device
// stream through the SDK adapter into its surface, takes snapshots, records
// manually, switches its sound, reads and writes the channel's colour
// settings and reacts to its device (login lost, video loss) and to the play
// SDK's decoding-shortage report.
//
// A tile lives in a wall cell, which binds channels to it, or alone in the
// stand-alone live window, which uses the ...ForEMap variants (no cell, no
// wall, no channel maps).
//
// States: empty (no channel); bound (channel set, entered in PreviewMap);
// playing (a start was attempted: a refused start plays with a null
// preview record); paused (stopped for a stream switch or video loss, the
// channel kept). Recording ends, the sound closes and magnifier mode ends
// at every stop; the stream itself is stopped by a worker, as a stop waits
// for the stream's network and decoding threads.
//
// The tile's concerns are parts it owns, each reaching the tile's stream
// through functions the tile hands it: the recorder (snapshots and manual
// recording), the sound, the colour settings, the magnifier (a dragged
// band becomes the part of the picture shown) and the zero channel's
// switch (a double click asks the device how it composes the zero channel
// and switches it). The analysis overlay (the rules the device reports for
// the channel drawn over the picture) and the magnifier draw through the
// play instance's one draw callback: the overlay's while magnifier mode is
// off, the magnifier's while it is on.
#pragma once

#include "LiveAnalysisOverlay.h"
#include "LiveColourSettings.h"
#include "LiveRecorder.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>

class LiveMagnifier;
class LiveTileSound;
class LiveZeroChannelSwitch;
class PreviewVideoFrame;
class TQDevice;
class TQGroupChannel;
class TQGroupDevice;
class TQVideoScreen;
class VideoScreen;
struct _TQ_PREVIEW_;
struct QTQNetPreviewParam;

class PreviewVideo : public QWidget
{
    Q_OBJECT
public:
    // The colour record of the device's live colour parameter (type 508).
    using ColourRecord = LiveColourSettings::Record;
    static constexpr int LiveColorParam = LiveColourSettings::ParamType;

    // cell: the owning wall cell, null in the stand-alone window.
    explicit PreviewVideo(PreviewVideoFrame* cell, QWidget* parent = nullptr);
    // Stops a stream still running and leaves the channel maps, so neither
    // the play instance nor a map entry outlives the tile.
    ~PreviewVideo() override;

    // --- binding
    void setPreviewChannel(TQGroupChannel* channel);
    void setPreviewChannelForEMap(TQGroupChannel* channel);
    TQGroupChannel* channel() const;
    PreviewVideoFrame* videoFrame() const { return m_cell; }
    void setWall(TQVideoScreen* wall) { m_wall = wall; }
    TQVideoScreen* wall() const { return m_wall; }

    // --- stream
    void stopVideo(bool keepChannel);
    void playForEmap();
    void stopForEmap();

    // --- state others read
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isRecording() const { return m_recorder.isRecording(); }
    bool isSoundOn() const;
    bool isSoundPlaying() const;
    bool isMagnifier() const;
    int streamType() const { return m_streamType; }
    int displayScale() const { return m_displayScale; }
    void* adapterHandle() const { return m_adapterHandle; }
    _TQ_PREVIEW_* previewRecord() const { return m_preview; }
    // The play-instance handle of the preview record, 0 without one.
    unsigned long playHandle() const;
    VideoScreen* surface() const { return m_surface; }
    const QString& recordPath() const { return m_recorder.recordPath(); }

    // --- actions
    void switchMode();
    // Colour settings on the device; each blocks for the device's answer.
    void queryRgbInfo();
    void getRgbInfo(uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation, uchar& sharpness,
                    uchar& range);
    void setRgbInfo(uchar colour, uchar brightness, uchar contrast, uchar saturation, uchar sharpness,
                    bool restoreDefaults);
    const ColourRecord& colourRecord() const { return m_colour.record(); }

    // --- magnifier, zero channel, analysis overlay
    // The part of the picture shown in magnifier mode, in pixels of the
    // surface at the first zoom step; null: the whole picture.
    QRect viewArea() const;
    // The band being dragged; null outside a drag.
    QRect selection() const;
    QPoint lastPress() const;
    bool hasAnalysisOverlay() const { return m_analysisOverlay; }
    const LiveAnalysisOverlay::Geometry& analysisGeometry() const { return m_overlay.geometry(); }
    // The wall hands a double click on the zero channel to the tile;
    // maximized: the wall shows the cell enlarged.
    void processZeroChnPlay(bool maximized);
    // Draws the analysis overlay from the view's draw callback, given its
    // context: with the other tiles' lines by the video surface, or in the
    // current GL context; the geometry is converted only when the size,
    // margins or the device's geometry changed.
    void InAnalysisDrawMac(void* context, unsigned width, unsigned height, unsigned hmargin, unsigned vmargin);
    // Reads the channel's geometry again, converted to the view's pixels.
    void ConvertPos(unsigned width, unsigned height, unsigned hmargin, unsigned vmargin);

    // --- device reactions
    // Called by the device message hub for the tile it found by device
    // channel.
    void videolossState(bool lost);

public slots:
    void play();
    void stop();
    // Magnifier mode on or off; needs a stream.
    void zoom();
    void capture();
    void record();
    void switchRecord();
    void openOrCloseSound();
    void openSound();
    void closeSound();
    void openSoundSwitchVideo();
    void closeSoundSwitchVideo();
    void setMainStream(int stream);
    void deviceLoginState(bool ok);
    void notifyvideolossState(int channel, bool lost);

signals:
    void videoStatusChanged();

protected:
    void customEvent(QEvent* event) override;

private:
    // A report of the stream's opening (event 1002): a stream the device
    // refuses is given up with the reason, instead of being asked for again
    // every few seconds behind a black tile.
    void onStreamStatus(const void* record, int code);
    // Draw callbacks of the play instance, user the tile, on the GUI thread:
    // the magnifier's band, and the analysis overlay.
    static void DrawCallback(void* context, unsigned width, unsigned height, void* user, unsigned hmargin,
                             unsigned vmargin);
    static void InAnalysisDrawCallback(void* context, unsigned width, unsigned height, void* user,
                                       unsigned hmargin, unsigned vmargin);
    // Gives the play instance's draw callback to the overlay, or to nothing
    // without one.
    int registerOverlay();
    LiveStreamHandles streamHandles();
    int groupDeviceStatus() const;
    void bindDevice(TQGroupChannel* channel);
    void listenTo(TQDevice* device);
    // The channel status request and the key-frame request of an opening,
    // handed to the device's sender.
    void askChannelStatus(TQDevice* device);
    void askKeyFrame(TQDevice* device, const QTQNetPreviewParam& preview);
    // Attaches the result of a start to the surface and the tile.
    void started(_TQ_PREVIEW_* record);
    // Stops the stream and the recording without touching the channel.
    void releaseStream();
    // Gives the stream to a worker to stop; the tile forgets it at once.
    void handOverStop();
    // Stops the stream, keeping the channel, and starts it again on `stream`.
    void restartOn(int stream);
    // The stream part of both stops: the device offline (nothing to stop),
    // no stream, or the stream stopped (recording and sound with it).
    enum class Halt { Offline, NoStream, Stopped };
    Halt haltStream();

    bool m_playing = false;
    VideoScreen* m_surface;
    TQVideoScreen* m_wall = nullptr;
    QPointer<TQGroupDevice> m_groupDevice;
    QPointer<TQGroupChannel> m_channel;
    PreviewVideoFrame* m_cell;
    QPointer<TQDevice> m_device;
    QPointer<TQDevice> m_listened; // the device whose signals reach the tile
    QMetaObject::Connection m_channelGone;
    bool m_paused = false;
    int m_channelNo = 0;
    ushort m_streamType = 0;
    void* m_adapterHandle = nullptr;
    _TQ_PREVIEW_* m_preview = nullptr;
    LiveColourSettings m_colour;
    LiveRecorder m_recorder;
    LiveTileSound* m_sound;
    LiveMagnifier* m_magnifier;
    LiveZeroChannelSwitch* m_zeroChannel;
    int m_displayScale = 0;
    // Openings of the present stream that failed since it last opened.
    int m_failedOpenings = 0;
    // Streams of the bound channel the device refused (bits 1 << stream).
    unsigned m_refusedStreams = 0;

    bool m_analysisOverlay = false;
    LiveAnalysisOverlay m_overlay;
};
