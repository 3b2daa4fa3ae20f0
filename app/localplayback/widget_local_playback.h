// The local playback page: a tree of the channels with local recordings,
// a calendar marking their recording days, Search binding the ticked
// channels to windows 0, 1, 2 ... with that day's files, and Play running
// every window's day alone or all in one synchronised group; the ruler
// under the windows shows the selected window's files and seeks. A channel
// dragged from the tree onto a window plays there; windows dragged onto one
// another swap places.
#pragma once

#include "TqLocalIndexObject.h"

#include <PageKind.h>

#include <QDate>
#include <QFrame>
#include <QVector>

#include <memory>

class QCheckBox;
class QLabel;
class QGridLayout;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
class TqTreeView;
class Widget_Local_Playback_Videos;
class TQGroupChannel;
class TQTreeModel;
class Widget_local_playback_layoutMenu;
class TqCalendar;
class widget_Localplayback_timectrl;
class Widget_local_Playback_Video;
class LocalPlaybackGroup;
class LocalPlaybackScreens;
class LocalPlaybackSearch;

class widget_local_playback : public QFrame, public PageKind, public TqLocalIndexObject
{
    Q_OBJECT
public:
    static constexpr int kWindows = 32;

    explicit widget_local_playback(QWidget* host, TQTreeModel* model = nullptr);
    ~widget_local_playback() override;

    bool isPlaying() const;
    void stopAllPlayback() { stop(); }
    bool isBusy() const override { return isPlaying(); }
    void stopBusy() override { stop(); }
    // The group tree deleted a channel: windows showing it stop and forget
    // it.
    void deletePlaybackChannel(TQGroupChannel* channel);

    Widget_local_Playback_Video* window(int index) const { return m_windows.value(index); }
    widget_Localplayback_timectrl* ruler() const { return m_ruler; }
    TqCalendar* calendar() const { return m_calendar; }
    TqTreeView* tree() const;
    Widget_Local_Playback_Videos* videoArea() const { return m_videos; }
    QToolButton* soundButton() const { return m_soundBtn; }
    QToolButton* controlButton(const char* objectName) const;
    QCheckBox* synchronous() const { return m_synchronous; }
    bool hasGroup() const;
    // The selected window's index, -1 when none is.
    int selectedWindow() const;
    bool isFullScreen() const { return m_videosFullScreen; }
    // The group's play mode (2 without a group) and the speed label's text.
    int groupMode() const;
    QString speedText() const;
    // The windows the grid shows, in cell order.
    QList<int> shownWindows() const;
    int firstShownWindow() const;
    Widget_local_playback_layoutMenu* layoutMenu() const { return m_layoutMenu; }

public slots:
    void searchRecFilesByMonth();
    void searchRecFilesByDay();
    void clearAllRecfiles();
    void play();
    void pause();
    void stop();
    void fast();
    void slow();
    void changePlayPos(const QTime& time, int row);
    void selectWindow(int index);
    // A layout of the menu (0 to 11) from window 0; the one chosen last
    // changes nothing.
    void switchVideoLayout(int index);
    // A window's double click: that window alone, and back to the layout
    // before at the page that holds it.
    void mouseDoubleRes(int index);
    void OnPreScreen();
    void OnNextScreen();
    void layout1Response();
    void FullScreen();
    void sound();
    void openAllChannelsSound();
    void closeAllChannelsSound();
    // A channel dropped on a window (the widget, or a child of it).
    void searchResponse(TQGroupChannel* channel, QWidget* widget);
    void switchVideoFrameRes(Widget_local_Playback_Video* source, Widget_local_Playback_Video* target);
    // The video area's double click: the window under it alone, and back.
    void switchLayoutMaxOrOneRes(QWidget* widget);
    void curUserChangeRes();

private slots:
    void changeSysPointerTimer(const QTime& played);
    void playStatusChangeRes(bool playing);
    void updateSpeedStatus(int mode, bool synchronised);
    void unbindRemovedRows(const QModelIndex& parent, int first, int last);
    void curIndexChangedRes();
    void changeSoundBtnStatus();
    void sysCheckChanged(int state);
    void updateTimeposForPlayRes(const QTime& time);
    void syncCurrentPlaybackVideo(const QModelIndex& index);

private:
    void CreateWidget();
    void CreateConnection();
    void InitText();
    void readBar(int index);
    void setGroupMode(int mode);
    void changeSysBtnStatus(int mode, bool synchronised);
    void connectWindow(Widget_local_Playback_Video* w);
    // The window that is the widget or holds it; null for anything else.
    Widget_local_Playback_Video* windowOf(QWidget* widget) const;

    TQTreeModel* m_model;
    TqTreeView* m_tree = nullptr;
    TqCalendar* m_calendar = nullptr;
    QCheckBox* m_synchronous = nullptr;
    QPushButton* m_search = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_fullScreenBtn = nullptr;
    QToolButton* m_soundBtn = nullptr;
    QLabel* m_speed = nullptr;
    QStackedWidget* m_stack = nullptr;
    Widget_Local_Playback_Videos* m_videos = nullptr;
    QGridLayout* m_grid = nullptr;
    widget_Localplayback_timectrl* m_ruler = nullptr;
    QVector<Widget_local_Playback_Video*> m_windows;
    LocalPlaybackGroup* m_group = nullptr;
    std::unique_ptr<LocalPlaybackScreens> m_screens;
    std::unique_ptr<LocalPlaybackSearch> m_recordSearch;
    Widget_local_playback_layoutMenu* m_layoutMenu = nullptr;
    QToolButton* m_layoutOne = nullptr;
};
