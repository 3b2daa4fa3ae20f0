// The configuration dialog of the demo devices as the operator uses it, in
// an edition that offers a recorder's reboot and the disk format: a
// recorder rebooted, a disk formatted through its question, a user added
// on a recorder of IP cameras in one of its free slots (and a password too
// short for it refused), the restart users of the reboot schedule, which
// are the device's own accounts, and a firmware sent to a camera.
#include <OperatorClient.h>

#include <CheckCurrentPassword.h>
#include <FirmwareImages.h>
#include <FirmwareUpdatePage.h>
#include <ParamStore.h>
#include <SimDevice.h>
#include <Widget_Check_Password.h>
#include <Widget_ConfirmBox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kAnswerMs = 30000;
const QString kDevicePassword = QStringLiteral("demo1234");

// Runs `steps` once a modal window holding a W is shown, inside that
// window's event loop (the verb that opened it is held up until it ends).
template <class W>
void whenShown(std::function<void(W*)> steps)
{
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        W* content = modal && modal->isVisible() ? modal->findChild<W*>() : nullptr;
        if (!content)
            return;
        poll->stop();
        poll->deleteLater();
        steps(content);
    });
    poll->start();
}

// The device's password asked again before a reboot or a format.
void answerDevicePassword()
{
    whenShown<Widget_Check_Password>([](Widget_Check_Password* asked) {
        tqtest::OperatorClient& op = tqtest::OperatorClient::get();
        op.typeInto(asked->passwordEdit(), kDevicePassword);
        op.click(asked->okButton());
    });
}

// The account records of a simulated device as it holds them now.
std::vector<devsim::Bytes> accountsOf(devsim::SimDevice* device)
{
    return device->params().current(505).items;
}

QString textAt(const devsim::Bytes& record, size_t at, size_t field)
{
    if (record.size() < at + field)
        return QString();
    const char* p = reinterpret_cast<const char*>(record.data() + at);
    return QString::fromLatin1(p, int(qstrnlen(p, uint(field))));
}

} // namespace

class TestRemoteMaintainOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // Shows a page of the dialog by its button, opening its section first.
    bool showPage(const QString& section, const QString& page);
    // The rows of the list a combo box drops down, as the operator reads it.
    QStringList dropDownRows(QWidget* combo);
    // Chooses an entry of the combo box labelled `label`.
    bool choose(const QString& label, const QString& entry);

private slots:
    void initTestCase();
    void recorderReboots();
    void diskFormatted();
    void userAddedOnARecorder();
    void restartUsersAreTheDevicesAccounts();
    void firmwareUpgradeLeavesNothingToStop();
};

bool TestRemoteMaintainOperatorGl::showPage(const QString& section, const QString& page)
{
    // A button the pointer reaches (a dialog closed before may leave
    // buttons of the same texts that are no longer on the screen).
    const auto reached = [](QWidget* w) {
        QWidget* hit = QApplication::widgetAt(w->mapToGlobal(w->rect().center()));
        return qobject_cast<QPushButton*>(w) && (hit == w || w->isAncestorOf(hit));
    };
    const auto pageButton = [&]() -> QWidget* {
        for (QWidget* w : op.widgetsWithText(page))
            if (reached(w))
                return w;
        return nullptr;
    };
    // The section's pages are listed once its header is pressed.
    QWidget* button = nullptr;
    bool opened = false;
    op.waitUntil(
        [&] {
            if ((button = pageButton()) != nullptr)
                return true;
            if (!opened)
                for (QWidget* w : op.widgetsWithText(section))
                    if (!opened && reached(w))
                        opened = op.click(w);
            return false;
        },
        kAnswerMs);
    if (!button)
        qWarning() << "no page" << page << "in" << section << (opened ? "(opened)" : "(not found)");
    return button && op.click(button);
}

QStringList TestRemoteMaintainOperatorGl::dropDownRows(QWidget* combo)
{
    QStringList rows;
    auto* box = qobject_cast<QComboBox*>(combo);
    if (!box || !op.click(box))
        return rows;
    op.waitUntil([box] { return box->view()->isVisible(); }, 5000);
    QAbstractItemView* view = box->view();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows << view->model()->index(r, 0).data().toString();
    op.key(Qt::Key_Escape);
    op.waitUntil([box] { return !box->view()->isVisible(); }, 5000);
    return rows;
}

bool TestRemoteMaintainOperatorGl::choose(const QString& label, const QString& entry)
{
    QWidget* field = op.fieldLabelled(label);
    auto* box = qobject_cast<QComboBox*>(field);
    if (!box) {
        qWarning() << label << "labels" << field;
        return false;
    }
    if (!op.click(box))
        return false;
    if (!op.waitUntil([box] { return box->view()->isVisible(); }, 5000)) {
        qWarning() << label << "drops down no list";
        return false;
    }
    QAbstractItemView* view = box->view();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == entry)
            return op.click(view->viewport(), view->visualRect(view->model()->index(r, 0)).center())
                   && op.waitUntil([box, entry] { return box->currentText() == entry; }, 5000);
    qWarning() << label << "offers no" << entry;
    return false;
}

