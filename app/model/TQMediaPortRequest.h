// The device page request of a kind-4 device after its login: the device's
// network record (parameter 511) names its HTTP port at byte 20, and
// GET /cgi-bin/mediaport.cgi on that port answers with XML that says
// whether the device shows its SD-card page and which languages it has.
//
// The parameter read blocks until the device answers, so it runs on a
// worker thread; the HTTP request is asynchronous on the owner's thread.
// cancel() must run before the connection handle is stopped: the adapter
// forbids stopping a handle while another thread is inside a call on it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class QNetworkAccessManager;
class QNetworkReply;
class TQDeviceAdapter;

class TQMediaPortRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr int NetworkParamType = 511;
    static constexpr int NetworkParamSize = 272;
    static constexpr int HttpPortOffset = 20;
    // Bounds the worker, and so the wait of a logout that cancels it.
    static constexpr int QueryTimeoutMs = 5000;
    static constexpr int HttpTimeoutMs = 10000;
    static constexpr const char* Path = "/cgi-bin/mediaport.cgi";

    TQMediaPortRequest(TQDeviceAdapter* adapter, QObject* parent = nullptr);
    ~TQMediaPortRequest() override;

    // Reads the HTTP port through the connection, then asks the device's
    // page at host. A request still running is cancelled first.
    void start(void* handle, const QString& host);
    // The HTTP half alone.
    void get(const QString& host, quint16 port);
    // Waits for the parameter read to end (at most its time-out) and drops
    // whatever of this request is still to come.
    void cancel();

    QNetworkAccessManager* manager() const { return m_manager; }

    // Reads the reply body: the last "sdcardpageshow" element as a decimal
    // integer (-1 when absent or not a number), and whether the last
    // "langstrs" element's text contains "CHS" in any letter case.
    static void parse(const QByteArray& body, int* sdcardPageShow, bool* langHasCHS);

signals:
    // The HTTP port could not be read: no HTTP request follows.
    void queryFailed();

private:
    void joinWorker();

    TQDeviceAdapter* m_adapter;
    QNetworkAccessManager* m_manager;
    std::thread m_worker;
    // Bumped by cancel(): a worker's result for an older generation is
    // dropped.
    std::atomic<int> m_generation{0};
};
