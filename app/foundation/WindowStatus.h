// The records of the window layout file: which windows were open, their tab
// pages and, for live-view and e-map pages, what they showed.
#pragma once

#include <QList>
#include <QRect>

// One live cell that showed a channel.
struct StreamStatus
{
    qint64 groupChannelID = 0;
    int videoIndex = 0;
    int isCurSelected = 0;
    int isSoundOn = 0;
};

// One live-view page.
struct MainViewStatus
{
    int screenIndex = 0;
    int screenBeginIndex = 0;
    int isScreenEnlarge = 0;
    int autoSwitchInterval = 0;
    int autoSwitchIndependent = 0;
    int autoSwitchIsOn = 0;
    QList<StreamStatus> stream_status;
};

// One e-map page: the map id, -1 for the map list, -2 for neither.
struct EmapViewStatus
{
    int emapIDIndex = 0;
};

// One tab page; viewType by the page's object name: 0 "controlpanel",
// 1 "mainview", 2 "playback", 3 "import", 4 "log", 5 "account", 6 "device",
// 7 "file", 8 "emap", 9 "localplayback", 10 "localrecordschedule",
// 11 "alarmconfig", 12 "deviceinfo".
struct ViewStatus
{
    int viewType = 0;
    bool isCurView = false;
    int order = 0;
    QList<MainViewStatus> mainview_status;
    QList<EmapViewStatus> Emap_status;
};

// One top-level window.
struct WindowStatus
{
    QRect windowGeometry;
    bool isFullScreen = false;
    bool isCurWindow = false;
    bool isMainWindow = false;
    int maxTabIndex = 0;
    QList<ViewStatus> view_status;
};
