/*
 * Edits the device's e-mail alert settings and sends a test request from the values on screen.
 * OnInitDlg decides from the login reply which fields are in use, makes the test role and binds
 * the record, so it has to run before a read can be shown. The switch's rule, disableChose, then
 * locks, fills or clears the other fields, both on the operator's choice and after a read. On a
 * Save the typed input is checked first, and recordsStored forces the built-in service's values
 * into the block. m_test is null until OnInitDlg, and the methods that use it allow for that.
 */
#include "EmailPage.h"

#include "DecimalText.h"
#include "NetPageKit.h"
#include "NetTestRole.h"
#include "NetTestScripts.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <QTQAdapterEvents.h>

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout* emailPageListRow(QLabel* label, QWidget* list)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(8);
    row->addWidget(label);
    row->addSpacing(3);
    row->addWidget(list);
    row->addStretch();
    return row;
}

} // namespace

// The Cancel button asks the device nothing: the body's click answers 1.
class EmailPage::CancelRole : public RemoteTestRole
{
public:
    explicit CancelRole(EmailPage* page) : m_page(page), m_script(NetTestScripts::emailCancel()) {}
    const RemoteTestScript& script() const override { return m_script; }
    QAbstractButton* button() const override { return m_page->cancelButton; }
    ParamDlg* carrier() const override { return m_page; }
    void start(Started started) override { m_page->OnBtnCancel(std::move(started)); }
    void stop() override {}
    RemoteTestAnswer& answer() override { return m_answer; }

private:
    // Not owned: the page owns this role and has to outlive it.
    EmailPage* m_page;
    RemoteTestScript m_script;
    RemoteTestAnswer m_answer;
};

