// The toolbar of the configuration dialog body: Save and Save All handed to
// its SaveQueue with the checks that guard saving the device users page,
// Refresh and Default.
#include "RemoteSetWidget.h"

#include "DevicePasswordCheck.h"
#include "DeviceUsersForm.h"
#include "ParamDlg.h"

#include <CXmlLanguage.h>
#include <TQAppSettings.h>

#include <TQLogging.h>
#include <QDebug>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

namespace {
constexpr int kUsers = RemotePageCatalog::UsersPage;
}

// Tells whether the old password must be confirmed before the users page is saved. It is false
// without settings, and the neutral flag matters only on an IpChannelRecorder.
bool RemoteSetWidget::adminModeEdition() const
{
    return m_settings
           && (m_settings->bool_support_company_Brelvane
               || (deviceClass == DeviceKind::IpChannelRecorder && m_settings->bool_support_company_neutral));
}

void RemoteSetWidget::paramSetSlot()
{
    m_saves->save();
}

void RemoteSetWidget::allParamSetSlot()
{
    m_saves->saveAll();
}

// True means the save must not start. Only the users page can be refused here, first for its new
// input and then for the old password.
bool RemoteSetWidget::refusesSave(int index, ParamDlg* current)
{
    if (index != kUsers)
        return false;
    if (getCheckPasswordInfo(kUsers, current))
        return true;
    auto* users = dynamic_cast<DeviceUsersForm*>(current);
    // CheckOldPassword() comes last in the && chain, so it runs only when the login reply marks an
    // administrator and the edition asks for it.
    return users && adminModeEdition() && m_serverInfo->rsp.byte(LoginReplyField::Administrator) == 1
           && !users->CheckOldPassword();
}

// The same guard for Save All, whichever page is shown. An unedited or unmade users page refuses
// nothing. The old password is checked only if the first check passed and the login name is admin.
bool RemoteSetWidget::refusesSaveAll()
{
    if (!m_edits.edited(kUsers) || !pageDlgs[kUsers])
        return false;
    ParamDlg* usersPage = pageDlgs[kUsers];
    bool refused = getCheckPasswordInfo(kUsers, usersPage);
    if (!refused && adminModeEdition() && m_serverInfo->userName == QLatin1String("admin"))
        if (auto* users = dynamic_cast<DeviceUsersForm*>(usersPage))
            refused = !users->CheckOldPassword();
    return refused;
}

// The way a queued save reaches the dialog's page operations. The callback is moved on, so it must
// not be used here after the call.
void RemoteSetWidget::runSave(ParamDlg* saved, const QString& waitText, std::function<void(PageResult)> then)
{
    runPageOp(saved, PageOp::Save, waitText, std::move(then));
}

// Queries the page shown again. Refresh stays off until the callback, and every path through the
// callback turns it on.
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
    // Running previews are stopped when the refresh moves to another page, not when the same page
    // is refreshed again.
    if (current != lastRefreshedPage) {
        static const int previewed[] = {15, 2, 30, 55, 56, 57, 32, 44};
        // On an IpChannelRecorder the indices 0 and 35 count as well as those in the list.
        bool withPreview = std::find(std::begin(previewed), std::end(previewed), index) != std::end(previewed)
                           || (deviceClass == DeviceKind::IpChannelRecorder && (index == 0 || index == 35));
        if (withPreview)
            stopPreview();
        lastRefreshedPage = current;
    }
    const bool users = index == kUsers;
    // Edits are not listened for while the query runs. The callback must turn listening on again
    // for failure too, or later edits would go unmarked.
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
        const QString pageName = current->pageName();
        if (result != PageResult::Done) {
            // Until a query succeeds, this mark keeps the page from being saved, as its controls
            // may not hold the device's values.
            needQuery[index] = true;
            setStatus(failureText(LoadStringFromID(612) + ' ' + pageName, current));
        } else {
            m_edits.setEdited(index, false);
            needQuery[index] = false;
            setStatus(LoadStringFromID(612) + ' ' + pageName + ' ' + LoadStringFromID(649));
            m_saveButton->setEnabled(false);
            // Another page may still have edits for Save All, so its button goes off only when
            // none is left.
            if (!m_saves->saveAllPending())
                m_saveAllButton->setEnabled(false);
        }
        m_refreshButton->setEnabled(true);
    });
}

// Asks for the defaults of the page shown. Nothing is done with the result here, so the edited
// mark is not touched.
void RemoteSetWidget::defaultParameter()
{
    if (waiting())
        return;
    if (ParamDlg* current = page(currentIndex()))
        runPageOp(current, PageOp::QueryDefault, LoadStringFromID(871) + QStringLiteral(", ") + LoadStringFromID(652),
                  [](PageResult) {});
}

// Only pages that exist and have a running preview are told to stop.
void RemoteSetWidget::stopPreview()
{
    qCDebug(lcRemoteConfig) << "RemoteSetWidget::stopPreview()";
    for (int index : RemotePageCatalog::previewPages(m_facts)) {
        ParamDlg* p = pageDlgs[index];
        if (p && p->hasPreview() && p->previewRunning())
            p->stopPreview();
    }
}

// Returns true to refuse the save, false to let it go on. A null page or one that is not a
// DeviceUsersForm passes.
bool RemoteSetWidget::getCheckPasswordInfo(int index, ParamDlg* checked)
{
    if (!checked)
        return false;
    // The edited users page is brought to the front before the check, and it stays there whatever
    // the check says.
    if (checked != pageStack->currentWidget() && m_edits.edited(kUsers) && pageDlgs[kUsers]) {
        checkOnly(pageButtons[kUsers]);
        m_saveButton->setEnabled(m_edits.edited(kUsers));
        pageStack->setCurrentWidget(pageDlgs[kUsers]);
    }
    if (index != kUsers) {
        setStatus(QString());
        return false;
    }
    auto* users = dynamic_cast<DeviceUsersForm*>(checked);
    if (!users)
        return false;

    const DevicePasswordRules::Input in =
        DevicePasswordCheck::inputOf(*users, deviceClass, m_facts.hybrid, m_facts.variant, m_settings, *m_serverInfo);
    // The lambda puts the reason for a refusal on the status line, so the callers only have to set
    // their buttons.
    return DevicePasswordCheck::refuses(*users, in, [this](const QString& text) { setStatus(text); });
}
