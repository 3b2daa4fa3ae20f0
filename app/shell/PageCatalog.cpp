#include "PageCatalog.h"

#include <DevMsgViews.h>

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

QList<PageKind>& kinds()
{
    static QList<PageKind> list;
    return list;
}

const char kHostProperty[] = "tqHostWindow";

const PageKind* kindOf(QWidget* page)
{
    return page ? PageCatalog::find(page->objectName()) : nullptr;
}

} // namespace

void PageCatalog::add(const PageKind& kind)
{
    for (PageKind& k : kinds()) {
        if (k.objectName == kind.objectName) {
            k = kind;
            return;
        }
    }
    kinds().append(kind);
}

const PageKind* PageCatalog::find(const QString& objectName)
{
    for (const PageKind& k : kinds())
        if (k.objectName == objectName)
            return &k;
    return nullptr;
}

QList<PageKind> PageCatalog::all()
{
    return kinds();
}

void PageCatalog::clear()
{
    kinds().clear();
    dialogs() = Dialogs();
    services() = Services();
}

PageCatalog::Dialogs& PageCatalog::dialogs()
{
    static Dialogs d;
    return d;
}

PageCatalog::Services& PageCatalog::services()
{
    static Services s;
    return s;
}

void PageCatalog::setHost(QWidget* page, QWidget* host)
{
    if (!page)
        return;
    const PageKind* kind = kindOf(page);
    if (kind && kind->setHost) {
        kind->setHost(page, host);
        return;
    }
    page->setProperty(kHostProperty, QVariant::fromValue(QPointer<QWidget>(host)));
}

QWidget* PageCatalog::host(QWidget* page)
{
    if (!page)
        return nullptr;
    const PageKind* kind = kindOf(page);
    if (kind && kind->host)
        return kind->host(page);
    return page->property(kHostProperty).value<QPointer<QWidget>>();
}

bool PageCatalog::isBusy(QWidget* page)
{
    const PageKind* kind = kindOf(page);
    return kind && kind->isBusy && kind->isBusy(page);
}

void PageCatalog::stopBusy(QWidget* page)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->stopBusy)
        kind->stopBusy(page);
}

void PageCatalog::becameCurrent(QWidget* page)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->becameCurrent)
        kind->becameCurrent(page);
}

void PageCatalog::saveStatus(QWidget* page, ViewStatus& status)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->saveStatus)
        kind->saveStatus(page, status);
}

void PageCatalog::restoreStatus(QWidget* page, const ViewStatus& status)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->restoreStatus)
        kind->restoreStatus(page, status);
}

void PageCatalog::autoStart(QWidget* page)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->autoStart)
        kind->autoStart(page);
}

void PageCatalog::beforeClose(QWidget* page)
{
    const PageKind* kind = kindOf(page);
    if (kind && kind->beforeClose)
        kind->beforeClose(page);
}
