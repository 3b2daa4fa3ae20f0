/*
 * Asks a device for its HTTP port on a worker thread, then requests its page on that port from the
 * owner's thread. start() launches the worker, whose result is posted back as a queued call that
 * either emits queryFailed() or goes on to get(). A generation number taken at the start tells
 * that call whether cancel() has run since. The HTTP reply is not handled here: it arrives through
 * manager(), and parse() reads a body handed to it.
 */
#include "TQMediaPortRequest.h"

#include "TQDeviceAdapter.h"

#include <QTQAdapter.h>

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtEndian>

#include <array>

TQMediaPortRequest::TQMediaPortRequest(TQDeviceAdapter* adapter, QObject* parent)
    : QObject(parent), m_adapter(adapter), m_manager(new QNetworkAccessManager(this))
{
}

TQMediaPortRequest::~TQMediaPortRequest()
{
    // A std::thread destroyed while still joinable terminates the program, and the worker uses
    // this object, so it must be joined first.
    cancel();
}

void TQMediaPortRequest::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void TQMediaPortRequest::cancel()
{
    // Raised before the join, so that a result the worker posts while being waited for is already
    // out of date.
    ++m_generation;
    joinWorker();
}

void TQMediaPortRequest::start(void* handle, const QString& host)
{
    // Runs before the null check: a start without a handle still ends the earlier request, and
    // emits nothing. It also leaves m_worker joined, as assigning to a joinable std::thread
    // terminates the program.
    cancel();
    if (!handle || !m_adapter)
        return;
    const int generation = m_generation.load();
    TQDeviceAdapter* adapter = m_adapter;
    m_worker = std::thread([this, adapter, handle, host, generation] {
        std::array<unsigned char, NetworkParamSize> record{};
        // The record opens with its own size in little-endian: 272 is 0x110, so the bytes are 10
        // 01 00 00.
        qToLittleEndian<quint32>(NetworkParamSize, record.data());
        TQNetQueryParamParamEx q{};
        q.paramType = NetworkParamType;
        q.request = nullptr;
        q.param = record.data();
        q.paramSize = NetworkParamSize;
        q.timeoutMs = QueryTimeoutMs;
        const bool ok = adapter->QueryParamEx(handle, &q) == 0;
        const quint32 port = qFromLittleEndian<quint32>(record.data() + HttpPortOffset);
        // The owner joins this thread before it goes, so posting to it here
        // is safe; the continuation itself checks that nothing cancelled it.
        QMetaObject::invokeMethod(
            this,
            [this, ok, port, host, generation] {
                // Runs on the owner's thread. After a cancel() and a new start(), m_worker is the
                // newer thread, so an outdated result must return before the join below.
                if (generation != m_generation.load())
                    return;
                joinWorker();
                // The port is read as 32 bits and checked before it is narrowed: 65616 would
                // otherwise become 80.
                if (!ok || port == 0 || port > 65535) {
                    emit queryFailed();
                    return;
                }
                get(host, quint16(port));
            },
            Qt::QueuedConnection);
    });
}

void TQMediaPortRequest::get(const QString& host, quint16 port)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QString::fromLatin1(Path));
    QNetworkRequest request(url);
    request.setTransferTimeout(HttpTimeoutMs);
    m_manager->get(request);
}

void TQMediaPortRequest::parse(const QByteArray& body, int* sdcardPageShow, bool* langHasCHS)
{
    int sdcard = -1;
    QString langs;
    QXmlStreamReader xml(body);
    // Malformed or cut-off XML also ends the loop, and the values read up to there are kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("sdcardpageshow")) {
            bool ok = false;
            const int v = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toInt(&ok, 10);
            sdcard = ok ? v : -1;
        } else if (xml.name() == QLatin1String("langstrs")) {
            langs = xml.readElementText(QXmlStreamReader::SkipChildElements);
        }
    }
    if (sdcardPageShow)
        *sdcardPageShow = sdcard;
    if (langHasCHS)
        *langHasCHS = langs.contains(QLatin1String("CHS"), Qt::CaseInsensitive);
}
