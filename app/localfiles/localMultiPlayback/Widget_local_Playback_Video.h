// One window of the local playback page: plays the day's files of its
// channel as one timeline, alone or as a member of the page's synchronised
// group, in a surface the play library draws into.
#pragma once

#include <QDateTime>
#include <QFrame>

class QLabel;
class TQGroupChannel;
class TQTreeModel;

class Widget_local_Playback_Video : public QFrame
{
    Q_OBJECT
public:
    Widget_local_Playback_Video(TQTreeModel* model, int index, QWidget* parent = nullptr);
    ~Widget_local_Playback_Video() override;

    int index() const { return m_index; }
    void setChannel(TQGroupChannel* channel);
    TQGroupChannel* getChannel() const { return m_channel; }
    // Forgets the channel, unless the window plays.
    void clearChannelInfo();

    // Starts the channel's list: alone (group null) or joining the group's
    // play instance. False without a channel, files or a play.
    bool play(void* group);
    bool isPlaying() const { return m_handle != nullptr; }
    void* getPlayHandle() const { return m_handle; }
    unsigned long getPlayID() const { return m_play; }
    void stop();
    void pause();
    void resume();
    // One step along the speed ladder (slow 1/2 .. 1/16, fast x2 .. x16).
    void fast();
    void slow();
    // The play mode: 1 normal, 2 stopped, 3 paused, 4-7 slow, 16-19 fast.
    int playMode() const { return m_mode; }
    // Continues at the clock time (taken as UTC, as the play library keeps
    // its times); false while not playing.
    bool seek(const QDateTime& time);
    // The time of the picture shown; null while none is known.
    QDateTime playedTime() const;

    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    QWidget* surface() const { return m_surface; }
    QString title() const;

signals:
    void playStatusChanged(bool playing);
    void speedStatusChanged(int mode, bool synchronised);
    void filePlayEnd();
    void clickedWindow(int index);
    void mouseDoubleClickSignal(int index);

protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TQTreeModel* m_model;
    int m_index;
    QLabel* m_title;
    QWidget* m_surface;
    TQGroupChannel* m_channel = nullptr;
    void* m_handle = nullptr;
    unsigned long m_play = 0;
    // Tells this play's events from those of a play stopped before.
    quintptr m_playToken = 0;
    bool m_selected = false;
    int m_mode = 2;
    bool m_inGroup = false;

    void setMode(int mode);
};
