/*
 * Shows and edits the dynamic-DNS record, and runs the provider test and the device ID request
 * beside it. A read passes the record to the bindings, which keep the masks, the host and the ID;
 * recordsShown then brings the controls in line through OnCbnSelchangeComboAddress and HideCtrls.
 * One line edit serves both host and ID: m_hostMode tells which it holds, and a saved text holds
 * the other. Answers to both requests come back as events in customEvent. A read or a Save can be
 * held up by a test, so the answers' flags are shared by those paths.
 */
#include "DDNSPage.h"

#include "DdnsRecord.h"
#include "DdnsRules.h"
#include "NetPageKit.h"
#include "NetTestRole.h"
#include "NetTestScripts.h"

#include <CXmlLanguage.h>
#include <HeldValueCodec.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapterEvents.h>
#include <TQAppSettings.h>
#include <UserRecord.h>
#include <Model_MsgHelper.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr quint32 kDdnsTestTimeoutMs = 120000;
constexpr quint32 kDdnsGetIdTimeoutMs = 60000;

// A text field's bytes for a text: cut to the field with its NUL on a
// character boundary, the rest zero.
QByteArray ddnsText(const QString& text, int width)
{
    QByteArray bytes(width, '\0');
    RecordBytes::writeText(bytes, RecordField::bytes(0, width), text);
    return bytes;
}

const TQAppSettings& ddnsSettings()
{
    static const TQAppSettings none;
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s ? *s : none;
}

} // namespace

