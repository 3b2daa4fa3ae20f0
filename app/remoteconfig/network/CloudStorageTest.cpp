#include "CloudStorageTest.h"

#include "CloudRules.h"
#include "NetTestRole.h"
#include "NetTestScripts.h"

#include <ParamDlg.h>
#include <QTQAdapterEvents.h>
#include <RemoteTestCall.h>

class CloudStorageTest::Upgrade : public RemoteTestRole
{
public:
    Upgrade(CloudStorageTest& shared, QAbstractButton* button, Starter start)
        : m_shared(shared), m_button(button), m_start(std::move(start)), m_script(NetTestScripts::cloudUpgradeCheck())
    {
    }
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_button; }
    ParamDlg* carrier() const override { return m_shared.carrier(); }
    void start(Started started) override
    {
        if (m_start)
            m_start(std::move(started));
        else
            started(1);
    }
    void stop() override { m_shared.stop(); }
    RemoteTestAnswer& answer() override { return m_shared.answer(); }

private:
    CloudStorageTest& m_shared;
    QAbstractButton* m_button;
    Starter m_start;
    RemoteTestScript m_script;
};

CloudStorageTest::CloudStorageTest(ParamDlg* page, QAbstractButton* activate, Starter activateStart,
                                   QAbstractButton* upgrade, Starter upgradeStart)
    : m_page(page),
      m_button(activate),
      m_start(std::move(activateStart)),
      m_script(NetTestScripts::cloudActivation()),
      m_upgrade(new Upgrade(*this, upgrade, std::move(upgradeStart)))
{
}

CloudStorageTest::~CloudStorageTest()
{
    delete m_upgrade;
}

RemoteTestRole* CloudStorageTest::upgradeRole()
{
    return m_upgrade;
}

void CloudStorageTest::start(Started started)
{
    if (m_start)
        m_start(std::move(started));
    else
        started(1);
}

void CloudStorageTest::stop()
{
    QVector<int> types;
    if (m_waitsActivate)
        types.append(CloudRules::ActivateType);
    if (m_waitsUpgrade)
        types.append(CloudRules::UpgradeType);
    RemoteTestCall::stop(m_page, types);
    m_waitsActivate = m_waitsUpgrade = false;
    m_answer.running = false;
    // The withdrawal reaches the adapter on the worker; an answer posted
    // before it did is not this page's any more.
    m_withdrawn = true;
}

void CloudStorageTest::send(quint16 type, const QByteArray& request, quint32 timeoutMs, Started started)
{
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    // The page is the receiver from the moment the worker sends: an answer
    // may come before the worker's return does.
    bool& waits = type == CloudRules::UpgradeType ? m_waitsUpgrade : m_waitsActivate;
    waits = true;
    m_answer.running = true;
    m_withdrawn = false;
    RemoteTestCall::send(m_page, type, request, timeoutMs, [this, type, started](bool sent) {
        if (!sent) {
            (type == CloudRules::UpgradeType ? m_waitsUpgrade : m_waitsActivate) = false;
            m_answer.running = m_waitsActivate || m_waitsUpgrade;
        }
        if (started)
            started(sent ? 0 : 1);
    });
}

void CloudStorageTest::attach(std::function<void(bool)> done)
{
    // Until the worker says whether an activation waited, the page waits
    // for its answer.
    const RemoteTestAnswer before = m_answer;
    const bool waited = m_waitsActivate;
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    m_answer.running = true;
    m_waitsActivate = true;
    m_withdrawn = false;
    RemoteTestCall::attach(m_page, CloudRules::ActivateType, [this, before, waited, done](bool attached) {
        // An answer that came meanwhile stays, and ends the wait.
        if (!attached && m_answer.running && m_answer.none()) {
            m_answer = before;
            m_waitsActivate = waited;
        }
        done(attached && m_answer.running);
    });
}

bool CloudStorageTest::take(const QAlaramEvent& event)
{
    if (m_withdrawn)
        return false;
    const bool data = event.data() && event.length() > 0;
    const quint16 type = event.code();
    if (data ? type != CloudRules::ActivateType && type != CloudRules::UpgradeType
             : !(m_waitsActivate || m_waitsUpgrade))
        return false;
    if (!data)
        m_waitsActivate = m_waitsUpgrade = false;
    else
        (type == CloudRules::UpgradeType ? m_waitsUpgrade : m_waitsActivate) = false;
    m_answer.running = m_waitsActivate || m_waitsUpgrade;
    // An answer without data is the connection's end: nothing from before
    // may stand for this action's result.
    m_answer.text.clear();
    m_answer.code = 0;
    m_answer.length = 0;
    m_answer.type = 0;
    m_stage = 0;
    m_status = 0;
    if (!data)
        return true;
    const QByteArray bytes(event.data(), int(event.length()));
    m_answer.length = bytes.size();
    m_answer.type = type;
    if (type == CloudRules::UpgradeType) {
        // The stage alone means nothing: both are read only when the
        // answer carries its status.
        if (bytes.size() >= 8) {
            m_stage = quint8(bytes[1]);
            m_status = quint32(quint8(bytes[4])) | quint32(quint8(bytes[5])) << 8 | quint32(quint8(bytes[6])) << 16 |
                       quint32(quint8(bytes[7])) << 24;
        }
        return true;
    }
    m_answer.code = bytes.size() >= 2 ? int(qint8(bytes[1])) : NoCode;
    m_answer.text = NetTestRole::textAt(bytes, 4);
    return true;
}
