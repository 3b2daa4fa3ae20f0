/*
 * Edits one cloud e-mail record in a form of up to seven rows and runs an e-mail test with what
 * the form holds at that moment. The constructor lays out the rows and makes the test role;
 * OnInitDlg has to follow, since it picks the record by cloud type, fills the lists and binds the
 * fields. The index of the enable list governs the other fields through
 * OnComboxChangedEmailEnable. A test goes from OnBtnCloudEmailTest through testRequest to the
 * role, and its answer comes back as an event to customEvent.
 */
#include "CloudEmailPage.h"

#include "CloudRules.h"
#include "DecimalText.h"
#include "NetPageKit.h"
#include "NetTestRole.h"
#include "NetTestScripts.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <QTQAdapterEvents.h>
#include <TQDeviceKind.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>


// m_test is declared after testButton, so the button it is given already exists. m_grid starts
// without a parent and gets its owner when it is added to the page's layouts below.
CloudEmailPage::CloudEmailPage(QWidget* parent)
    : RecordPage(parent),
      enable(new ComboBox(this)),
      encryption(new ComboBox(this)),
      port(new LineEdit(this, 1000)),
      server(new LineEdit(this, 35)),
      sender(new LineEdit(this, 35)),
      password(new LineEdit(this, 35)),
      receiver(new LineEdit(this, 35)),
      testButton(new QPushButton(LoadStringFromID(20), this)),
      returnButton(new QPushButton(LoadStringFromID(21), this)),
      m_test(std::make_unique<NetTestRole>(
          this, CloudRules::EmailTestType, testButton,
          [this](RemoteTestRole::Started started) { OnBtnCloudEmailTest(std::move(started)); },
          NetTestScripts::cloudEmailTest())),
      m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(13));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(8);
    // Entry r of both arrays makes row r. OnInitDlg picks captions by row number (2 port, 4
    // sender, 6 receiver), so a change of order here has to be made there too.
    const int labels[] = {14, 15, 16, 17, 18, 19, 35};
    QWidget* fields[] = {enable, encryption, port, server, sender, password, receiver};
    for (int r = 0; r < 7; ++r) {
        m_labels[r] = NetPageKit::label(this, labels[r]);
        fields[r]->setFixedSize(180, 23);
        m_grid->addWidget(m_labels[r], r, 0);
        m_grid->addWidget(fields[r], r, 1);
    }
    auto* gridRow = new QHBoxLayout;
    gridRow->addSpacing(40);
    gridRow->addLayout(m_grid);
    gridRow->addSpacing(20);
    gridRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(40);
    buttons->addWidget(testButton);
    buttons->addSpacing(20);
    buttons->addWidget(returnButton);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(40);
    page->addLayout(gridRow);
    page->addSpacing(30);
    page->addLayout(buttons);
    page->addStretch();
}

CloudEmailPage::~CloudEmailPage()
{
    // The role holds a callback to this page, so it is stopped while the page's members still
    // exist.
    if (m_test)
        m_test->stop();
}

void CloudEmailPage::OnInitDlg()
{
    const RemoteDeviceFacts device = facts();
    // Has to come before the first call of extended(), which reads m_cloudType and would see its
    // initial 0.
    m_cloudType = CloudRules::cloudType(device.capability);

    NetPageKit::fillSwitch(enable);
    NetPageKit::fillSwitch(encryption);
    // The editions are asked before the variant, and tivok before qelu. This is the branch that
    // adds an entry to the enable list; BuiltInService is index 2, so the order of the entries
    // before it matters.
    if (device.editions.tivok) {
        enable->addItem(LoadStringFromID(22));
        testButton->hide();
    } else if (device.editions.qelu) {
        testButton->hide();
    } else if ((device.variant == 2 || device.variant == 3) && deviceClass != DeviceKind::IpChannelRecorder) {
        testButton->hide();
    }
    // The receiver row leaves the grid and is hidden but not deleted, because the input checks and
    // OnComboxChangedEmailEnable still use the widget.
    if (!extended()) {
        m_grid->removeWidget(m_labels[6]);
        m_grid->removeWidget(receiver);
        m_labels[6]->hide();
        receiver->hide();
    }
    // These only register the rules; checkBeforeSave applies them and turns a refusal into a
    // failed save.
    m_typed.number(port, m_labels[2]->text(), 1, 65535);
    m_typed.email(sender, m_labels[4]->text());
    m_typed.email(receiver, m_labels[6]->text());
    password->setEchoMode(QLineEdit::Password);

    const bool ex = extended();
    // Type and size hang on the same flag and have to change together, as does the receiver's
    // binding below, which is made for the larger record only.
    m_email = &addRecords(ex ? ParamType::CloudEmailEx : ParamType::CloudEmail,
                          ParamRecords::blockOnly(ex ? CloudRules::EmailExSize : CloudRules::EmailSize));
    m_email->setRequest(ParamRecords::Request::None);
    using F = RecordBinder;
    namespace R = CloudEmailRecord;
    binder().choice(enable, F::block(*m_email, R::Enable));
    binder().choice(encryption, F::block(*m_email, R::Encryption));
    DecimalText::bind(binder(), port, F::block(*m_email, R::Port));
    NetPageKit::text(binder(), server, F::block(*m_email, R::Server));
    NetPageKit::text(binder(), sender, F::block(*m_email, R::Sender));
    NetPageKit::text(binder(), password, F::block(*m_email, R::Password));
    if (ex)
        NetPageKit::text(binder(), receiver, F::block(*m_email, R::Receiver));

    // Connected once the lists are filled: setting up applies no choice.
    connect(enable, qOverload<int>(&QComboBox::currentIndexChanged), this, &CloudEmailPage::OnComboxChangedEmailEnable);
    // The connection reports later changes only, so the index standing now is applied by hand.
    OnComboxChangedEmailEnable(enable->currentIndex());
}

