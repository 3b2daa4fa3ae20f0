// One playback window of the remote playback page: plays one channel's
// recordings of one day from the device, alone or as a member of the page's
// synchronised group, with its own controls (play, pause, stop, slower,
// faster, single frame, digital zoom, snapshot, clip, sound, download), a
// title with the time of the picture played, and its pointer on the shared
// time ruler.
#pragma once

#include "PlaybackPlay.h"
#include "TqIndexObject.h"

#include <QFrame>
#include <QRect>
#include <QString>

class QDate;
class QLabel;
class QTimer;
class QToolButton;
class PlaybackCapture;
class PlaybackReposition;
class PlaybackSound;
class PlaybackSpeed;
class PlaybackWindowControls;
class PlaybackZoom;
class TQDevice;
class TQGroupChannel;
class Widget_Playback_TimeCtrl;
class Widget_Video;
class Widget_Video_Controlbar;
struct _TQ_PREVIEW_;
struct ReposRecordDataReq;

using QPlayHandle = unsigned long;

class Widget_Playback_Video : public QFrame
{
    Q_OBJECT
public:
    Widget_Playback_Video(QWidget* parent, PlaybackWindowHost* host, Widget_Playback_TimeCtrl* ruler);
    ~Widget_Playback_Video() override;

    void setChannel(TQGroupChannel* channel) { m_channel = channel; }
    TQGroupChannel* getChannel() const { return m_channel; }
    // The window keeps the pointer: the page's date object.
    void setDate(QDate* day) { m_day = day; }
    QDate* getDate() const { return m_day; }
    void setWndIndex(int index) { m_index = index; }
    int getWndIndex() const { return m_index; }
    void setWindowText(const QString& text);
    QString windowText() const;
    QString titleTime() const;
    void setRecType(int type) { m_recType = type; }
    void setStreamType(int type) { m_streamType = type; }
    _TQ_PREVIEW_* getPlayID() const { return m_playback; }
    Widget_Playback_TimeCtrl* getTimeCtrl() const { return m_ruler; }
    int playMode() const;
    bool isSynchronised() const { return m_synchronised; }
    bool isOnlyIFrameOn() const;
    bool isRecording() const;
    Widget_Video* surface() const { return m_surface; }
    Widget_Video_Controlbar* controlBar() const;
    bool isZoomOn() const;
    // The part of the picture shown, in pixels of the unzoomed surface;
    // empty while the whole picture shows.
    QRect zoomArea() const;
    // The band being dragged, empty when none.
    QRect dragRect() const;

    void showVideoCtrlBar(bool on);
    void changeBtnStatus(int, bool synchronised);
    // Forgets the channel and its recordings, unless the window plays.
    void clearChannelInfo();
    bool isOpenSound() const;
    bool isSelected() const;
    // Moves the playback to a new position. The device's acknowledgement is
    // awaited on a worker: the window goes on and shows that it waits
    // meanwhile, and emits repositioned() once every move is done.
    void reposition(const ReposRecordDataReq& req);
    bool isRepositioning() const;

    // The buttons by name ("play", "pause", "stop", "fast", "slow",
    // "single", "zoom", "capture", "record", "sound", "download").
    QToolButton* button(const QString& name) const;

public slots:
    void play(QPlayHandle group);
    void play() { play(0); }
    void pause();
    void stop();
    void fast();
    void slow();
    void single();
    void zoom();
    void capture();
    void record();
    void sound();
    void fileDownload();
    void SetTitelTime();
    void setSoundValue(int value);
    void closeSound();
    void openSound();
    void closeSoundSwitchVideo();
    void openSoundSwitchVideo();
    void setSelected(bool select);
    void setSelected() { setSelected(true); }

signals:
    void playStatusChanged(bool playing);
    void mouseDoubleClickSignal();
    void curIndexChanged();
    void filePlayEnd();
    void soundStateChanged();
    void speedStatusChanged(int mode, bool synchronised);
    // A download dialog was opened for this window (the page keeps track of
    // them to stop their downloads).
    void downloadDialogOpened(QWidget* dialog);
    // Every move asked of reposition() is done.
    void repositioned();

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The play the parts act on; empty without a device or a play.
    PlaybackPlay current() const;
    TQDevice* device() const;
    bool deviceUsable(const TQDevice* device) const;
    unsigned long playHandle() const;
    void ChangePlayTime(int hour, int minute, int second);
    void repositionToPlayedTime();
    void selected(bool on);
    void buildControls();
    void CreateConnection();
    void showWaiting(bool on);

    PlaybackWindowHost* m_host;
    Widget_Playback_TimeCtrl* m_ruler;
    QLabel* m_title = nullptr;
    QLabel* m_time = nullptr;
    Widget_Video* m_surface = nullptr;
    QTimer* m_titleTimer = nullptr;
    PlaybackReposition* m_reposition = nullptr;
    bool m_waiting = false; // the title shows that a reposition waits
    PlaybackWindowControls* m_controls = nullptr;
    PlaybackSpeed* m_speed = nullptr;
    PlaybackZoom* m_zoom = nullptr;
    PlaybackCapture* m_capture = nullptr;
    PlaybackSound* m_sound = nullptr;

    TQGroupChannel* m_channel = nullptr;
    QDate* m_day = nullptr;
    _TQ_PREVIEW_* m_playback = nullptr;
    QPlayHandle m_group = 0;
    int m_index = 0;
    int m_recType = -1;
    int m_streamType = 0;
    bool m_synchronised = false;
    bool m_barOn = false;
};
