/*
 * Makes, shows and rebuilds pages from the kinds registered in PageCatalog. Both open() and
 * restore() look up a kind, build the page through create() and place it in a Window_Base; open()
 * first looks for a page it can reuse. The page register decides whether a page still counts as
 * open, and m_singlePages remembers the page of each single-instance kind.
 */
#include "MainWindowPages.h"

#include "Window_Base.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <WindowStatus.h>

#include <QIcon>
#include <QWidget>

#include <iterator>

namespace {

// The view type of each page of the layout file, by object name.
const char* const kViewTypes[] = {"controlpanel", "mainview", "playback", "import", "log",
                                  "account", "device", "file", "emap", "localplayback",
                                  "localrecordschedule", "alarmconfig", "deviceinfo"};

} // namespace

// The index in kViewTypes is the number kept in the layout file: "playback" is saved as 2 and
// restore() reads 2 back as "playback". Reordering the table would make saved layouts open other
// pages.
int MainWindowPages::viewTypeOf(const QWidget* page)
{
    for (int i = 0; i < int(std::size(kViewTypes)); ++i) {
        if (page->objectName() == QLatin1String(kViewTypes[i]))
            return i;
    }
    return -1;
}

QWidget* MainWindowPages::create(const PageCatalog::Entry& kind, QWidget* host)
{
    QWidget* page = kind.create(m_mainWindow);
    if (!page)
        return nullptr;
    // The name and host are set before the page is registered, because code that walks the
    // register tells pages apart by them.
    page->setObjectName(kind.objectName);
    PageCatalog::setHost(page, host);
    Window_Base::registerPage(page);
    return page;
}

void MainWindowPages::show(QWidget* page, const PageCatalog::Entry& kind)
{
    // A page whose host is gone or is not a Window_Base is left unshown.
    auto* host = qobject_cast<Window_Base*>(PageCatalog::host(page));
    if (!host)
        return;
    host->addTab(page, QIcon(Model_IconProvider::GetByName(kind.icon)), kind.title ? kind.title() : QString());
}

QWidget* MainWindowPages::open(const QString& objectName)
{
    const PageCatalog::Entry* found = PageCatalog::find(objectName);
    if (!found || !found->create)
        return nullptr;
    // Copied, because find() points into the catalogue's own list, which a later add() or clear()
    // could change.
    const PageCatalog::Entry kind = *found;

    if (kind.instanceLimit == 1) {
        QWidget* page = m_singlePages.value(objectName);
        // A deleted page reads as null here and a closed one is off the register; either way a new
        // page replaces the stored pointer.
        if (!page || !Window_Base::isRegistered(page)) {
            page = create(kind, m_mainWindow);
            if (!page)
                return nullptr;
            m_singlePages.insert(objectName, page);
        }
        show(page, kind);
        return page;
    }

    // Pages of which several may exist: those in the main window are shown;
    // without one there a new one is made, up to the kind's limit.
    QList<QWidget*> existing;
    QWidget* shownHere = nullptr;
    for (QWidget* page : Window_Base::pageRegister()) {
        if (page->objectName() != objectName)
            continue;
        existing << page;
        // There is no early exit: each match in the main window is shown and the last one is
        // returned.
        if (PageCatalog::host(page) == m_mainWindow) {
            show(page, kind);
            shownHere = page;
        }
    }
    if (shownHere)
        return shownHere;
    // With a limit of 4 and four pages open elsewhere, no page is made and the first of them is
    // shown in its own window.
    if (kind.instanceLimit == 0 || existing.size() < kind.instanceLimit) {
        QWidget* page = create(kind, m_mainWindow);
        if (page)
            show(page, kind);
        return page;
    }
    show(existing.first(), kind);
    return existing.first();
}

QWidget* MainWindowPages::restore(const ViewStatus& view, Window_Base* window, int maxTabIndex)
{
    // Accepts 1 to 12 for the 13 names. It turns down 0, the control panel, and the -1 that
    // viewTypeOf() gives an unknown page.
    if (view.viewType < 1 || view.viewType >= int(std::size(kViewTypes)))
        return nullptr;
    const QString name = QString::fromLatin1(kViewTypes[view.viewType]);
    const PageCatalog::Entry* found = PageCatalog::find(name);
    if (!found || !found->create)
        return nullptr;
    const PageCatalog::Entry kind = *found;
    QWidget* page = create(kind, window);
    if (!page)
        return nullptr;
    // Remembered so that a later open() shows this page instead of making a second one.
    if (kind.instanceLimit == 1)
        m_singlePages.insert(name, page);

    QString title = kind.title ? kind.title() : QString();
    if (name == QLatin1String("alarmconfig"))
        title = LoadStringFromID(1316);
    else if (name == QLatin1String("deviceinfo"))
        title = QStringLiteral("deviceinfo");
    const QIcon icon(Model_IconProvider::GetByName(kind.icon));
    if (view.order > maxTabIndex)
        window->addActionToTabMenu(page, icon, title);
    else
        window->addTab(page, icon, title);
    // Comes last, when the page already has its host and its place in the window.
    PageCatalog::restoreStatus(page, view);
    return page;
}
