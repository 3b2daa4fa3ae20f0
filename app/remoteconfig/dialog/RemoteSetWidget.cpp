#include "RemoteSetWidget.h"

#include "DevicePasswordCheck.h"
#include "DeviceUsersForm.h"
#include "ListTreeWidget.h"
#include "PageExchange.h"
#include "ParamDlg.h"
#include "RemoteFailure.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQLogging.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kUsers = RemotePageCatalog::UsersPage;
}

RemoteSetWidget::RemoteSetWidget(QWidget* parent)
    : Widget_DialogBase(parent),
      m_settings(Model_ServiceLocator::getSettings()),
      m_serverInfo(new _SERVER_INFO_),
      m_edits(this),
      m_saves(new SaveQueue(*this, PageCount, this)),
      m_tests(new RemoteTestDriver(*this, PageCount, this)),
      m_wait(new DeviceWait(*this, this)),
      m_buttons(new PageButtons(this)),
      m_pages(new PageStack(this, *this, m_edits, m_serverInfo, [this](ParamDlg* made) { m_tests->connectTests(made); })),
      m_toolbar(new DialogToolbar(m_settings && m_settings->bool_support_company_Brelvane, this))
{
    setObjectName(QStringLiteral("remotesetWidget"));
    setFixedSize(866, 630);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(1);
    right->addWidget(m_pages->stack());
    right->addWidget(m_toolbar->widget());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_buttons->area());
    layout->addLayout(right);
    layout->addSpacing(2);

    connect(refreshButton(), &QPushButton::clicked, this, &RemoteSetWidget::brush);
    connect(saveButton(), &QPushButton::clicked, this, &RemoteSetWidget::paramSetSlot);
    connect(saveAllButton(), &QPushButton::clicked, this, &RemoteSetWidget::allParamSetSlot);
    connect(defaultButton(), &QPushButton::clicked, this, &RemoteSetWidget::defaultParameter);
    connect(m_buttons, &PageButtons::pageClicked, this, &RemoteSetWidget::createPage);
}

RemoteSetWidget::~RemoteSetWidget()
{
    // However the dialog ended (closed, Escape, the program quitting), no
    // preview plays into a page about to go and no test keeps a page as the
    // receiver of its answer.
    stopPreview();
    stopTest();
    // An open auto-upgrade page goes with the dialog; the device must not
    // forward its firmware-check answers to it.
    if (m_device)
        m_device->m_ftpUpgradeDialog = nullptr;
    // No answer still on its way reaches a page from now on.
    delete m_exchange;
    m_exchange = nullptr;
    m_serverInfo->exchange = nullptr;
    // The pages go before the record they read.
    m_pages->destroyPages();
    delete m_serverInfo;
}

void RemoteSetWidget::setDevice(TQDevice* device)
{
    m_device = device;
    m_serverInfo->handle = device ? device->devConnection() : nullptr;
    m_serverInfo->rsp.clear();
    if (device) {
        // A reply that cannot be read leaves the record zero-filled.
        if (device->getDevinfo(m_serverInfo->handle, m_serverInfo->rsp.rsp()) != 0)
            m_serverInfo->rsp.clear();
        m_serverInfo->userName = device->User;
        m_serverInfo->password = device->Password;
    }
    m_facts = device ? RemoteDeviceFacts::of(m_serverInfo->rsp, *device, m_settings)
                     : RemoteDeviceFacts::read(m_serverInfo->rsp);
    delete m_exchange;
    m_exchange = new PageExchange(device ? device->callGate() : nullptr, device ? device->adapter() : nullptr, this);
    m_serverInfo->exchange = m_exchange;
    m_wait->watch(m_exchange);
    m_pages->setDevice(device);
}

void RemoteSetWidget::listWidgetInit()
{
    m_buttons->build(m_facts);
}

void RemoteSetWidget::openFirstPage()
{
    if (RemotePageCatalog::firstPage(m_facts) == RemotePageCatalog::IPCameraPage)
        stackIPCameraWidgetInit();
    else
        stackLiveWidgetInit();
}

