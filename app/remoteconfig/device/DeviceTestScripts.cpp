#include "DeviceTestScripts.h"

#include <CXmlLanguage.h>

namespace {

QString text(int n)
{
    return LoadStringFromID(n);
}

RemoteTestShown rebootAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts&)
{
    RemoteTestShown out;
    out.enable = !a.none();
    return out;
}

RemoteTestShown formatAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts&)
{
    // An edit on the disk page while the format still runs is no result:
    // saying it succeeded would be false.
    if (a.none())
        return {text(660), false, false, {}};
    return {text(DeviceTestScripts::formatText(a.formatResult)), true, false, {}};
}

// The page asks its questions before it sends.
RemoteTestScript askedFirst(RemoteTestKind kind, int sent, int refused, int declined, RemoteTestScript::Reading answer)
{
    RemoteTestScript s;
    s.kind = kind;
    s.afterQuestions = text(303);
    s.sent = text(sent);
    s.refused = text(refused);
    s.declined = text(declined);
    s.answer = answer;
    return s;
}

// The query of the device log has no numbered text of its own.
const char* const kQueryingLog = "Query Log Info...";

} // namespace

namespace DeviceTestScripts {

int formatText(int formatResult)
{
    return formatResult == 1 ? 2194 : 2195;
}

RemoteTestScript reboot(RemoteTestKind kind)
{
    return askedFirst(kind, 306, 305, 307, &rebootAnswer);
}

RemoteTestScript format()
{
    return askedFirst(RemoteTestKind::Format, 2197, 2194, 2196, &formatAnswer);
}

RemoteTestScript logSearch()
{
    RemoteTestScript s;
    s.kind = RemoteTestKind::DevLogSearch;
    s.announce = QString::fromLatin1(kQueryingLog);
    return s;
}

RemoteTestScript logToFile()
{
    RemoteTestScript s;
    s.kind = RemoteTestKind::DevLogToFile;
    return s;
}

} // namespace DeviceTestScripts
