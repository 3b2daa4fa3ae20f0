#include "DeviceWait.h"

#include "PageExchange.h"
#include "ParamDlg.h"

#include <CXmlLanguage.h>

DeviceWait::DeviceWait(Dialog& dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

void DeviceWait::watch(PageExchange* exchange)
{
    m_exchange = exchange;
    if (exchange)
        connect(exchange, &PageExchange::busyChanged, this, &DeviceWait::onBusy);
}

bool DeviceWait::waiting() const
{
    return m_ops > 0 || (m_exchange && m_exchange->busy());
}

void DeviceWait::run(ParamDlg* page, Op op, const QString& waitText, std::function<void(PageResult)> then)
{
    ++m_ops;
    m_waitText = waitText;
    m_lastOutcome = {};
    if (m_exchange)
        m_exchange->clearOutcome();
    QPointer<DeviceWait> self(this);
    ParamDlg::Done done = [self, then](PageResult result) {
        if (!self)
            return;
        // A page that answered without its device leaves none.
        self->m_lastOutcome = self->m_exchange ? self->m_exchange->lastOutcome() : TQRequestOutcome{};
        // Its steps may start the next action (Save All, a page shown again).
        --self->m_ops;
        then(result);
        self->ended();
    };
    switch (op) {
    case Op::Query: page->startQuery(done); break;
    case Op::QueryDefault: page->startQueryDefault(done); break;
    case Op::Save: page->startSave(done); break;
    }
}

void DeviceWait::ended()
{
    if (waiting())
        return;
    m_waitText.clear();
    if (m_showAgain) {
        m_showAgain = false;
        m_dialog.showAgain();
    }
}

void DeviceWait::onBusy(bool busy)
{
    m_dialog.setBusy(busy);
    if (busy) {
        m_statusBefore = m_dialog.statusText();
        m_statusInWait = m_waitText.isEmpty() ? LoadStringFromID(652) : m_waitText;
        m_dialog.setStatus(m_statusInWait);
    } else if (m_dialog.statusText() == m_statusInWait) {
        // What the action shows once its answer came replaces this. An
        // answer may also come before its exchange has ended (it travels as
        // an event of its own): what it put up stays.
        m_dialog.setStatus(m_statusBefore);
    }
}
