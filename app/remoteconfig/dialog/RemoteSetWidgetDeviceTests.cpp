// The device-side tests of the configuration dialog body: the pages' test
// buttons, the answers the pages report with SaveEnableEvent, and stopping
// what still runs when the dialog closes. Every test is driven alike; what
// the status line says of each is its role's script.
#include "RemoteSetWidget.h"

#include "ParamDlg.h"

#include <QAbstractButton>
#include <QPointer>

namespace {

QVector<RemoteTestRole*> testsOf(ParamDlg* page)
{
    auto* carrier = dynamic_cast<RemoteTestPage*>(page);
    return carrier ? carrier->remoteTests() : QVector<RemoteTestRole*>();
}

} // namespace

void RemoteSetWidget::connectRemoteTests(ParamDlg* made)
{
    for (RemoteTestRole* role : testsOf(made))
        if (role && role->button())
            connect(role->button(), &QAbstractButton::clicked, this, [this, role] { startTest(role); });
}

void RemoteSetWidget::startTest(RemoteTestRole* role)
{
    const RemoteTestScript& script = role->script();
    if (script.holdsButton && role->button())
        role->button()->setEnabled(false);
    if (!script.announce.isNull())
        setStatus(script.announce);
    QPointer<RemoteSetWidget> self(this);
    role->start([self, role](int result) {
        // The page reports while it still lives; the dialog may have gone
        // since a question of the page was asked.
        if (!self)
            return;
        const RemoteTestScript& s = role->script();
        if (!s.afterQuestions.isNull())
            self->setStatus(s.afterQuestions);
        const QString said = result == 0 ? s.sent : result == 1 ? s.refused : result == 2 ? s.declined : QString();
        if (said.isNull())
            return;
        self->setStatus(said);
        role->enableAgain();
        // A refused test leaves nothing to wait for. A sent one stays
        // pending: the page set it as it sent, and an answer that came before
        // this report has cleared it already.
        if (result == 1)
            role->answer().pending = false;
    });
}

void RemoteSetWidget::showTestAnswers()
{
    for (RemoteTestRole* role : testsOf(page(currentIndex()))) {
        RemoteTestAnswer& a = role->answer();
        if (!role->script().answer || !a.pending)
            continue;
        // An edit posts SaveEnableEvent too: a test whose answer has not
        // come yet keeps waiting for it (the page clears running when any
        // answer event arrives).
        if (role->script().waitsForAnswer && a.running && a.none())
            continue;
        a.pending = false;
        role->showAnswer(*this);
    }
}

void RemoteSetWidget::savePage(ParamDlg* saved)
{
    if (saved)
        runPageOp(saved, PageOp::Save, QString(), [](PageResult) {});
}

void RemoteSetWidget::stopTest()
{
    // Tests sharing an answer (the two reboots, the cloud activation and
    // upgrade check) are stopped once: the first stop clears running.
    for (ParamDlg* p : pageDlgs)
        for (RemoteTestRole* role : testsOf(p))
            if (role && role->answer().running)
                role->stop();
}
