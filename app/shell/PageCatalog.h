// The page kinds and dialogs the shell can open. Empty until the start-up
// registers what the linked subsystems offer; the control panel and the main
// window open only what is registered.
#pragma once

#include "PageKind.h"

#include <QList>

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

    // Dialogs the shell opens: the local settings content and the first-run
    // wizard content; unset until their subsystems register them.
    struct Dialogs
    {
        std::function<Widget_DialogBase*()> localSettings;
        std::function<Widget_DialogBase*()> wizard;
    };
    static Dialogs& dialogs();

    // The page's host window, through its kind's pair or, for kinds without
    // one, kept on the page.
    static void setHost(QWidget* page, QWidget* host);
    static QWidget* host(QWidget* page);
    // The page's kind says it is busy (a page of no kind never is).
    static bool isBusy(QWidget* page);
    static void stopBusy(QWidget* page);
    static void becameCurrent(QWidget* page);
};
