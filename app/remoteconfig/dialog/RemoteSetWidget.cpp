#include "RemoteSetWidget.h"

#include "DeviceUsersForm.h"
#include "ListTreeWidget.h"
#include "PageExchange.h"
#include "ParamDlg.h"
#include "RemoteFailure.h"
#include "RemotePageRegistry.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A toolbar widget alone in a container of its own size, so that hiding
// the container leaves the bar's other widgets where they are.
QWidget* boxed(QWidget* parent, QWidget* widget, int width, int height)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(width, height);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    widget->setParent(box);
    widget->setFixedSize(width, height);
    layout->addWidget(widget);
    return box;
}

} // namespace

RemoteSetWidget::RemoteSetWidget(QWidget* parent)
    : Widget_DialogBase(parent),
      m_settings(Model_ServiceLocator::getSettings()),
      m_saves(new SaveQueue(*this, PageCount, this)),
      m_tests(new RemoteTestDriver(*this, PageCount, this)),
      m_listArea(new QScrollArea(this)),
      m_listTree(new ListTreeWidget),
      pageStack(new QStackedWidget(this)),
      m_statusLabel(new QLabel),
      m_refreshButton(new QPushButton),
      m_saveButton(new QPushButton),
      m_saveAllButton(new QPushButton),
      m_defaultButton(new QPushButton),
      m_serverInfo(new _SERVER_INFO_),
      m_edits(this)
{
    std::fill(std::begin(needQuery), std::end(needQuery), true);
    std::fill(std::begin(needCreate), std::end(needCreate), true);
    setObjectName(QStringLiteral("remotesetWidget"));
    setFixedSize(866, 630);

    m_listTree->setFixedWidth(152);
    m_listTree->listWidgetSetObjectName(QStringLiteral("remoteConfigurateListWidget"));
    QFont font;
    font.setPointSize(13);
    m_listTree->listButtonSetFont(font);
    m_listTree->listButtonSetIcon(QSize(25, 25));
    m_listArea->setObjectName(QStringLiteral("listArea"));
    m_listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageStack->setFixedWidth(708);

    auto* toolbar = new QWidget(this);
    buildToolbar(toolbar);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(1);
    right->addWidget(pageStack);
    right->addWidget(toolbar);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_listArea);
    layout->addLayout(right);
    layout->addSpacing(2);

    connect(m_refreshButton, &QPushButton::clicked, this, &RemoteSetWidget::brush);
    connect(m_saveButton, &QPushButton::clicked, this, &RemoteSetWidget::paramSetSlot);
    connect(m_saveAllButton, &QPushButton::clicked, this, &RemoteSetWidget::allParamSetSlot);
    connect(m_defaultButton, &QPushButton::clicked, this, &RemoteSetWidget::defaultParameter);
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
    // The pages go before the record they read; a held page goes with its
    // holder, once.
    for (int i = 0; i < PageCount; ++i) {
        if (!m_holders[i])
            delete pageDlgs[i];
        pageDlgs[i] = nullptr;
        m_holders[i] = nullptr;
    }
    delete m_serverInfo;
}

void RemoteSetWidget::buildToolbar(QWidget* toolbar)
{
    const bool narrow = m_settings && m_settings->bool_support_company_Brelvane;
    const int wide = narrow ? 90 : 120;
    m_statusLabel->setTextFormat(Qt::PlainText);
    // A failure says why, which takes more than the line's width: it wraps
    // onto a second line, which the bar's margins make room for.
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int statusHeight = std::max(23, 2 * m_statusLabel->fontMetrics().lineSpacing() + 2);
    m_refreshButton->setText(LoadStringFromID(612));
    m_saveButton->setText(LoadStringFromID(613));
    m_saveAllButton->setText(LoadStringFromID(614));
    m_defaultButton->setText(LoadStringFromID(871));
    m_saveButton->setEnabled(false);
    m_saveAllButton->setEnabled(false);
    QWidget* statusBox = boxed(toolbar, m_statusLabel, 300, statusHeight);
    m_defaultBox = boxed(toolbar, m_defaultButton, 90, 23);
    m_refreshBox = boxed(toolbar, m_refreshButton, wide, 23);
    m_saveAllBox = boxed(toolbar, m_saveAllButton, wide, 23);
    m_saveBox = boxed(toolbar, m_saveButton, wide, 23);
    m_defaultBox->hide();

    auto* bar = new QHBoxLayout(toolbar);
    const QMargins margins = bar->contentsMargins();
    const int vertical = std::max(0, (23 + margins.top() + margins.bottom() - statusHeight) / 2);
    bar->setContentsMargins(margins.left(), vertical, margins.right(), vertical);
    bar->addSpacing(10);
    bar->addWidget(statusBox);
    bar->addStretch();
    bar->addWidget(m_defaultBox);
    bar->addWidget(m_refreshBox);
    bar->addWidget(m_saveAllBox);
    bar->addWidget(m_saveBox);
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
    connect(m_exchange, &PageExchange::busyChanged, this, &RemoteSetWidget::onExchangeBusy);
    deviceClass = m_facts.C();
    channelCount = m_facts.channels;
}

