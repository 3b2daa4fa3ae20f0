// The remote playback page: a channel tree with check boxes, the record type
// and stream choices, a calendar that marks the days with recordings, and a
// grid of 4, 9 or 16 playback windows over one time ruler. Windows play
// alone (every bar button acts on each) or as one synchronised group of one
// device's channels driven by the bar and one pointer on the ruler.
#pragma once

#include "PlaybackRecordSearch.h"
#include "TqIndexObject.h"

#include <PageKind.h>

#include <QFrame>
#include <QTime>
#include <QVector>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolButton;
class PlaybackChannelTree;
class PlaybackDownloads;
class PlaybackGroup;
class PlaybackPageSound;
class PlaybackTransport;
class PlaybackWindowGrid;
class TQGroupChannel;
class TqCalendar;
class Widget_Playback_TimeCtrl;
class Widget_Playback_Video;
class Widget_Playback_Videos;

class Widget_Playback : public QFrame, public PlaybackWindowHost, public PageKind
{
    Q_OBJECT
public:
    // `windows` 0 takes the program's playback window count.
    explicit Widget_Playback(QWidget* parent = nullptr, int windows = 0);
    ~Widget_Playback() override;

    void setParent1(QWidget* host) { setHostWindow(host); }
    QWidget* getParent1() const { return hostWindow(); }

    bool isPlaying() const;
    void stopAllPlayback() override;
    void deletePlaybackChannel(TQGroupChannel* channel);
    bool isFullScreen() const override;
    // Stops the downloads of every download dialog open on the page.
    void stopDownloads();

    // PageKind
    bool isBusy() const override { return isPlaying(); }
    void stopBusy() override { stopAllPlayback(); }

    // For the tests and the page's own parts.
    const QVector<Widget_Playback_Video*>& windows() const { return m_windows; }
    Widget_Playback_TimeCtrl* ruler() const { return m_ruler; }
    TqCalendar* calendar() const { return m_calendar; }
    PlaybackChannelTree* tree() const { return m_tree; }
    Widget_Playback_Videos* container() const { return m_container; }
    QCheckBox* synchronousBox() const { return m_ckbSynchronous; }
    QComboBox* fileTypeBox() const { return m_cbFileType; }
    QToolButton* barButton(const QString& name) const;
    QString speedText() const;
    int currentLayout() const;
    int groupMode() const;
    bool groupRunning() const;
    int selectedIndex() const;
    void setVideoLayout(int code);

public slots:
    void FullScreen() override;
    void openAllChannelsSound();
    void closeAllChannelsSound();
    void play();
    void pause();
    void stop();
    void fast();
    void slow();
    void sound();
    void searchRecFilesByDay();
    void searchRecFilesByMonth();
    void searchResponse(TQGroupChannel* channel, QWidget* widget);
    void changePlayPos(QTime time, int window);
    void updateSpeedStatus(int mode, bool synchronised);

protected:
    void customEvent(QEvent* event) override;

private slots:
    void playStatusChangeRes(bool playing);
    void curIndexChangedRes();
    void filePlayEndRes();
    void soundStateChangedRes();
    void clearAllRecfiles();
    void curUserChangeRes();
    void syncCurrentPlaybackVideo(const QModelIndex& index);
    void openDownload(QWidget* window);

private:
    void initFileType();
    void Init();
    void SetStyle();
    void InitText();
    // The record type and stream the searches ask for.
    PlaybackRecordSearch::Kinds searchKinds() const;
    void changeSoundBtnStatus();
    void syncPlayBackGroupTree();
    int windowIndexOf(const QWidget* w) const;

    PlaybackChannelTree* m_tree = nullptr;
    Widget_Playback_Videos* m_container = nullptr;
    QVector<Widget_Playback_Video*> m_windows;
    Widget_Playback_TimeCtrl* m_ruler = nullptr;
    TqCalendar* m_calendar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* m_controlBar = nullptr;
    QLabel* m_lbStreamType = nullptr;
    QComboBox* m_cbStreamType = nullptr;
    QLabel* m_lbFileType = nullptr;
    QComboBox* m_cbFileType = nullptr;
    QCheckBox* m_ckbSynchronous = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QToolButton* m_btnPlay = nullptr;
    QToolButton* m_btnPause = nullptr;
    QToolButton* m_btnStop = nullptr;
    QToolButton* m_btnBack = nullptr;
    QToolButton* m_btnForward = nullptr;
    QToolButton* m_btnFullScreen = nullptr;
    QToolButton* m_btnLayoutOne = nullptr;
    QToolButton* m_btnLayoutTwo = nullptr;
    QToolButton* m_btnLayout9 = nullptr;
    QToolButton* m_btnLayout16 = nullptr;
    QToolButton* m_btnSound = nullptr;
    QLabel* m_speed = nullptr;
    std::unique_ptr<PlaybackRecordSearch> m_search;
    PlaybackGroup* m_group = nullptr;
    PlaybackDownloads* m_downloads = nullptr;
    std::unique_ptr<PlaybackPageSound> m_sound;
    std::unique_ptr<PlaybackTransport> m_transport;
    std::unique_ptr<PlaybackWindowGrid> m_grid;

    int m_windowCount = 4;
};
