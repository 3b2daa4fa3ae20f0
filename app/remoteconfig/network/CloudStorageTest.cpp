#include "CloudStorageTest.h"

#include "CloudRules.h"
#include "NetTestRole.h"

#include <ParamDlg.h>
#include <QTQAdapter.h>
#include <QTQAdapterEvents.h>

class CloudStorageTest::Upgrade : public RemoteTestRole
{
public:
    Upgrade(CloudStorageTest& shared, QAbstractButton* button, Starter start)
        : m_shared(shared), m_button(button), m_start(std::move(start))
    {
    }
    QAbstractButton* button() const override { return m_button; }
    QWidget* carrier() const override { return m_shared.carrier(); }
    int start() override { return m_start ? m_start() : 1; }
    void stop() override { m_shared.stop(); }
    RemoteTestAnswer& answer() override { return m_shared.answer(); }

private:
    CloudStorageTest& m_shared;
    QAbstractButton* m_button;
    Starter m_start;
};

CloudStorageTest::CloudStorageTest(ParamDlg* page, QAbstractButton* activate, Starter activateStart,
                                   QAbstractButton* upgrade, Starter upgradeStart)
    : m_page(page), m_button(activate), m_start(std::move(activateStart)),
      m_upgrade(new Upgrade(*this, upgrade, std::move(upgradeStart)))
{
}

CloudStorageTest::~CloudStorageTest()
{
    delete m_upgrade;
}

QWidget* CloudStorageTest::carrier() const
{
    return m_page;
}

RemoteTestRole* CloudStorageTest::upgradeRole()
{
    return m_upgrade;
}

void CloudStorageTest::stop()
{
    if (m_page->devHandle) {
        if (m_waitsActivate)
            QTQAdapterRemoteTestStop(m_page->devHandle, CloudRules::ActivateType);
        if (m_waitsUpgrade)
            QTQAdapterRemoteTestStop(m_page->devHandle, CloudRules::UpgradeType);
    }
    m_waitsActivate = m_waitsUpgrade = false;
    m_answer.running = false;
}

int CloudStorageTest::send(quint16 type, const QByteArray& request, quint32 timeoutMs)
{
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    if (!m_page->devHandle)
        return 1;
    QByteArray body = request;
    QTQNetRemoteTestParam p{type, body.isEmpty() ? nullptr : body.data(), quint32(body.size()), timeoutMs, m_page,
                            m_page};
    if (QTQAdapterRemoteTest(m_page->devHandle, &p) != 0)
        return 1;
    (type == CloudRules::UpgradeType ? m_waitsUpgrade : m_waitsActivate) = true;
    m_answer.running = true;
    return 0;
}

bool CloudStorageTest::attach()
{
    if (!m_page->devHandle ||
        !QTQAdapterGetRemoteTestNotify(m_page->devHandle, m_page, m_page, CloudRules::ActivateType))
        return false;
    m_answer = RemoteTestAnswer();
    m_answer.pending = true;
    m_answer.running = true;
    m_waitsActivate = true;
    return true;
}

bool CloudStorageTest::take(const QAlaramEvent& event)
{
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
