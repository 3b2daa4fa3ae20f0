/*
 * Carries out what a test's script reads from the device's answer: showAnswer turns the reading
 * into an opened address, a status line, enabled input or a save, and remoteTest finds a page's
 * role by its kind.
 */
#include "RemoteTestRole.h"

#include "PageHost.h"
#include "ParamDlg.h"

#include <TQSeam.h>
#include <UrlOpener.h>

#include <QAbstractButton>

void RemoteTestRole::enableAgain()
{
    if (ParamDlg* page = carrier())
        page->setEnabled(true);
    if (script().holdsButton && button())
        button()->setEnabled(true);
}

void RemoteTestRole::showAnswer(PageHost& host)
{
    const RemoteTestScript& s = script();
    ParamDlg* page = carrier();
    if (!s.answer || !page)
        return;
    const RemoteTestShown shown = s.answer(answer(), page->facts());
    if (!shown.open.isEmpty())
        TQSeam<UrlOpener>::one().openUrl(shown.open);
    if (shown.status)
        host.showStatus(*shown.status);
    if (shown.enable)
        enableAgain();
    if (shown.save) {
        // Set before savePage(), because this flag is what lets that Save store instead of testing
        // again.
        answer().saveAfterTest = true;
        host.savePage(page);
    }
}

RemoteTestRole* RemoteTestPage::remoteTest(RemoteTestKind kind)
{
    for (RemoteTestRole* role : remoteTests())
        if (role && role->script().kind == kind)
            return role;
    return nullptr;
}
