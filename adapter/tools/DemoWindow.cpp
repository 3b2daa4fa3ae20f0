/*
 * Logs in to one device through the adapter, starts one live preview once the login is reported,
 * and prints what happens to standard output. start() opens the connection with the window as
 * receiver; the adapter's events then arrive in customEvent(), where status 101 leads to
 * startPreview(). A one-second timer runs report(), which reads the play instance and counts the
 * reports whose stream time has moved, and result() rests on that count. Closing or destroying the
 * window ends in finish(), which stops the preview before the connection.
 */
#include "DemoWindow.h"

#include "TQPlay.h" // before the adapter's header: the demo reads the play instance itself

#include "QTQAdapter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A code without a name gives an empty string, so the log line still shows its number.
const char* StatusName(int code)
{
    switch (code) {
    case 0: return "connecting";
    case 1: return "connected";
    case 2: return "connect failed";
    case 3: return "connection closed";
    case 100: return "logging in";
    case 101: return "logged in";
    case 103: return "no such user";
    case 104: return "wrong password";
    case 105: return "login failed";
    case 106: return "no right";
    case 108: return "too many users";
    case 110: return "user disabled";
    case 121: return "address resolved";
    case 122: return "address resolved through a relay";
    default: return "";
    }
}

} // namespace

DemoWindow::DemoWindow(const DemoOptions& options) : m_options(options)
{
    // The channel counts from 0 in the options and from 1 in the title: channel 0 reads "channel
    // 1".
    setWindowTitle(QStringLiteral("Live %1:%2 channel %3")
                       .arg(QString::fromUtf8(options.host))
                       .arg(options.port)
                       .arg(options.channel + 1));
    m_video = new QWidget(this);
    m_video->setMinimumSize(352, 288);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_video);
    resize(704, 576);
    m_reportTimer.setInterval(1000);
    connect(&m_reportTimer, &QTimer::timeout, this, &DemoWindow::report);
}

DemoWindow::~DemoWindow()
{
    finish();
}

bool DemoWindow::start()
{
    QTQNetConnectionParamEx p{};
    // The text pointers lead into the buffers of m_options, which nothing here changes and which
    // live as long as the window.
    p.host = m_options.host.constData();
    p.port = m_options.port;
    p.userName = m_options.user.constData();
    p.password = m_options.password.constData();
    p.autoReconnect = 1;
    p.alarmSubscribe = 1;
    p.user = this;
    p.receiver = this;
    p.loginType = 0;
    m_handle = QTQAdapterConnectionStartEx(QTQKindDevice, &p);
    if (!m_handle) {
        std::printf("the adapter refused the connection\n");
        return false;
    }
    m_clock.start();
    m_reportTimer.start();
    // With the window as context object the shot is dropped if the window is destroyed first. 0
    // seconds sets no timer at all.
    if (m_options.seconds > 0)
        QTimer::singleShot(m_options.seconds * 1000, this, &DemoWindow::close);
    return true;
}

void DemoWindow::customEvent(QEvent* event)
{
    if (event->type() == QTQEvent::ConnectStatus) {
        const int code = static_cast<QConnectEvent*>(event)->code();
        std::printf("%6.1f s  status %d %s\n", m_clock.elapsed() / 1000.0, code, StatusName(code));
        if (code == 101) {
            m_loggedIn = true;
            LoginRsp reply{};
            if (QTQAdapterGetDevInfo(m_handle, &reply, sizeof reply) == 0) {
                // The name is read from byte 80 of the reply and cut at 40 characters, so it needs
                // no terminating zero; the channel count is the single byte at 166.
                const auto* bytes = reinterpret_cast<const unsigned char*>(&reply);
                std::printf("          device \"%.40s\", %u channels\n",
                            reinterpret_cast<const char*>(bytes + 80), unsigned(bytes[166]));
            }
            // With autoReconnect set, a login can be reported more than once. A running preview is
            // kept; one that was refused left m_preview null and is tried again.
            if (!m_preview)
                startPreview();
        }
    } else if (event->type() == QTQEvent::Alarm || event->type() == QTQEvent::InAnalysis) {
        auto* alarm = static_cast<QAlaramEvent*>(event);
        std::printf("%6.1f s  alarm report %u, %u bytes\n", m_clock.elapsed() / 1000.0,
                    unsigned(alarm->code()), alarm->length());
    } else if (event->type() == QTQEvent::PreviewStatus) {
        std::printf("%6.1f s  play message %d\n", m_clock.elapsed() / 1000.0,
                    static_cast<QPreviewStatus*>(event)->code());
    }
    std::fflush(stdout);
}

void DemoWindow::startPreview()
{
    QTQNetPreviewParam preview{};
    preview.channel = m_options.channel;
    preview.type = m_options.stream;
    preview.protocol = m_options.protocol;
    preview.autoreconnect = 1;
    preview.user = this;
    preview.receiver = this;
    preview.previewMode = 3;
    PlayPreviewParam play{m_video, nullptr, 0};
    m_preview = QTQAdapterStartPreview(m_handle, &preview, &play);
    std::printf("%6.1f s  live preview of channel %u %s\n", m_clock.elapsed() / 1000.0,
                m_options.channel + 1, m_preview ? "started" : "refused");
    std::fflush(stdout);
}

void DemoWindow::report()
{
    // The timer runs from start() on, so it fires before there is a preview to ask.
    if (!m_preview)
        return;
    const uint64_t time = TQPlayGetCurPlayedTime(m_preview->play);
    int width = 0, height = 0;
    TQPlayGetPlayPicSize(m_preview->play, &width, &height);
    // The first nonzero time is the origin of the printed one: a first time of 5,000,000 and a
    // current time of 7,500,000 print 2.50 s.
    if (time && !m_firstTime)
        m_firstTime = time;
    // Counts at most one per report. The first nonzero time counts already, because m_lastTime
    // starts at 0.
    if (time && time != m_lastTime)
        ++m_pictures;
    m_lastTime = time;
    std::printf("%6.1f s  showing %dx%d, stream time %.2f s\n", m_clock.elapsed() / 1000.0, width,
                height, m_firstTime ? (time - m_firstTime) / 1e6 : 0.0);
    std::fflush(stdout);
    // A known picture size is not enough to leave: result() also needs the login and one counted
    // report.
    if (m_options.untilShown && width > 0 && result() == 0)
        close();
}

void DemoWindow::closeEvent(QCloseEvent* event)
{
    // The window is grabbed while the preview still runs, so this has to stay ahead of finish().
    if (!m_options.snapshot.isEmpty()) {
        const bool saved = grab().save(m_options.snapshot, "PNG");
        std::printf("snapshot %s %s\n", qPrintable(m_options.snapshot), saved ? "saved" : "failed");
    }
    finish();
    event->accept();
}

void DemoWindow::finish()
{
    // closeEvent() and the destructor both come here; the flag turns the second call into a no-op.
    // If start() was never called or failed, both pointers are null and neither stop call is made.
    if (m_finished)
        return;
    m_finished = true;
    m_reportTimer.stop();
    // Stopping the preview needs the connection's handle, so it comes before the connection is
    // stopped and the handle cleared.
    if (m_preview)
        QTQAdapterStopPreview(m_handle, m_preview);
    m_preview = nullptr;
    if (m_handle)
        QTQAdapterConnectionStop(m_handle);
    m_handle = nullptr;
    std::printf("stopped: %s\n", result() == 0 ? "pictures were shown" : "no pictures");
    std::fflush(stdout);
}
