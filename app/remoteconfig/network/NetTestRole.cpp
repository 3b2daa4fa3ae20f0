#include "NetTestRole.h"

#include <ParamDlg.h>
#include <QTQAdapterEvents.h>
#include <RemoteTestCall.h>

#include <QAbstractButton>

NetTestRole::NetTestRole(ParamDlg* page, quint16 type, QAbstractButton* button, Starter start,
                         RemoteTestScript script)
    : m_page(page),
      m_type(type),
      m_button(button),
      m_start(std::move(start)),
      m_script(std::move(script)),
      m_reader(&NetTestRole::readCodeAndText)
{
}

void NetTestRole::start(Started started)
{
    if (!m_start) {
        started(1);
        return;
    }
    m_start(std::move(started));
}

void NetTestRole::stop()
{
    if (m_answer.running)
        RemoteTestCall::stop(m_page, {m_type});
    m_answer.running = false;
    // The withdrawal reaches the adapter on the worker; an answer posted
    // before it did is not this page's any more.
    m_withdrawn = true;
}

void NetTestRole::send(QByteArray request, quint32 timeoutMs, Started started)
{
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    // The page is the receiver from the moment the worker sends: an answer
    // may come before the worker's return does.
    m_answer.running = true;
    m_withdrawn = false;
    RemoteTestCall::send(m_page, m_type, std::move(request), timeoutMs, [this, started](bool sent) {
        if (!sent)
            m_answer.running = false;
        started(sent ? 0 : 1);
    });
}

void NetTestRole::attach(Attached done)
{
    // A test a closed dialog left waiting: until the worker says whether
    // there was one, the page waits for its answer.
    const RemoteTestAnswer before = m_answer;
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    m_answer.running = true;
    m_withdrawn = false;
    RemoteTestCall::attach(m_page, m_type, [this, before, done](bool attached) {
        // An answer that came meanwhile stays, and ends the wait.
        if (!attached && m_answer.running && m_answer.none())
            m_answer = before;
        done(attached && m_answer.running);
    });
}

std::function<void(PageResult)> NetTestRole::afterRead(std::function<void(PageResult)> done)
{
    return afterRead(m_page, [this](Attached attached) { attach(std::move(attached)); }, std::move(done));
}

std::function<void(PageResult)> NetTestRole::afterRead(ParamDlg* page, std::function<void(Attached)> attach,
                                                       std::function<void(PageResult)> done)
{
    return RemoteTestCall::afterRead(page, std::move(attach), std::move(done));
}

bool NetTestRole::take(const QAlaramEvent& event)
{
    if (m_withdrawn)
        return false;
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
