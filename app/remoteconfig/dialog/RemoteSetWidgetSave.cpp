// Save, Save All, Refresh and Default of the configuration dialog body, and
// the password check that guards saving the device users page.
#include "RemoteSetWidget.h"

#include "DevicePasswordCheck.h"
#include "DeviceUsersForm.h"
#include "ParamDlg.h"
#include "RemoteFailure.h"

#include <CXmlLanguage.h>
#include <TQAppSettings.h>

#include <TQLogging.h>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {
// The one page index that gets a password check before a save.
constexpr int kUsers = RemotePageCatalog::UsersPage;
}

// Decides whether a save of the users page must also confirm the old password. Without settings
// the answer is false and that question is left out. The first flag counts for every device class,
// the neutral one only for an IpChannelRecorder.
bool RemoteSetWidget::adminModeEdition() const
{
    return m_settings
           && (m_settings->bool_support_company_Brelvane
               || (deviceClass == DeviceKind::IpChannelRecorder && m_settings->bool_support_company_neutral));
}

// Saves the page shown. Both buttons go off first, and each early return below turns them on
// again. Once the save is running that becomes the task of its callback or, after a good save, of
// saveTimeGet().
void RemoteSetWidget::paramSetSlot()
{
    if (waiting())
        return;
    setSaveButtons(false, false);
    const int index = currentIndex();
    ParamDlg* current = page(index);
    if (!current) {
        setSaveButtons(true, true);
        return;
    }
    if (index == kUsers) {
        if (getCheckPasswordInfo(kUsers, current)) {
            setSaveButtons(true, true);
            return;
        }
        auto* users = dynamic_cast<DeviceUsersForm*>(current);
        // The && chain stops at the first false, so CheckOldPassword() runs last and only for an
        // administrator login in an edition that asks for it.
        if (users && adminModeEdition() && m_serverInfo->rsp.byte(LoginReplyField::Administrator) == 1
            && !users->CheckOldPassword()) {
            setSaveButtons(true, true);
            return;
        }
    }
    if (!current->HaveParametersRight()) {
        saveDone = false;
        setStatus(LoadStringFromID(1482));
        setSaveButtons(true, true);
        return;
    }
    pageName = current->pageName();
    if (needQuery[index]) {
        // Its last query failed: the controls do not hold the device's
        // values, and writing them would put blanks over the device's.
        saveDone = false;
        saveResult = PageResult::Failed;
        setSaveButtons(true, true);
        setStatus(LoadStringFromID(613) + ' ' + LoadStringFromID(650));
        return;
    }
    const QString waitText = LoadStringFromID(613) + ' ' + pageName + QStringLiteral(", ") + LoadStringFromID(652);
    // The index and the page are captured now because the operator may have another page in front
    // when the result comes. The result must be booked on the page that was saved, not on the one
    // shown.
    runPageOp(current, PageOp::Save, waitText, [this, index, current](PageResult result) {
        saveResult = result;
        const QString outcome = current->saveOutcome(result);
        if (saveResult == PageResult::Done) {
            // The device holds what the page held: an edit made from here on
            // (the page takes input again while the status line still says
            // the save is on its way) is a new one, and stays one.
            m_edits.setEdited(index, false);
            saveDone = true;
            m_saveOutcome = outcome;
            // The buttons stay off here. The timer started below ends the save, and saveTimeGet()
            // then sets them and writes the final words.
            setStatus(LoadStringFromID(613) + ' ' + pageName + ' ' + LoadStringFromID(651)
                      + QStringLiteral(", ") + LoadStringFromID(652));
            saveTimer->start(SaveTimerMs);
        } else if (saveResult == PageResult::Stopped) {
            saveDone = true;
        } else {
            // The page keeps its edited mark and Save comes back on, so the operator can try
            // again. The page's own words go before the general failure text.
            saveDone = false;
            setSaveButtons(true, saveAllOffered());
            setStatus(outcome.isEmpty() ? failureText(LoadStringFromID(613), page(index)) : outcome);
        }
    });
}

// Ends a good save, SaveTimerMs after the device took it. Stopping the timer first makes it fire
// once per save. If saveDone has been set to false meanwhile, the status line and the buttons are
// left as they are.
void RemoteSetWidget::saveTimeGet()
{
    saveTimer->stop();
    if (!saveDone)
        return;
    // The page shown need not be the one saved: the operator may have moved
    // on to another page with edits, or edited this one again, meanwhile.
    setSaveButtons(m_edits.edited(currentIndex()), saveAllPending());
    setStatus(m_saveOutcome.isEmpty() ? LoadStringFromID(613) + ' ' + LoadStringFromID(649) : m_saveOutcome);
}

