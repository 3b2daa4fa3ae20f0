// The configuration dialog over fake pages and a fake device session: the
// first page, showing pages, previews, the ability check, Save, Save All,
// Refresh, Default, the password rules' refusals, a session that logs in
// again, and the boxes in which the dialog puts its pages' questions.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <CheckCurrentPassword.h>
#include <Confirm_Widget.h>
#include <DeviceUsersForm.h>
#include <DialogQuestions.h>
#include <StatusLine.h>
#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <ListTreeWidget.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <Widget_Check_Password.h>
#include <Widget_ConfirmBox.h>

#include <TQFtpUpgradeDialog.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using tqtest::LoginRspBuilder;

// Drives RemoteConfigDialogBase through its buttons and slots and checks pages, toolbar and status
// line. The helper open hands a prepared login reply to the fake adapter, posts status 101 to
// complete the login and builds the dialog; registered factories make a fake page when it is first
// needed, and that page counts its queries, saves and defaults. Tests act through show and edit
// and read through page and status. Questions block in a modal loop, so their answer is queued
// before the action that asks. The dialog must go before its device, and the device before the
// adapter.
Q_DECLARE_METATYPE(tqtest::LoginRspBuilder)

namespace {

// The users page as the password rules read it.
class FakeUsersPage : public FakePage, public DeviceUsersForm
{
public:
    // The fields are children of the page and are freed with it. Tests write to them directly, and
    // the password rules read them back through the DeviceUsersForm accessors.
    explicit FakeUsersPage(QWidget* parent)
        : FakePage(parent, QStringLiteral("Users: device accounts")), name(new QLineEdit(this)),
          onOff(new QComboBox(this)), password(new QLineEdit(this)), confirmation(new QLineEdit(this)),
          current(new QLineEdit(this))
    {
        // The order matters: index 0 means no password and index 1 means a password is set, and
        // the refusal test compares these indices.
        onOff->addItems({"off", "on"});
    }
    QString accountName() const override { return name->text(); }
    QComboBox* passwordSwitch() const override { return onOff; }
    QLineEdit* passwordField() const override { return password; }
    QLineEdit* confirmationField() const override { return confirmation; }
    QLineEdit* currentPasswordField() const override { return current; }
    int firstAccountSwitchQueried() const override { return 0; }
    int firstAccountSwitchNow() const override { return 0; }
    // Accepting the old password unconditionally leaves the rules on the new one as the reason for
    // a refusal.
    bool CheckOldPassword() override { return true; }
    // Counted so that a test can tell that showing the page connected its user list once.
    void connectUserListSlot() override { ++reconnects; }

    QLineEdit* name;
    QComboBox* onOff;
    QLineEdit* password;
    QLineEdit* confirmation;
    QLineEdit* current;
    int reconnects = 0;
};

// Classes registered with a plain FakePage. The users page and the tabs page need more behaviour
// and get factories of their own.
const char* const kFakeClasses[] = {"LivePage",         "NewNVRLivePage",   "IPCamera",           "PrivacyZonePage",
                                    "NetworkPage",      "HDDPage",          "MotionPage",         "InFoPage",
                                    "FirmwareUpdatePage", "GeneralPage",    "RecParaPage",        "MainStreamPage",
                                    "SubStreamPage",    "MobileStreamPage"};

// A page that holds others under their own indices, as the stream tabs
// page holds the main, sub and mobile stream pages, and a page inside it
// that the dialog does not know.
class FakeHolder : public FakePage
{
public:
    // The inner page is created directly, without the host, so it stands for a child page that has
    // no index and was handed no server record.
    FakeHolder(QWidget* parent, PageHost* host)
        : FakePage(parent, QStringLiteral("Tabs: streams")), body(host), inner(new FakePage(this))
    {
    }
    void OnInitDlg() override
    {
        // The base call keeps the count of initialisations right for the holder too.
        FakePage::OnInitDlg();
        // The host returns null for an index the dialog already has a page for, and such a page is
        // left out of tabs. With page 5 made earlier, tabs holds 8 and 9, so tab 1 is page 9 and
        // not page 8.
        for (auto [index, name] : std::initializer_list<std::pair<int, const char*>>{
                 {5, "MainStreamPage"}, {8, "SubStreamPage"}, {9, "MobileStreamPage"}})
            if (ParamDlg* held = body->createHeldPage(index, QString::fromLatin1(name), this))
                tabs.append(held);
    }
    // Tells the dialog which held page is in front. Without held pages it falls back to the
    // holder's own index; otherwise tab must be a valid position, since value() gives null beyond
    // the end.
    int shownPageIndex() const override { return tabs.isEmpty() ? pageIndex() : tabs.value(tab)->pageIndex(); }

    PageHost* body;
    FakePage* inner;
    QList<ParamDlg*> tabs;
    int tab = 0;
};

// Answers the next question box with Yes or Cancel and keeps its message.
void answerNextBox(bool yes, QString* asked)
{
    // The zero timer fires inside the event loop of the box, so this has to be called before the
    // action that opens the box. That action returns once the button below has been clicked.
    QTimer::singleShot(0, [yes, asked] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = modal ? modal->findChild<Widget_ConfirmBox*>() : nullptr;
        QVERIFY(box);
        *asked = box->messageLabel()->text();
        (yes ? box->yesButton() : box->cancelButton())->click();
    });
}

// What a question's frame shows: its content's class, its text (the
// file chooser's filter, a form's name), its title, and whether it is
// parentless, application modal and kept above other windows.
QString frameShown(Dialog_Base* frame)
{
    QWidget* content = frame->getMainWidget();
    // The two password boxes leave this text empty; a content of any other unlisted class is
    // described by its object name.
    QString text;
    if (auto* box = qobject_cast<Widget_ConfirmBox*>(content))
        text = box->messageLabel()->text();
    else if (auto* small = qobject_cast<Confirm_Widget*>(content))
        text = small->label()->text();
    else if (auto* chooser = qobject_cast<QFileDialog*>(content))
        text = chooser->nameFilters().join(QLatin1Char(';'));
    else if (!qobject_cast<Widget_Check_Password*>(content) && !qobject_cast<CheckCurrentPassword*>(content))
        text = content->objectName();
    // The parts are joined by single spaces, so an empty text or title shows up as two spaces in a
    // row. A password box without a title reads "Widget_Check_Password  |  modal on top".
    QStringList shown{QString::fromLatin1(content->metaObject()->className()), text, QStringLiteral("|"),
                      frame->windowTitle()};
    if (!frame->parentWidget() && frame->windowModality() == Qt::ApplicationModal)
        shown << QStringLiteral("modal");
    if (frame->windowFlags() & Qt::WindowStaysOnTopHint)
        shown << QStringLiteral("on top");
    return shown.join(QLatin1Char(' '));
}