// Builds the parts that don't depend on the device. The encryption entries, the test role and the
// record bindings wait for OnInitDlg, which knows the login reply.
EmailPage::EmailPage(QWidget* parent)
    : RecordPage(parent),
      enable(new ComboBox(this)),
      scheduleButton(new QPushButton(LoadStringFromID(51), this)),
      encryption(new ComboBox(this)),
      port(new LineEdit(this, 1000)),
      server(new LineEdit(this, EmailRules::TypedBytes)),
      user(new LineEdit(this, EmailRules::TypedBytes)),
      sender(new LineEdit(this, EmailRules::TypedBytes)),
      password(new LineEdit(this, EmailRules::TypedBytes)),
      receiver1(new LineEdit(this, EmailRules::TypedBytes)),
      receiver2(new LineEdit(this, EmailRules::TypedBytes)),
      receiver3(new LineEdit(this, EmailRules::TypedBytes)),
      interval(new ComboBox(this)),
      testButton(new QPushButton(LoadStringFromID(59), this)),
      cancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      group(new QGroupBox(this)),
      encryptionLabel(NetPageKit::label(this, 52, 135)),
      passwordLabel(nullptr),
      m_email(addRecords(ParamType::Email, ParamRecords::blockOnly(EmailRules::RecordSize))),
      m_cancel(std::make_unique<CancelRole>(this)),
      m_form(new QFormLayout)
{
    infoLabel->setText(LoadStringFromID(49));
    m_email.setRequest(ParamRecords::Request::None);

    for (QWidget* w : {static_cast<QWidget*>(enable), static_cast<QWidget*>(encryption),
                       static_cast<QWidget*>(interval)})
        w->setFixedSize(200, 23);
    for (QPushButton* b : {scheduleButton, testButton, cancelButton})
        b->setFixedSize(100, 23);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addSpacing(21);
    top->addWidget(NetPageKit::label(this, 50, 135));
    top->addSpacing(4);
    top->addWidget(enable);
    top->addSpacing(100);
    top->addWidget(scheduleButton);
    top->addStretch();

    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setHorizontalSpacing(0);
    m_form->setVerticalSpacing(10);
    struct FormRow
    {
        QString label;
        LineEdit* field;
    };
    // The order fixes the row numbers used below: 0 port, 1 server, 2 user, 3 sender, 4 password
    // and 5 to 7 the receivers.
    const FormRow rows[] = {
        {LoadStringFromID(53), port},
        {LoadStringFromID(54), server},
        {LoadStringFromID(717), user},
        {LoadStringFromID(55), sender},
        {LoadStringFromID(56), password},
        {LoadStringFromID(57), receiver1},
        {LoadStringFromID(57) + QLatin1Char('2'), receiver2},
        {LoadStringFromID(57) + QLatin1Char('3'), receiver3},
    };
    for (int r = 0; r < 8; ++r) {
        m_rowLabels[r] = new QLabel(rows[r].label, group);
        m_rowLabels[r]->setFixedSize(135, 23);
        // The fields were created on the page; as children of the group they are enabled and
        // disabled with it.
        rows[r].field->setParent(group);
        rows[r].field->setFixedSize(200, 23);
        m_form->addRow(m_rowLabels[r], rows[r].field);
    }
    passwordLabel = m_rowLabels[4];
    m_typed.number(port, rows[0].label, 1, 65535);
    // The address check goes on the sender and the three receivers. Row 2, the login user, gets
    // none.
    for (int r : {3, 5, 6, 7})
        m_typed.email(rows[r].field, rows[r].label);
    // Alerts switched on need the server to send them through: refused while
    // it is empty, once the operator touched either.
    m_typed.add(server, [this](const QString& text) {
        // Looking at both controls catches both ways to get here: switching alerts on with no
        // server, and emptying the server while they are on. A record that came from the device in
        // this state isn't refused by this rule while both are untouched.
        const bool touched = binder().changed(enable) || binder().changed(server);
        return touched && enable->currentIndex() == 1 && text.trimmed().isEmpty()
                   ? TypedInput::emptyWhileOn(LoadStringFromID(54), LoadStringFromID(50))
                   : QString();
    }, true);
    password->setEchoMode(QLineEdit::Password);
    encryption->setParent(group);
    interval->setParent(group);
    encryptionLabel->setParent(group);

    auto* inner = new QVBoxLayout;
    inner->setSpacing(0);
    inner->addSpacing(8);
    inner->addLayout(emailPageListRow(encryptionLabel, encryption));
    inner->addSpacing(10);
    auto* formRow = new QHBoxLayout;
    formRow->addSpacing(8);
    formRow->addLayout(m_form);
    formRow->addStretch();
    inner->addLayout(formRow);
    inner->addSpacing(10);
    auto* intervalLabel = new QLabel(LoadStringFromID(58), group);
    intervalLabel->setFixedSize(135, 23);
    inner->addLayout(emailPageListRow(intervalLabel, interval));
    inner->addSpacing(8);
    auto* indent = new QHBoxLayout(group);
    indent->addSpacing(20);
    indent->addLayout(inner);
    // Locked until disableChose finds the switch on.
    group->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addSpacing(20);
    buttons->addWidget(testButton);
    buttons->addSpacing(20);
    buttons->addWidget(cancelButton);
    buttons->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(40);
    page->addLayout(top);
    page->addSpacing(15);
    page->addWidget(group);
    page->addSpacing(20);
    page->addLayout(buttons);
    page->addStretch();
}

EmailPage::~EmailPage()
{
    // A page freed outside a closing dialog still withdraws itself, so that
    // no answer is posted to it.
    if (m_test)
        m_test->stop();
}

