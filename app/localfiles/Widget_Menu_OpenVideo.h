// The stand-alone local video player: plays one local record file at a time
// from a playlist, with pause, a ladder of slow and fast speeds, single
// frames, a position slider, sound, snapshots and a digital zoom drawn with
// the mouse over the picture. The main window keeps exactly one.
#pragma once

#include "LocalPlayerRules.h"

#include <ShellDialogs.h>
#include <Widget_DialogBase.h>

#include <QPoint>
#include <QRect>
#include <QTimer>

// The header needs these Qt classes as pointers only, so code that calls through one of the
// accessors has to include that widget's own header.
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QToolButton;

// The QObject side has to stay the first base, because moc requires it when a class inherits from
// more than one.
class Widget_Menu_OpenVideo : public Widget_DialogBase, public LocalVideoPlayer
{
    Q_OBJECT
public:
    // Play modes of the play library, used as the player's states.
    enum State {
        Playing = 1,
        Stopped = 2,
        Paused = 3,
        Slow2 = 4,
        // Only the ends of each ladder have names: 5 and 6 lie between Slow2 and Slow16, and 17
        // and 18 between Fast2 and Fast16. A test for a slow or fast state therefore has to
        // compare ranges, not the named values alone.
        Slow16 = 7,
        Fast2 = 16,
        Fast16 = 19,
        SingleFrame = 48,
    };

    // The associated object comes before the parent, so a single QWidget pointer passed here is
    // taken as the associated object and leaves the player without a parent.
    Widget_Menu_OpenVideo(QObject* associated = nullptr, QWidget* parent = nullptr);
    ~Widget_Menu_OpenVideo() override;

    // Adds the file to the playlist (once) and plays it from time
    // (microseconds since 1970; 0 from the start).
    void setFileName(const QString& file, quint64 time) override;

    // The player's rules, LocalPlayerRules's.
    static int slowerState(int state) { return LocalPlayerRules::slowerState(state); }
    static int fasterState(int state) { return LocalPlayerRules::fasterState(state); }
    static QString speedText(int state) { return LocalPlayerRules::speedText(state); }
    static QString timeText(quint64 played, quint64 start, quint64 end)
    {
        return LocalPlayerRules::timeText(played, start, end);
    }
    static int sliderValue(quint64 played, quint64 start, quint64 end)
    {
        return LocalPlayerRules::sliderValue(played, start, end);
    }
    // Works from its arguments alone: the present view, the band drawn, whether the mouse moved
    // and the surface's size. No player or open file is needed to work out a zoom.
    static QRect zoomAfterRelease(const QRect& view, const QRect& band, bool moved, const QSize& surface)
    {
        return LocalPlayerRules::zoomAfterRelease(view, band, moved, surface);
    }
    static int adapterKind(const QString& path) { return LocalPlayerRules::adapterKind(path); }

    // An int rather than a State, since the steps inside the two speed ladders have no enumerator.
    int state() const { return m_state; }
    bool soundOn() const { return m_soundOn; }
    bool zoomOn() const { return m_zoomOn; }
    QRect viewArea() const { return m_viewArea; }
    QString filePath() const { return m_filePath; }
    QWidget* videoSurface() const { return m_video; }
    QListWidget* playlist() const { return m_list; }
    QSlider* slider() const { return m_slider; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* speedLabel() const { return m_speed; }
    QToolButton* button(const char* objectName) const;
    void* playHandle() const { return m_handle; }
    unsigned long playInstance() const { return m_instance; }

public slots:
    void closeRsp() override;
    void videoSliderPressed();
    void videoSliderReleased();
    void hideListWidget();
    void itemDoubleClicked();
    void stop();
    // The overload without a time starts at 0, the beginning of the file. With two overloads, a
    // connection by member pointer has to pick one with qOverload; a button's clicked(bool) tied
    // to the other one would pass its bool as a time.
    void play() { play(0); }
    void play(quint64 time);
    void pause();
    void slow();
    void fast();
    void single_step();
    void sound();
    void capture();
    void OnTimer();
    void deleteOneItem();
    void clearAllItems();
    void openSound();
    void closeSound();
    void zoom();
    void addNewFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt calls this in the thread the player lives in, so a message posted from another thread can
    // touch the widgets from here.
    void customEvent(QEvent* event) override;

private:
    // The callback is a free function that needs the private fields. It has to be defined in the
    // global namespace with external linkage; one inside an unnamed namespace would be a different
    // function without this access.
    friend void localPlayerDrawCallback(void*, unsigned, unsigned, void*, unsigned, unsigned);
    void init();
    void changeBtnStatus();
    void updateSpeedStatus(int state);
    void setMode(int state);
    QToolButton* makeButton(const char* name, const char* icon, int tip);

    QRect m_rubberBand;
    QRect m_viewArea;
    bool m_autoOpenSound = false;
    bool m_soundOn = false;
    int m_kind = -1;
    QString m_filePath;
    QTimer m_timer;
    // These times are unsigned, so a difference taken with the end before the start wraps to a
    // huge number instead of going negative: 5 - 7 gives 18446744073709551614.
    quint64 m_duration = 0;
    quint64 m_startTime = 0;
    quint64 m_endTime = 0;
    // A plain pointer to a row of the playlist. List items are not QObjects, so nothing clears it
    // when the row is deleted; it has to be reset before the row goes.
    QListWidgetItem* m_playingItem = nullptr;
    bool m_listHidden = true;
    void* m_handle = nullptr;
    unsigned long m_instance = 0;
    int m_state = Stopped;
    int m_sliderMax = 100;
    bool m_zoomOn = false;
    bool m_pressed = false;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_moved = false;

    // The widget pointers start null, and the accessors above return them unchecked.
    QWidget* m_video = nullptr;
    QListWidget* m_list = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_speed = nullptr;
    QPushButton* m_showOrHide = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_slow = nullptr;
    QToolButton* m_fast = nullptr;
    QToolButton* m_single = nullptr;
    QToolButton* m_zoom = nullptr;
    QToolButton* m_capture = nullptr;
    QToolButton* m_sound = nullptr;
};
