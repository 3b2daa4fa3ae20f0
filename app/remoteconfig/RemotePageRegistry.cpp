/*
 * Keeps a map from page class name to the function that builds the page; add() fills it, and
 * create() looks the name up and calls what it finds.
 */
#include "RemotePageRegistry.h"

#include <QHash>
#include <QtGlobal>

namespace RemotePageRegistry {

namespace {
// Filled at start-up and read on the GUI thread only.
QHash<QString, Creator>& creators()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static QHash<QString, Creator> map;
    return map;
}
} // namespace

void add(const QString& pageClass, Creator creator)
{
    if (creators().contains(pageClass))
        qFatal("page class %s registered twice", qPrintable(pageClass));
    creators().insert(pageClass, std::move(creator));
}

void remove(const QString& pageClass)
{
    creators().remove(pageClass);
}

bool has(const QString& pageClass)
{
    return creators().contains(pageClass);
}

ParamDlg* create(const QString& pageClass, const RemotePageContext& context)
{
    auto it = creators().constFind(pageClass);
    return it == creators().constEnd() ? nullptr : (*it)(context);
}

} // namespace RemotePageRegistry