// Notes the next question's frame once it is up and answers it: press is
// the button ("yes", "ok", "cancel"), typed what goes into its field first.
void answerNextFrame(const QString& press, const QString& typed, QString* shown)
{
    // Polls instead of firing once, because the frame may become modal before it is visible. The
    // timer owns the lambda and the copies of press and typed in it.
    auto* watch = new QTimer;
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [watch, press, typed, shown] {
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        if (!frame || !frame->isVisible())
            return;
        // Stopped before answering, so that no further tick can answer a second time. Deletion is
        // deferred because this code runs in the timer's own slot and still uses the captured
        // values.
        watch->stop();
        watch->deleteLater();
        *shown = frameShown(frame);
        // Only the exact word "cancel" cancels; "yes" and "ok" both take the accepting way,
        // whichever label the box has.
        const bool cancel = press == QLatin1String("cancel");
        QWidget* content = frame->getMainWidget();
        if (auto* box = qobject_cast<Widget_ConfirmBox*>(content)) {
            (cancel ? box->cancelButton() : box->yesButton())->click();
        } else if (auto* small = qobject_cast<Confirm_Widget*>(content)) {
            (cancel ? small->cancelButton() : small->okButton())->click();
        } else if (auto* check = qobject_cast<Widget_Check_Password*>(content)) {
            // The text is entered when cancelling as well, so the cancelled cases show that a
            // typed password is ignored.
            check->passwordEdit()->setText(typed);
            (cancel ? check->cancelButton() : check->okButton())->click();
        } else if (auto* current = qobject_cast<CheckCurrentPassword*>(content)) {
            current->passwordEdit()->setText(typed);
            (cancel ? current->cancelButton() : current->okButton())->click();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(content)) {
            if (cancel) {
                chooser->reject();
                return;
            }
            chooser->selectFile(typed);
            // accept() is a protected slot of QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(chooser, "accept");
        } else if (auto* form = qobject_cast<Widget_DialogBase*>(content)) {
            // A bare form has no buttons of its own here, so its end is signalled directly.
            // Accepting hands over an object, which the test later sees as "handed" in the answer.
            if (cancel)
                emit form->doneRequest(ResultCancel, nullptr);
            else
                emit form->doneRequest(ResultAccepted, new QObject);
        }
    });
    watch->start();
}

} // namespace

class TestRemoteDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithTheFirstPage_data();
    void opensWithTheFirstPage();
    void showingPages();
    void toolbarByPage_data();
    void toolbarByPage();
    void indicesWithoutAPage();
    void previewsFollowThePage();
    void abilityCheck_data();
    void abilityCheck();
    void save_data();
    void save();
    void saveAll();
    void saveAllWithoutTheRight();
    void saveAllPassesByAPageThatActsOnTheDevice();
    void pageWordsItsOwnSave_data();
    void pageWordsItsOwnSave();
    void refresh();
    void defaults();
    void readsSayWhatThePageSaid();
    void statusLineRows_data();
    void statusLineRows();
    void aTestsAnswerIsNoEdit();
    void passwordRefusal_data();
    void passwordRefusal();
    void saveAllBringsTheUsersPageForward();
    void newSessionNewHandle();
    void sectionHeaderOpensAndCloses();

    // Faults of the framework the pages rely on.
    void saveTimerClearsTheSavedPage();
    void pageWithAFailedQueryIsNotSaved();
    void heldPages();
    void everyWayOutStopsPreviews_data();
    void everyWayOutStopsPreviews();
    void dialogDropsTheUpgradeLink();
    void newHandleReachesPagesInsidePages();
    void questionsShowTheirBoxes_data();
    void questionsShowTheirBoxes();

private:
    std::unique_ptr<RemoteConfigDialogBase> open(const LoginRspBuilder& reply, quint32 channels = 4);
    // Null when the dialog has not made the page yet, when it refused it, or when the page is no
    // FakePage. Tests use the null to see that a page was not offered.
    FakePage* page(int index) const { return qobject_cast<FakePage*>(m_dialog->body()->page(index)); }
    // Goes through the real button, so the ability check and the checked state of the buttons take
    // part.
    void show(int index) { m_dialog->body()->pageButton(index)->click(); }
    // Stands in for an operator's change: it marks the page as edited, then posts the event that
    // makes the dialog update its Save buttons. The queue is flushed at once, so the buttons can
    // be checked right after the call.
    void edit(int index)
    {
        edits().setEdited(index, true);
        QCoreApplication::postEvent(m_dialog->body(), new QEvent(DialogEdits::SaveEnableEvent));
        QCoreApplication::sendPostedEvents();
    }
    QString status() const { return m_dialog->body()->statusLabel()->text(); }
    DialogEdits& edits() const { return m_dialog->body()->edits(); }

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    // Owned by the test; TQSeam only refers to it between init and cleanup.
    FakeDeviceAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<TQDevice> m_device;
    std::unique_ptr<RemoteConfigDialogBase> m_dialog;
    // Pages made by the plain factories, in order of creation. They belong to the dialog, so the
    // pointers are stale once it has gone.
    QList<FakePage*> m_made;
    QStringList m_failing; // page classes whose queries fail
};

void TestRemoteDialog::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    for (const char* name : kFakeClasses)
        RemotePageRegistry::add(QString::fromLatin1(name), [this, name](const RemotePageContext& c) {
            auto* p = new FakePage(c.body, QStringLiteral("%1: heading").arg(name));
            // Two classes have a preview; the preview tests use their pages, 15 and 2.
            p->withPreview = QByteArray(name) == "MotionPage" || QByteArray(name) == "PrivacyZonePage";
            p->queryResult = m_failing.contains(QString::fromLatin1(name)) ? PageResult::Failed : PageResult::Done;
            m_made.append(p);
            return p;
        });
    RemotePageRegistry::add(QStringLiteral("UsersPage"), [](const RemotePageContext& c) {
        return new FakeUsersPage(c.body);
    });
    RemotePageRegistry::add(QStringLiteral("VideoStreamSet"), [](const RemotePageContext& c) {
        return new FakeHolder(c.body, c.host);
    });
}

