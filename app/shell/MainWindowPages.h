// The pages the main window opens: a page of a kind the catalogue offers is
// made with the main window as its Qt parent, joins the page register and is
// shown as a tab of the window it lives in; a kind of one page has that page
// shown wherever it lives, a kind of several has the one in the main window
// shown or a new one made there, up to the kind's limit. A saved page is
// rebuilt in the window the layout file puts it in.
#pragma once

#include "PageCatalog.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;
class Window_Base;
struct ViewStatus;

class MainWindowPages
{
public:
    // mainWindow is the pages' Qt parent and the host of the pages it opens.
    explicit MainWindowPages(Window_Base* mainWindow) : m_mainWindow(mainWindow) {}

    // Opens or shows the page of that object name as its kind says; the
    // page, or null when no subsystem offers it.
    QWidget* open(const QString& objectName);
    // A saved page rebuilt in window (its host), as a tab or, past the
    // window's last saved tab, in its overflow menu; null for a view type
    // no subsystem offers.
    QWidget* restore(const ViewStatus& view, Window_Base* window, int maxTabIndex);

    // The page's record in the layout file, by its object name; -1 for a
    // widget of no saved kind.
    static int viewTypeOf(const QWidget* page);

private:
    QWidget* create(const PageCatalog::Entry& kind, QWidget* host);
    static void show(QWidget* page, const PageCatalog::Entry& kind);

    Window_Base* m_mainWindow;
    // The single-instance pages by object name; a pointer is not cleared when
    // its tab closes, so the register is asked first.
    QHash<QString, QPointer<QWidget>> m_singlePages;
};
