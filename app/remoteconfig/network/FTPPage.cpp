/*
 * Shows one FTP record in bound fields and, on devices other than IP cameras, runs a connection
 * test with what is typed. The constructor lays out the widgets for both kinds of device;
 * OnInitDlg then learns the device class, adds the record in the matching shape, binds the fields
 * and shows those that apply, so it must run before a read or a test. A test goes from the button
 * through OnBtnFtpTest and FtpRules to m_test, and its answer comes back as an event in
 * customEvent.
 */
#include "FTPPage.h"

#include "DecimalText.h"
#include "FtpRules.h"
#include "NetPageKit.h"
#include "NetTestRole.h"
#include "NetTestScripts.h"

#include <CXmlLanguage.h>
#include <QTQAdapterEvents.h>
#include <TQDeviceKind.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// "%1 must not be empty."
constexpr int kEmptyField = 4941;
// "%1: the entry may hold at most %2 bytes."
constexpr int kTooLong = 4851;
} // namespace

// Members are initialised in the order the class declares them: testButton comes before m_test,
// which is given the button.
FTPPage::FTPPage(QWidget* parent)
    : RecordPage(parent),
      enable(new ComboBox(this)),
      server(new LineEdit(this, 15)),
      port(new LineEdit(this, 1000)),
      user(new LineEdit(this, 63)),
      password(new LineEdit(this, 63)),
      number(new LineEdit(this, 1000)),
      text(new LineEdit(this, 95)),
      testButton(new QPushButton(LoadStringFromID(1468), this)),
      flag(new CheckBox(this)),
      secondFlag(new CheckBox(this)),
      m_test(std::make_unique<NetTestRole>(
          this, TestType, testButton, [this](RemoteTestRole::Started started) { OnBtnFtpTest(std::move(started)); },
          NetTestScripts::ftpTest())),
      m_numberUnit(NetPageKit::label(this, 1466, 20, 23))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setText(LoadStringFromID(1459));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // The row numbers index m_labels from here on: 1 is the server, 2 the port, 3 the user, 4 the
    // password, 5 the number and 6 the text. Reordering the rows means changing those uses too.
    const int labels[] = {1460, 1461, 1462, 1463, 1464, 1465, 1467};
    QWidget* fields[] = {enable, server, port, user, password, number, text};
    for (int r = 0; r < 7; ++r) {
        m_labels[r] = NetPageKit::label(this, labels[r]);
        fields[r]->setFixedSize(180, 23);
        grid->addWidget(m_labels[r], r, 0);
        // Rows 5 and 6 share their cell with another widget, the unit and the test button, so they
        // get layouts of their own below.
        if (r != 5 && r != 6)
            grid->addWidget(fields[r], r, 1);
    }
    // The user label's text also follows "Channel" in a table header, hence
    // its leading blank.
    m_labels[3]->setText(LoadStringFromID(1463).trimmed());
    number->setFixedSize(150, 23);
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(0);
    numberRow->addWidget(number);
    numberRow->addWidget(m_numberUnit);
    numberRow->addStretch();
    grid->addLayout(numberRow, 5, 1);
    testButton->setFixedSize(120, 23);
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(0);
    textRow->addWidget(text);
    textRow->addSpacing(20);
    textRow->addWidget(testButton);
    textRow->addStretch();
    grid->addLayout(textRow, 6, 1);
    flag->setText(LoadStringFromID(2001));
    secondFlag->setText(LoadStringFromID(2002));
    auto* flags = new QHBoxLayout;
    flags->addWidget(flag);
    flags->addWidget(secondFlag);
    flags->addStretch();
    grid->addLayout(flags, 7, 1);
    // The number's row stands for nothing the operator sets; its value
    // travels as read.
    for (QWidget* w : {static_cast<QWidget*>(m_labels[5]), static_cast<QWidget*>(number),
                       static_cast<QWidget*>(m_numberUnit), static_cast<QWidget*>(flag),
                       static_cast<QWidget*>(secondFlag)})
        w->hide();

    auto* across = new QHBoxLayout;
    across->addSpacing(40);
    across->addLayout(grid);
    across->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 6, 30);
    page->addLayout(across);
    page->addStretch();
    connect(enable, qOverload<int>(&QComboBox::currentIndexChanged), this, &FTPPage::OnCurrentIndexChanged);
}

FTPPage::~FTPPage()
{
    // A dialog that closes stops its tests first; a page freed otherwise
    // still withdraws itself, so that no answer is posted to it.
    if (m_test)
        m_test->stop();
}