DDNSPage::DDNSPage(QWidget* parent)
    : RecordPage(parent),
      group(new GroupBox(this)),
      providers(new ComboBox(this)),
      hostLabel(NetPageKit::label(this, 44, 110)),
      host(new LineEdit(this, 32)),
      suffix(new QLabel(this)),
      getButton(new QPushButton(LoadStringFromID(1773), this)),
      userLabel(NetPageKit::label(this, 45, 110)),
      user(new LineEdit(this, 32)),
      password(new LineEdit(this, 32)),
      testButton(new QPushButton(LoadStringFromID(47), this)),
      loginLabel(NetPageKit::label(this, 2170, 110)),
      login(new ComboBox(this)),
      deviceIdLabel(NetPageKit::label(this, 220, 110)),
      deviceId(new LineEdit(this, 36)),
      registrationLabel(NetPageKit::label(this, 1784, 110)),
      registration(new LineEdit(this, 36)),
      m_ddns(addRecords(ParamType::Ddns, ParamRecords::blockOnly(DdnsRules::RecordSize))),
      m_users(addRecords(ParamType::UserInfo, ParamRecords::list(UserRecord::Size, UserRecord::BlockSize))),
      m_test(std::make_unique<NetTestRole>(
          this, TestType, testButton, [this](RemoteTestRole::Started started) { OnBtnDDNSTest(std::move(started)); },
          NetTestScripts::ddnsTest())),
      m_getId(std::make_unique<NetTestRole>(
          this, GetIdType, getButton,
          [this](RemoteTestRole::Started started) { OnGetButtonClicked(std::move(started)); },
          NetTestScripts::ddnsGetId()))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(41));
    // The users are read only for the ID request, and never kept.
    m_users.setQueried(false);
    m_users.setWritten(false);
    m_users.setRequest(ParamRecords::Request::None);
    m_getId->setReader(&DdnsRules::readIdAnswer);

    group->setTitle(LoadStringFromID(42));
    group->setCheckable(true);
    // A checkable group box disables its children while unchecked, so the fields stay locked until
    // a read or the operator ticks it.
    group->setChecked(false);
    group->setFixedSize(600, 240);
    providers->setFixedSize(160, 23);
    for (QWidget* w : {static_cast<QWidget*>(host), static_cast<QWidget*>(suffix), static_cast<QWidget*>(user),
                       static_cast<QWidget*>(password), static_cast<QWidget*>(login)})
        w->setFixedSize(160, 23);
    getButton->setFixedSize(100, 23);
    password->setEchoMode(QLineEdit::Password);
    getButton->hide();
    loginLabel->hide();
    login->hide();
    for (LineEdit* shown : {deviceId, registration}) {
        shown->setFixedSize(160, 23);
        shown->setReadOnly(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(deviceIdLabel), static_cast<QWidget*>(deviceId),
                       static_cast<QWidget*>(registrationLabel), static_cast<QWidget*>(registration)})
        w->hide();
    login->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});

    auto* providerRow = new QHBoxLayout;
    providerRow->addWidget(NetPageKit::label(group, 43, 110));
    providerRow->addSpacing(3);
    providerRow->addWidget(providers);
    providerRow->addStretch();
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->addWidget(hostLabel, 0, 0);
    grid->addWidget(host, 0, 1);
    grid->addWidget(suffix, 0, 2);
    grid->addWidget(getButton, 0, 3);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(user, 1, 1);
    m_passwordLabel = NetPageKit::label(group, 46, 110);
    grid->addWidget(m_passwordLabel, 2, 0);
    grid->addWidget(password, 2, 1);
    grid->addWidget(loginLabel, 3, 0);
    grid->addWidget(login, 3, 1);
    auto* inner = new QVBoxLayout;
    inner->addSpacing(6);
    inner->addLayout(providerRow);
    inner->addSpacing(8);
    inner->addLayout(grid);
    inner->addSpacing(6);
    // Installing this layout makes the group the parent of the fields added above, so its check
    // box enables and disables them.
    auto* across = new QHBoxLayout(group);
    across->addSpacing(20);
    across->addLayout(inner);
    // The test button stays outside the group, so the check box doesn't reach it and
    // OnBnClickedCheckDdns has to switch it.
    auto* testRow = new QHBoxLayout;
    testRow->addSpacing(20);
    testRow->addWidget(testButton);
    testRow->addStretch();
    auto* idRows = new QGridLayout;
    idRows->setContentsMargins(20, 0, 0, 0);
    idRows->setHorizontalSpacing(0);
    idRows->setVerticalSpacing(8);
    idRows->addWidget(deviceIdLabel, 0, 0);
    idRows->addWidget(deviceId, 0, 1);
    idRows->addWidget(registrationLabel, 1, 0);
    idRows->addWidget(registration, 1, 1);
    idRows->setColumnStretch(2, 1);
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 6, 30);
    page->addWidget(group);
    page->addSpacing(20);
    page->addLayout(testRow);
    page->addSpacing(12);
    page->addLayout(idRows);
    page->addStretch();

    using F = RecordBinder;
    using namespace DdnsRecord;
    binder().check(group, F::block(m_ddns, Enable));
    // The list is the providers the record's masks offer (held as they
    // came, before the list is shown).
    binder().bind(std::make_shared<HeldValueCodec>(&m_offered[0]), F::block(m_ddns, Offered));
    binder().bind(std::make_shared<HeldValueCodec>(&m_offered[1]), F::block(m_ddns, MoreOffered));
    binder().custom(
        providers, F::block(m_ddns, Provider), [this](const FieldBytes& f) { showProviders(int(f.value())); },
        [this](FieldBytes& f) { f.setValue(quint32(quint8(provider()))); });
    // The host field shows the host or the ID by the provider's mode; both
    // are taken when shown, and a change stores the one the provider uses.
    binder().custom(
        host, F::block(m_ddns, Host), [this](const FieldBytes& f) { m_readHost = f.text(); },
        [this](FieldBytes& f) {
            // With provider 4 this field takes the host, with 23 or 44 the ID. Provider 18 leaves
            // it alone, since its ID goes to the Id field bound next.
            if (provider() != DdnsRules::IdProvider)
                f.setBytes(ddnsText(DdnsRules::idMode(provider()) ? shownId() : shownHost(), f.field().width));
        });
    binder().custom(
        host, F::block(m_ddns, Id), [this](const FieldBytes& f) { m_readId = f.text(); },
        [this](FieldBytes& f) {
            // Only the ID goes back; an ID past the field's 11 bytes is cut
            // on a character boundary.
            if (provider() == DdnsRules::IdProvider && shownId() != m_readId)
                f.setBytes(ddnsText(shownId(), f.field().width));
        });
    binder().text(user, F::block(m_ddns, User));
    binder().text(password, F::block(m_ddns, Password));
    binder().choice(login, F::block(m_ddns, Login));
}

// Both roles are stopped first, so that no later answer is posted to a page that is gone.
DDNSPage::~DDNSPage()
{
    m_test->stop();
    m_getId->stop();
}

// On these editions the list holds one entry without an id, so a read doesn't rebuild it and the
// suffix set in OnInitDlg stays.
bool DDNSPage::fixedList() const
{
    const Editions e = facts().editions;
    return e.zuq || e.trivel;
}