// Saves every edited page that takes part in Save All. All checks come before the first write, so
// a missing right or a refused password on one page leaves all the pages unsaved.
void RemoteSetWidget::allParamSetSlot()
{
    if (waiting())
        return;
    setSaveButtons(false, false);
    // This pass only checks. Rights are asked just of pages that would be saved: edited, already
    // made and part of Save All.
    for (int i = 0; i < PageCount; ++i) {
        if (!m_edits.edited(i) || !pageDlgs[i] || !pageDlgs[i]->savedWithAll())
            continue;
        if (!pageDlgs[i]->HaveParametersRight()) {
            setStatus(LoadStringFromID(1482));
            setSaveButtons(true, true);
            return;
        }
    }
    // The users page gets its password check here even when another page is shown.
    // getCheckPasswordInfo() then brings it to the front.
    if (m_edits.edited(kUsers) && pageDlgs[kUsers]) {
        ParamDlg* usersPage = pageDlgs[kUsers];
        bool refused = getCheckPasswordInfo(kUsers, usersPage);
        if (!refused && adminModeEdition() && m_serverInfo->userName == QLatin1String("admin"))
            if (auto* users = dynamic_cast<DeviceUsersForm*>(usersPage))
                refused = !users->CheckOldPassword();
        if (refused) {
            setSaveButtons(true, true);
            return;
        }
    }
    setStatus(LoadStringFromID(614) + QStringLiteral(", ") + LoadStringFromID(652));
    // saveNext() writes these two only when a page fails, so without the reset a failure of an
    // earlier run would be reported again.
    m_saveAllOutcome = {};
    m_saveAllRight = true;
    QVector<int> indices;
    for (int i = 0; i < PageCount; ++i)
        // A page whose last query failed keeps its mark: its controls do not
        // hold the device's values.
        if (m_edits.edited(i) && pageDlgs[i] && pageDlgs[i]->savedWithAll() && !needQuery[i])
            indices.append(i);
    saveNext(indices);
}

// Saves one page at a time: it takes the first index, and the callback of that save calls it again
// with the rest. With {2, 5, 9}, page 2 is saved while the callback holds {5, 9}. A page that
// fails does not end the chain. The empty list starts the timer that leads to saveAllTimeGet().
void RemoteSetWidget::saveNext(QVector<int> indices)
{
    if (indices.isEmpty()) {
        saveAllTimer->start(SaveTimerMs);
        return;
    }
    // The index must leave the list before the lambda copies it. Otherwise the callback would get
    // the same page again and the chain would never end.
    const int index = indices.takeFirst();
    runPageOp(pageDlgs[index], PageOp::Save, LoadStringFromID(614) + QStringLiteral(", ") + LoadStringFromID(652),
              [this, index, indices](PageResult result) {
                  if (result == PageResult::Done) {
                      // Only a page that was saved loses its mark, and saveAllTimeGet() judges the
                      // whole run by the marks that are left. Of several failures with an outcome,
                      // the last one is reported.
                      m_edits.setEdited(index, false);
                  } else if (m_lastOutcome.kind != TQRequestOutcome::None) {
                      m_saveAllOutcome = m_lastOutcome;
                      m_saveAllRight = pageDlgs[index]->HaveParametersRight();
                  }
                  saveNext(indices);
              });
}

// Success means that no page of Save All is still marked as edited. Pages that failed, or were
// passed over because their last query failed, still have their mark and lead to the failure text.
void RemoteSetWidget::saveAllTimeGet()
{
    saveAllTimer->stop();
    if (!saveAllPending()) {
        setStatus(LoadStringFromID(614) + ' ' + LoadStringFromID(649));
        // The page shown may be one Save All passed by, its edits kept.
        setSaveButtons(m_edits.edited(currentIndex()), false);
        return;
    }
    setStatus(RemoteFailure::text(LoadStringFromID(614), m_saveAllOutcome, m_saveAllRight));
    setSaveButtons(m_edits.edited(currentIndex()), true);
}

