// The page kinds and dialogs the shell can open. Empty until the start-up
// registers what the linked subsystems offer; the control panel and the main
// window open only what is registered.
#pragma once

#include "PageKind.h"

#include <QList>

#include <memory>

class DevMsgViews;
class Widget_DialogBase;

class PageCatalog
{
public:
    // Adds a kind, replacing one of the same object name.
    static void add(const PageKind& kind);
    static const PageKind* find(const QString& objectName);
    static QList<PageKind> all();
    // Forgets every kind and dialog (tests).
    static void clear();

    // Dialogs the shell opens: the local settings content, the first-run
    // wizard content and the log file viewer (shown in a frame titled text
    // 1343); unset until their subsystems register them.
    struct Dialogs
    {
        std::function<Widget_DialogBase*()> localSettings;
        std::function<Widget_DialogBase*()> wizard;
        std::function<Widget_DialogBase*()> openLog;
    };
    static Dialogs& dialogs();

    // What the main window reaches beyond its pages; unset until the
    // subsystems that provide it register it.
    struct Services
    {
        // The windows' side of the device message hub (the live walls, the
        // playback pages); made once by the main window, which installs it
        // on the hub and keeps it.
        std::function<std::unique_ptr<DevMsgViews>()> hubViews;
        // Local recording while the main window initialises, after the log
        // writer has started: the status table, the local tree and the
        // recording threads.
        std::function<void(QWidget* mainWindow)> startLocalRecording;
        // The close stops every local recording and every alarm recording.
        std::function<void()> stopLocalRecordings;
        std::function<void()> stopAlarmRecordings;
    };
    static Services& services();

    // The page's host window, through its kind's pair or, for kinds without
    // one, kept on the page.
    static void setHost(QWidget* page, QWidget* host);
    static QWidget* host(QWidget* page);
    // The page's kind says it is busy (a page of no kind never is).
    static bool isBusy(QWidget* page);
    static void stopBusy(QWidget* page);
    static void becameCurrent(QWidget* page);
    static void saveStatus(QWidget* page, ViewStatus& status);
    static void restoreStatus(QWidget* page, const ViewStatus& status);
    static void autoStart(QWidget* page);
    static void beforeClose(QWidget* page);
};
