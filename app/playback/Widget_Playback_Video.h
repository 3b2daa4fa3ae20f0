// One playback window of the remote playback page: plays one channel's
// recordings of one day from the device, alone or as a member of the page's
// synchronised group, with its own controls (play, pause, stop, slower,
// faster, single frame, digital zoom, snapshot, clip, sound, download), a
// title with the time of the picture played, and its pointer on the shared
// time ruler.
#pragma once

#include "TqIndexObject.h"

#include <TQZoomBand.h>

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QString>

class QAction;
class QDate;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class PlaybackReposition;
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
    int playMode() const { return m_mode; }
    bool isSynchronised() const { return m_synchronised; }
    bool isOnlyIFrameOn() const { return m_keyFramesOnly; }
    bool isRecording() const { return m_clip; }
    Widget_Video* surface() const { return m_surface; }
    Widget_Video_Controlbar* controlBar() const { return m_bar; }
    bool isZoomOn() const { return m_zoomOn; }
    // The part of the picture shown, in pixels of the unzoomed surface;
    // empty while the whole picture shows.
    QRect zoomArea() const { return m_zoomBand.area(); }
    // The band being dragged, empty when none.
    QRect dragRect() const { return m_zoomBand.band(); }

    void showVideoCtrlBar(bool on);
    void changeBtnStatus(int, bool synchronised);
    // Forgets the channel and its recordings, unless the window plays.
    void clearChannelInfo();
    bool isOpenSound() const { return m_soundOn; }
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Outlines the band being dragged, while the video view draws.
    static void DrawCallback(void* context, unsigned width, unsigned height, void* user, unsigned a, unsigned b);
    TQDevice* device() const;
    bool deviceUsable(const TQDevice* device) const;
    unsigned long playHandle() const;
    void applyMode(int mode);
    void IsOnlyIFrame(int mode);
    void ChangePlayTime(int hour, int minute, int second);
    void repositionToPlayedTime();
    void selected(bool on);
    void refuse(int operationText) const;
    void buildControls();
    void setControls(bool play, bool pause, bool stop, bool fast, bool slow, bool single, bool others,
                     bool keepOthers = false);
    void openMenu(const QPoint& at);
    void showWaiting(bool on);

    PlaybackWindowHost* m_host;
    Widget_Playback_TimeCtrl* m_ruler;
    QLabel* m_title = nullptr;
    QLabel* m_time = nullptr;
    Widget_Video* m_surface = nullptr;
    Widget_Video_Controlbar* m_bar = nullptr;
    QTimer* m_titleTimer = nullptr;
    QMenu* m_menu = nullptr;
    PlaybackReposition* m_reposition = nullptr;
    bool m_waiting = false; // the title shows that a reposition waits
    struct Control {
        QToolButton* button = nullptr;
        QAction* action = nullptr;
    };
    Control m_play, m_pause, m_stop, m_fast, m_slow, m_single, m_zoom, m_capture, m_record, m_soundCtl, m_download;
    QAction* m_fullScreen = nullptr;

    TQGroupChannel* m_channel = nullptr;
    QDate* m_day = nullptr;
    _TQ_PREVIEW_* m_playback = nullptr;
    QPlayHandle m_group = 0;
    unsigned m_capability = 0;
    bool m_keyFramesOnly = false;
    int m_index = 0;
    int m_recType = -1;
    int m_streamType = 0;
    int m_mode = 2;
    bool m_synchronised = false;
    bool m_clip = false;
    QString m_clipFile;
    bool m_barOn = false;
    bool m_soundOn = false;
    bool m_soundPlaying = false;
    // Digital zoom: a release after any move of the pointer zooms further
    // in, as the remote windows always did.
    bool m_zoomOn = false;
    TQZoomBand m_zoomBand{TQZoomBand::StepAfter::AnyMove};
};