void CloudEmailPage::OnComboxChangedEmailEnable(int index)
{
    // A combo box without a selection has index -1; the fields then stay as they are.
    if (index < 0)
        return;
    // The built-in service fixes encryption, port and server, so their values are overwritten and
    // locked. Sender and receiver stay open, and the password is hidden as it is not needed for
    // input here.
    if (index == BuiltInService) {
        encryption->setCurrentIndex(0);
        port->setText(QString::number(CloudRules::BuiltInPort));
        server->setText(CloudRules::builtInHost());
        // The casts give the braced list one element type; a mix of ComboBox and LineEdit pointers
        // would not compile.
        for (QWidget* w : {static_cast<QWidget*>(encryption), static_cast<QWidget*>(port), static_cast<QWidget*>(server)})
            w->setEnabled(false);
        sender->setEnabled(true);
        receiver->setEnabled(true);
        password->hide();
        return;
    }
    // Undoes the hiding done for the built-in service. Index 0 then disables all six fields, index
    // 1 enables them.
    password->show();
    const bool on = index != 0;
    for (QWidget* w : {static_cast<QWidget*>(encryption), static_cast<QWidget*>(port), static_cast<QWidget*>(server),
                       static_cast<QWidget*>(sender), static_cast<QWidget*>(password), static_cast<QWidget*>(receiver)})
        w->setEnabled(on);
}

void CloudEmailPage::recordsShown()
{
    // A combo box signals only a changed index. When the record loaded has the index already
    // shown, no signal comes, so the states are applied here each time.
    OnComboxChangedEmailEnable(enable->currentIndex());
}

void CloudEmailPage::startQuery(Done done)
{
    // A read is refused at once while a test awaits its answer, and done is still called so the
    // caller does not wait. Otherwise done is passed through the role, which wraps it.
    if (m_test->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    RecordPage::startQuery(m_test->afterRead(std::move(done)));
}

QVector<RemoteTestRole*> CloudEmailPage::remoteTests()
{
    // The page keeps ownership; the pointer is good only as long as the page.
    return {m_test.get()};
}

QByteArray CloudEmailPage::testRequest() const
{
    // With the built-in service the fixed encryption, port and host are sent without looking at
    // the fields. Otherwise a port text that gives no number is sent as 0, and the receiver is
    // empty if there is neither a row for it nor a function set by setOtherReceiver.
    const bool builtIn = enable->currentIndex() == BuiltInService;
    const QString to = extended() ? receiver->text() : (m_otherReceiver ? m_otherReceiver() : QString());
    return CloudRules::emailTestRequest(builtIn ? 0 : encryption->currentIndex(),
                                        builtIn ? CloudRules::BuiltInPort : quint16(DecimalText::value(port->text()).value_or(0)),
                                        builtIn ? CloudRules::builtInHost() : server->text(), sender->text(), to,
                                        password->text());
}

void CloudEmailPage::OnBtnCloudEmailTest(RemoteTestRole::Started started)
{
    // Port and server are checked only when testRequest will take them from the fields; the sender
    // is needed either way. Each path out of this method calls started or hands it to send, so the
    // caller gets its answer.
    if (enable->currentIndex() != BuiltInService) {
        if (port->text().isEmpty()) {
            Msg() << LoadStringFromID(23);
            started(1);
            return;
        }
        if (server->text().isEmpty()) {
            Msg() << LoadStringFromID(24);
            started(1);
            return;
        }
    }
    if (sender->text().isEmpty()) {
        Msg() << LoadStringFromID(25);
        started(1);
        return;
    }
    m_test->send(testRequest(), TestTimeoutMs, std::move(started));
}

void CloudEmailPage::CloudEmailStopTest()
{
    m_test->stop();
}

void CloudEmailPage::customEvent(QEvent* event)
{
    // The type is tested first because the cast below holds only for a RemoteTest event; other
    // events go to the base.
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    // The answer is posted only when the role accepts the event as its own.
    if (m_test->take(*static_cast<QAlaramEvent*>(event)))
        postTestAnswer();
}