void FTPPage::OnInitDlg()
{
    // The device class decides the record's shape, so the record is added and bound here and not
    // in the constructor. A camera has the 352-byte block and one 12-byte item, other devices the
    // block alone.
    m_camera = deviceClass == DeviceKind::IpCamera;
    m_ftp = &addRecords(ParamType::Ftp, m_camera ? ParamRecords::fixed(FtpRules::ItemSize, 1, FtpRules::RecordSize)
                                                 : ParamRecords::blockOnly(FtpRules::RecordSize));
    m_ftp->setRequest(ParamRecords::Request::None);

    using F = RecordBinder;
    binder().choice(enable, F::block(*m_ftp, FtpRecord::Enable));
    NetPageKit::text(binder(), server, F::block(*m_ftp, FtpRecord::Server));
    DecimalText::bind(binder(), port, F::block(*m_ftp, FtpRecord::Port));
    NetPageKit::text(binder(), user, F::block(*m_ftp, FtpRecord::User));
    NetPageKit::text(binder(), password, F::block(*m_ftp, FtpRecord::Password));
    DecimalText::bind(binder(), number, F::block(*m_ftp, FtpRecord::Number));
    NetPageKit::text(binder(), text, F::block(*m_ftp, FtpRecord::Text));
    if (m_camera) {
        // The camera's flag bit; the other bits stay as it sent them.
        binder().check(flag, F::slot(*m_ftp, 0, FtpItemRecord::Flag));
        // The second box is bound to nothing; recordsShown sets it by hand, so its state is not
        // written to the record.
        secondFlag->setEnabled(false);
    }

    NetPageKit::fillSwitch(enable);
    m_typed.number(port, m_labels[2]->text(), 1, 65535);
    // Stands in the field until a record is shown or the operator types another port.
    port->setText(QStringLiteral("21"));
    password->setEchoMode(QLineEdit::Password);
    m_typed.number(number, m_labels[5]->text(), 1, 10);
    // The two kinds of device show opposite sets: a camera the flag box, the others the text row
    // with its test button.
    testButton->setVisible(!m_camera);
    flag->setVisible(m_camera);
    m_labels[6]->setVisible(!m_camera);
    text->setVisible(!m_camera);
    // Called directly, because the signal comes only when the index changes.
    OnCurrentIndexChanged(enable->currentIndex());
}

void FTPPage::OnCurrentIndexChanged(int index)
{
    // An index of -1 means the box has no selection; the fields then keep their state.
    if (index < 0)
        return;
    const bool on = index != 0;
    for (QWidget* w : {static_cast<QWidget*>(server), static_cast<QWidget*>(port), static_cast<QWidget*>(user),
                       static_cast<QWidget*>(password), static_cast<QWidget*>(number), static_cast<QWidget*>(text),
                       static_cast<QWidget*>(testButton)})
        w->setEnabled(on);
}

void FTPPage::recordsShown()
{
    // A read that leaves the switch at the same index sends no signal, so the fields are brought
    // in line here.
    OnCurrentIndexChanged(enable->currentIndex());
    // The second box shows whether a bit above the lowest two is set: a flag byte of 2 leaves it
    // off, 6 turns it on.
    if (m_camera)
        if (const QByteArray* item = m_ftp->item(0))
            secondFlag->setChecked(RecordBytes::u8(*item, FtpItemRecord::Flags) > 3);
}

void FTPPage::startQuery(Done done)
{
    // While a test is still waiting for its answer, a read fails at once and nothing is asked of
    // the device. A camera offers no test and skips this check.
    if (!m_camera && m_test->answer().pending) {
        done(PageResult::Failed);
        return;
    }
    RecordPage::startQuery(m_test->afterRead(std::move(done)));
}

QVector<RemoteTestRole*> FTPPage::remoteTests()
{
    if (m_camera)
        return {};
    return {m_test.get()};
}

void FTPPage::OnBtnFtpTest(RemoteTestRole::Started started)
{
    // Filled in by testRefusal only when it refuses, and read only in that branch.
    FtpRules::Field refused = FtpRules::Server;
    const FtpRules::Refusal refusal = FtpRules::testRefusal(server->text(), user->text(), password->text(), &refused);
    if (refusal != FtpRules::Accepted) {
        // The field the test cannot go out with, named; a Save may still
        // store a longer text than the test's request carries.
        LineEdit* field = refused == FtpRules::Server ? server : refused == FtpRules::User ? user : password;
        const QString label = m_labels[refused == FtpRules::Server ? 1 : refused == FtpRules::User ? 3 : 4]->text();
        // A user name of 36 bytes, for example, is refused with the label of row 3 and the limit
        // of 35; an empty one needs only the label.
        const QString why = refusal == FtpRules::EmptyField
                                ? LoadStringFromID(kEmptyField).arg(TypedInput::fieldName(label))
                                : LoadStringFromID(kTooLong).arg(TypedInput::fieldName(label)).arg(FtpRules::TestTextBytes);
        TypedInput::refuse(questions(), field, why);
        // The caller hears of the refusal through the same callback as of a test that went out, so
        // each path has to pass started on or call it.
        started(1);
        return;
    }
    // The test uses the fields as typed, saved or not. A port text that yields no number goes out
    // as 0.
    m_test->send(FtpRules::testRequest(server->text(), DecimalText::value(port->text()).value_or(0), user->text(),
                                       password->text()),
                 TestTimeoutMs, std::move(started));
}

void FTPPage::FTPStopTest()
{
    m_test->stop();
}

void FTPPage::customEvent(QEvent* event)
{
    // Other events must reach the base class, or its own event handling would stop. The cast below
    // relies on this check: whatever is posted with this type has to be a QAlaramEvent.
    if (event->type() != QTQEvent::RemoteTest) {
        RecordPage::customEvent(event);
        return;
    }
    if (m_test->take(*static_cast<QAlaramEvent*>(event)))
        postTestAnswer();
}