void TestRemoteDialog::cleanupTestCase()
{
    for (const char* name : kFakeClasses)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    RemotePageRegistry::remove(QStringLiteral("UsersPage"));
    RemotePageRegistry::remove(QStringLiteral("VideoStreamSet"));
    delete m_texts;
    delete m_locator;
    delete m_db;
}

void TestRemoteDialog::init()
{
    m_adapter = new FakeDeviceAdapter;
    // The adapter has to be in place before a device logs in, as it supplies the login reply.
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    m_hub = new RecordingHub;
    // Drops the pointers to the pages of the test before, which were freed with its dialog.
    m_made.clear();
    m_failing.clear();
    // The settings object is shared by all tests here, so both flags are put back to a known value
    // before each one.
    Model_ServiceLocator::getSettings()->bool_support_company_neutral = false;
    Model_ServiceLocator::getSettings()->bool_support_company_Brelvane = false;
}

void TestRemoteDialog::cleanup()
{
    // The dialog refers to the device and the device works through the adapter, so they are torn
    // down in that order; the adapter is unregistered before it is deleted.
    m_dialog.reset();
    m_device.reset();
    delete m_hub;
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
}

// Meant to be called once per test: it replaces m_device, to which a dialog opened earlier would
// still refer.
std::unique_ptr<RemoteConfigDialogBase> TestRemoteDialog::open(const LoginRspBuilder& reply, quint32 channels)
{
    // Set before login(), which is when the adapter needs it.
    m_adapter->loginReply = reply.bytes();
    m_device = std::make_unique<TQDevice>();
    m_device->Name = QStringLiteral("recorder");
    m_device->User = QStringLiteral("admin");
    m_device->Password = QStringLiteral("secret1");
    m_device->ChannelNum = channels;
    m_device->login();
    // Status 101 completes the login, so the dialog is built on a device that already has a
    // connection handle.
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    return std::make_unique<RemoteConfigDialogBase>(m_device.get());
}

// Byte 0x78 set to 1 grants the right to change parameters. The tests of a missing right build the
// same reply without it.
LoginRspBuilder dvr() { return deviceReply(0x54510000, 0x00010300, 4).byteAt(0x78, 1); }
LoginRspBuilder nvr() { return deviceReply(0x54510300, 0x00010300, 4).byteAt(0x78, 1); }

void TestRemoteDialog::opensWithTheFirstPage_data()
{
    QTest::addColumn<LoginRspBuilder>("reply");
    QTest::addColumn<int>("first");
    QTest::newRow("dvr opens the live display") << dvr() << 0;
    QTest::newRow("nvr opens its IP channels") << nvr() << 1;
    QTest::newRow("camera opens the live display") << deviceReply(0x54510400, 0, 1).byteAt(0x78, 1) << 0;
}

void TestRemoteDialog::opensWithTheFirstPage()
{
    QFETCH(LoginRspBuilder, reply);
    QFETCH(int, first);
    m_dialog = open(reply);
    RemoteSetWidget* body = m_dialog->body();
    QCOMPARE(body->objectName(), QStringLiteral("remotesetWidget"));
    QVERIFY(!(m_dialog->windowFlags() & Qt::X11BypassWindowManagerHint));
    // Pages are made on demand: opening the dialog creates its first page and no other.
    QCOMPARE(m_made.size(), 1);
    QCOMPARE(body->currentIndex(), first);
    QCOMPARE(page(first)->queries, 1);
    QCOMPARE(page(first)->inits, 1);
    QCOMPARE(page(first)->pServerInfo->handle, m_device->devConnection());
    QVERIFY(page(first)->online());
    // The page asks the operator through the dialog.
    QCOMPARE(&page(first)->questions(), &body->questions());
    // The page points at the dialog's own record and not at a copy, which is how a later handle
    // reaches it.
    QVERIFY(page(first)->pServerInfo == body->serverInfo());
    QCOMPARE(body->serverInfo()->userName, QStringLiteral("admin"));
    QVERIFY(body->pageButton(first)->isChecked());
    // NumberedTexts renders text 648 as "t648" and so on. In these status lines t649 ends a
    // success and t650 a failure.
    QCOMPARE(status(), QStringLiteral("t648 %1 t649").arg(body->pageButton(first)->text()));
    QVERIFY(!body->needsQuery(first));
    QVERIFY(!body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
    QVERIFY(body->listTree()->sectionButtons[RemotePageCatalog::Display]->isChecked());
}

void TestRemoteDialog::showingPages()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    FakePage* network = page(6);
    QVERIFY(network);
    QCOMPARE(network->queries, 1);
    QCOMPARE(status(), QStringLiteral("t648 t622 t649"));
    QVERIFY(body->pageButton(6)->isChecked());
    QVERIFY(!body->pageButton(0)->isChecked());

    // Queried pages are not queried again; their status line is empty and
    // Save follows their unsaved edits.
    show(0);
    show(6);
    // The second showing leaves the count at 1: a page that was read successfully keeps its
    // values, unsaved edits included.
    QCOMPARE(network->queries, 1);
    QCOMPARE(status(), QString());
    QVERIFY(!body->saveButton()->isEnabled());
    // The edited mark belongs to page 6, so Save goes off on page 0 and comes back with page 6.
    edit(6);
    show(0);
    QVERIFY(!body->saveButton()->isEnabled());
    show(6);
    QVERIFY(body->saveButton()->isEnabled());

    // A failed query is repeated at every showing until one succeeds.
    show(17);
    FakePage* disks = page(17);
    QCOMPARE(disks->queries, 1);
    // The first query has succeeded, so the line below still reads as a success. Refresh then
    // makes the second query, which fails; the showings that follow make queries 3, 4 and 5. The
    // fifth succeeds, and the count stays at 5 from there on.
    disks->queryResult = PageResult::Failed;
    QCOMPARE(status(), QStringLiteral("t648 t630 t649"));
    body->brush();
    QCOMPARE(status(), QStringLiteral("t612 HDDPage t650"));
    show(0);
    show(17);
    QCOMPARE(disks->queries, 3);
    QCOMPARE(status(), QStringLiteral("t648 t630 t650"));
    show(0);
    show(17);
    QCOMPARE(disks->queries, 4);
    disks->queryResult = PageResult::Done;
    show(0);
    show(17);
    QCOMPARE(disks->queries, 5);
    show(0);
    show(17);
    QCOMPARE(disks->queries, 5);
}

void TestRemoteDialog::toolbarByPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("saveAll");
    QTest::newRow("network") << 6 << true << true << true;
    QTest::newRow("information has no Save") << 24 << true << false << true;
    QTest::newRow("firmware upgrade has none") << 26 << false << false << false;
}