ParamDlg* RemoteSetWidget::page(int index) const
{
    return index >= 0 && index < PageCount ? pageDlgs[index] : nullptr;
}

QPushButton* RemoteSetWidget::pageButton(int index) const
{
    return index >= 0 && index < PageCount ? pageButtons[index] : nullptr;
}

int RemoteSetWidget::currentIndex() const
{
    QWidget* current = pageStack->currentWidget();
    if (!current)
        return -1;
    for (int i = 0; i < PageCount; ++i) {
        if (pageDlgs[i] != current)
            continue;
        const int shown = pageDlgs[i]->shownPageIndex();
        return page(shown) ? shown : i;
    }
    return -1;
}

bool RemoteSetWidget::waiting() const
{
    return m_ops > 0 || (m_exchange && m_exchange->busy());
}

ParamDlg* RemoteSetWidget::holderOf(int index) const
{
    return index >= 0 && index < PageCount ? m_holders[index] : nullptr;
}

bool RemoteSetWidget::needsQuery(int index) const
{
    return index >= 0 && index < PageCount && needQuery[index];
}

void RemoteSetWidget::setPushBotton(QPushButton* button, const QString& caption, QWidget* list, QVBoxLayout* layout)
{
    button->setObjectName(QStringLiteral("listButton"));
    button->setFixedSize(148, 30);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setIconSize(QSize(30, 30));
    button->setText(caption);
    QFont font;
    font.setPointSize(13);
    button->setFont(font);
    list->hide();
    layout->addWidget(button);
    list->setFixedSize(button->width(), list->height() + button->height());
}

void RemoteSetWidget::listWidgetInit()
{
    using namespace RemotePageCatalog;
    const Plan plan = RemotePageCatalog::plan(m_facts);
    for (int i = 0; i < PageCount; ++i) {
        pageButtons[i] = new QPushButton(this);
        pageButtons[i]->setFixedSize(148, 30);
        pageButtons[i]->hide();
    }
    for (const Placement& p : plan.placements)
        setPushBotton(pageButtons[p.index], plan.captions[p.index], m_listTree->sectionLists[p.section],
                      m_listTree->sectionLayouts[p.section]);
    for (int i = 0; i < PageCount; ++i) {
        pageButtons[i]->setText(plan.captions[i]);
        pageButtons[i]->setVisible(!plan.hidden[i]);
        if (!plan.tooltips[i].isEmpty())
            pageButtons[i]->setToolTip(plan.tooltips[i]);
    }
    for (int s = 0; s < SectionCount; ++s)
        if (plan.sectionHidden[s])
            m_listTree->setButtonAndWidgetvisable(s, false);
        else if (s == InAnalysis)
            m_listTree->setButtonAndWidgetvisable(s, true);
    // Lists start closed whatever showing the section did.
    for (QWidget* list : m_listTree->sectionLists)
        list->hide();

    m_listArea->setWidget(m_listTree);
    m_listArea->setWidgetResizable(false);
    m_listTree->adjustSize();
    for (QPushButton* header : m_listTree->sectionButtons)
        connect(header, &QPushButton::clicked, this, &RemoteSetWidget::pressListButton);

    for (int i = 0; i < PageCount; ++i) {
        if (i == 20 || i == 21)
            continue;
        QPushButton* button = pageButtons[i];
        connect(button, &QPushButton::clicked, this, [this, i, button] { createPage(i, button); });
    }
}

