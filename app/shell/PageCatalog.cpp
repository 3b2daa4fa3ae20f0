/*
 * Keeps the registered page kinds in one process-wide list and passes the shell's calls on to a
 * page's PageKind. The forwarding functions go through kindOf() and do nothing for a widget
 * without one; only the host window has a fallback, a dynamic property on the widget.
 */
#include "PageCatalog.h"

#include <QVariant>

namespace {

QList<PageCatalog::Entry>& entries()
{
    // Built on first use, so it exists however early an entry is added.
    static QList<PageCatalog::Entry> list;
    return list;
}

const char kHostProperty[] = "tqHostWindow";

} // namespace

void PageCatalog::add(const Entry& entry)
{
    if (find(entry.objectName))
        qFatal("page kind %s registered twice", qPrintable(entry.objectName));
    entries().append(entry);
}

// The pointer leads into the list itself, so it must not be kept across add() or clear().
const PageCatalog::Entry* PageCatalog::find(const QString& objectName)
{
    for (const Entry& e : entries())
        if (e.objectName == objectName)
            return &e;
    return nullptr;
}

QList<PageCatalog::Entry> PageCatalog::all()
{
    return entries();
}

void PageCatalog::clear()
{
    entries().clear();
}

PageKind* PageCatalog::kindOf(QWidget* page)
{
    // A cross-cast from the widget to its second base class; a null page gives null.
    return dynamic_cast<PageKind*>(page);
}

void PageCatalog::setHost(QWidget* page, QWidget* host)
{
    if (!page)
        return;
    if (PageKind* kind = kindOf(page)) {
        kind->setHostWindow(host);
        return;
    }
    // Held as a QPointer, so host() returns null once the window has been destroyed.
    page->setProperty(kHostProperty, QVariant::fromValue(QPointer<QWidget>(host)));
}

QWidget* PageCatalog::host(QWidget* page)
{
    if (!page)
        return nullptr;
    if (PageKind* kind = kindOf(page))
        return kind->hostWindow();
    return page->property(kHostProperty).value<QPointer<QWidget>>();
}

bool PageCatalog::isBusy(QWidget* page)
{
    PageKind* kind = kindOf(page);
    return kind && kind->isBusy();
}

void PageCatalog::stopBusy(QWidget* page)
{
    if (PageKind* kind = kindOf(page))
        kind->stopBusy();
}

void PageCatalog::becameCurrent(QWidget* page)
{
    if (PageKind* kind = kindOf(page))
        kind->becameCurrent();
}

void PageCatalog::saveStatus(QWidget* page, ViewStatus& status)
{
    if (PageKind* kind = kindOf(page))
        kind->saveStatus(status);
}

void PageCatalog::restoreStatus(QWidget* page, const ViewStatus& status)
{
    if (PageKind* kind = kindOf(page))
        kind->restoreStatus(status);
}

void PageCatalog::autoStart(QWidget* page)
{
    if (PageKind* kind = kindOf(page))
        kind->autoStart();
}

void PageCatalog::beforeClose(QWidget* page)
{
    if (PageKind* kind = kindOf(page))
        kind->beforeClose();
}