void RemoteSetWidget::createPage(int index, QPushButton* from)
{
    if (waiting()) {
        // The click toggled the button; the page it asks for is not shown.
        if (from && from != pageButton(currentIndex())) {
            QSignalBlocker block(from);
            from->setChecked(false);
        }
        return;
    }
    if (!m_buttons->offers(index, m_device, m_facts))
        return;
    if (!m_pages->make(index))
        return; // no page class serves this index for the device
    m_clickSource = from;
    clickButton(index);
    m_clickSource = nullptr;
}

void RemoteSetWidget::stackLiveWidgetInit()
{
    const int index = RemotePageCatalog::LivePage;
    if (m_pages->exists(index)) {
        createPage(index, qobject_cast<QPushButton*>(sender()));
        return;
    }
    if (m_facts.C() == DeviceKind::IpChannelRecorder) {
        createPage(index, qobject_cast<QPushButton*>(sender()));
        return;
    }
    firstPagePath(index);
}

void RemoteSetWidget::stackIPCameraWidgetInit()
{
    const int index = RemotePageCatalog::IPCameraPage;
    if (m_pages->exists(index)) {
        createPage(index, qobject_cast<QPushButton*>(sender()));
        return;
    }
    firstPagePath(index);
}

void RemoteSetWidget::stackProtocolWidgetInit()
{
    createPage(RemotePageCatalog::ProtocolPage, qobject_cast<QPushButton*>(sender()));
}

void RemoteSetWidget::firstPagePath(int index)
{
    if (waiting())
        return;
    if (!m_buttons->offers(index, m_device, m_facts))
        return;
    m_buttons->openSection(RemotePageCatalog::Display);
    if (!m_pages->make(index))
        return;
    {
        QSignalBlocker block(pageButton(index));
        pageButton(index)->setChecked(true);
    }
    auto rest = [this, index] {
        showQueryResult(index);
        if (index == RemotePageCatalog::LivePage && m_settings && m_settings->bool_support_company_Brelvane)
            m_toolbar->showDefault();
        if (m_facts.hybrid == 1)
            clickButton(index);
    };
    if (!m_pages->needsQuery(index)) {
        rest();
        return;
    }
    m_edits.setListening(false);
    saveButton()->setEnabled(false);
    m_wait->run(page(index), DeviceWait::Op::Query, queryWaitText(index), [this, index, rest](PageResult result) {
        queryResult = result;
        queryShownAgain = false;
        if (queryResult == PageResult::Done)
            m_pages->setNeedsQuery(index, false);
        rest();
    });
}

void RemoteSetWidget::showQueryResult(int index)
{
    const QString caption = pageButton(index)->text();
    if (queryShownAgain || queryResult == PageResult::OnRequest) {
        // Shown again, or a page that reads nothing: no other page's result
        // stays in the line.
        setStatus(QString());
    } else if (queryResult == PageResult::Done) {
        setStatus(withNotice(LoadStringFromID(648) + ' ' + caption + ' ' + LoadStringFromID(649), page(index)));
        queryShownAgain = true;
    } else if (queryResult == PageResult::Failed) {
        setStatus(failureText(LoadStringFromID(648) + ' ' + caption, page(index)));
    }
}

void RemoteSetWidget::clickButton(int index)
{
    ParamDlg* shown = page(index);
    if (!shown || waiting())
        return;
    m_buttons->checkOnly(index == RemotePageCatalog::UsersPage ? pageButton(index) : m_clickSource);
    m_toolbar->showFor(index, m_settings && m_settings->bool_support_company_Brelvane);
    saveButton()->setEnabled(m_edits.edited(index));
    // Save All is offered only while it has a page to write (a search
    // meanwhile may have left it offered), unless one is ending.
    if (!m_saves->ending())
        saveAllButton()->setEnabled(m_saves->saveAllPending());
    m_pages->show(index);

    if (m_pages->needsQuery(index)) {
        queryShown(index, shown);
        return;
    }
    queryShownAgain = true;
    m_edits.setListening(true);
    showQueryResult(index);
    m_pages->updatePreviews(index);
}

QString RemoteSetWidget::queryWaitText(int index) const
{
    return LoadStringFromID(648) + ' ' + pageButton(index)->text() + QStringLiteral(", ") + LoadStringFromID(652);
}

