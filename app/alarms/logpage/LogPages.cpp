#include "LogPages.h"

#include "Widget_Log.h"
#include "Widget_Menu_OpenLog.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>

namespace LogPages {

void install()
{
    PageKind kind;
    kind.objectName = QStringLiteral("log");
    kind.viewType = 4;
    kind.title = [] { return LoadStringFromID(1309); };
    kind.icon = QStringLiteral("log");
    kind.instanceLimit = 1;
    kind.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_Log(mainWindow); };
    kind.setHost = [](QWidget* page, QWidget* host) {
        if (auto* log = qobject_cast<Widget_Log*>(page))
            log->setParent1(host);
    };
    kind.host = [](QWidget* page) -> QWidget* {
        auto* log = qobject_cast<Widget_Log*>(page);
        return log ? log->getParent1() : nullptr;
    };
    PageCatalog::add(kind);
    PageCatalog::dialogs().openLog = [] { return new Widget_Menu_OpenLog; };
}

} // namespace LogPages