// Reads the values of the page shown from the device again. The Refresh button is off from here
// until the callback, which turns it on whatever the result.
void RemoteSetWidget::brush()
{
    if (waiting())
        return;
    m_refreshButton->setEnabled(false);
    const int index = currentIndex();
    ParamDlg* current = page(index);
    if (!current) {
        m_refreshButton->setEnabled(true);
        return;
    }
    // Previews are stopped only when the page differs from the one refreshed last. Refreshing the
    // same page twice in a row leaves them alone the second time.
    if (current != lastRefreshedPage) {
        static const int previewed[] = {15, 2, 30, 55, 56, 57, 32, 44};
        // Index 15 counts on every device class, while index 35 counts on an IpChannelRecorder
        // only.
        bool withPreview = std::find(std::begin(previewed), std::end(previewed), index) != std::end(previewed)
                           || (deviceClass == DeviceKind::IpChannelRecorder && (index == 0 || index == 35));
        if (withPreview)
            stopPreview();
        lastRefreshedPage = current;
    }
    const bool users = index == kUsers;
    // Listening for edits is off while the query runs and on again in its callback, after success
    // and failure alike. The users page leaves it on and has its user list connected afterwards
    // instead.
    if (!users)
        m_edits.setListening(false);
    const QString waitText = LoadStringFromID(612) + ' ' + current->pageName() + QStringLiteral(", ") + LoadStringFromID(652);
    runPageOp(current, PageOp::Query, waitText, [this, index, current, users](PageResult result) {
        if (users) {
            if (auto* form = dynamic_cast<DeviceUsersForm*>(current))
                form->connectUserListSlot();
        } else {
            m_edits.setListening(true);
        }
        pageName = current->pageName();
        if (result != PageResult::Done) {
            // This blocks Save and Save All for the page until a later query succeeds. The edited
            // mark stays.
            needQuery[index] = true;
            setStatus(failureText(LoadStringFromID(612) + ' ' + pageName, current));
        } else {
            // The page now holds the device's values, so earlier edits are gone and nothing is
            // left to save. Save All stays on if another page is still waiting for it.
            m_edits.setEdited(index, false);
            needQuery[index] = false;
            setStatus(LoadStringFromID(612) + ' ' + pageName + ' ' + LoadStringFromID(649));
            m_saveButton->setEnabled(false);
            if (!saveAllPending())
                m_saveAllButton->setEnabled(false);
        }
        m_refreshButton->setEnabled(true);
    });
}

// True while at least one page has edits that Save All would write. Pages not made yet are null
// and are skipped before savedWithAll() is called.
bool RemoteSetWidget::saveAllPending() const
{
    for (int i = 0; i < PageCount; ++i)
        if (m_edits.edited(i) && pageDlgs[i] && pageDlgs[i]->savedWithAll())
            return true;
    return false;
}

// Save All is offered after a failed save when nothing is edited at all or when it has something
// to write. If the only edited page is one that Save All leaves out, the answer is false.
bool RemoteSetWidget::saveAllOffered() const
{
    return !m_edits.anyEdited() || saveAllPending();
}

// Queries the default values for the page shown. The empty callback leaves the edited mark and
// needQuery as they were.
void RemoteSetWidget::defaultParameter()
{
    if (waiting())
        return;
    if (ParamDlg* current = page(currentIndex()))
        runPageOp(current, PageOp::QueryDefault, LoadStringFromID(871) + QStringLiteral(", ") + LoadStringFromID(652),
                  [](PageResult) {});
}

// Goes through the preview pages that the device facts name. Pages not made yet are null, and only
// a preview that is running is stopped.
void RemoteSetWidget::stopPreview()
{
    qCDebug(lcRemoteConfig) << "RemoteSetWidget::stopPreview()";
    for (int index : RemotePageCatalog::previewPages(m_facts)) {
        ParamDlg* p = pageDlgs[index];
        if (p && p->hasPreview() && p->previewRunning())
            p->stopPreview();
    }
}

// Returns true when the save must not go ahead. Anything but the users page is let through.
bool RemoteSetWidget::getCheckPasswordInfo(int index, ParamDlg* checked)
{
    if (!checked)
        return false;
    // Brings the edited users page to the front, with its button checked, before its passwords are
    // judged. The switch stays even if the check then passes.
    if (checked != pageStack->currentWidget() && m_edits.edited(kUsers) && pageDlgs[kUsers]) {
        checkOnly(pageButtons[kUsers]);
        m_saveButton->setEnabled(m_edits.edited(kUsers));
        pageStack->setCurrentWidget(pageDlgs[kUsers]);
    }
    // Other pages have no password check, and the status line is emptied for them.
    if (index != kUsers) {
        setStatus(QString());
        return false;
    }
    auto* users = dynamic_cast<DeviceUsersForm*>(checked);
    if (!users)
        return false;

    const DevicePasswordRules::Input in =
        DevicePasswordCheck::inputOf(*users, deviceClass, m_facts.hybrid, m_facts.variant, m_settings, *m_serverInfo);
    // The reason for a refusal reaches the status line through this callback, so callers need not
    // word it themselves.
    return DevicePasswordCheck::refuses(*users, in, [this](const QString& text) { setStatus(text); });
}