void TestRemoteDialog::toolbarByPage()
{
    QFETCH(int, index);
    m_dialog = open(dvr());
    show(index);
    RemoteSetWidget* body = m_dialog->body();
    QCOMPARE(body->currentIndex(), index);
    // isVisibleTo asks whether the widget would be seen if the body were, so the dialog need not
    // be on screen. The button's parent is what is checked, since the button sits in a container
    // that is shown or hidden with it.
    QTEST(body->refreshButton()->parentWidget()->isVisibleTo(body), "refresh");
    QTEST(body->saveButton()->parentWidget()->isVisibleTo(body), "save");
    QTEST(body->saveAllButton()->parentWidget()->isVisibleTo(body), "saveAll");
}

void TestRemoteDialog::indicesWithoutAPage()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    // Page 28 has no registered class: its button does nothing.
    show(28);
    QCOMPARE(body->currentIndex(), 0);
    // clickButton takes an index straight from code, so it is tried with a negative one and with
    // others that yield no page; page 0 must stay current.
    for (int index : {-1, 20, 21, 28, 59})
        body->clickButton(index);
    QCOMPARE(body->currentIndex(), 0);
}

void TestRemoteDialog::previewsFollowThePage()
{
    m_dialog = open(dvr());
    show(15);
    FakePage* motion = page(15);
    QVERIFY(motion->running);
    show(6);
    QVERIFY(!motion->running);
    show(15);
    QVERIFY(motion->running);
    // One start for each of the two showings of page 15.
    QCOMPARE(motion->previewStarts, 2);

    // A Refresh stops the previews once per page it moves to.
    m_dialog->body()->brush();
    QVERIFY(!motion->running);
    // Started again by hand. The page has not changed since the last Refresh, so the next one must
    // leave the preview running, while the first one stopped it.
    motion->startPreview();
    m_dialog->body()->brush();
    QVERIFY(motion->running);

    // A page whose query failed gets no preview.
    page(15)->stopPreview();
    show(2);
    FakePage* zones = page(2);
    // The first showing of page 2 succeeded, so its preview is stopped by hand. Refresh then
    // fails, and returning to the page repeats the failing query; no start may come from either.
    zones->queryResult = PageResult::Failed;
    zones->stopPreview();
    m_dialog->body()->brush();
    show(6);
    show(2);
    QVERIFY(!zones->running);

    // Closing stops what runs.
    show(15);
    QVERIFY(motion->running);
    emit m_dialog->titleBar()->closeRequest();
    QVERIFY(!motion->running);
    // Closing by the title bar ends the dialog as accepted, unlike a rejection.
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
}

void TestRemoteDialog::abilityCheck_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<quint32>("ability");
    QTest::addColumn<bool>("sessionEnded");
    QTest::addColumn<bool>("offered");
    QTest::newRow("connected with bit 6") << 2 << quint32(1u << 6) << false << true;
    // Bit 7 alone is set here, so an ability word that is merely not zero does not pass.
    QTest::newRow("connected without bit 6") << 2 << quint32(1u << 7) << false << false;
    QTest::newRow("bit 6 but not connected") << 1 << quint32(1u << 6) << false << false;
    // The session released its records while the reply still announces
    // channels.
    QTest::newRow("session without records") << 2 << quint32(1u << 6) << true << false;
}

void TestRemoteDialog::abilityCheck()
{
    QFETCH(int, state);
    QFETCH(quint32, ability);
    QFETCH(bool, sessionEnded);
    QFETCH(bool, offered);
    m_dialog = open(nvr());
    // Only the last announced channel qualifies.
    QByteArray report;
    // Builds four records of 56 bytes, 224 in all, and leaves the first three zero apart from
    // their length, so the check has to look as far as the last channel.
    for (int ch = 0; ch < 4; ++ch) {
        QByteArray r(56, '\0');
        qToLittleEndian<quint32>(56, r.data());
        if (ch == 3) {
            // The fields are counted from offset 8: the state is at byte 36 and the ability word
            // at bytes 52 to 55, which is the very end of the record.
            r[8 + 28] = char(state);
            qToLittleEndian<quint32>(ability, r.data() + 8 + 44);
        }
        report += r;
    }
    FakeDeviceAdapter::postReport(m_device.get(), 611, report);
    if (sessionEnded)
        m_device->logout(false);
    ToastCounter toasts;
    show(2);
    QCOMPARE(page(2) != nullptr, offered);
    // When the page is refused the dialog stays on page 1, the one a recorder of this kind opens
    // with, and the clicked button does not remain checked.
    QCOMPARE(m_dialog->body()->currentIndex(), offered ? 2 : 1);
    QCOMPARE(m_dialog->body()->pageButton(2)->isChecked(), offered);
    QCOMPARE(toasts.texts(), offered ? QStringList() : QStringList{"t1753 t1754"});
}

void TestRemoteDialog::save_data()
{
    QTest::addColumn<PageResult>("result");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("atOnce");
    QTest::addColumn<bool>("enabledAtOnce");
    QTest::addColumn<bool>("flagStays");
    // A success first shows a waiting line with both buttons off. The edited mark is cleared when
    // the wait ends, not at the click.
    QTest::newRow("saved") << PageResult::Done << true << "t613 NetworkPage t651, t652" << false << false;
    // With Stopped the page deals with the save itself: the status line keeps the text from
    // showing the page, and the edits stay marked although both buttons are off.
    QTest::newRow("handled by the page") << PageResult::Stopped << true << "t648 t622 t649" << false << true;
    QTest::newRow("failed") << PageResult::Failed << true << "t613 t650" << true << true;
    // The page would report success, but without the right it is not asked at all, so saves stays
    // 0 and the edits remain.
    QTest::newRow("no parameter right") << PageResult::Done << false << "t1482" << true << true;
}

