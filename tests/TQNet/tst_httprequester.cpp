// The HTTP requests of the network SDK against a server on loopback: the
// reply up to its end marker, the bound of the reply buffer, the number of
// attempts, and stops that end a pause or a read at once.
#include "IDConnection.h"
#include "LoopbackSocket.h"
#include "TQNet.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What the callback received: one entry per call, null replies as nullopt.
class Replies {
public:
    // Being static, it finds its object through the user pointer, which Request() sets to the
    // test's Replies. That object must therefore outlive the request.
    static void OnReply(const char* text, int length, void* user)
    {
        auto* self = static_cast<Replies*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        Call c;
        c.null = text == nullptr;
        c.length = length;
        // A delivered reply is reported with the size of the whole buffer as its length, so the
        // text is cut at its first NUL; length still bounds the scan.
        if (text)
            c.text = std::string(text, strnlen(text, size_t(length)));
        self->m_calls.push_back(c);
        self->m_cond.notify_all();
    }
    struct Call {
        bool null = true;
        int length = 0;
        std::string text;
    };
    // Returns true once n or more calls have come, so it can't prove an exact number. Tests that
    // need one compare Calls().size() afterwards.
    bool WaitFor(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_calls.size() >= n; });
    }
    // Hands out a copy made under the lock, so a test can go through it while the callback may
    // still add entries.
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<Call> m_calls;
};

// A server that takes one connection, reads the request and sends reply
// (or nothing, holding the connection until it is destroyed).
class OneServer {
public:
    explicit OneServer(std::string reply, bool silent = false)
    {
        // The socket listens before the thread exists. Port() is thus valid once the constructor
        // returns, and a client may connect before accept() is reached.
        m_listen = tqtest::ListenOnLoopback(1, &m_port);
        m_thread = std::thread([this, reply, silent] {
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                return;
            std::string request;
            char buf[512];
            // TCP may deliver the request in pieces, so reading goes on until the blank line that
            // ends the headers. If the client closes early, what has come so far is kept.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            {
                // The request is published before any reply goes out, so WaitRequest() also works
                // with a silent server.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_request = request;
                m_cond.notify_all();
            }
            if (!silent)
                tqtest::SendAll(c, reply.data(), reply.size());
            std::unique_lock<std::mutex> lock(m_mutex);
            // Holding the connection open keeps the client from taking a close for the end of the
            // reply; it has to find the end marker or reach its buffer bound.
            m_cond.wait(lock, [&] { return m_done; });
            ::close(c);
        });
    }
    ~OneServer()
    {
        {
            // The lock has to be released before join(), because the thread needs the mutex to
            // leave its wait.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_cond.notify_all();
        }
        ::shutdown(m_listen, SHUT_RDWR);
        // The thread may be in either of two waits: shutdown() ends an accept() that no client has
        // answered, and m_done ends the wait after a reply.
        m_thread.join();
        ::close(m_listen);
    }
    uint16_t Port() const { return m_port; }
    bool WaitRequest(std::string& out, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // An empty m_request means that nothing has arrived yet, so a client that closes without
        // sending a byte ends in the timeout and false.
        if (!m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !m_request.empty(); }))
            return false;
        out = m_request;
        return true;
    }

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::string m_request;
    bool m_done = false;
};

char g_request[] = "GET /info HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
char g_host[] = "127.0.0.1";

TQNetHttpReqEx Request(uint16_t port, Replies& r)
{
    // Value initialisation leaves attempts, retryForever and pauseSec at zero, so each test sets
    // just the ones it is about.
    TQNetHttpReqEx q{};
    q.request = g_request;
    q.length = uint32_t(strlen(g_request));
    q.host = g_host;
    q.port = port;
    q.readTimeoutMs = 15000;
    q.socketTimeoutSec = 2;
    strcpy(q.endMarker, "</info>");
    q.userParam = &r;
    q.callback = &Replies::OnReply;
    return q;
}

} // namespace

class TestHttpRequester : public QObject {
    Q_OBJECT

private slots:
    void reply_data();
    void reply();
    void attemptsAreCounted();
    void stopEndsPause();
    void stopEndsRead();
    void singleRequest();
};

void TestHttpRequester::reply_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<bool>("delivered");
    const int marker = int(strlen("</info>"));
    const int head = int(strlen("<info>"));
    // The marker is 7 characters and the opening tag 6, so a padding of 10 makes a text of 23. The
    // trailing bytes must not show up in what the callback gets.
    QTest::newRow("reply ends at the marker") << 10 << QByteArray("bytes after the marker") << true;
    // The reply is read one byte short of the buffer, so that its NUL fits.
    QTest::newRow("largest reply") << CIDConnection::kReplyBuffer - 2 - marker - head << QByteArray()
                                   << true;
    // With 13 characters of tags, the row above pads to kReplyBuffer - 15, a text of kReplyBuffer
    // - 2 bytes. This row's text has kReplyBuffer - 1 bytes and must end in a null reply.
    QTest::newRow("one byte over") << CIDConnection::kReplyBuffer - 1 - marker - head << QByteArray()
                                   << false;
}