void RemoteSetWidget::queryShown(int index, ParamDlg* shown)
{
    m_edits.setListening(false);
    m_wait->run(shown, DeviceWait::Op::Query, queryWaitText(index), [this, index, shown](PageResult result) {
        queryResult = result;
        queryShownAgain = false;
        if (index == RemotePageCatalog::UsersPage)
            if (auto* users = dynamic_cast<DeviceUsersForm*>(shown))
                users->connectUserListSlot();
        if (queryResult == PageResult::Done) {
            saveButton()->setEnabled(false);
            m_pages->setNeedsQuery(index, false);
        }
        showQueryResult(index);
        m_pages->updatePreviews(index);
    });
}

void RemoteSetWidget::deviceConnectStatus(bool online)
{
    // A new session brings a new handle; while offline there is none. Every
    // page, also one inside another, reads it from the record.
    m_serverInfo->handle = m_device && online ? m_device->devConnection() : nullptr;
    // Refresh stays: a read while the session is gone fails at once and says
    // so, and the operator tries again without waiting for the next login.
    if (!online)
        return;
    refreshButton()->setEnabled(true);
    if (QWidget* current = m_pages->stack()->currentWidget())
        current->setEnabled(true);
    if (waiting()) {
        // The page is shown again once the answer in flight arrived.
        m_wait->showAgainAfter();
        return;
    }
    clickButton(std::max(currentIndex(), 0));
}

void RemoteSetWidget::setBusy(bool busy)
{
    // The page, the page buttons and the toolbar's buttons take nothing
    // while the device is awaited; each keeps its own state for afterwards.
    listTree()->setEnabled(!busy);
    m_pages->stack()->setEnabled(!busy);
    m_toolbar->setBusy(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

QString RemoteSetWidget::statusText() const
{
    return statusLabel()->text();
}

void RemoteSetWidget::savePage(ParamDlg* saved)
{
    if (saved)
        m_wait->run(saved, DeviceWait::Op::Save, QString(), [](PageResult) {});
}

void RemoteSetWidget::setSaveButtons(bool save, bool saveAll)
{
    saveButton()->setEnabled(save);
    saveAllButton()->setEnabled(saveAll);
}

QString RemoteSetWidget::failureText(const QString& action, ParamDlg* failed) const
{
    return RemoteFailure::text(action, lastOutcome(), failed && failed->HaveParametersRight());
}

void RemoteSetWidget::setStatus(const QString& text)
{
    statusLabel()->setText(text);
    // Whatever does not fit the line's two rows is read under the pointer.
    statusLabel()->setToolTip(text);
}

QString RemoteSetWidget::withNotice(const QString& done, const ParamDlg* read) const
{
    // What came of a read that the page has more to say about: the page's
    // words tell that it was read.
    const QString notice = read ? read->notice() : QString();
    return notice.isEmpty() ? done : notice;
}

void RemoteSetWidget::customEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != DialogEdits::SaveEnableEvent && type != DialogEdits::TestAnswerEvent)
        return;
    // A test's answer is shown, but offers no Save: a test is no edit.
    if (type == DialogEdits::SaveEnableEvent)
        setSaveButtons(true, m_saves->saveAllPending());
    m_tests->showAnswers();
}

// The toolbar's actions: Save and Save All handed to the SaveQueue with the
// checks that guard saving the device users page, Refresh and Default.

bool RemoteSetWidget::adminModeEdition() const
{
    return m_settings
           && (m_settings->bool_support_company_Brelvane
               || (m_facts.C() == DeviceKind::IpChannelRecorder && m_settings->bool_support_company_neutral));
}

void RemoteSetWidget::paramSetSlot()
{
    m_saves->save();
}

void RemoteSetWidget::allParamSetSlot()
{
    m_saves->saveAll();
}

bool RemoteSetWidget::refusesSave(int index, ParamDlg* current)
{
    if (index != kUsers)
        return false;
    if (getCheckPasswordInfo(kUsers, current))
        return true;
    auto* users = dynamic_cast<DeviceUsersForm*>(current);
    return users && adminModeEdition() && m_serverInfo->rsp.byte(LoginReplyField::Administrator) == 1
           && !users->CheckOldPassword();
}