void TestRemoteMaintainOperatorGl::initTestCase()
{
    // The demo recorder announces a firmware on its FTP source once it has
    // logged in; its window goes away as the operator sends it away.
    QVERIFY(op.showDeviceTree());
}

// The recorder's maintenance page offers its reboot; the device's password
// and the question come first, and the status line tells the outcome.
void TestRemoteMaintainOperatorGl::recorderReboots()
{
    QString asked;
    bool restarting = false;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget*) {
        QVERIFY(showPage(QStringLiteral("Advanced"), QStringLiteral("Maintenance")));
        QWidget* reboot = op.findText(QStringLiteral("Reboot"), kAnswerMs);
        QVERIFY(reboot);
        answerDevicePassword();
        whenShown<Widget_ConfirmBox>([&](Widget_ConfirmBox*) { op.answerQuestion(QStringLiteral("Yes"), &asked); });
        QVERIFY(op.click(reboot));
        restarting = op.findText(QStringLiteral("The device is restarting."), kAnswerMs, true) != nullptr;
    }));
    QCOMPARE(asked, QStringLiteral("The device will reboot. Continue?"));
    QVERIFY(restarting);
}

// A disk of the recorder picked, the format asked for and confirmed: the
// device reports its progress and the status line its end.
void TestRemoteMaintainOperatorGl::diskFormatted()
{
    QString asked;
    bool formatted = false;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget*) {
        QVERIFY(showPage(QStringLiteral("Device"), QStringLiteral("Disks")));
        QTableWidget* disks = nullptr;
        QVERIFY(op.waitUntil(
            [&] {
                for (QTableWidget* t : QApplication::activeModalWidget()->findChildren<QTableWidget*>())
                    if (t->isVisible() && t->rowCount() > 0)
                        disks = t;
                return disks != nullptr;
            },
            kAnswerMs));
        const QRect first = disks->visualRect(disks->model()->index(0, 1));
        QVERIFY(op.click(disks->viewport(), first.center()));
        QWidget* format = op.findText(QStringLiteral("Format"), 5000);
        QVERIFY(format);
        answerDevicePassword();
        whenShown<Widget_ConfirmBox>([&](Widget_ConfirmBox*) { op.answerQuestion(QStringLiteral("Yes"), &asked); });
        QVERIFY(op.click(format));
        formatted = op.findText(QStringLiteral("The disk was formatted."), kAnswerMs, true) != nullptr;
    }));
    QCOMPARE(asked, QStringLiteral("Formatting erases every recording on the chosen disks. Continue?"));
    QVERIFY(formatted);
}