// Sets up what depends on the edition and the login reply. The signals are connected last, so that
// filling the lists here runs no slot.
void DDNSPage::OnInitDlg()
{
    const Editions e = facts().editions;
    if (pServerInfo)
        m_variant = pServerInfo->rsp.byte(LoginReplyField::AnalysisVariant);
    // The editions with a service of their own show its suffix from the
    // start; a read's provider then sets it, except where the list is fixed.
    suffix->setText(DdnsRules::editionSuffix(e.pekro, e.tivok, e.qelu, e.zuq));
    // Until the device says which providers it offers (or when it cannot
    // be read) the list holds entries that stand for none.
    providers->clear();
    for (const char* key : {"DYNDNS", "NO-IP", "CHANGEIP", "DNSEXIT"})
        providers->addItem(QString::fromLatin1(key));
    providers->addItems(DdnsRules::placeholders());
    if (e.zuq || e.trivel) {
        // One provider of the edition's own, without an id: 0 is written.
        providers->clear();
        providers->addItem(QStringLiteral("DDNS"));
    }
    if (e.trivel) {
        userLabel->setText(LoadStringFromID(2171));
        loginLabel->show();
        login->show();
    }
    if (e.tivok || e.qelu || e.trivel)
        testButton->hide();
    providers->setCurrentIndex(0);
    connect(providers, qOverload<int>(&QComboBox::currentIndexChanged), this, &DDNSPage::OnCbnSelchangeComboAddress);
    connect(group, &QGroupBox::clicked, this, &DDNSPage::OnBnClickedCheckDdns);
    connect(login, qOverload<int>(&QComboBox::currentIndexChanged), this, &DDNSPage::OnUserLoginComboxChange);
}

// The id sits in the entry's item data. A missing entry, or one without data, gives an invalid
// variant, whose conversion leaves ok false.
int DDNSPage::provider() const
{
    bool ok = false;
    const int id = providers->currentData().toInt(&ok);
    return ok ? id : 0;
}

// Rebuilds the list from the two held masks, which must have been shown first. With bits 4 and 12
// set in the first mask the entries are DYNDNS and NO-IP; for chosen 12 the count is 1 when that
// id comes up, so index 1 is selected. A provider that isn't offered leaves the first entry
// selected, and an empty offer selects nothing.
void DDNSPage::showProviders(int chosen)
{
    if (fixedList())
        return;
    // Clearing and adding would move the current index and run OnCbnSelchangeComboAddress on a
    // half-filled list; recordsShown calls it afterwards.
    QSignalBlocker quiet(providers);
    providers->clear();
    int current = 0;
    for (int id : DdnsRules::offered(quint32(m_offered[0]), quint32(m_offered[1]))) {
        if (id == chosen)
            current = providers->count();
        providers->addItem(DdnsRules::name(id), id);
    }
    providers->setCurrentIndex(providers->count() ? current : -1);
}

// Runs once the bindings have taken a read. It drops the texts kept from the previous read and
// marks both as fresh, so HideCtrls takes m_readHost or m_readId the next time that mode is shown.
void DDNSPage::recordsShown()
{
    m_hostMode = true;
    m_hostTextFresh = true;
    m_idTextFresh = true;
    m_savedHostText.clear();
    m_savedIdText.clear();
    // An ID the device gave while the read was out is newer than the read's.
    if (const RemoteTestAnswer& id = m_getId->answer(); id.heldByRead && id.type == GetIdType) {
        m_savedIdText = id.text;
        m_idTextFresh = false;
    }
    showDeviceId(m_ddns.block());
    // Setting the check box from code emits no clicked signal, and an unchanged login index emits
    // none either, so both slots are called by hand.
    OnBnClickedCheckDdns();
    OnUserLoginComboxChange();
    // A fixed list keeps the edition's suffix: only the host is shown.
    if (fixedList())
        HideCtrls(true);
    else
        OnCbnSelchangeComboAddress();
}

void DDNSPage::showDeviceId(const QByteArray& r)
{
    const TQAppSettings& s = ddnsSettings();
    const QString id = RecordBytes::text(r, DdnsRecord::DeviceId);
    const DdnsRules::DeviceIdRows rows = DdnsRules::deviceIdRows(facts().editions.shared, s.languageCurrent.value(), id,
                                                                 RecordBytes::u8(r, DdnsRecord::Registration));
    if (rows.id) {
        deviceId->setText(id);
        deviceIdLabel->show();
        deviceId->show();
    }
    if (rows.registration) {
        registration->setText(LoadStringFromID(rows.registrationText));
        registrationLabel->show();
        registration->show();
    }
}

