// The device-side tests of the configuration pages (e-mail, DDNS, FTP and
// cloud tests, the DDNS ID, cloud activation, reboots, disk format, the
// device log) as the dialog body sees them. The page builds and sends the
// request and keeps the device's answer; its role says what the status line
// shows around the start and how the answer reads (RemoteTestScript). The
// body drives every test alike: it announces the start, reports what came of
// it, shows the answer once the page says it has arrived (TestAnswerEvent,
// which is no edit: it offers no Save) and stops what still runs before the
// pages go.
//
// A page that carries tests implements RemoteTestPage beside ParamDlg and
// lists one RemoteTestRole per test it offers:
//
//   class DDNSPage : public ParamDlg, public RemoteTestPage {
//       QVector<RemoteTestRole*> remoteTests() override { return {m_test.get(), m_getId.get()}; }
//   };
//
// The body connects each role's button when it makes the page. GUI thread only.
#pragma once

#include <QString>
#include <QUrl>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <optional>

class PageHost;
class ParamDlg;
class QAbstractButton;
struct RemoteDeviceFacts;

// What a page keeps of one test. The page sets pending and running when it
// sends the request (clearing running again if it could not go out), and
// the answer fields when the answer arrives (every answer sets type and
// length: a page's edit shows pending answers too, and an answer without
// them reads as "none yet"); its stop clears running. The body clears
// pending when the start is refused and when it shows the answer.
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
    // The page's read is out: an answer that comes meanwhile waits to be
    // shown until the read has said how it went.
    bool heldByRead = false;

    // Nothing has arrived yet: an edit of the page looked for its answer
    // while its test was still pending.
    bool none() const { return text.isEmpty() && length == 0 && type == 0; }
};

// Which test a role is: the pages' tests look a role up by it.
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

// What the dialog does with an answer that came.
struct RemoteTestShown
{
    std::optional<QString> status; // the status line; none leaves it as it is
    bool enable = false;           // the page (and a button held since the start) takes input again
    // The answer lets a Save go on that waited for it: the page is saved now.
    bool save = false;
    QUrl open; // a web address the answer asks the desktop to open
};

// Which test a role is and what the status line says of it. A null text
// shows nothing and enables nothing.
struct RemoteTestScript
{
    RemoteTestKind kind = RemoteTestKind::EmailTest;
    QString announce;       // as its button is clicked
    // Once the page's questions (password, confirmation) ended, whatever
    // came of them.
    QString afterQuestions;
    // What came of the start; each text shown enables the page again.
    QString sent;     // the request went out
    QString refused;  // the page refused or it could not be sent: nothing waits any more
    QString declined; // the operator declined a question
    // The button takes nothing from the start until a refusal or the answer.
    bool holdsButton = false;
    // The page keeps waiting until an answer event: an edit meanwhile (which
    // also looks for answers) shows nothing.
    bool waitsForAnswer = false;
    // How the answer reads; null for a test whose answer the dialog does not
    // show.
    using Reading = RemoteTestShown (*)(const RemoteTestAnswer& answer, const RemoteDeviceFacts& facts);
    Reading answer = nullptr;
};

class RemoteTestRole
{
public:
    virtual ~RemoteTestRole() = default;
    virtual const RemoteTestScript& script() const = 0;
    // The button whose click starts it.
    virtual QAbstractButton* button() const = 0;
    // The page (or inner page) the body enables again after a refusal or an
    // answer; its facts are what the answer's reading reads.
    virtual ParamDlg* carrier() const = 0;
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

    // The page and a held button take input again.
    void enableAgain();
    // Shows the answer that came as the script reads it: on the host's
    // status line, enabling again what waited for it, and asking the host
    // for the Save the answer allows. The body calls it once per answer,
    // pending cleared, while the page is the one shown.
    void showAnswer(PageHost& host);
};

class RemoteTestPage
{
public:
    virtual ~RemoteTestPage() = default;
    // The tests the page offers, in the order the body shows their answers.
    virtual QVector<RemoteTestRole*> remoteTests() = 0;
    // The page's test of that kind; null for a test it does not offer.
    RemoteTestRole* remoteTest(RemoteTestKind kind);
};