// A recorder of IP cameras sends its free account slots: one of them becomes
// a user with a password of the recorder's length, which the device then
// holds; a password too short is refused before anything is sent.
void TestRemoteMaintainOperatorGl::userAddedOnARecorder()
{
    devsim::SimDevice* nvr = op.device(QStringLiteral("Demo NVR"));
    QVERIFY(nvr);
    QString refusal;
    size_t writesBeforeShort = 0, writesAfterShort = 0;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo NVR"), [&](QWidget*) {
        QVERIFY(showPage(QStringLiteral("System"), QStringLiteral("Users")));
        QVERIFY(op.clickItem(QStringLiteral("user1")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User Name")), QStringLiteral("alice")));
        QVERIFY(choose(QStringLiteral("User Enable"), QStringLiteral("On")));
        QVERIFY(choose(QStringLiteral("Password Enable"), QStringLiteral("On")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("alice123")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Confirm")), QStringLiteral("alice123")));
        // Changing an account asks for the administrator's password.
        whenShown<CheckCurrentPassword>([](CheckCurrentPassword* asked) {
            tqtest::OperatorClient& o = tqtest::OperatorClient::get();
            o.typeInto(asked->passwordEdit(), kDevicePassword);
            o.click(asked->okButton());
        });
        // The edits reach the dialog through its event loop: Save is
        // clicked once it offers itself.
        QWidget* save = op.findText(QStringLiteral("Save"));
        QVERIFY(save);
        QVERIFY(op.waitUntil([&] { return save->isEnabled(); }, kAnswerMs));
        QVERIFY(op.click(save));
        QVERIFY(op.waitUntil(
            [&] {
                const auto users = accountsOf(nvr);
                return users.size() > 1 && textAt(users[1], 24, 10) == QLatin1String("alice");
            },
            kAnswerMs));
        // The device holds the account before the client has its answer:
        // the page takes input again once the dialog has it.
        QWidget* passwordField = op.fieldLabelled(QStringLiteral("Password"));
        QVERIFY(passwordField);
        QVERIFY(op.waitUntil([&] { return passwordField->isEnabled(); }, kAnswerMs));

        // Three characters: the recorder wants eight. They are typed while
        // the status line still says the save is on its way, and stay an
        // edit once it says the save succeeded.
        writesBeforeShort = nvr->params().writes().size();
        QVERIFY(op.typeInto(passwordField, QStringLiteral("abc")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Confirm")), QStringLiteral("abc")));
        QVERIFY(op.findText(QStringLiteral("Save succeeded."), kAnswerMs));
        QVERIFY(save->isEnabled());
        whenShown<Widget_ConfirmBox>([&](Widget_ConfirmBox*) { op.answerQuestion(QStringLiteral("Yes"), &refusal); });
        QVERIFY(op.waitUntil([&] { return save->isEnabled(); }, kAnswerMs));
        QVERIFY(op.click(save));
        QVERIFY(op.waitUntil([&] { return !refusal.isEmpty(); }, kAnswerMs));
        writesAfterShort = nvr->params().writes().size();
    }));
    const auto users = accountsOf(nvr);
    QVERIFY(users.size() >= 7);
    QCOMPARE(textAt(users[1], 24, 10), QStringLiteral("alice"));
    QCOMPARE(int(users[1][34]), 1); // password on
    QCOMPARE(int(users[1][35]), 1); // user on
    QCOMPARE(textAt(users[1], 8, 8), QStringLiteral("alice123"));
    QCOMPARE(textAt(users[0], 8, 8), kDevicePassword);
    QCOMPARE(refusal, QStringLiteral("The password must have 8 characters."));
    QCOMPARE(writesAfterShort, writesBeforeShort);
}

// The reboot schedule's restart users are the accounts the device has (the
// administrator and the user added above), nobody else.
void TestRemoteMaintainOperatorGl::restartUsersAreTheDevicesAccounts()
{
    QStringList offered;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo NVR"), [&](QWidget*) {
        QVERIFY(showPage(QStringLiteral("Advanced"), QStringLiteral("Maintenance")));
        QWidget* restartUser = op.fieldLabelled(QStringLiteral("Restart User"), kAnswerMs);
        QVERIFY(restartUser);
        offered = dropDownRows(restartUser);
    }));
    QStringList expected{QStringLiteral("None")};
    for (const devsim::Bytes& account : accountsOf(op.device(QStringLiteral("Demo NVR"))))
        if (account.size() > 35 && account[35] == 1)
            expected << textAt(account, 24, 10);
    QCOMPARE(offered, expected);
    QVERIFY(offered.contains(QStringLiteral("admin")));
    QVERIFY(!offered.contains(QStringLiteral("guest")));
}

// A firmware file typed into the camera's firmware page and started: the
// device takes it whole, the page says so, and with nothing left to send
// Stop is off and Start on again.
void TestRemoteMaintainOperatorGl::firmwareUpgradeLeavesNothingToStop()
{
    const QString camera = QStringLiteral("Demo IPC");
    const devsim::DeviceProfile profile = op.device(camera)->profile();
    const auto kind = uint32_t(FirmwareUpdatePage::upgradeKind(profile.capability, profile.deviceClass));
    const firmwareimage::Bytes image = kind == 3 ? firmwareimage::SealedTable({3000, 5000}, {1, 2}, 3)
                                                 : firmwareimage::SealedImage(kind, 8000, 9);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("camera.sw"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size())), qint64(image.size()));
    file.close();

    QString shown;
    bool stopAfter = true, startAfter = false;
    QVERIFY(op.inConfiguration(camera, [&](QWidget* dialog) {
        QVERIFY(showPage(QStringLiteral("Advanced"), QStringLiteral("Firmware upgrade")));
        FirmwareUpdatePage* page = nullptr;
        QVERIFY(op.waitUntil(
            [&] {
                page = dialog->findChild<FirmwareUpdatePage*>();
                return page && page->isVisible();
            },
            kAnswerMs));
        QVERIFY(op.typeInto(page->pathEdit, path));
        QVERIFY(op.click(page->startButton));
        const bool ended = op.waitUntil(
            [&] {
                return page->statusEdit->isVisible() && !page->statusEdit->text().isEmpty() && !page->transferring();
            },
            kAnswerMs);
        shown = page->statusEdit->text();
        QVERIFY2(ended, qPrintable(shown));
        stopAfter = page->stopButton->isEnabled();
        startAfter = page->startButton->isEnabled();
    }));
    QCOMPARE(shown, QStringLiteral("The upgrade succeeded. The device restarts."));
    QVERIFY(!stopAfter);
    QVERIFY(startAfter);
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The dialogs are placed where they are shown: a window manager may put
    // a dialog opened again elsewhere than its own geometry says for a while.
    setup.windowManager = false;
    // An edition that offers the recorders' reboot and the disk format.
    setup.settings << qMakePair(QStringLiteral("function-customize/company_name"), QStringLiteral("ZUBRAVENK"));
    return tqtest::runOperatorTest<TestRemoteMaintainOperatorGl>(argc, argv, setup);
}
#include "tst_remote_maintain_operator_gl.moc"
