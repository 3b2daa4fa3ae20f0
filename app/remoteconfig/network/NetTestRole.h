// One device-side test of a network page (DDNS, its ID, e-mail, cloud
// e-mail, FTP) as the dialog body drives it: the page names the request and
// when it refuses, its script (NetTestScripts) what the status line says;
// the role sends the request with the page as receiver, takes the page back
// as receiver of a test a closed dialog left waiting, reads the answer
// within the bytes the device sent and withdraws the page when the dialog
// closes.
//
// Every way the page becomes the answer's receiver (a start, or a query
// finding a test pending) sets running, and the body's stop withdraws it
// before the page goes. The calls go through the dialog's exchange
// (RemoteTestCall): a start reports once the worker handed the request over.
#pragma once

#include <PageResult.h>
#include <RemoteTestRole.h>

#include <QByteArray>

#include <functional>

class ParamDlg;
class QAlaramEvent;

class NetTestRole : public RemoteTestRole
{
public:
    // How an answer's bytes read: code and text (and, for a few tests, what
    // the page keeps besides).
    using Reader = std::function<void(const QByteArray& data, RemoteTestAnswer& answer)>;
    // The page's own start: it refuses (started(1)) or sends.
    using Starter = std::function<void(Started started)>;

    // Without a script the dialog says nothing of the test.
    NetTestRole(ParamDlg* page, quint16 type, QAbstractButton* button, Starter start,
                RemoteTestScript script = {});

    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_button; }
    ParamDlg* carrier() const override { return m_page; }
    void start(Started started) override;
    void stop() override;
    RemoteTestAnswer& answer() override { return m_answer; }

    quint16 type() const { return m_type; }
    void setReader(Reader reader) { m_reader = std::move(reader); }

    // Sends the request with the page as receiver: pending and running from
    // then on, running cleared again when it did not go out; then
    // started(0 sent, 1 not).
    void send(QByteArray request, quint32 timeoutMs, Started started);
    // After a read: the page becomes the receiver of a test of this type
    // still waiting on the device's connection; done(true) when one was and
    // its answer has not come yet.
    using Attached = std::function<void(bool attached)>;
    void attach(Attached done);
    // What a page's read calls when it ends, made as the read starts: the
    // page takes over a test of this type still waiting (a dialog closed
    // while it waited leaves it in the adapter) beside the read, as
    // RemoteTestCall::afterRead says.
    std::function<void(PageResult)> afterRead(std::function<void(PageResult)> done);
    // The same for a page's other role, or several at once: attach is asked
    // only while the page (which owns the roles) is there, and reports once.
    static std::function<void(PageResult)> afterRead(ParamDlg* page, std::function<void(Attached)> attach,
                                                     std::function<void(PageResult)> done);
    // An answer event for this page (1010): true when it was this role's
    // (its type, or an answer without data while the role runs); none is
    // once the role was stopped, until it sends or attaches again.
    bool take(const QAlaramEvent& event);

    // Code and text as most answers carry them: a u32 code in bytes 0-3
    // (-1 when the answer is shorter), a text from byte 4 to its NUL or the
    // answer's end.
    static void readCodeAndText(const QByteArray& data, RemoteTestAnswer& answer);
    // A NUL-terminated text from offset, never past the data's end.
    static QString textAt(const QByteArray& data, int offset, int width = -1);

private:
    ParamDlg* m_page;
    quint16 m_type;
    QAbstractButton* m_button;
    Starter m_start;
    RemoteTestScript m_script;
    Reader m_reader;
    RemoteTestAnswer m_answer;
    bool m_withdrawn = false; // stopped: answers still on their way are not taken
};
