#include "NetTestRole.h"

#include <ParamDlg.h>
#include <QTQAdapter.h>
#include <QTQAdapterEvents.h>

#include <QAbstractButton>
#include <QPointer>

NetTestRole::NetTestRole(ParamDlg* page, quint16 type, QAbstractButton* button, Starter start)
    : m_page(page), m_type(type), m_button(button), m_start(std::move(start)), m_reader(&NetTestRole::readCodeAndText)
{
}

QWidget* NetTestRole::carrier() const
{
    return m_page;
}

void NetTestRole::stop()
{
    if (m_answer.running && m_page->devHandle)
        QTQAdapterRemoteTestStop(m_page->devHandle, m_type);
    m_answer.running = false;
}

int NetTestRole::send(QByteArray request, quint32 timeoutMs)
{
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    if (!m_page->devHandle)
        return 1;
    QTQNetRemoteTestParam p{m_type, request.isEmpty() ? nullptr : request.data(), quint32(request.size()), timeoutMs,
                            m_page, m_page};
    if (QTQAdapterRemoteTest(m_page->devHandle, &p) != 0)
        return 1;
    m_answer.running = true;
    return 0;
}

bool NetTestRole::attach()
{
    if (!m_page->devHandle || !QTQAdapterGetRemoteTestNotify(m_page->devHandle, m_page, m_page, m_type))
        return false;
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    m_answer.running = true;
    return true;
}

std::function<void(int)> NetTestRole::afterRead(std::function<void(int)> done)
{
    return afterRead(m_page, [this] { return attach(); }, std::move(done));
}

std::function<void(int)> NetTestRole::afterRead(ParamDlg* page, std::function<bool()> attach,
                                                std::function<void(int)> done)
{
    QPointer<ParamDlg> alive(page);
    return [alive, attach = std::move(attach), done = std::move(done)](int result) {
        if (alive && result == 0 && attach())
            alive->setEnabled(false);
        done(result);
    };
}

bool NetTestRole::take(const QAlaramEvent& event)
{
    const bool data = event.data() && event.length() > 0;
    if (data ? event.code() != m_type : !m_answer.running)
        return false;
    m_answer.running = false;
    // An answer without data is the connection's end: nothing from before
    // may stand for this test's result.
    m_answer.text.clear();
    m_answer.code = 0;
    m_answer.length = 0;
    m_answer.type = 0;
    if (!data)
        return true;
    const QByteArray bytes(event.data(), int(event.length()));
    m_answer.length = bytes.size();
    m_answer.type = event.code();
    m_reader(bytes, m_answer);
    return true;
}

void NetTestRole::readCodeAndText(const QByteArray& data, RemoteTestAnswer& answer)
{
    answer.code = data.size() >= 4 ? int(quint32(quint8(data[0])) | quint32(quint8(data[1])) << 8 |
                                         quint32(quint8(data[2])) << 16 | quint32(quint8(data[3])) << 24)
                                   : -1;
    answer.text = textAt(data, 4);
}

QString NetTestRole::textAt(const QByteArray& data, int offset, int width)
{
    if (offset >= data.size())
        return QString();
    QByteArray tail = data.mid(offset, width < 0 ? -1 : width);
    const int nul = tail.indexOf('\0');
    if (nul >= 0)
        tail.truncate(nul);
    return QString::fromUtf8(tail);
}