// Brings suffix and mode in line with the chosen provider. Provider 8 shows .ddns8.example.net in
// host mode, 4 hides the suffix in host mode, and 18 hides it in ID mode.
void DDNSPage::OnCbnSelchangeComboAddress()
{
    const int id = provider();
    if (DdnsRules::hasSuffix(id)) {
        suffix->setText(DdnsRules::suffix(id, m_variant));
        suffix->show();
        HideCtrls(true);
        return;
    }
    // The text is cleared as well as hidden, because OnBtnDDNSTest appends whatever the label
    // holds.
    suffix->clear();
    suffix->hide();
    HideCtrls(!DdnsRules::idMode(id));
}

// Switches the shared line edit between host and ID, with the controls that go with each. Typing
// cam1 under provider 4 and then choosing 18 puts cam1 in m_savedHostText and shows the ID; going
// back to 4 puts the ID in m_savedIdText and shows cam1 again.
void DDNSPage::HideCtrls(bool hostMode)
{
    const Editions e = facts().editions;
    for (QWidget* w : {static_cast<QWidget*>(userLabel), static_cast<QWidget*>(user),
                       static_cast<QWidget*>(password)})
        w->setVisible(hostMode);
    m_passwordLabel->setVisible(hostMode);
    getButton->hide();
    // On these three editions OnInitDlg hid the test button, and showing it here would undo that.
    if (!e.tivok && !e.qelu && !e.trivel)
        testButton->setVisible(hostMode);
    // The field still shows the old mode's text, so it must be saved before m_hostMode changes and
    // the field is overwritten.
    if (hostMode != m_hostMode) {
        (m_hostMode ? m_savedHostText : m_savedIdText) = host->text();
        m_hostMode = hostMode;
    }
    if (hostMode) {
        // The first time after a read, the read's host replaces whatever was saved above, which
        // may be the field's text from an earlier read.
        if (m_hostTextFresh) {
            m_savedHostText = m_readHost;
            m_hostTextFresh = false;
        }
        host->setText(m_savedHostText);
        hostLabel->setText(LoadStringFromID(44));
        host->setReadOnly(false);
    } else {
        if (m_idTextFresh) {
            m_savedIdText = m_readId;
            m_idTextFresh = false;
        }
        host->setText(m_savedIdText);
        hostLabel->setText(LoadStringFromID(48));
        host->setReadOnly(true);
        if (e.tavol)
            getButton->show();
    }
}

void DDNSPage::OnBnClickedCheckDdns()
{
    testButton->setEnabled(group->isChecked());
}

// On edition trivel, entry 0 of the login list locks the user and password fields and entry 1
// unlocks them.
void DDNSPage::OnUserLoginComboxChange()
{
    if (!facts().editions.trivel)
        return;
    const bool on = login->currentIndex() != 0;
    user->setEnabled(on);
    password->setEnabled(on);
}

// In host mode the field itself is the newest copy, since m_savedHostText doesn't follow the
// typing.
QString DDNSPage::shownHost() const
{
    return m_hostMode ? host->text() : m_savedHostText;
}

QString DDNSPage::shownId() const
{
    return m_hostMode ? m_savedIdText : host->text();
}

void DDNSPage::attachPendingTests(std::function<void(bool attached)> then)
{
    if (facts().editions.tivok) {
        then(false);
        return;
    }
    // Both asked at once; either test taken over makes the page wait for
    // its answer.
    auto left = std::make_shared<int>(2);
    auto any = std::make_shared<bool>(false);
    // Counter and result are shared by both copies of this callback. Setting the count to 2 before
    // either attach keeps it right even when the first one replies at once.
    auto one = [left, any, then](bool attached) {
        *any = *any || attached;
        if (--*left == 0)
            then(*any);
    };
    m_test->attach(one);
    m_getId->attach(one);
}