void EmailPage::OnInitDlg()
{
    const RemoteDeviceFacts device = facts();
    // Comes first because the test type, the encryption entries, the visible rows and the bindings
    // below follow from it. Without a login reply the page takes the older kind of settings.
    m_new = pServerInfo && EmailRules::newSettings(pServerInfo->rsp.byte(LoginReplyField::EmailFlags));
    m_test = std::make_unique<NetTestRole>(
        this, EmailRules::testType(m_new), testButton,
        [this](RemoteTestRole::Started started) { OnBtnEMailTest(std::move(started)); }, NetTestScripts::emailTest());
    const Editions editions = facts().editions;

    // The test sends the entry's index as the encryption, so the order of these entries carries
    // meaning.
    if (m_new) {
        encryptionLabel->setText(QStringLiteral("Encryption"));
        encryption->addItems({LoadStringFromID(1493), LoadStringFromID(52), QStringLiteral("TSL"),
                              QStringLiteral("AUTO")});
    } else {
        encryption->addItems({LoadStringFromID(1493), LoadStringFromID(1494)});
    }
    encryption->setCurrentIndex(0);

    NetPageKit::fillSwitch(enable);
    if (editions.tivok) {
        enable->addItem(LoadStringFromID(60));
        testButton->hide();
        cancelButton->hide();
    }
    // Comes after the Tivok branch, so with both editions set the entry at index 2 is taken out
    // again.
    if (editions.qelu) {
        if (enable->count() > 2)
            enable->removeItem(2);
        testButton->hide();
        cancelButton->hide();
    }
    // Receivers 2 and 3 and the login user belong to the newer settings;
    // on older devices their bytes go back as read.
    cancelButton->setVisible(m_new);
    for (LineEdit* field : {receiver2, receiver3, user})
        m_form->setRowVisible(field, m_new);
    enable->setCurrentIndex(0);
    interval->addItems({LoadStringFromID(1512), LoadStringFromID(1514), LoadStringFromID(1515),
                        LoadStringFromID(1516)});
    interval->setCurrentIndex(0);

    m_schedule = pServerInfo ? EmailRules::schedule(device.capability, device.version, device.code,
                                                    deviceClass, editions)
                             : EmailRules::Schedule{};
    scheduleButton->setVisible(m_schedule.button);

    using F = RecordBinder;
    // The switch first: its rule fills the fields the rows after it show.
    namespace R = EmailRecord;
    binder().choice(enable, F::block(m_email, R::Enable));
    binder().text(server, F::block(m_email, R::Server));
    binder().text(sender, F::block(m_email, R::Sender));
    binder().text(password, F::block(m_email, R::Password));
    binder().text(receiver1, F::block(m_email, R::Receiver1));
    if (m_new) {
        binder().text(receiver2, F::block(m_email, R::Receiver2));
        binder().text(receiver3, F::block(m_email, R::Receiver3));
        binder().text(user, F::block(m_email, R::User));
    }
    DecimalText::bind(binder(), port, F::block(m_email, R::Port));
    binder().choice(encryption, F::block(m_email, R::Encryption));
    binder().choice(interval, F::block(m_email, R::Interval));

    // Connected after the lists are filled, so that filling them runs no rule. The direct call
    // then applies the rule to the starting entry, which emits no signal by itself.
    connect(enable, qOverload<int>(&QComboBox::currentIndexChanged), this, &EmailPage::disableChose);
    disableChose(enable->currentIndex());
}

// Applies the switch to the rest of the page. Entry 0 locks the settings and buttons and entry 1
// opens them. The built-in service's entry sets encryption, host, port and interval to fixed
// values, locks encryption and port, and hides the password row. Another index, such as -1 for no
// entry, changes nothing.
void EmailPage::disableChose(int index)
{
    if (index == 0 || index == 1) {
        const bool on = index == 1;
        for (QWidget* w : {static_cast<QWidget*>(group), static_cast<QWidget*>(testButton),
                           static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(scheduleButton)})
            w->setEnabled(on);
        // What the built-in service took away comes back with the device's
        // own server.
        encryption->setEnabled(true);
        port->setEnabled(true);
        m_form->setRowVisible(password, true);
        return;
    }
    if (index != EmailRules::BuiltInService)
        return;
    encryption->setCurrentIndex(0);
    port->setText(QString::number(EmailRules::BuiltInPort));
    server->setText(QString::fromLatin1(EmailRules::BuiltInHost));
    // The flag keeps the addresses of a read once and is then spent. After a read that shows entry
    // 1, the first change to the built-in service keeps sender, receivers and user; going back to
    // 1 and choosing the service again clears them, because entries 0 and 1 return above without
    // setting the flag.
    if (!m_filledFromDevice) {
        for (LineEdit* field : {sender, password, receiver1, receiver2, receiver3, user})
            field->clear();
    }
    interval->setCurrentIndex(EmailRules::BuiltInInterval);
    encryption->setEnabled(false);
    port->setEnabled(false);
    m_form->setRowVisible(password, false);
    m_filledFromDevice = false;
}

