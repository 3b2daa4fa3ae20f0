// The device-side tests of the configuration dialog body: the pages' test
// buttons, the answers the pages report with SaveEnableEvent, and stopping
// what still runs when the dialog closes.
#include "RemoteSetWidget.h"

#include "ParamDlg.h"

#include <CXmlLanguage.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <UrlOpener.h>

#include <TQLogging.h>
#include <QAbstractButton>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QUrl>

namespace {

using Kind = RemoteTestKind;

QString text(int n)
{
    return LoadStringFromID(n);
}

// E-mail and cloud e-mail answers of devices that report by code.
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

// In the edition whose DDNS save waits for a test: 0 and codes outside 1 to
// 8 let the save go on.
int ddnsSavingText(int code, bool& save)
{
    save = false;
    switch (code) {
    case 1: return 2173;
    case 2: return 2174;
    case 3: return 2175;
    case 4:
    case 5:
    case 6: return 2176;
    case 7: return 2177;
    case 8: return 2178;
    default:
        save = true;
        return code == 0 ? 2172 : 2179;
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

// The activation answer carries the address where the operator authorises
// the storage. It comes from the device: only a web address goes to the
// desktop's opener, never a file or a program's scheme.
void openAuthorisationAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    TQSeam<UrlOpener>::one().openUrl(url);
}

void enable(QWidget* widget)
{
    if (widget)
        widget->setEnabled(true);
}

// The tests whose pages keep running until an answer event arrives.
bool waitsForAnswer(RemoteTestKind kind)
{
    switch (kind) {
    case Kind::EmailTest:
    case Kind::DdnsTest:
    case Kind::DdnsGetId:
    case Kind::FtpTest:
    case Kind::CloudActivate:
    case Kind::CloudEmailTest: return true;
    default: return false;
    }
}

// The query of the device log has no numbered text of its own.
const char* const kQueryingLog = "Query Log Info...";

} // namespace

int RemoteSetWidget::remoteTestPageIndex(RemoteTestKind kind)
{
    switch (kind) {
    case Kind::EmailTest:
    case Kind::EmailCancel: return 10;
    case Kind::DdnsTest:
    case Kind::DdnsGetId: return 12;
    case Kind::FtpTest: return 14;
    case Kind::Format: return 17;
    case Kind::CloudActivate:
    case Kind::CloudEmailTest:
    case Kind::CloudUpgradeCheck: return 19;
    case Kind::Reboot:
    case Kind::RebootIpc: return 29;
    case Kind::DevLogSearch:
    case Kind::DevLogToFile: return 39;
    }
    return -1;
}

RemoteTestRole* RemoteSetWidget::remoteTest(RemoteTestKind kind) const
{
    auto* carrier = dynamic_cast<RemoteTestPage*>(page(remoteTestPageIndex(kind)));
    return carrier ? carrier->remoteTest(kind) : nullptr;
}

RemoteTestRole* RemoteSetWidget::rebootTest() const
{
    // The two reboots share one answer; either stands for it.
    RemoteTestRole* role = remoteTest(Kind::Reboot);
    return role ? role : remoteTest(Kind::RebootIpc);
}

void RemoteSetWidget::connectRemoteTests(int index)
{
    using Slot = void (RemoteSetWidget::*)();
    static const struct { Kind kind; Slot slot; } wiring[] = {
        {Kind::EmailTest, &RemoteSetWidget::email_testing},
        {Kind::EmailCancel, &RemoteSetWidget::email_cancel},
        {Kind::DdnsTest, &RemoteSetWidget::DDNS_testing},
        {Kind::DdnsGetId, &RemoteSetWidget::DDNS_GetID},
        {Kind::FtpTest, &RemoteSetWidget::FTP_testing},
        {Kind::CloudActivate, &RemoteSetWidget::OnBtnClickedButtonCloudActivate},
        {Kind::CloudEmailTest, &RemoteSetWidget::OnBtnClickedButtonCloudEmailTest},
        {Kind::CloudUpgradeCheck, &RemoteSetWidget::OnBtnClickedUpgradeCheck},
        {Kind::Format, &RemoteSetWidget::Format_HDD},
        {Kind::Reboot, &RemoteSetWidget::Instant_Reboot},
        {Kind::RebootIpc, &RemoteSetWidget::Instant_RebootIPC},
        {Kind::DevLogSearch, &RemoteSetWidget::IPCQueryDevLog},
        {Kind::DevLogToFile, &RemoteSetWidget::DevLogToFile},
    };
    for (const auto& w : wiring) {
        if (remoteTestPageIndex(w.kind) != index)
            continue;
        RemoteTestRole* role = remoteTest(w.kind);
        if (role && role->button())
            connect(role->button(), &QAbstractButton::clicked, this, w.slot);
    }
}

void RemoteSetWidget::startTest(RemoteTestKind kind, int startText, int refusalText)
{
    RemoteTestRole* role = remoteTest(kind);
    if (!role)
        return;
    if (kind == Kind::DdnsTest && role->button())
        role->button()->setEnabled(false);
    setStatus(text(startText));
    QPointer<RemoteSetWidget> self(this);
    role->start([self, role, kind, refusalText](int result) {
        // The answer comes later; a refusal is the page's, which still lives
        // when this runs.
        if (!self || result != 1)
            return;
        self->setStatus(text(refusalText));
        enable(role->carrier());
        if (kind == Kind::DdnsTest && role->button())
            role->button()->setEnabled(true);
        role->answer().pending = false;
    });
}

void RemoteSetWidget::email_testing() { startTest(Kind::EmailTest, 657, 658); }
void RemoteSetWidget::DDNS_testing() { startTest(Kind::DdnsTest, 661, 658); }
void RemoteSetWidget::DDNS_GetID() { startTest(Kind::DdnsGetId, 1774, 1775); }
void RemoteSetWidget::FTP_testing() { startTest(Kind::FtpTest, 663, 658); }
void RemoteSetWidget::OnBtnClickedButtonCloudActivate() { startTest(Kind::CloudActivate, 662, 664); }
void RemoteSetWidget::OnBtnClickedButtonCloudEmailTest() { startTest(Kind::CloudEmailTest, 657, 658); }

void RemoteSetWidget::email_cancel()
{
    if (RemoteTestRole* role = remoteTest(Kind::EmailCancel))
        role->start([](int) {});
}

void RemoteSetWidget::OnBtnClickedUpgradeCheck()
{
    RemoteTestRole* role = remoteTest(Kind::CloudUpgradeCheck);
    if (!role)
        return;
    setStatus(text(2135));
    QPointer<RemoteSetWidget> self(this);
    role->start([self, role](int result) {
        // A request that could not go out leaves nothing to wait for: reads
        // must not stay refused.
        if (!self || result != 1)
            return;
        self->setStatus(text(658));
        enable(role->carrier());
        role->answer().pending = false;
    });
}

void RemoteSetWidget::IPCQueryDevLog()
{
    RemoteTestRole* role = remoteTest(Kind::DevLogSearch);
    if (!role)
        return;
    setStatus(QString::fromLatin1(kQueryingLog));
    role->start([](int) {});
}

void RemoteSetWidget::DevLogToFile()
{
    if (RemoteTestRole* role = remoteTest(Kind::DevLogToFile))
        role->start([](int) {});
}

void RemoteSetWidget::startDeviceAction(RemoteTestKind kind, int sentText, int refusedText, int declinedText)
{
    RemoteTestRole* role = remoteTest(kind);
    if (!role)
        return;
    // The page asks for the password and a confirmation before it sends.
    QPointer<RemoteSetWidget> self(this);
    role->start([self, role, sentText, refusedText, declinedText](int result) {
        if (!self)
            return;
        self->setStatus(text(303));
        switch (result) {
        case 0:
            // The page set pending as it sent; an answer that came before
            // this report has cleared it already.
            self->setStatus(text(sentText));
            enable(role->carrier());
            break;
        case 1:
            self->setStatus(text(refusedText));
            enable(role->carrier());
            role->answer().pending = false;
            break;
        case 2:
            self->setStatus(text(declinedText));
            enable(role->carrier());
            break;
        default:
            break;
        }
    });
}

void RemoteSetWidget::Instant_Reboot() { startDeviceAction(Kind::Reboot, 306, 305, 307); }
void RemoteSetWidget::Instant_RebootIPC() { startDeviceAction(Kind::RebootIpc, 306, 305, 307); }
void RemoteSetWidget::Format_HDD() { startDeviceAction(Kind::Format, 2197, 2194, 2196); }

void RemoteSetWidget::showTestAnswers()
{
    using Show = void (RemoteSetWidget::*)();
    static const struct { Kind kind; Show show; } order[] = {
        {Kind::EmailTest, &RemoteSetWidget::email_testStatus},
        {Kind::DdnsTest, &RemoteSetWidget::DDNS_testStatus},
        {Kind::DdnsGetId, &RemoteSetWidget::DDNS_GetIDStatus},
        {Kind::CloudActivate, &RemoteSetWidget::CloudActivateStatus},
        {Kind::CloudEmailTest, &RemoteSetWidget::CloudEmailStatus},
        {Kind::FtpTest, &RemoteSetWidget::FTP_testStatus},
        {Kind::Reboot, &RemoteSetWidget::showRebootAnswer},
        {Kind::Format, &RemoteSetWidget::FormatHDD_Status},
    };
    const int shown = currentIndex();
    for (const auto& o : order) {
        if (remoteTestPageIndex(o.kind) != shown)
            continue;
        RemoteTestRole* role = o.kind == Kind::Reboot ? rebootTest() : remoteTest(o.kind);
        if (!role || !role->answer().pending)
            continue;
        // An edit posts SaveEnableEvent too: a test whose answer has not
        // come yet keeps waiting for it (the page clears running when any
        // answer event arrives).
        if (waitsForAnswer(o.kind) && role->answer().running && role->answer().none())
            continue;
        role->answer().pending = false;
        (this->*o.show)();
    }
}

void RemoteSetWidget::showMailAnswer(RemoteTestKind kind)
{
    RemoteTestRole* role = remoteTest(kind);
    if (!role)
        return;
    const RemoteTestAnswer& a = role->answer();
    if (a.none()) {
        setStatus(text(660));
        return;
    }
    if (m_serverInfo->rsp.byte(LoginReplyField::TestResultCodes) & 0x01)
        setStatus(text(mailText(a.code)));
    else
        setStatus(a.text);
    enable(role->carrier());
}

void RemoteSetWidget::email_testStatus() { showMailAnswer(Kind::EmailTest); }
void RemoteSetWidget::CloudEmailStatus() { showMailAnswer(Kind::CloudEmailTest); }

void RemoteSetWidget::DDNS_testStatus()
{
    RemoteTestRole* role = remoteTest(Kind::DdnsTest);
    if (!role)
        return;
    RemoteTestAnswer& a = role->answer();
    if (a.none()) {
        setStatus(text(660));
        return;
    }
    bool save = false;
    const bool savesAfterTest = m_settings && m_settings->bool_support_company_TRIVEL;
    setStatus(text(savesAfterTest ? ddnsSavingText(a.code, save) : ddnsText(a.code)));
    // The test button was disabled when the test started; it comes back
    // whatever the answer, so that the operator can test again.
    enable(role->carrier());
    if (role->button())
        role->button()->setEnabled(true);
    if (save) {
        a.saveAfterTest = true;
        if (ParamDlg* ddns = page(remoteTestPageIndex(Kind::DdnsTest)))
            runPageOp(ddns, PageOp::Save, QString(), [](PageResult) {});
    }
}

void RemoteSetWidget::DDNS_GetIDStatus()
{
    RemoteTestRole* role = remoteTest(Kind::DdnsGetId);
    if (!role)
        return;
    const RemoteTestAnswer& a = role->answer();
    if (a.length == 0 && a.type == 0) {
        setStatus(text(660));
        return;
    }
    setStatus(text(a.code == -1 ? 1775 : 1776));
    // A page reopened while the ID was on its way came up disabled to wait
    // for it; the answer ends the wait.
    enable(role->carrier());
}

void RemoteSetWidget::CloudActivateStatus()
{
    RemoteTestRole* role = remoteTest(Kind::CloudActivate);
    if (!role)
        return;
    const RemoteTestAnswer& a = role->answer();
    if (a.none()) {
        setStatus(text(660));
        return;
    }
    if (a.type == 337) { // the upgrade request's answer: the page shows its own messages
        setStatus(QString());
        return;
    }
    const auto code = static_cast<qint8>(a.code);
    qCDebug(lcRemoteConfig) << "nErrorCode" << code;
    if (code == 0)
        openAuthorisationAddress(a.text);
    setStatus(text(cloudActivateText(code)));
    enable(role->carrier());
}

void RemoteSetWidget::FTP_testStatus()
{
    RemoteTestRole* role = remoteTest(Kind::FtpTest);
    if (!role)
        return;
    const RemoteTestAnswer& a = role->answer();
    if (a.none()) {
        setStatus(text(660));
        return;
    }
    // A recorder's code without a text of ours shows what the device said,
    // rather than leaving "testing" on the line.
    if (deviceClass == DeviceKind::Recorder && a.code >= 0 && a.code <= 6)
        setStatus(text(1756 + a.code));
    else
        setStatus(a.text);
    enable(role->carrier());
}

void RemoteSetWidget::showRebootAnswer()
{
    RemoteTestRole* role = rebootTest();
    if (role && !role->answer().none())
        enable(role->carrier());
}

void RemoteSetWidget::FormatHDD_Status()
{
    RemoteTestRole* role = remoteTest(Kind::Format);
    if (!role)
        return;
    RemoteTestAnswer& a = role->answer();
    a.pending = false;
    // An edit on the disk page while the format still runs is no result:
    // saying it succeeded would be false.
    if (a.none()) {
        setStatus(text(660));
        return;
    }
    setStatus(text(a.formatResult == 1 ? 2194 : 2195));
    enable(role->carrier());
}

void RemoteSetWidget::stopTest()
{
    static const Kind order[] = {Kind::EmailTest,     Kind::DdnsTest, Kind::DdnsGetId, Kind::CloudEmailTest,
                                 Kind::CloudActivate, Kind::FtpTest,  Kind::Reboot,    Kind::Format};
    for (Kind kind : order) {
        RemoteTestRole* role = kind == Kind::Reboot ? rebootTest() : remoteTest(kind);
        if (role && role->answer().running)
            role->stop();
    }
}