void RemoteSetWidget::pressListButton()
{
    auto* header = qobject_cast<QPushButton*>(sender());
    for (int s = 0; s < ListTreeWidget::Sections; ++s) {
        if (m_listTree->sectionButtons[s] != header)
            continue;
        QWidget* list = m_listTree->sectionLists[s];
        if (header->isChecked()) {
            list->show();
            m_listTree->setFixedHeight(m_listTree->height() + list->height());
        } else {
            list->hide();
            m_listTree->setFixedHeight(m_listTree->height() - list->height());
        }
        return;
    }
}

void RemoteSetWidget::openSection(int section)
{
    QPushButton* header = m_listTree->sectionButtons[section];
    if (header->isChecked())
        return;
    {
        QSignalBlocker block(header);
        header->setChecked(true);
    }
    QWidget* list = m_listTree->sectionLists[section];
    list->show();
    m_listTree->setFixedHeight(m_listTree->height() + list->height());
}

void RemoteSetWidget::openFirstPage()
{
    if (RemotePageCatalog::firstPage(m_facts) == RemotePageCatalog::IPCameraPage)
        stackIPCameraWidgetInit();
    else
        stackLiveWidgetInit();
}

bool RemoteSetWidget::makePage(int index)
{
    if (!needCreate[index])
        return true;
    m_edits.setListening(false);
    RemotePageContext context{this, this, m_serverInfo, channelCount, m_device.data(), index};
    ParamDlg* made = RemotePageRegistry::create(RemotePageCatalog::pageClass(index, m_facts), context);
    if (!made)
        return false;
    pageDlgs[index] = made;
    pageWidgetInit(made, index);
    needCreate[index] = false;
    m_tests->connectTests(made);
    return true;
}

ParamDlg* RemoteSetWidget::createHeldPage(int index, const QString& pageClass, ParamDlg* holder)
{
    if (index < 0 || index >= PageCount || !holder || !needCreate[index])
        return nullptr;
    m_edits.setListening(false);
    RemotePageContext context{this, this, m_serverInfo, channelCount, m_device.data(), index};
    ParamDlg* made = RemotePageRegistry::create(pageClass, context);
    if (!made)
        return nullptr;
    made->setParent(holder);
    pageDlgs[index] = made;
    m_holders[index] = holder;
    preparePage(made, index);
    needCreate[index] = false;
    m_tests->connectTests(made);
    return made;
}

void RemoteSetWidget::pageWidgetInit(ParamDlg* page, int index)
{
    page->setParent(this);
    preparePage(page, index);
    pageStack->insertWidget(index, page);
}

void RemoteSetWidget::preparePage(ParamDlg* page, int index)
{
    page->setPageIndex(index);
    page->setEdits(&m_edits);
    page->devHandle = m_serverInfo->handle;
    page->setChannelCount(channelCount);
    page->SetServerInfo(m_serverInfo);
    if (deviceClass == DeviceKind::IpChannelRecorder || m_facts.hybrid == 1)
        page->setIpChannels(m_device.data());
    if (deviceClass == DeviceKind::IpCamera && m_device)
        page->SetIPCInfo(m_device->m_sdcardPageShow);
    page->OnInitDlg();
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
    int bit = 0, bit2 = -1;
    if (RemotePageCatalog::abilityBits(index, bit, bit2) && !CheckForAbility(index, bit, bit2))
        return;
    if (!makePage(index))
        return; // no page class serves this index for the device
    m_clickSource = from;
    clickButton(index);
    m_clickSource = nullptr;
}

void RemoteSetWidget::stackLiveWidgetInit()
{
    const int index = RemotePageCatalog::LivePage;
    if (!needCreate[index]) {
        createPage(index, qobject_cast<QPushButton*>(sender()));
        return;
    }
    if (deviceClass == DeviceKind::IpChannelRecorder) {
        createPage(index, qobject_cast<QPushButton*>(sender()));
        return;
    }
    firstPagePath(index);
}

