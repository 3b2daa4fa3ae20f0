#include "RemoteTestDriver.h"

#include "PageHost.h"
#include "ParamDlg.h"
#include "RemoteTestRole.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVector>

namespace {

QVector<RemoteTestRole*> testsOf(ParamDlg* page)
{
    auto* carrier = dynamic_cast<RemoteTestPage*>(page);
    return carrier ? carrier->remoteTests() : QVector<RemoteTestRole*>();
}

} // namespace

RemoteTestDriver::RemoteTestDriver(PageHost& host, int pageCount, QObject* parent)
    : QObject(parent), m_host(host), m_pageCount(pageCount)
{
}

void RemoteTestDriver::connectTests(ParamDlg* made)
{
    for (RemoteTestRole* role : testsOf(made))
        if (role && role->button())
            connect(role->button(), &QAbstractButton::clicked, this, [this, role] { start(role); });
}

void RemoteTestDriver::start(RemoteTestRole* role)
{
    const RemoteTestScript& script = role->script();
    if (script.holdsButton && role->button())
        role->button()->setEnabled(false);
    if (!script.announce.isNull())
        m_host.showStatus(script.announce);
    QPointer<RemoteTestDriver> self(this);
    role->start([self, role](int result) {
        // The page reports while it still lives; the dialog may have gone
        // since a question of the page was asked.
        if (!self)
            return;
        const RemoteTestScript& s = role->script();
        if (!s.afterQuestions.isNull())
            self->m_host.showStatus(s.afterQuestions);
        const QString said = result == 0 ? s.sent : result == 1 ? s.refused : result == 2 ? s.declined : QString();
        if (said.isNull())
            return;
        self->m_host.showStatus(said);
        role->enableAgain();
        // A refused test leaves nothing to wait for. A sent one stays
        // pending: the page set it as it sent, and an answer that came before
        // this report has cleared it already.
        if (result == 1)
            role->answer().pending = false;
    });
}

void RemoteTestDriver::showAnswers()
{
    for (RemoteTestRole* role : testsOf(m_host.page(m_host.currentIndex()))) {
        RemoteTestAnswer& a = role->answer();
        if (!role->script().answer || !a.pending || a.heldByRead)
            continue;
        // An edit looks for answers too: a test whose answer has not come
        // yet keeps waiting for it (the page clears running when any answer
        // event arrives).
        if (role->script().waitsForAnswer && a.running && a.none())
            continue;
        a.pending = false;
        role->showAnswer(m_host);
    }
}

void RemoteTestDriver::stopAll()
{
    // Tests sharing an answer (the two reboots, the cloud activation and
    // upgrade check) are stopped once: the first stop clears running.
    for (int i = 0; i < m_pageCount; ++i)
        for (RemoteTestRole* role : testsOf(m_host.page(i)))
            if (role && role->answer().running)
                role->stop();
}
