#include "StreamPages.h"

#include "VoiceControl.h"

#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

namespace StreamPages {

void install()
{
    RemotePageRegistry::add(QStringLiteral("VoiceControl"), [](const RemotePageContext& c) { return new VoiceControl(c.body); });
}

} // namespace StreamPages
