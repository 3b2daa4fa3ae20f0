// One kind of application page as the shell knows it: its object name, how
// it is made, titled and counted, which window hosts it, and what its tab
// asks before it closes. Each subsystem registers its pages in the page
// catalogue at start-up (PageCatalog::add).
#pragma once

#include <QString>

#include <functional>

class QWidget;
struct ViewStatus;

struct PageKind
{
    // The page's object name: "mainview", "playback", "log", ...
    QString objectName;
    // Its record in the window layout file (0 is the control panel).
    int viewType = -1;
    // The tab title and the icon name (Model_IconProvider::GetByName).
    std::function<QString()> title;
    QString icon;
    // 1: one page, shown wherever it lives. n > 1: up to n pages in all, one
    // of them in the main window. 0: any number, one in the main window.
    int instanceLimit = 1;
    // Makes the page with the main window as its Qt parent and host window.
    std::function<QWidget*(QWidget* mainWindow)> create;
    // The host window the page remembers (its setParent1 / getParent1).
    // Unset: the catalogue keeps it on the page itself.
    std::function<void(QWidget* page, QWidget* host)> setHost;
    std::function<QWidget*(QWidget* page)> host;
    // A busy page (previewing, playing) asks closeQuestion (a text number)
    // before its tab closes, and is stopped on Yes.
    std::function<bool(QWidget* page)> isBusy;
    std::function<void(QWidget* page)> stopBusy;
    int closeQuestion = 0;
    // Runs each time the page becomes its window's current tab.
    std::function<void(QWidget* page)> becameCurrent;
    // The page's own part of its record in the window layout file (the live
    // walls, the map shown): written at the close, applied when the page is
    // rebuilt at the next start.
    std::function<void(QWidget* page, ViewStatus& status)> saveStatus;
    std::function<void(QWidget* page, const ViewStatus& status)> restoreStatus;
    // With "gen/autolive" on, after a window's pages are rebuilt: the page
    // starts everything it can show.
    std::function<void(QWidget* page)> autoStart;
    // The main window closes: the page closes the windows it opened
    // outside the tabs (stand-alone live windows), asked or not.
    std::function<void(QWidget* page)> beforeClose;
};