void TestHttpRequester::reply()
{
    QFETCH(int, padding);
    QFETCH(QByteArray, trailing);
    QFETCH(bool, delivered);
    const std::string text = "<info>" + std::string(size_t(padding), 'x') + "</info>";
    OneServer server(text + trailing.toStdString());
    Replies r;
    TQNetHttpReqEx q = Request(server.Port(), r);
    // A single attempt means a single callback, whether the reply is delivered or refused.
    q.attempts = 1;
    CIDConnection* c = TQNetHttpReqDevStart(&q);
    QVERIFY(c);
    // The wait is longer than the read timeout of 15000 ms, so a request that ends only by that
    // timeout is still seen.
    QVERIFY(r.WaitFor(1, 20000));
    TQNetHttpReqDevStop(&c);
    QVERIFY(!c);
    // Taken after the stop, when no further call can lengthen the list.
    const auto calls = r.Calls();
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].null, !delivered);
    if (delivered) {
        // The reported length is the buffer's size and not the text's, which is why the next
        // checks measure the text itself.
        QCOMPARE(calls[0].length, CIDConnection::kReplyBuffer);
        QCOMPARE(calls[0].text.size(), text.size());
        QVERIFY(calls[0].text == text);
    }
    std::string request;
    QVERIFY(server.WaitRequest(request, 1000));
    QCOMPARE(request, std::string(g_request));
}

void TestHttpRequester::attemptsAreCounted()
{
    uint16_t closed = 0;
    // The descriptor is held until the requester has stopped, so no other process can take the
    // port and answer on it.
    const int hold = tqtest::BindLoopback(&closed); // bound, never listening: refused
    Replies r;
    TQNetHttpReqEx q = Request(closed, r);
    q.attempts = 3;
    q.retryForever = 1; // a number of attempts rules over the switch
    CIDConnection* c = TQNetHttpReqDevStart(&q);
    QVERIFY(c);
    // Each refused connection counts as one attempt and gives one null reply, so three calls are
    // due. The exact number is checked after the stop, which would show a fourth call made by
    // then.
    QVERIFY(r.WaitFor(3, 10000));
    TQNetHttpReqDevStop(&c);
    ::close(hold);
    const auto calls = r.Calls();
    QCOMPARE(calls.size(), size_t(3));
    for (const auto& call : calls) {
        QVERIFY(call.null);
        QCOMPARE(call.length, 0);
    }
}

void TestHttpRequester::stopEndsPause()
{
    uint16_t closed = 0;
    const int hold = tqtest::BindLoopback(&closed);
    Replies r;
    TQNetHttpReqEx q = Request(closed, r);
    // With attempts left at zero, this switch keeps the requester trying, so only the stop ends
    // it.
    q.retryForever = 1;
    q.pauseSec = 30;
    CIDConnection* c = TQNetHttpReqDevStart(&q);
    QVERIFY(c);
    // The first null reply marks the end of the first attempt; the 30 second pause follows it, and
    // the stop falls into that pause.
    QVERIFY(r.WaitFor(1, 10000));
    const uint64_t t0 = tq::monotonic_ms();
    TQNetHttpReqDevStop(&c);
    const uint64_t took = tq::monotonic_ms() - t0;
    ::close(hold);
    QVERIFY2(took < 1000, qPrintable(QString("the stop took %1 ms").arg(took)));
    // Still one call: the stop neither let another attempt run nor reported itself as a failure.
    QCOMPARE(r.Calls().size(), size_t(1));
}

void TestHttpRequester::stopEndsRead()
{
    OneServer server(std::string(), true);
    Replies r;
    TQNetHttpReqEx q = Request(server.Port(), r);
    q.attempts = 1;
    CIDConnection* c = TQNetHttpReqDevStart(&q);
    QVERIFY(c);
    std::string request;
    // Once the server has the request, the client has nothing left to do but read. A stop that
    // waited for the read to time out would take up to 15 seconds, far over the bound of 1000 ms.
    QVERIFY(server.WaitRequest(request, 5000));
    const uint64_t t0 = tq::monotonic_ms();
    TQNetHttpReqDevStop(&c);
    const uint64_t took = tq::monotonic_ms() - t0;
    QVERIFY2(took < 1000, qPrintable(QString("the stop took %1 ms").arg(took)));
    QVERIFY(r.Calls().empty()); // nothing is reported after a stop
}

void TestHttpRequester::singleRequest()
{
    OneServer server("HTTP/1.1 200 OK\r\n\r\n<info>ok</info>");
    uint16_t closed = 0;
    const int hold = tqtest::BindLoopback(&closed);
    Replies good, bad;
    TQNetHttpReq q{};
    q.request = g_request;
    q.length = uint32_t(strlen(g_request));
    q.host = g_host;
    q.timeoutMs = 3000;
    q.callback = &Replies::OnReply;
    strcpy(q.endMarker, "</info>");
    q.port = server.Port();
    q.userParam = &good;
    TQNetHttpReqDev(&q);
    // The same q is changed for the second request right after the first call, so the test relies
    // on that call being done with q when it returns.
    q.port = closed;
    q.userParam = &bad;
    TQNetHttpReqDev(&q);
    TQNetHttpReqDev(nullptr);
    QVERIFY(good.WaitFor(1, 5000));
    // This form returns no handle to stop, so both replies are awaited before good and bad, which
    // the callbacks write to, go out of scope.
    QVERIFY(bad.WaitFor(1, 5000));
    ::close(hold);
    // Status line and headers reach the callback along with the body: the reply is passed on as
    // received, up to the marker.
    QCOMPARE(good.Calls()[0].text, std::string("HTTP/1.1 200 OK\r\n\r\n<info>ok</info>"));
    QVERIFY(bad.Calls()[0].null);
    // Null arguments are part of the contract: starting with null yields no handle, and stopping
    // accepts a null handle as well as a null pointer to one.
    QVERIFY(!TQNetHttpReqDevStart(nullptr));
    CIDConnection* none = nullptr;
    TQNetHttpReqDevStop(&none);
    TQNetHttpReqDevStop(nullptr);
}

QTEST_GUILESS_MAIN(TestHttpRequester)
#include "tst_httprequester.moc"