void RemoteSetWidget::stackIPCameraWidgetInit()
{
    const int index = RemotePageCatalog::IPCameraPage;
    if (!needCreate[index]) {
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
    int bit = 0, bit2 = -1;
    if (RemotePageCatalog::abilityBits(index, bit, bit2) && !CheckForAbility(index, bit, bit2))
        return;
    openSection(RemotePageCatalog::Display);
    if (!makePage(index))
        return;
    {
        QSignalBlocker block(pageButtons[index]);
        pageButtons[index]->setChecked(true);
    }
    auto rest = [this, index] {
        showQueryResult(index);
        if (index == RemotePageCatalog::LivePage && m_settings && m_settings->bool_support_company_Brelvane)
            m_defaultBox->show();
        if (m_facts.hybrid == 1)
            clickButton(index);
    };
    if (!needQuery[index]) {
        rest();
        return;
    }
    m_edits.setListening(false);
    m_saveButton->setEnabled(false);
    runPageOp(pageDlgs[index], PageOp::Query, queryWaitText(index), [this, index, rest](PageResult result) {
        queryResult = result;
        queryShownAgain = false;
        if (queryResult == PageResult::Done)
            needQuery[index] = false;
        rest();
    });
}

void RemoteSetWidget::checkOnly(QPushButton* button)
{
    for (QPushButton* b : pageButtons) {
        if (!b)
            continue;
        QSignalBlocker block(b);
        b->setChecked(b == button);
    }
}

void RemoteSetWidget::showQueryResult(int index)
{
    const QString caption = pageButtons[index]->text();
    if (queryShownAgain || queryResult == PageResult::OnRequest) {
        // Shown again, or a page that reads nothing: no other page's result
        // stays in the line.
        setStatus(QString());
    } else if (queryResult == PageResult::Done) {
        setStatus(LoadStringFromID(648) + ' ' + caption + ' ' + LoadStringFromID(649));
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
    checkOnly(index == RemotePageCatalog::UsersPage ? pageButtons[index] : m_clickSource);

    RemotePageCatalog::Toolbar bar = RemotePageCatalog::toolbar(index);
    m_saveBox->setVisible(bar == RemotePageCatalog::Toolbar::All);
    m_refreshBox->setVisible(bar != RemotePageCatalog::Toolbar::None);
    m_saveAllBox->setVisible(bar != RemotePageCatalog::Toolbar::None);
    if (m_settings && m_settings->bool_support_company_Brelvane)
        m_defaultBox->setVisible(RemotePageCatalog::brelvaneDefault(index));

    m_saveButton->setEnabled(m_edits.edited(index));
    pageStack->setCurrentWidget(m_holders[index] ? m_holders[index] : shown);

    if (needQuery[index]) {
        queryShown(index, shown);
        return;
    }
    queryShownAgain = true;
    m_edits.setListening(true);
    showQueryResult(index);
    updatePreviews(index);
}

QString RemoteSetWidget::queryWaitText(int index) const
{
    return LoadStringFromID(648) + ' ' + pageButtons[index]->text() + QStringLiteral(", ") + LoadStringFromID(652);
}

void RemoteSetWidget::queryShown(int index, ParamDlg* shown)
{
    m_edits.setListening(false);
    runPageOp(shown, PageOp::Query, queryWaitText(index), [this, index, shown](PageResult result) {
        queryResult = result;
        queryShownAgain = false;
        if (index == RemotePageCatalog::UsersPage)
            if (auto* users = dynamic_cast<DeviceUsersForm*>(shown))
                users->connectUserListSlot();
        if (queryResult == PageResult::Done) {
            m_saveButton->setEnabled(false);
            needQuery[index] = false;
        }
        showQueryResult(index);
        updatePreviews(index);
    });
}

void RemoteSetWidget::updatePreviews(int index)
{
    for (int preview : RemotePageCatalog::previewPages(m_facts)) {
        ParamDlg* p = pageDlgs[preview];
        if (!p || !p->hasPreview())
            continue;
        if (preview == index) {
            if (!p->previewRunning() && !needQuery[index])
                p->startPreview();
        } else if (p->previewRunning()) {
            p->stopPreview();
        }
    }
}

bool RemoteSetWidget::CheckForAbility(int index, int bit, int bit2)
{
    if (deviceClass != DeviceKind::IpChannelRecorder)
        return true;
    const quint32 wanted = (1u << bit) | (bit2 >= 0 ? 1u << bit2 : 0u);
    // The session may hold fewer records than the reply announced channels.
    const int records = m_device ? std::min(channelCount, m_device->channelInfoCount()) : 0;
    for (int k = 0; k < records; ++k) {
        const DevChnInfo* info = m_device->channelInfo(k);
        if (info && info->bytes[DevChnInfo::ConnectState] == 2 && (m_device->channelCapability(k) & wanted) == wanted)
            return true;
    }
    if (QPushButton* button = pageButton(index)) {
        QSignalBlocker block(button);
        button->setChecked(false);
    }
    Msg() << (LoadStringFromID(1753) + ' ' + LoadStringFromID(1754));
    return false;
}

void RemoteSetWidget::deviceConnectStatus(bool online)
{
    // A new session brings a new handle; while offline there is none. The
    // pages inside other pages (tabs, containers) take it too.
    void* handle = m_device && online ? m_device->devConnection() : nullptr;
    m_serverInfo->handle = handle;
    for (ParamDlg* p : findChildren<ParamDlg*>())
        p->devHandle = handle;
    // Refresh stays: a read while the session is gone fails at once and says
    // so, and the operator tries again without waiting for the next login.
    if (!online)
        return;
    m_refreshButton->setEnabled(true);
    if (QWidget* current = pageStack->currentWidget())
        current->setEnabled(true);
    if (waiting()) {
        // The page is shown again once the answer in flight arrived.
        m_reshowAfterWait = true;
        return;
    }
    clickButton(std::max(currentIndex(), 0));
}

void RemoteSetWidget::runPageOp(ParamDlg* page, PageOp op, const QString& waitText,
                                std::function<void(PageResult)> then)
{
    ++m_ops;
    m_waitText = waitText;
    m_lastOutcome = {};
    if (m_exchange)
        m_exchange->clearOutcome();
    QPointer<RemoteSetWidget> self(this);
    ParamDlg::Done done = [self, then](PageResult result) {
        if (!self)
            return;
        // A page that answered without its device leaves none.
        self->m_lastOutcome = self->m_exchange ? self->m_exchange->lastOutcome() : TQRequestOutcome{};
        // Its steps may start the next action (Save All, a page shown again).
        --self->m_ops;
        then(result);
        self->opEnded();
    };
    switch (op) {
    case PageOp::Query: page->startQuery(done); break;
    case PageOp::QueryDefault: page->startQueryDefault(done); break;
    case PageOp::Save: page->startSave(done); break;
    }
}

void RemoteSetWidget::opEnded()
{
    if (waiting())
        return;
    m_waitText.clear();
    if (m_reshowAfterWait) {
        m_reshowAfterWait = false;
        clickButton(std::max(currentIndex(), 0));
    }
}

void RemoteSetWidget::onExchangeBusy(bool busy)
{
    // The page, the page buttons and the toolbar's buttons take nothing
    // while the device is awaited; each keeps its own state for afterwards.
    m_listTree->setEnabled(!busy);
    pageStack->setEnabled(!busy);
    for (QWidget* box : {m_refreshBox, m_saveBox, m_saveAllBox, m_defaultBox})
        box->setEnabled(!busy);
    if (busy) {
        setCursor(Qt::BusyCursor);
        m_statusBeforeWait = m_statusLabel->text();
        m_statusInWait = m_waitText.isEmpty() ? LoadStringFromID(652) : m_waitText;
        setStatus(m_statusInWait);
    } else {
        unsetCursor();
        // What the action shows once its answer came replaces this. An
        // answer may also come before its exchange has ended (it travels as
        // an event of its own): what it put up stays.
        if (m_statusLabel->text() == m_statusInWait)
            setStatus(m_statusBeforeWait);
    }
}

void RemoteSetWidget::savePage(ParamDlg* saved)
{
    if (saved)
        runPageOp(saved, PageOp::Save, QString(), [](PageResult) {});
}

void RemoteSetWidget::setSaveButtons(bool save, bool saveAll)
{
    m_saveButton->setEnabled(save);
    m_saveAllButton->setEnabled(saveAll);
}

QString RemoteSetWidget::failureText(const QString& action, ParamDlg* failed) const
{
    return RemoteFailure::text(action, m_lastOutcome, failed && failed->HaveParametersRight());
}

void RemoteSetWidget::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
}

void RemoteSetWidget::customEvent(QEvent* event)
{
    if (event->type() != DialogEdits::SaveEnableEvent)
        return;
    setSaveButtons(true, m_saves->saveAllOffered());
    m_tests->showAnswers();
}
