// The part of an application page that the shell calls: whether its tab
// must ask before it closes, what it does when it becomes current, what it
// keeps in the window layout file, what it starts and closes with the main
// window. A page implements it beside its widget class
// (class Widget_MainView : public QWidget, public PageKind) and overrides
// what it does; the bodies here are those of a page that keeps nothing and
// is never busy. The page catalogue (PageCatalog) registers how pages of a
// kind are made.
#pragma once

#include <QPointer>
#include <QWidget>

struct ViewStatus;

class PageKind
{
public:
    virtual ~PageKind() = default;

    // The host window the page remembers: the window whose tab row shows it.
    virtual void setHostWindow(QWidget* host) { m_host = host; }
    virtual QWidget* hostWindow() const { return m_host; }

    // A busy page (previewing, playing) asks its entry's close question
    // before its tab closes, and is stopped on Yes.
    virtual bool isBusy() const { return false; }
    virtual void stopBusy() {}
    // Runs each time the page becomes its window's current tab.
    virtual void becameCurrent() {}
    // The page's own part of its record in the window layout file (the live
    // walls, the map shown): written at the close, applied when the page is
    // rebuilt at the next start.
    virtual void saveStatus(ViewStatus& status) {}
    virtual void restoreStatus(const ViewStatus& status) {}
    // With "gen/autolive" on, after a window's pages are rebuilt: the page
    // starts everything it can show.
    virtual void autoStart() {}
    // The main window closes: the page closes the windows it opened outside
    // the tabs (stand-alone live windows), asked or not.
    virtual void beforeClose() {}

private:
    QPointer<QWidget> m_host;
};
