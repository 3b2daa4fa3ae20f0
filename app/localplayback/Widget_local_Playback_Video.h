// One window of the local playback page: plays the day's files of its
// channel as one timeline, alone or as a member of the page's synchronised
// group, in a surface the play library draws into. Its control bar (shown
// while the pointer is inside) and its context menu step the speed, take
// snapshots and clips, switch the sound and the zoom; a window dragged onto
// another asks the page to swap the two.
#pragma once

#include "LocalPlay.h"
#include "LocalPlaybackWindowControls.h"

#include <QDateTime>
#include <QFrame>
#include <QPoint>
#include <QRect>

class QAction;
class QDrag;
class QMenu;
class QTimer;
class QToolButton;
class LocalPlaybackCapture;
class LocalPlaybackSound;
class PlaybackZoom;
class TQGroupChannel;
class TQTreeModel;
class TqLocalIndexObject;
class Widget_Video;
class Widget_Video_Controlbar;

class Widget_local_Playback_Video : public QFrame, public LocalPlaybackControlIds
{
    Q_OBJECT
public:
    // The drag of a window carries a guarded pointer to it under this type.
    static const QString DragFormat; // "Local-preview-video-drag"

    Widget_local_Playback_Video(TQTreeModel* model, int index, TqLocalIndexObject* selection,
                                QWidget* parent = nullptr);
    ~Widget_local_Playback_Video() override;

    // The window's place on the page: also its bar's row and its record.
    int index() const { return m_index; }
    void setWndIndex(int index) { m_index = index; }
    void setChannel(TQGroupChannel* channel);
    TQGroupChannel* getChannel() const { return m_channel; }
    // Forgets the channel, unless the window plays.
    void clearChannelInfo();
    // Whether the bound channel has files on the chosen day: the play button
    // works and the bar shows only then.
    void showVideoCtrlBar(bool hasFiles);
    bool hasFiles() const { return m_hasFiles; }

    // Starts the channel's list: alone (group null) or joining the group's
    // play instance; a window already playing goes back to normal speed.
    // False without a channel, files or a play.
    bool play(void* group);
    bool isPlaying() const { return m_handle != nullptr; }
    bool isSynchronised() const { return m_synchronised; }
    void* getPlayHandle() const { return m_handle; }
    unsigned long getPlayID() const { return m_play; }
    void resume();
    // The play mode: 1 normal, 2 stopped, 3 paused, 4-7 slow, 16-19 fast,
    // 48 one frame.
    int playMode() const { return m_mode; }
    // Continues at the clock time (taken as UTC, as the play library keeps
    // its times); false while not playing.
    bool seek(const QDateTime& time);
    // The time of the picture shown; null while none is known.
    QDateTime playedTime() const;

    bool isSelected() const;
    bool isRecording() const;
    bool isOpenSound() const;
    bool isSoundOpen() const;
    bool isZoomMode() const;
    // The part of the picture shown, in pixels of the unzoomed surface;
    // empty while the whole picture shows.
    QRect zoomArea() const;
    // The band being dragged; null while none is drawn.
    QRect dragRect() const;
    QString clipPath() const;

    Widget_Video* surface() const { return m_surface; }
    Widget_Video_Controlbar* controlBar() const { return m_controls->bar(); }
    QToolButton* button(Control c) const { return m_controls->button(c); }
    QAction* action(Control c) const { return m_controls->action(c); }
    QAction* pageAction(PageAction a) const { return m_controls->pageAction(a); }
    QMenu* menu() const { return m_controls->menu(); }
    // Fills the menu's texts for the state now; the menu opens after.
    void prepareMenu();
    QString title() const;

    // Button and menu states for the play mode; sync is kept as the window's
    // synchronised flag.
    void changeBtnStatus(int, bool sync);

public slots:
    void play() { play(nullptr); }
    void stop();
    void pause();
    void fast();
    void slow();
    void single();
    void zoom();
    void capture();
    void record();
    void sound();
    void openSound();
    void closeSound();
    // Mutes the window for another one's sound, the wish kept.
    void closeSoundSwitchVideo();
    // Gives the sound back when it is wished and not open.
    void openSoundSwitchVideo();
    void setSoundValue(int value);
    void setSelected(bool select);
    void setSelected() { setSelected(true); }
    void SetTitelTime();

signals:
    void playStatusChanged(bool playing);
    void speedStatusChanged(int mode, bool synchronised);
    void filePlayEnd();
    void mouseDoubleClickSignal(int index);
    void videoSelected2profressbarSel();
    void curIndexChanged();
    void soundStateChanged();
    void switchVideoFrame(Widget_local_Playback_Video* source, Widget_local_Playback_Video* target);
    void updateTimeposForPlay(const QTime& time);

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Runs the drag of this window; returns when it was dropped.
    virtual void runDrag(QDrag* drag);

private:
    LocalPlay current() const { return {m_handle, m_play}; }
    void buildControls();
    void CreateConnection();
    void applyMode(int mode);
    void selected(bool on);
    void placeSurface(bool barShown);

    TQTreeModel* m_model;
    int m_index;
    TqLocalIndexObject* m_selection;
    Widget_Video* m_surface;
    LocalPlaybackWindowControls* m_controls = nullptr;
    PlaybackZoom* m_zoom = nullptr;
    LocalPlaybackCapture* m_capture = nullptr;
    LocalPlaybackSound* m_sound = nullptr;
    QTimer* m_titleTimer = nullptr;
    TQGroupChannel* m_channel = nullptr;
    void* m_handle = nullptr;
    unsigned long m_play = 0;
    // Tells this play's events from those of a play stopped before.
    quintptr m_playToken = 0;
    int m_mode = 2;
    bool m_synchronised = false;
    bool m_hasFiles = false;
    QPoint m_dragPressPos;
    bool m_leftHeld = false;
};
