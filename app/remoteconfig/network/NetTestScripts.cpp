#include "NetTestScripts.h"

#include "CloudRules.h"

#include <CXmlLanguage.h>
#include <RemoteDeviceFacts.h>
#include <TQLogging.h>

#include <QDebug>

namespace {

QString text(int n)
{
    return LoadStringFromID(n);
}

// Every answer's first question: whether it came. An edit on a page whose
// test has not answered yet says so and enables nothing.
RemoteTestShown notYet()
{
    return {text(660), false, false, {}};
}

RemoteTestShown shown(const QString& status)
{
    return {status, true, false, {}};
}

RemoteTestShown mailAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts& f)
{
    if (a.none())
        return notYet();
    return shown(f.resultCodes ? text(NetTestScripts::mailText(a.code)) : a.text);
}

RemoteTestShown ddnsAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts& f)
{
    if (a.none())
        return notYet();
    // The test button was held since the start; it comes back whatever the
    // answer, so that the operator can test again.
    if (!f.editions.trivel)
        return shown(text(NetTestScripts::ddnsText(a.code)));
    const NetTestScripts::DdnsSaving s = NetTestScripts::ddnsSavingText(a.code);
    RemoteTestShown out = shown(text(s.text));
    out.save = s.save;
    return out;
}

RemoteTestShown ddnsIdAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts&)
{
    if (a.length == 0 && a.type == 0)
        return notYet();
    // A page reopened while the ID was on its way came up disabled to wait
    // for it; the answer ends the wait.
    return shown(text(a.code == -1 ? 1775 : 1776));
}

RemoteTestShown cloudActivationAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts&)
{
    if (a.none())
        return notYet();
    if (a.type == CloudRules::UpgradeType) // the page shows the upgrade's own messages
        return {QString(), false, false, {}};
    const auto code = static_cast<qint8>(a.code);
    qCDebug(lcRemoteConfig) << "nErrorCode" << code;
    RemoteTestShown out = shown(text(NetTestScripts::cloudActivateText(code)));
    if (code == 0)
        out.open = NetTestScripts::authorisationAddress(a.text);
    return out;
}

RemoteTestShown ftpAnswer(const RemoteTestAnswer& a, const RemoteDeviceFacts& f)
{
    if (a.none())
        return notYet();
    // A recorder's code without a text of ours shows what the device said,
    // rather than leaving "testing" on the line.
    const int n = NetTestScripts::ftpText(a.code, f.C() == DeviceKind::Recorder);
    return shown(n ? text(n) : a.text);
}

RemoteTestScript announced(RemoteTestKind kind, int announce, int refused, RemoteTestScript::Reading answer)
{
    RemoteTestScript s;
    s.kind = kind;
    s.announce = text(announce);
    s.refused = text(refused);
    s.waitsForAnswer = answer != nullptr;
    s.answer = answer;
    return s;
}

} // namespace

namespace NetTestScripts {

int mailText(int code)
{
    switch (code) {
    case 0: return 1670;
    case 1: return 1671;
    case 3: return 1672;
    case 4: return 1673;
    case 8: return 1674;
    default:
        return code >= 10 && code <= 21 ? 1675 + (code - 10) : 1687;
    }
}

int ddnsText(int code)
{
    switch (code) {
    case 0: return 1688;
    case 1: return 1671;
    case 4: return 1673;
    case 5: return 1690;
    case 6: return 1691;
    case 11: return 1692;
    case 13: return 1693;
    default:
        if (code >= 15 && code <= 19)
            return 1694 + (code - 15);
        if (code >= 22 && code <= 27)
            return 1699 + (code - 22);
        return 1687;
    }
}

DdnsSaving ddnsSavingText(int code)
{
    switch (code) {
    case 1: return {2173, false};
    case 2: return {2174, false};
    case 3: return {2175, false};
    case 4:
    case 5:
    case 6: return {2176, false};
    case 7: return {2177, false};
    case 8: return {2178, false};
    default: return {code == 0 ? 2172 : 2179, true};
    }
}

int cloudActivateText(qint8 code)
{
    switch (code) {
    case -104: return 671;
    case -103: return 670;
    case -102: return 669;
    case -101: return 668;
    case -3: return 667;
    case -2: return 666;
    case -1: return 665;
    case 0: return 1705;
    case 1: return 1706;
    default: return 672;
    }
}

int ftpText(int code, bool recorder)
{
    return recorder && code >= 0 && code <= 6 ? 1756 + code : 0;
}

QUrl authorisationAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

RemoteTestScript emailTest()
{
    return announced(RemoteTestKind::EmailTest, 657, 658, &mailAnswer);
}

RemoteTestScript emailCancel()
{
    RemoteTestScript s;
    s.kind = RemoteTestKind::EmailCancel;
    return s;
}

RemoteTestScript ddnsTest()
{
    RemoteTestScript s = announced(RemoteTestKind::DdnsTest, 661, 658, &ddnsAnswer);
    s.holdsButton = true;
    return s;
}

RemoteTestScript ddnsGetId()
{
    return announced(RemoteTestKind::DdnsGetId, 1774, 1775, &ddnsIdAnswer);
}

RemoteTestScript ftpTest()
{
    return announced(RemoteTestKind::FtpTest, 663, 658, &ftpAnswer);
}

RemoteTestScript cloudActivation()
{
    return announced(RemoteTestKind::CloudActivate, 662, 664, &cloudActivationAnswer);
}

RemoteTestScript cloudEmailTest()
{
    return announced(RemoteTestKind::CloudEmailTest, 657, 658, &mailAnswer);
}

RemoteTestScript cloudUpgradeCheck()
{
    // A request that could not go out leaves nothing to wait for: reads of
    // the page must not stay refused.
    return announced(RemoteTestKind::CloudUpgradeCheck, 2135, 658, nullptr);
}

} // namespace NetTestScripts