void TestRemoteDialog::save()
{
    QFETCH(PageResult, result);
    QFETCH(bool, right);
    QFETCH(QString, atOnce);
    QFETCH(bool, enabledAtOnce);
    QFETCH(bool, flagStays);
    // The reply without byte 0x78 still opens page 6; the right matters when saving.
    m_dialog = open(right ? dvr() : deviceReply(0x54510000, 0x00010300, 4));
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    page(6)->setResult = result;
    edit(6);
    QVERIFY(body->saveButton()->isEnabled());
    body->saveButton()->click();
    QCOMPARE(page(6)->saves, right ? 1 : 0);
    QCOMPARE(status(), atOnce);
    QCOMPARE(body->saveButton()->isEnabled(), enabledAtOnce);
    QCOMPARE(body->saveAllButton()->isEnabled(), enabledAtOnce);
    if (result == PageResult::Done && right) {
        // The end of the wait replaces the waiting line; the edited mark is checked after that,
        // once it has been cleared.
        QTRY_COMPARE(status(), QStringLiteral("t613 t649"));
        QVERIFY(!body->saveButton()->isEnabled());
    }
    QCOMPARE(edits().edited(6), flagStays);
    if (result == PageResult::Stopped) {
        // The next edit on any page enables both.
        edit(6);
        QVERIFY(body->saveButton()->isEnabled() && body->saveAllButton()->isEnabled());
    }
}

void TestRemoteDialog::saveAll()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    show(17);
    // One page fails and one succeeds, so the result must be reported as a failure while page 6
    // still loses its edited mark.
    page(17)->setResult = PageResult::Failed;
    edit(6);
    edit(17);
    body->saveAllButton()->click();
    QCOMPARE(status(), QStringLiteral("t614, t652"));
    // A failing page does not keep the others from being written: both are asked once.
    QCOMPARE(page(6)->saves, 1);
    QCOMPARE(page(17)->saves, 1);
    QVERIFY(!body->saveAllButton()->isEnabled());
    QTRY_COMPARE(status(), QStringLiteral("t614 t650"));
    QVERIFY(!edits().edited(6));
    QVERIFY(edits().edited(17));
    QVERIFY(body->saveButton()->isEnabled()); // the failed page is shown
    QVERIFY(body->saveAllButton()->isEnabled());

    // Nothing changed any more.
    page(17)->setResult = PageResult::Done;
    // Page 17 is the one still marked; now that it succeeds, the second run ends as a success and
    // both buttons go off.
    body->allParamSetSlot();
    QTRY_COMPARE(status(), QStringLiteral("t614 t649"));
    QVERIFY(!body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
}

// A page whose Save acts on the device (a factory reset) is left to its own
// Save: its edits offer no Save All, and Save All elsewhere does not save it.
void TestRemoteDialog::saveAllPassesByAPageThatActsOnTheDevice()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    show(17);
    // withAll set to false makes the page decline to take part in Save All; its own Save stays
    // available.
    page(17)->withAll = false;
    edit(17);
    QVERIFY(body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
    show(6);
    edit(6);
    QVERIFY(body->saveAllButton()->isEnabled());
    body->saveAllButton()->click();
    QCOMPARE(page(6)->saves, 1);
    QCOMPARE(page(17)->saves, 0);
    // Its edits are still there, and are no failure of Save All.
    QTRY_COMPARE(status(), QStringLiteral("t614 t649"));
    QVERIFY(edits().edited(17));
    QVERIFY(!body->saveAllButton()->isEnabled());
    show(17);
    QVERIFY(body->saveButton()->isEnabled());
    body->saveButton()->click();
    QCOMPARE(page(17)->saves, 1);
}

void TestRemoteDialog::pageWordsItsOwnSave_data()
{
    QTest::addColumn<PageResult>("result");
    QTest::addColumn<QString>("atOnce");
    QTest::addColumn<QString>("after");
    // For a success the page's words appear after the wait and take the place of the plain closing
    // line; for a failure they appear at once and stay.
    QTest::newRow("saved") << PageResult::Done << "t613 NetworkPage t651, t652" << "restored: Display.";
    QTest::newRow("failed or declined") << PageResult::Failed << "nothing restored." << "nothing restored.";
}

void TestRemoteDialog::pageWordsItsOwnSave()
{
    QFETCH(PageResult, result);
    QFETCH(QString, atOnce);
    QFETCH(QString, after);
    m_dialog = open(dvr());
    show(6);
    page(6)->setResult = result;
    page(6)->savedWords = QStringLiteral("restored: Display.");
    page(6)->failedWords = QStringLiteral("nothing restored.");
    edit(6);
    m_dialog->body()->saveButton()->click();
    QCOMPARE(status(), atOnce);
    QTRY_COMPARE(status(), after);
    QCOMPARE(m_dialog->body()->saveButton()->isEnabled(), result != PageResult::Done);
}

void TestRemoteDialog::saveAllWithoutTheRight()
{
    m_dialog = open(deviceReply(0x54510000, 0x00010300, 4));
    show(6);
    edit(6);
    // The slot is called directly. Refusing must leave the button enabled, because the edits are
    // still unsaved.
    m_dialog->body()->allParamSetSlot();
    QCOMPARE(status(), QStringLiteral("t1482"));
    QCOMPARE(page(6)->saves, 0);
    QVERIFY(m_dialog->body()->saveAllButton()->isEnabled());
}

void TestRemoteDialog::refresh()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    edit(6);
    body->refreshButton()->click();
    // One query came from showing the page, the second from Refresh, which reads again in spite of
    // unsaved edits and drops them.
    QCOMPARE(page(6)->queries, 2);
    QCOMPARE(status(), QStringLiteral("t612 NetworkPage t649"));
    QVERIFY(!edits().edited(6));
    QVERIFY(!body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
    // Edits must be listened to again after the read, or the operator's next change would not
    // enable Save.
    QVERIFY(edits().listening());
    QVERIFY(body->refreshButton()->isEnabled());
}

void TestRemoteDialog::defaults()
{
    m_dialog = open(dvr());
    show(6);
    QString before = status();
    m_dialog->body()->defaultButton()->click();
    QCOMPARE(page(6)->defaults, 1);
    // A Default with nothing to say leaves the status line alone and does not count as an edit.
    QCOMPARE(status(), before);
    QVERIFY(!m_dialog->body()->saveButton()->isEnabled());
}

// A read whose page has more to say (records of a size it does not know)
// puts the page's words up in place of the plain success, a Default too.
void TestRemoteDialog::readsSayWhatThePageSaid()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    page(6)->said = QStringLiteral("Record 516 came short");
    body->refreshButton()->click();
    QCOMPARE(status(), QStringLiteral("Record 516 came short"));
    // The tooltip carries the same text as the line, which may have been shortened to fit.
    QCOMPARE(body->statusLabel()->toolTip(), status());
    // Emptied first, so that the same words in the next check can only have been put there by
    // Default.
    body->statusLabel()->setText(QString());
    body->defaultButton()->click();
    QCOMPARE(status(), QStringLiteral("Record 516 came short"));
    // Once the page has nothing to add, the plain success line must return.
    page(6)->said.clear();
    body->refreshButton()->click();
    QCOMPARE(status(), QStringLiteral("t612 NetworkPage t649"));
}