// The flag must be set before the call, or a record using the built-in service would lose the
// addresses just shown. The call is made by hand because an unchanged switch emits no signal.
void EmailPage::recordsShown()
{
    m_filledFromDevice = true;
    disableChose(enable->currentIndex());
}

void EmailPage::recordsStored()
{
    // The built-in service is always the edition's host and port, whatever
    // the device held before.
    if (enable->currentIndex() != EmailRules::BuiltInService)
        return;
    // Written straight into the block, because a bound field stores its value only when it was
    // changed.
    QByteArray& r = m_email.block();
    RecordBytes::writeText(r, EmailRecord::Server, QString::fromLatin1(EmailRules::BuiltInHost));
    RecordBytes::write(r, EmailRecord::Port, EmailRules::BuiltInPort);
    RecordBytes::write(r, EmailRecord::Encryption, 0);
    RecordBytes::write(r, EmailRecord::Interval, EmailRules::BuiltInInterval);
}

void EmailPage::startQuery(Done done)
{
    startRead(std::move(done), false);
}

void EmailPage::startQueryDefault(Done done)
{
    startRead(std::move(done), true);
}

// Common part of both reads. A test still waiting makes the read fail at once; otherwise done goes
// through the test role's afterRead, except on edition Tivok or before the role exists.
void EmailPage::startRead(Done done, bool defaults)
{
    if (m_test && m_test->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    // The built-in service's edition has no test to take over.
    Done then = m_test && !facts().editions.tivok ? m_test->afterRead(std::move(done))
                                                                          : std::move(done);
    if (defaults)
        RecordPage::startQueryDefault(std::move(then));
    else
        RecordPage::startQuery(std::move(then));
}

QVector<RemoteTestRole*> EmailPage::remoteTests()
{
    // Made with the page's settings kind, in OnInitDlg.
    if (!m_test)
        return {m_cancel.get()};
    return {m_test.get(), m_cancel.get()};
}

// The rules get the binder because one of them, the server's, depends on which controls were
// changed.
PageResult EmailPage::checkBeforeSave()
{
    return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done;
}

// Sends the values on screen, saved or not. started(1) reports that nothing went out: either the
// role doesn't exist yet, or testRefusal returned the number of a message to show.
void EmailPage::OnBtnEMailTest(RemoteTestRole::Started started)
{
    if (!m_test) {
        started(1);
        return;
    }
    if (const int refusal = EmailRules::testRefusal(enable->currentIndex(), port->text(), server->text(),
                                                    sender->text())) {
        Msg() << LoadStringFromID(refusal);
        started(1);
        return;
    }
    EmailRules::Test t;
    // A list without a current entry has index -1, which goes out as 0.
    t.encryption = std::max(encryption->currentIndex(), 0);
    t.port = DecimalText::value(port->text()).value_or(0);
    t.server = server->text();
    t.sender = sender->text();
    // The first receiver alone is passed on; receivers 2 and 3 take no part in the test.
    t.receiver = receiver1->text();
    t.password = password->text();
    t.user = user->text();
    m_test->send(EmailRules::testRequest(t), EmailRules::TestTimeoutMs, std::move(started));
}

void EmailPage::emailStopTest()
{
    if (m_test)
        m_test->stop();
}

void EmailPage::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    // An answer that take() doesn't accept is dropped here and not posted on.
    if (m_test && m_test->take(*static_cast<QAlaramEvent*>(event)))
        postTestAnswer();
}