// A read fails at once while either request still waits. Otherwise done goes through afterRead
// together with the step that attaches waiting tests.
void DDNSPage::startQuery(Done done)
{
    if (m_test->answer().pending || m_getId->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    RecordPage::startQuery(NetTestRole::afterRead(
        this, [this](NetTestRole::Attached attached) { attachPendingTests(std::move(attached)); }, std::move(done)));
}

void DDNSPage::startQueryDefault(Done done)
{
    if (m_test->answer().pending || m_getId->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    RecordPage::startQueryDefault(std::move(done));
}

QVector<RemoteTestRole*> DDNSPage::remoteTests()
{
    return {m_test.get(), m_getId.get()};
}

// Sends the values on screen, saved or not, with the suffix joined to the host: cam1 under
// provider 8 goes out as cam1.ddns8.example.net.
void DDNSPage::OnBtnDDNSTest(RemoteTestRole::Started started)
{
    const QString shown = suffix->text().isEmpty() ? host->text() : host->text() + suffix->text();
    // isVisibleTo ignores whether the page itself is hidden, so the login value is sent whenever
    // its list belongs to the page's layout; otherwise 0 goes out.
    m_test->send(DdnsRules::testRequest(provider(), shown, user->text(), password->text(),
                                        login->isVisibleTo(this) ? login->currentIndex() : 0, group->isChecked()),
                 kDdnsTestTimeoutMs, std::move(started));
}

// With an ID in the last read the request goes out at once, without a payload. Otherwise the users
// are read first and getIdAfterUsers decides.
void DDNSPage::OnGetButtonClicked(RemoteTestRole::Started started)
{
    if (!m_readId.isEmpty()) {
        m_getId->send(QByteArray(), kDdnsGetIdTimeoutMs, std::move(started));
        return;
    }
    // The device gives an ID only once its first user has a password: the
    // users are read first, off the GUI thread.
    m_getId->answer() = RemoteTestAnswer();
    m_getId->answer().pending = true;
    // Waiting for the users is waiting for the answer: an edit meanwhile
    // shows no result.
    m_getId->answer().running = true;
    // The read can end after the page is destroyed; the guarded pointer is then null and the
    // result is dropped.
    QPointer<DDNSPage> self(this);
    exchange({{&m_users, Step::Query}}, [self](PageResult result) {
        if (self)
            self->getIdAfterUsers(result);
    });
    started(0);
}

// Sends the ID request if the first user has a password. A failed read, IsAdmin() being false or
// an empty user list leaves empty true, and ends like a missing password: message 1777 and no ID.
void DDNSPage::getIdAfterUsers(PageResult result)
{
    bool empty = true;
    if (result == PageResult::Done && IsAdmin()) {
        if (const QByteArray* first = m_users.item(0)) {
            // Capability bit 3 selects which of the user record's two password fields is looked
            // at.
            const bool longForm = facts().capability & 0x8;
            const RecordField passwordField = longForm ? UserRecord::LongPassword : UserRecord::ShortPassword;
            empty = RecordBytes::text(*first, passwordField).isEmpty();
        }
    }
    // Only whether the first user has a password is kept.
    m_users.clearItems();
    if (!empty) {
        QPointer<DDNSPage> self(this);
        // OnGetButtonClicked reports its start on its own, so a request that doesn't go out here
        // is turned into a failed answer instead.
        m_getId->send(QByteArray(), kDdnsGetIdTimeoutMs, [self](int sent) {
            if (self && sent != 0)
                self->getIdNotGiven();
        });
        return;
    }
    Msg() << LoadStringFromID(1777);
    getIdNotGiven();
}

// Fills the ID role's answer with code -1 and no text, then posts it the same way as an answer
// from the device.
void DDNSPage::getIdNotGiven()
{
    // Not sent: the dialog reports the ID as not given.
    RemoteTestAnswer& a = m_getId->answer();
    a.running = false;
    a.type = GetIdType;
    a.code = -1;
    a.length = 0;
    a.text.clear();
    postTestAnswer();
}

void DDNSPage::DDNSStopTest()
{
    m_test->stop();
}

void DDNSPage::DDNSStopGet()
{
    m_getId->stop();
}

void DDNSPage::recordsStored()
{
    // The editions' single provider stands for id 0, whatever the device
    // had chosen before.
    if (fixedList() && m_ddns.loaded())
        m_ddns.block()[DdnsRecord::Provider.offset] = 0;
}

PageResult DDNSPage::checkBeforeSave()
{
    // The edition that saves only a tested setting: Save tests first, and
    // the dialog saves again once the answer allows it.
    if (facts().editions.trivel && !m_test->answer().saveAfterTest) {
        // Its outcome is the test's answer, or none when it did not go out.
        OnBtnDDNSTest([](int) {});
        return PageResult::Stopped;
    }
    // The permission covers one Save: clearing it makes the next Save on edition trivel test
    // again.
    m_test->answer().saveAfterTest = false;
    return PageResult::Done;
}

// Handles the test answers and leaves other events to RecordPage. Both roles are offered the
// event, and take() tells whether it was theirs.
void DDNSPage::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    const auto& answer = *static_cast<QAlaramEvent*>(event);
    m_test->take(answer);
    if (m_getId->take(answer) && m_getId->answer().type == GetIdType) {
        // The new ID goes where the current mode keeps it: the saved text in host mode, the field
        // in ID mode. Clearing m_idTextFresh stops HideCtrls from replacing it with the read's ID.
        if (m_hostMode)
            m_savedIdText = m_getId->answer().text;
        else
            host->setText(m_getId->answer().text);
        m_idTextFresh = false;
    }
    postTestAnswer();
}