void TestRemoteDialog::statusLineRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("elided");
    const QString word = QStringLiteral("word ");
    QTest::newRow("one row") << word.repeated(2).trimmed() << 1 << false;
    // Five words fit on a row at the width used below, so nine words fill two rows as five and
    // four; forty need far more than two.
    QTest::newRow("two rows, as they fit") << word.repeated(9).trimmed() << 2 << false;
    QTest::newRow("more than two: the second ends in an ellipsis") << word.repeated(40).trimmed() << 2 << true;
}

// The status line's rows at a width of a few words: never more than two,
// the second one elided when the text needs more.
void TestRemoteDialog::statusLineRows()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(bool, elided);
    QFont font;
    // Five words and a closing space: a sixth word does not fit, as it needs more room than that
    // space.
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("word word word word word "));
    const QStringList shown = StatusLine::shownRows(text, font, width, 2);
    QCOMPARE(shown.size(), rows);
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), elided);
    for (const QString& row : shown)
        QVERIFY(QFontMetrics(font).horizontalAdvance(row) <= width);
    // Joined by a space, the rows must give back the whole text: wrapping drops the space at the
    // break and nothing else.
    if (!elided)
        QCOMPARE(shown.join(QLatin1Char(' ')), text);
}

// A device-side test's answer is shown, but offers neither Save nor Save
// All; an edit offers Save All only while some page has edits Save All
// writes, and a page shown afterwards sets it by them too.
void TestRemoteDialog::aTestsAnswerIsNoEdit()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    page(6)->postTestAnswer();
    // Delivers the posted answer now, so the checks below see its effect and not merely a queue
    // that has yet to run.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
    edit(6);
    QVERIFY(body->saveButton()->isEnabled());
    QVERIFY(body->saveAllButton()->isEnabled());
    // The page's edits went away without a Save (a search that writes its
    // condition clears them): the next page shown offers no Save All.
    edits().setEdited(6, false);
    show(17);
    QVERIFY(!body->saveButton()->isEnabled());
    QVERIFY(!body->saveAllButton()->isEnabled());
}

void TestRemoteDialog::passwordRefusal_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<QString>("passwordAfter");
    QTest::addColumn<int>("switchAfter");
    // Five characters are refused. Yes keeps "abcde" and the switch so that the operator can
    // correct them; Cancel empties the field and sets the switch back to 0.
    QTest::newRow("yes keeps the entry to correct") << true << "t794" << "abcde" << 1;
    QTest::newRow("cancel resets to no password") << false << "" << "" << 0;
}

void TestRemoteDialog::passwordRefusal()
{
    QFETCH(bool, yes);
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(23);
    // FakeUsersPage declares no Q_OBJECT, which qobject_cast would need, so the type is found with
    // dynamic_cast.
    auto* users = dynamic_cast<FakeUsersPage*>(body->page(23));
    QVERIFY(users);
    QCOMPARE(users->reconnects, 1);
    users->onOff->setCurrentIndex(1);
    users->password->setText("abcde");
    users->confirmation->setText("abcde");
    edit(23);
    QString asked;
    // Queued before the click, because click() does not return while the box is open.
    answerNextBox(yes, &asked);
    body->saveButton()->click();
    QCOMPARE(asked, QStringLiteral("t653"));
    // The rules run ahead of the page's save, so a refused entry does not reach the page.
    QCOMPARE(users->saves, 0);
    QTEST(status(), "statusAfter");
    QTEST(users->password->text(), "passwordAfter");
    QTEST(users->onOff->currentIndex(), "switchAfter");
    QVERIFY(body->saveButton()->isEnabled());

    // Six characters pass.
    users->onOff->setCurrentIndex(1);
    // Six characters lie just past the limit. The switch is set once more because the Cancel row
    // has reset it.
    users->password->setText("abcdef");
    users->confirmation->setText("abcdef");
    body->saveButton()->click();
    QCOMPARE(users->saves, 1);
}

void TestRemoteDialog::saveAllBringsTheUsersPageForward()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(23);
    auto* users = dynamic_cast<FakeUsersPage*>(body->page(23));
    users->onOff->setCurrentIndex(1);
    users->password->setText("abc");
    users->confirmation->setText("abc");
    edit(23);
    show(6);
    QCOMPARE(body->currentIndex(), 6);
    // Starts at -1, which is no page, so the check also fails if the box does not come up.
    int shownWhenAsked = -1;
    // Capturing by reference works because the slot below waits for the box, so the lambda runs
    // while the locals still exist.
    QTimer::singleShot(0, [&] {
        shownWhenAsked = body->currentIndex();
        QApplication::activeModalWidget()->findChild<Widget_ConfirmBox*>()->cancelButton()->click();
    });
    body->allParamSetSlot();
    // The users page must be in front when its question comes up, although page 6 was shown when
    // Save All began.
    QCOMPARE(shownWhenAsked, 23);
    QVERIFY(body->pageButton(23)->isChecked());
    QVERIFY(!body->pageButton(6)->isChecked());
    QCOMPARE(users->saves, 0);
}

void TestRemoteDialog::newSessionNewHandle()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    void* first = m_device->devConnection();
    QCOMPARE(page(6)->pServerInfo->handle, first);
    QVERIFY(page(6)->online());

    // The loss is reported straight to the body while the device still holds its session, so
    // Refresh and the pages' state can be checked apart from a login.
    body->deviceConnectStatus(false);
    QVERIFY(body->refreshButton()->isEnabled());
    QVERIFY(!page(6)->online());

    m_device->logout(false);
    m_device->login();
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    // The test means something only if the handle has really changed, so that is checked first.
    QVERIFY(m_device->devConnection() != first);
    QVERIFY(body->refreshButton()->isEnabled());
    QCOMPARE(page(6)->pServerInfo->handle, m_device->devConnection());
    QVERIFY(page(6)->online());
    // Page 0 is not shown; the new session must reach the pages in the background too.
    QVERIFY(page(0)->online());
    QCOMPARE(body->serverInfo()->handle, m_device->devConnection());
    // Shown again, not from a page button: no button stays checked.
    QCOMPARE(body->currentIndex(), 6);
    QVERIFY(!body->pageButton(6)->isChecked());
}

