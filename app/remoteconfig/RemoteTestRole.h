// The device-side tests of the configuration pages (e-mail, DDNS, FTP and
// cloud tests, the DDNS ID, cloud activation, reboots, disk format, the
// device log) as the dialog body sees them. The page builds and sends the
// request and keeps the device's answer; the body announces the start,
// reports a refusal, shows the answer once the page says it has arrived
// (SaveEnableEvent) and stops what still runs before the pages go.
//
// A page that carries tests implements RemoteTestPage beside ParamDlg and
// hands out one RemoteTestRole per test it offers:
//
//   class DDNSPage : public ParamDlg, public RemoteTestPage {
//       RemoteTestRole* remoteTest(RemoteTestKind kind) override
//       { return kind == RemoteTestKind::DdnsTest ? &m_test : kind == RemoteTestKind::DdnsGetId ? &m_getId : nullptr; }
//   };
//
// The body connects each role's button when it makes the page. GUI thread only.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QAbstractButton;
class QWidget;

// What a page keeps of one test. The page sets pending and running when it
// sends the request (clearing running again if it could not go out), and
// the answer fields when the
// answer arrives (every answer sets type and length: a page's edit posts
// SaveEnableEvent too, and an answer without them reads as "none yet"); its
// stop clears running. The body clears pending when the start is refused
// and when it shows the answer.
struct RemoteTestAnswer
{
    bool pending = false;
    bool running = false;
    QString text;       // the answer's text part, as the device sent it
    int code = 0;       // its result code (cloud activation: a signed byte)
    int length = 0;     // its byte count
    quint16 type = 0;   // the remote-test type it answered
    // DDNS in the edition that saves only after a test: the next Save
    // saves instead of testing.
    bool saveAfterTest = false;
    // Disk format: the final answer's result, 0 succeeded, 1 failed.
    int formatResult = 0;

    // Nothing has arrived yet: the page posted SaveEnableEvent for an edit
    // while its test was still pending.
    bool none() const { return text.isEmpty() && length == 0 && type == 0; }
};

enum class RemoteTestKind {
    EmailTest,        // page 10, the inner e-mail page
    EmailCancel,      // page 10
    DdnsTest,         // page 12
    DdnsGetId,        // page 12
    FtpTest,          // page 14
    Format,           // page 17
    CloudActivate,    // page 19, the inner cloud storage page
    CloudEmailTest,   // page 19, the inner cloud e-mail page
    CloudUpgradeCheck,// page 19, the inner cloud storage page
    Reboot,           // page 29
    RebootIpc,        // page 29, shares the reboot's answer
    DevLogSearch,     // page 39, the log-query variant
    DevLogToFile,     // page 39, the log-query variant
};

class RemoteTestRole
{
public:
    virtual ~RemoteTestRole() = default;
    // The button whose click starts it.
    virtual QAbstractButton* button() const = 0;
    // The page (or inner page) the body enables again after a refusal or an
    // answer.
    virtual QWidget* carrier() const = 0;
    // What became of a start: 0 the request went out; 1 the page refused
    // (it said why) or it could not be sent; 2 the operator declined a
    // password or confirmation.
    using Started = std::function<void(int result)>;
    // Asks its questions, then sends the request through the page's
    // exchange: started follows on the GUI thread, at once for a refusal or
    // a decline, else once the worker handed the request over (never when
    // the page went meanwhile). The page is the answer's receiver from the
    // moment it sends: running is set then, and cleared if it failed.
    virtual void start(Started started) = 0;
    // Withdraws the page as receiver of the answer and clears running.
    virtual void stop() = 0;
    virtual RemoteTestAnswer& answer() = 0;
};

class RemoteTestPage
{
public:
    virtual ~RemoteTestPage() = default;
    // Null for a test the page does not offer.
    virtual RemoteTestRole* remoteTest(RemoteTestKind kind) = 0;
};
