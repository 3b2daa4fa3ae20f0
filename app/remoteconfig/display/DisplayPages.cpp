#include "DisplayPages.h"

#include "RecParaPage.h"

#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

namespace DisplayPages {

void install()
{
    RemotePageRegistry::add(QStringLiteral("RecParaPage"), [](const RemotePageContext& c) { return new RecParaPage(c.body); });
}

} // namespace DisplayPages