void TestRemoteDialog::sectionHeaderOpensAndCloses()
{
    m_dialog = open(dvr());
    ListTreeWidget* tree = m_dialog->body()->listTree();
    QPushButton* network = tree->sectionButtons[RemotePageCatalog::Network];
    const int before = tree->height();
    // Read while the section is closed: the list already has its full height, which is what
    // opening adds to the tree.
    const int list = tree->sectionLists[RemotePageCatalog::Network]->height();
    QVERIFY(list > 0);
    network->click();
    QCOMPARE(tree->height(), before + list);
    QVERIFY(tree->sectionLists[RemotePageCatalog::Network]->isVisibleTo(tree));
    network->click();
    QCOMPARE(tree->height(), before);
    QVERIFY(!tree->sectionLists[RemotePageCatalog::Network]->isVisibleTo(tree));
}

// The end of Save's wait clears the page that was saved, even when the
// operator moved on to another edited page meanwhile.
void TestRemoteDialog::saveTimerClearsTheSavedPage()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    show(17);
    // Both pages are edited before Save is pressed, so clearing the wrong one when the wait ends
    // would show.
    edit(17);
    show(6);
    edit(6);
    body->saveButton()->click();
    QCOMPARE(page(6)->saves, 1);
    // Moves on while the save of page 6 is still waiting; the status line and the edited marks are
    // settled later.
    show(17);
    QTRY_COMPARE(status(), QStringLiteral("t613 t649"));
    QVERIFY(!edits().edited(6));
    QVERIFY(edits().edited(17));
    QVERIFY(body->saveAllButton()->isEnabled());
    // Page 17 kept its mark, so Save All still finds something to write.
    body->allParamSetSlot();
    QCOMPARE(page(17)->saves, 1);
}

// A page whose last query failed holds no values of the device: neither Save
// nor Save All writes it.
void TestRemoteDialog::pageWithAFailedQueryIsNotSaved()
{
    // Filled before the dialog opens, since the factory reads the list when it makes the page; the
    // very first query of page 17 fails.
    m_failing << QStringLiteral("HDDPage");
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    show(6);
    show(17);
    QCOMPARE(status(), QStringLiteral("t648 t630 t650"));
    edit(17);
    body->paramSetSlot();
    QCOMPARE(page(17)->saves, 0);
    // The refusal reads as a failed save with a reason added, and Save stays enabled because the
    // edits are kept.
    QCOMPARE(status(), QStringLiteral("t613 t650 t4862"));
    QVERIFY(body->saveButton()->isEnabled());

    edit(6);
    // Page 6 can be saved and page 17 cannot: the one is written, the other is passed by and named
    // in the final line, and the whole counts as a failure.
    body->allParamSetSlot();
    QCOMPARE(page(6)->saves, 1);
    QCOMPARE(page(17)->saves, 0);
    QTRY_COMPARE(status(), QStringLiteral("t614 t650 HDDPage: t4862"));
    QVERIFY(edits().edited(17));

    // Once a query succeeded it is saved again.
    page(17)->queryResult = PageResult::Done;
    body->brush();
    // Marked once more because the successful Refresh dropped the edits.
    edit(17);
    body->paramSetSlot();
    QCOMPARE(page(17)->saves, 1);
}

void TestRemoteDialog::heldPages()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    // The dialog made the main stream page itself: the holder leaves it.
    show(5);
    // QPointer turns null when the page is freed, which the last check of this test relies on.
    QPointer<ParamDlg> own = body->page(5);
    QVERIFY(own);
    body->pageButton(7)->click();
    auto* tabs = static_cast<FakeHolder*>(body->page(7));
    QVERIFY(tabs);
    // Page 5 existed already, so the holder received pages 8 and 9 alone and page 5 has no holder.
    QCOMPARE(tabs->tabs.size(), 2);
    QCOMPARE(body->page(5), own.data());
    QVERIFY(!body->holderOf(5));
    QPointer<ParamDlg> sub = body->page(8);
    QPointer<ParamDlg> mobile = body->page(9);
    QCOMPARE(body->holderOf(8), static_cast<ParamDlg*>(tabs));
    QCOMPARE(sub->parent(), static_cast<QObject*>(tabs));
    // A held page is given the dialog's record and questions just like one the dialog shows
    // itself.
    QVERIFY(sub->pServerInfo == body->serverInfo());
    QVERIFY(sub->online());
    QCOMPARE(&sub->questions(), &body->questions());
    QCOMPARE(static_cast<FakePage*>(sub.data())->inits, 1);

    // Showing a held page shows its holder; the held page is the one saved.
    tabs->tab = 1;
    // Tab 1 is page 9 here. The stack shows the holder, while the current index is the one
    // shownPageIndex reports, so querying and saving go to page 9 and not to the holder.
    body->clickButton(9);
    auto* stack = body->findChild<QStackedWidget*>();
    QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(tabs));
    QCOMPARE(body->currentIndex(), 9);
    QCOMPARE(static_cast<FakePage*>(mobile.data())->queries, 1);
    edit(9);
    body->paramSetSlot();
    QCOMPARE(static_cast<FakePage*>(mobile.data())->saves, 1);
    QCOMPARE(tabs->saves, 0);
    QTRY_COMPARE(status(), QStringLiteral("t613 t649"));
    QVERIFY(!edits().edited(9));

    // The dialog's end frees each held page once (a second free is fatal
    // under the address sanitizer).
    m_dialog.reset();
    QVERIFY(!sub && !mobile && !own);
}

void TestRemoteDialog::everyWayOutStopsPreviews_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("rejected from code") << "reject";
    QTest::newRow("destroyed without ending") << "destroy";
}

void TestRemoteDialog::everyWayOutStopsPreviews()
{
    QFETCH(QString, way);
    m_dialog = open(dvr());
    show(15);
    FakePage* motion = page(15);
    QVERIFY(motion->running);
    int stops = 0;
    // The count is kept in a local variable because the page is gone by the time it is read.
    motion->stopsSeen = &stops;
    int stopsWhenGone = -1;
    // Notes how many stops had come by the time the page was destroyed, so a stop that comes too
    // late can be told from one in time.
    QObject::connect(motion, &QObject::destroyed, [&] { stopsWhenGone = stops; });
    // For "destroy" no branch applies: the dialog is freed below without having ended.
    if (way == "close")
        emit m_dialog->titleBar()->closeRequest();
    else if (way == "escape")
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    else if (way == "reject")
        m_dialog->reject();
    if (way != "destroy")
        QCOMPARE(stops, 1);
    // Stopped before the page goes, and not a second time.
    m_dialog.reset();
    // One stop in each case: ending the dialog first must not lead to another when it is
    // destroyed.
    QCOMPARE(stopsWhenGone, 1);
    QCOMPARE(stops, 1);
}

