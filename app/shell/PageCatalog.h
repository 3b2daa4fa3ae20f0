// The page kinds the shell can open: how each is made, titled and counted,
// and which window layout record it has. Empty until the start-up registers
// what the linked subsystems offer (each subsystem's library has a function
// that adds its entries, called from ClientStartup::wire); the control panel
// and the main window open only what is registered. The pages themselves
// implement PageKind; the catalogue reaches it through the page's widget.
#pragma once

#include "PageKind.h"

#include <QList>
#include <QString>

#include <functional>

class PageCatalog
{
public:
    struct Entry
    {
        // The page's object name: "mainview", "playback", "log", ...
        QString objectName;
        // Its record in the window layout file (0 is the control panel).
        int viewType = -1;
        // The tab title (read when a tab is made, in the current language)
        // and the icon name (Model_IconProvider::GetByName).
        std::function<QString()> title;
        QString icon;
        // 1: one page, shown wherever it lives. n > 1: up to n pages in all,
        // one of them in the main window. 0: any number, one in the main
        // window.
        int instanceLimit = 1;
        // The text number a busy page's tab asks before it closes.
        int closeQuestion = 0;
        // Makes the page with the main window as its Qt parent and host
        // window; the page implements PageKind.
        std::function<QWidget*(QWidget* mainWindow)> create;
    };

    // Adds an entry. A second entry of an object name already registered is
    // a wiring fault: the process stops rather than let one subsystem's page
    // silently replace another's.
    static void add(const Entry& entry);
    static const Entry* find(const QString& objectName);
    static QList<Entry> all();
    // Forgets every entry (tests).
    static void clear();

    // The page's PageKind, or null for a widget of no kind.
    static PageKind* kindOf(QWidget* page);

    // What the shell asks of any page, through its PageKind (a page of no
    // kind keeps its host here, is never busy and does nothing).
    static void setHost(QWidget* page, QWidget* host);
    static QWidget* host(QWidget* page);
    static bool isBusy(QWidget* page);
    static void stopBusy(QWidget* page);
    static void becameCurrent(QWidget* page);
    static void saveStatus(QWidget* page, ViewStatus& status);
    static void restoreStatus(QWidget* page, const ViewStatus& status);
    static void autoStart(QWidget* page);
    static void beforeClose(QWidget* page);
};