bool RemoteSetWidget::refusesSaveAll()
{
    ParamDlg* usersPage = page(kUsers);
    if (!m_edits.edited(kUsers) || !usersPage)
        return false;
    bool refused = getCheckPasswordInfo(kUsers, usersPage);
    if (!refused && adminModeEdition() && m_serverInfo->userName == QLatin1String("admin"))
        if (auto* users = dynamic_cast<DeviceUsersForm*>(usersPage))
            refused = !users->CheckOldPassword();
    return refused;
}

void RemoteSetWidget::runSave(ParamDlg* saved, const QString& waitText, std::function<void(PageResult)> then)
{
    m_wait->run(saved, DeviceWait::Op::Save, waitText, std::move(then));
}

void RemoteSetWidget::brush()
{
    if (waiting())
        return;
    refreshButton()->setEnabled(false);
    const int index = currentIndex();
    ParamDlg* current = page(index);
    if (!current) {
        refreshButton()->setEnabled(true);
        return;
    }
    if (current != lastRefreshedPage) {
        static const int previewed[] = {15, 2, 30, 55, 56, 57, 32, 44};
        bool withPreview = std::find(std::begin(previewed), std::end(previewed), index) != std::end(previewed)
                           || (m_facts.C() == DeviceKind::IpChannelRecorder && (index == 0 || index == 35));
        if (withPreview)
            stopPreview();
        lastRefreshedPage = current;
    }
    const bool users = index == kUsers;
    if (!users)
        m_edits.setListening(false);
    const QString waitText = LoadStringFromID(612) + ' ' + current->pageName() + QStringLiteral(", ") + LoadStringFromID(652);
    m_wait->run(current, DeviceWait::Op::Query, waitText, [this, index, current, users](PageResult result) {
        if (users) {
            if (auto* form = dynamic_cast<DeviceUsersForm*>(current))
                form->connectUserListSlot();
        } else {
            m_edits.setListening(true);
        }
        const QString pageName = current->pageName();
        if (result != PageResult::Done) {
            m_pages->setNeedsQuery(index, true);
            setStatus(failureText(LoadStringFromID(612) + ' ' + pageName, current));
        } else {
            m_edits.setEdited(index, false);
            m_pages->setNeedsQuery(index, false);
            setStatus(withNotice(LoadStringFromID(612) + ' ' + pageName + ' ' + LoadStringFromID(649), current));
            saveButton()->setEnabled(false);
            if (!m_saves->saveAllPending())
                saveAllButton()->setEnabled(false);
        }
        refreshButton()->setEnabled(true);
    });
}

void RemoteSetWidget::defaultParameter()
{
    if (waiting())
        return;
    if (ParamDlg* current = page(currentIndex()))
        m_wait->run(current, DeviceWait::Op::QueryDefault, LoadStringFromID(871) + QStringLiteral(", ") + LoadStringFromID(652),
                    [this, current](PageResult result) {
                        // The line stays as it was, unless the factory
                        // records came at sizes the page does not know.
                        if (result == PageResult::Done && !current->notice().isEmpty())
                            setStatus(current->notice());
                    });
}

void RemoteSetWidget::stopPreview()
{
    qCDebug(lcRemoteConfig) << "RemoteSetWidget::stopPreview()";
    m_pages->stopPreviews();
}

bool RemoteSetWidget::getCheckPasswordInfo(int index, ParamDlg* checked)
{
    if (!checked)
        return false;
    if (checked != m_pages->stack()->currentWidget() && m_edits.edited(kUsers) && page(kUsers)) {
        m_buttons->checkOnly(pageButton(kUsers));
        saveButton()->setEnabled(m_edits.edited(kUsers));
        m_pages->stack()->setCurrentWidget(page(kUsers));
    }
    if (index != kUsers) {
        setStatus(QString());
        return false;
    }
    auto* users = dynamic_cast<DeviceUsersForm*>(checked);
    if (!users)
        return false;

    const DevicePasswordRules::Input in =
        DevicePasswordCheck::inputOf(*users, m_facts.C(), m_facts.hybrid, m_facts.variant, m_settings, *m_serverInfo);
    return DevicePasswordCheck::refuses(*users, in, questions(), [this](const QString& text) { setStatus(text); });
}
