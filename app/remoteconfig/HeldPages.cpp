#include "HeldPages.h"

#include <QHash>
#include <QtGlobal>

namespace HeldPages {

namespace {
// Filled at start-up and read on the GUI thread only.
QHash<QString, Maker>& makers()
{
    static QHash<QString, Maker> map;
    return map;
}
} // namespace

void add(const QString& name, Maker maker)
{
    if (makers().contains(name))
        qFatal("held page %s registered twice", qPrintable(name));
    makers().insert(name, std::move(maker));
}

void remove(const QString& name)
{
    makers().remove(name);
}

Held make(const QString& name, ParamDlg* holder)
{
    auto it = makers().constFind(name);
    return it == makers().constEnd() || !holder ? Held{} : (*it)(holder);
}

} // namespace HeldPages