void TestRemoteDialog::dialogDropsTheUpgradeLink()
{
    struct Upgrade : TQFtpUpgradeDialog
    {
        void updateDialog(int) override {}
    } upgrade;
    m_dialog = open(dvr());
    // The device holds a plain pointer to an object on this test's stack, and the device lives on
    // until cleanup; the dialog has to clear the link as it goes.
    m_device->m_ftpUpgradeDialog = &upgrade;
    m_dialog.reset();
    QVERIFY(!m_device->m_ftpUpgradeDialog);
}

void TestRemoteDialog::newHandleReachesPagesInsidePages()
{
    m_dialog = open(dvr());
    RemoteSetWidget* body = m_dialog->body();
    body->pageButton(7)->click();
    auto* tabs = static_cast<FakeHolder*>(body->page(7));
    // The inner page was handed no record and no questions: it reads and
    // asks through its holder's.
    QVERIFY(!tabs->inner->pServerInfo);
    // Without a record of its own the inner page must look to its holder, so it follows a loss and
    // a new login with nothing having to notify it.
    QVERIFY(tabs->inner->online());
    QCOMPARE(&tabs->inner->questions(), &body->questions());
    m_device->logout(false);
    body->deviceConnectStatus(false);
    QVERIFY(!tabs->inner->online());
    // Page 8 is held too, but it was handed the record, so it takes the other way to the same
    // state.
    QVERIFY(!body->page(8)->online());
    m_device->login();
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    QVERIFY(m_device->devConnection());
    QVERIFY(tabs->inner->online());
    QCOMPARE(body->page(8)->pServerInfo->handle, m_device->devConnection());
}

void TestRemoteDialog::questionsShowTheirBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("answer");
    // The shown column is the exact string from frameShown: class, text, a bar, title and then the
    // window's traits.
    const QString question = QStringLiteral("Widget_ConfirmBox t153 | t1631 modal on top");
    QTest::newRow("yes or no: Yes") << "ask" << "yes" << "" << question << "yes";
    QTest::newRow("yes or no: Cancel") << "ask" << "cancel" << "" << question << "no";
    QTest::newRow("notice") << "tell" << "yes" << "" << question << "";
    // This box has no title, hence the two spaces after the bar.
    const QString small = QStringLiteral("Confirm_Widget t2141 |  modal on top");
    QTest::newRow("OK or Cancel: OK") << "confirm" << "ok" << "" << small << "yes";
    QTest::newRow("OK or Cancel: Cancel") << "confirm" << "cancel" << "" << small << "no";
    const QString check = QStringLiteral("Widget_Check_Password  |  modal on top");
    QTest::newRow("password: typed") << "password" << "ok" << "sim-pass" << check << "yes";
    QTest::newRow("password: cancelled") << "password" << "cancel" << "sim-pass" << check << "no";
    const QString current = QStringLiteral("CheckCurrentPassword  | Password Verification modal on top");
    QTest::newRow("current password: typed") << "current" << "ok" << "secret" << current << "secret";
    // "none" stands for an empty optional, so a cancelled question is told apart from an empty
    // password.
    QTest::newRow("current password: cancelled") << "current" << "cancel" << "secret" << current << "none";
    const QString chooser = QStringLiteral("QFileDialog t118(*.sw*) | t119 modal on top");
    QTest::newRow("file: chosen") << "file" << "ok" << "b.sw" << chooser << "b.sw";
    QTest::newRow("file: cancelled") << "file" << "cancel" << "b.sw" << chooser << "";
    const QString form = QStringLiteral("Widget_DialogBase form | t202 modal on top");
    // The code and, if an object came back with it, the word "handed"; the cancelled form gives
    // its code alone.
    QTest::newRow("form: OK") << "form" << "ok" << "" << form << "1 handed";
    QTest::newRow("form: Cancel") << "form" << "cancel" << "" << form << "-1";
}

void TestRemoteDialog::questionsShowTheirBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, press);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both files exist on disk. The dialog starts from a.sw and b.sw is picked, so an answer that
    // merely repeats the proposal would fail.
    for (const char* name : {"a.sw", "b.sw"})
        QVERIFY(QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));
    const QString typedPath = kind == QLatin1String("file") ? dir.filePath(typed) : typed;

    DialogQuestions questions;
    QString seen;
    // Starts the watcher before any question is asked, as each of the calls below blocks until it
    // is answered.
    answerNextFrame(press, typedPath, &seen);
    QString answered;
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); };
    if (kind == QLatin1String("ask")) {
        answered = yesNo(questions.ask(QStringLiteral("t153"), QStringLiteral("t1631")));
    } else if (kind == QLatin1String("tell")) {
        questions.tell(QStringLiteral("t153"), QStringLiteral("t1631"));
    } else if (kind == QLatin1String("confirm")) {
        answered = yesNo(questions.confirm(QStringLiteral("t2141")));
    } else if (kind == QLatin1String("password")) {
        answered = yesNo(questions.checkPassword(QStringLiteral("sim-pass")));
    } else if (kind == QLatin1String("current")) {
        const std::optional<QString> text = questions.askCurrentPassword();
        // Keeps a cancelled question apart from one answered with an empty text.
        answered = text ? *text : QStringLiteral("none");
    } else if (kind == QLatin1String("file")) {
        const QString file =
            questions.openFile(QStringLiteral("t119"), dir.filePath(QStringLiteral("a.sw")), QStringLiteral("t118(*.sw*)"));
        answered = file.isEmpty() ? QString() : QFileInfo(file).fileName();
        if (!file.isEmpty())
            QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    } else if (kind == QLatin1String("form")) {
        auto* content = new Widget_DialogBase;
        content->setObjectName(QStringLiteral("form"));
        // Watches the form: showForm takes it over and must have freed it by the time it returns,
        // accepted or cancelled.
        QPointer<Widget_DialogBase> alive(content);
        PageQuestions::FormAnswer reply = questions.showForm(content, QStringLiteral("t202"));
        answered = QString::number(reply.code) + (reply.handed ? QStringLiteral(" handed") : QString());
        QVERIFY(!alive);
    }
    QCOMPARE(seen, shown);
    QCOMPARE(answered, answer);
    // No question may leave a modal window behind, which would block the next one.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestRemoteDialog)
#include "tst_remote_dialog.moc"
