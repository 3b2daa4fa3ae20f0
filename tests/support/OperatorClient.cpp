/*
 * Runs the client inside the test process and works it as an operator would, with mouse and key
 * events aimed at what is visible, reading back its windows, pop-up messages and screen pixels.
 * run() first moves the program into a folder of its own and executes it again; the second pass
 * brings up the display, simulator, stored data and client, in that order, then calls the tests.
 * Finding, clicking and typing build on waitUntil, which keeps the event loop turning. One Impl
 * holds the shared state; its simulator and client exist only while run() is at work.
 */
#include "OperatorClient.h"

#include "InFront.h"
#include "OwnDisplay.h"

#include <CSingleApp.h>
#include <ClientStartup.h>
#include <ConfigLoader.h>
#include <DemoFirmware.h>
#include <GlobalArg.h>
#include <QTQAdapter.h>
#include <TQDataBase.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <TQUserBaseRight.h>
#include <TQUserBaseRightTable.h>
#include <Widget_ConfirmBox.h>
#include <Widget_Popup.h>
#include <Window_Main.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QWindow>
#include <QPointer>
#include <QElapsedTimer>
#include <QStyleHints>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tqtest {

namespace {

void say(const QString& what)
{
    std::fprintf(stderr, "operator: %s\n", qPrintable(what));
}

// The text a widget shows of its own (not its children's).
QString shownText(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    // An empty field shows its placeholder, so it can be found by that text.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? e->placeholderText() : e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}

// Why a verb failed, in the test's log.
void complain(const QString& why)
{
    std::fprintf(stderr, "operator: %s\n", qPrintable(why));
}

// isVisible() stays true for a widget that is scrolled away or clipped by its parents; its visible
// region is empty then. A null pointer counts as not visible.
bool reallyVisible(const QWidget* w)
{
    return w && w->isVisible() && w->window()->isVisible() && !w->visibleRegion().isEmpty();
}

// Top-level windows that are shown, the active modal one first, then the
// active one.
QList<QWidget*> shownWindows()
{
    // The order matters to callers that take the first match: a text in the modal window is found
    // before the same text in a window behind it.
    QList<QWidget*> windows;
    if (QWidget* modal = QApplication::activeModalWidget())
        windows << modal;
    if (QWidget* active = QApplication::activeWindow(); active && !windows.contains(active))
        windows << active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w))
            windows << w;
    return windows;
}

bool isInput(const QWidget* w)
{
    // The last three are asked for by class name, which also covers classes derived from them,
    // such as spin boxes and date fields.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || w->inherits("QAbstractSpinBox") || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit");
}

} // namespace

// ---- The client's run -----------------------------------------------------------

struct OperatorClient::Impl : QObject
{
    // Points at a local of run(): set once the simulator has started, and null again after it has
    // stopped.
    devsim::DevSim* sim = nullptr;
    // A copy taken before the configurations are moved into the simulator; the firmware files are
    // written from it.
    std::vector<devsim::DeviceConfig> configs;
    std::unique_ptr<ClientStartup::Client> client;
    QString folder;
    QString group;
    // The texts of the pop-ups shown, oldest first, until clearToasts().
    QStringList toasts;

    // Installed on the application, so it sees the events of its widgets before they do. It
    // returns false throughout, so no event is held back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qEnvironmentVariableIsSet("TQ_OPERATOR_TRACE") && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) && watched->isWidgetType())
            std::fprintf(stderr, "trace: %s %s '%s'\n", event->type() == QEvent::MouseButtonPress ? "press" : "release", watched->metaObject()->className(), qPrintable(watched->objectName()));
        // The text is taken when the pop-up is shown, so one that has vanished before the test
        // looks is still recorded.
        if (event->type() == QEvent::Show)
            if (auto* popup = qobject_cast<Widget_Popup*>(watched))
                toasts << popup->text();
        return false;
    }
};

OperatorClient::OperatorClient()
    : d(std::make_unique<Impl>())
{
}

OperatorClient::~OperatorClient() = default;

OperatorClient& OperatorClient::get()
{
    // Made on first use and not deleted, so no destructor runs for it when the process exits.
    static OperatorClient* client = new OperatorClient;
    return *client;
}

namespace {

// Set by relaunch() and read by run(): its presence tells the second pass that it already runs
// from its own folder.
constexpr const char* kFolderVariable = "TQ_OPERATOR_FOLDER";
constexpr const char* kSuperUser = "admin";
constexpr const char* kSuperPassword = "admin1234";

// Moves the test program into a client folder of its own and runs it from
// there as "TQCMS": the program keeps its files beside its real path, as the
// client does. Returns only when that fails.
int relaunch(char** argv)
{
    const QByteArray build = qgetenv("TQ_BUILD_DIR");
    if (build.isEmpty()) {
        say("TQ_BUILD_DIR is not set (run the test through ctest)");
        return 1;
    }
    const QByteArray runs = build + "/operator-runs";
    QDir().mkpath(QString::fromLocal8Bit(runs));
    // mkdtemp replaces the six X in place, so folder holds the real name afterwards.
    QByteArray folder = runs + "/run-XXXXXX";
    if (!mkdtemp(folder.data())) {
        say(QStringLiteral("no folder under %1").arg(QString::fromLocal8Bit(runs)));
        return 1;
    }
    const QString app = QString::fromLocal8Bit(folder) + "/app";
    const QString home = QString::fromLocal8Bit(folder) + "/home";
    QDir().mkpath(app);
    QDir().mkpath(home);
    const QString exe = app + "/TQCMS";
    char self[4096];
    // readlink adds no terminator; the byte held back here makes room for the one written below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        say("cannot read /proc/self/exe");
        return 1;
    }
    self[n] = 0;
    // A link costs nothing; a copy where the build lies on another file system.
    if (link(self, exe.toLocal8Bit().constData()) != 0 && !QFile::copy(QString::fromLocal8Bit(self), exe)) {
        say(QStringLiteral("cannot place the program in %1").arg(app));
        return 1;
    }
    const QString bin = QString::fromLocal8Bit(build) + "/bin/";
    // Links to the build's files, so the client finds them beside its program without a copy for
    // each run.
    for (const char* shipped : {"Language", "default.db", "window.png", "Alarm.WAV"})
        QFile::link(bin + shipped, app + "/" + shipped);
    // The single-instance socket lies in the runtime folder, named after the
    // program: each test's client needs a runtime folder of its own.
    const QString runtime = QString::fromLocal8Bit(folder) + "/runtime";
    QDir().mkpath(runtime);
    // Open to the owner alone, as a runtime folder has to be.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The environment must be complete before execv, which keeps it while the program starts again
    // from main.
    qputenv(kFolderVariable, folder);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    execv(exe.toLocal8Bit().constData(), argv);
    say(QStringLiteral("cannot run %1: %2").arg(exe, QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

std::unique_ptr<TQGroup> groupNamed(const QString& name)
{
    // Gives back the group only once it is stored, since storeDevices() goes on to use its ID;
    // null when the table refused it.
    TQGroupTable table;
    auto made = std::make_unique<TQGroup>(name, 0, nullptr);
    return table.addGroup(made.get()) ? std::move(made) : nullptr;
}

// The devices as tools/rundir stores them, at the ports they were given.
bool storeDevices(devsim::DevSim& sim, const QString& groupName, const QStringList& unstored)
{
    // Each device is stored in three steps that lean on each other: the device, its place in the
    // group by device.ID and group->ID, then its channels by placed.ID. The first failure ends the
    // work, and rows stored before it stay.
    TQDeviceTable devices;
    std::unique_ptr<TQGroup> group = groupNamed(groupName);
    if (!group)
        return false;
    for (size_t i = 0; i < sim.size(); ++i) {
        const devsim::DeviceConfig& d = sim.device(i).config();
        // Such a device still runs in the simulator; the client's database just does not know it,
        // so a test can add it by hand.
        if (unstored.contains(QString::fromStdString(d.profile.name)))
            continue;
        TQDevice device(nullptr);
        device.Name = QString::fromStdString(d.profile.name);
        device.Address = QStringLiteral("127.0.0.1");
        // The port comes from the running simulator, not from the configuration, which asks for
        // port 0. The simulator must therefore have started before this.
        device.Port = sim.device(i).port();
        device.User = QString::fromStdString(d.accounts.front().user);
        device.Password = QString::fromStdString(d.accounts.front().password);
        device.ChannelNum = d.profile.channels;
        if (devices.addDevice(&device) != TQDeviceTable::Stored)
            return false;
        TQGroupDevice placed(nullptr);
        placed.Name = device.Name;
        placed.DeviceID = device.ID;
        placed.GroupID = group->ID;
        if (!TQGroupDeviceTable().addGroupDevice(&placed))
            return false;
        TQGroupChannelTable channels;
        for (int c = 0; c < int(device.ChannelNum); ++c) {
            // Names count from 1 and indices from 0: a device "Hall" with two channels gets "Hall
            // 1" at index 0 and "Hall 2" at index 1.
            TQGroupChannel channel(QStringLiteral("%1 %2").arg(device.Name).arg(c + 1), ushort(c), placed.ID,
                                   ushort(c), nullptr);
            channel.StreamType = 1; // as tools/rundir stores them
            if (!channels.addGroupChannel(&channel))
                return false;
        }
    }
    return true;
}

bool storeUsers(const OperatorSetup& setup)
{
    TQUserTable users;
    TQUser super;
    super.Name = QString::fromLatin1(kSuperUser);
    super.Type = TQUser::SuperUser;
    // Not the first login: the first-run wizard is a test of its own.
    super.LoginTimes = 1;
    super.setPlainPassword(QString::fromLatin1(kSuperPassword));
    if (users.addUser(&super) != TQUserTable::Inserted)
        return false;
    users.modifyUser(&super);
    for (const OperatorSetup::User& u : setup.users) {
        TQUser user;
        user.Name = u.name;
        user.Type = quint8(u.type);
        // The super user has to be stored before the others, because they name it as their parent
        // by its ID.
        user.ParentUserID = super.ID;
        user.LoginTimes = 1;
        user.setPlainPassword(u.password);
        if (users.addUser(&user) != TQUserTable::Inserted)
            return false;
        TQUserBaseRight right;
        // A right is granted when its word is in the user's list; a word not known here changes
        // nothing.
        right.DeviceOP = u.rights.contains(QStringLiteral("device"));
        right.GroupOP = u.rights.contains(QStringLiteral("group"));
        right.LogOP = u.rights.contains(QStringLiteral("log"));
        right.EmapOP = u.rights.contains(QStringLiteral("emap"));
        right.LocalRecordSchuOP = u.rights.contains(QStringLiteral("localrecord"));
        right.AlarmConfig = u.rights.contains(QStringLiteral("alarmconfig"));
        right.GetReportOP = u.rights.contains(QStringLiteral("report"));
        if (!TQUserBaseRightTable().setUserBaseRight(&user, &right))
            return false;
    }
    return true;
}

} // namespace

int OperatorClient::run(int argc, char** argv, const OperatorSetup& setup,
                        const std::function<int(int, char**)>& tests)
{
    // The first pass ends here: relaunch() replaces the process and comes back only with an error
    // code.
    if (qEnvironmentVariableIsEmpty(kFolderVariable))
        return relaunch(argv);
    OperatorClient& op = get();
    Impl& d = *op.d;
    d.folder = qEnvironmentVariable(kFolderVariable);

    OwnDisplay display(setup.windowManager);
    if (!display.ready()) {
        say("no X server of our own");
        return 1;
    }
    // Qt reads this when the application object is made, so both the display and this variable
    // must come before CSingleApp.
    qputenv("QT_QPA_PLATFORM", "xcb");

    // The simulator: the configuration's devices on free ports of 127.0.0.1.
    const std::string config = setup.simulatorConfig.empty() ? std::string(TQ_DEMO_CONF) : setup.simulatorConfig;
    devsim::SimFile file;
    std::string error;
    if (!devsim::ConfigLoader::loadFile(config, file, &error)) {
        say(QString::fromStdString(config + ": " + error));
        return 1;
    }
    file.settings.searchPort = -1;
    file.settings.idHttpPort = -1;
    file.settings.idDirectoryPort = -1;
    file.settings.requestLog = (d.folder + "/devsim.log").toStdString();
    d.configs = file.devices;
    devsim::DevSim sim(file.settings);
    for (devsim::DeviceConfig& c : file.devices) {
        c.host = "127.0.0.1";
        c.port = 0;
        c.probePort = -1;
        sim.addDevice(std::move(c));
    }
    if (!sim.start(&error)) {
        say(QString::fromStdString("the simulator did not start: " + error));
        return 1;
    }
    d.sim = &sim;
    d.group = setup.group;

    QTQAdapterPrepareApplication();
    CSingleApp app(argc, argv);
    if (app.isRunning) {
        say("another instance answered");
        return 1;
    }
    // The folder as the client will read it, filled as tools/rundir fills it.
    GlobalArg::initFromExecutable(app.applicationFilePath());
    {
        // In a block of its own, so that db is gone before the client starts.
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
        if (!storeDevices(sim, setup.group, setup.unstored) || !storeUsers(setup)) {
            say("the devices or users could not be stored");
            return 1;
        }
    }
    if (!setup.settings.isEmpty()) {
        // Written before the client starts, so it finds the values on its first read; leaving the
        // block destroys the object, which writes the file out.
        QSettings ini(*GlobalArg::settingConfigPath(), QSettings::IniFormat);
        for (const auto& kv : setup.settings)
            ini.setValue(kv.first, kv.second);
    }
    if (setup.firmwareFiles) {
        const QString firmware = QCoreApplication::applicationDirPath() + "/firmware";
        QDir().mkpath(firmware);
        if (!devsim::WriteDemoFirmware(d.configs, firmware.toStdString(), &error)) {
            say(QString::fromStdString("no firmware files: " + error));
            return 1;
        }
    }
    // The test's last chance to change the folder or the stored data: the application object
    // exists, the client does not.
    if (setup.prepare)
        setup.prepare();
    // Installed before the client starts, so that pop-ups shown during the start are recorded too.
    app.installEventFilter(&d);

    // The login dialog, answered as the operator answers it.
    bool loggedIn = false;
    // The login dialog is up while ClientStartup::start() is still running, so the answer has to
    // come from a timer that fires in the event loop there.
    QTimer login;
    login.setInterval(100);
    QObject::connect(&login, &QTimer::timeout, [&] {
        QWidget* field = nullptr;
        // The dialog is known by a child of this name; until it is visible, the timer just looks
        // again 100 ms later.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QWidget*>(QStringLiteral("Widget_Account_Login")))
                field = w;
        if (!field || loggedIn)
            return;
        // Both are done before the typing: the verbs below run the event loop, where the timer
        // could fire again and answer a second time.
        loggedIn = true;
        login.stop();
        // By what the dialog shows: the fields beside their labels, the button.
        QWidget* name = op.fieldLabelled(QStringLiteral("User name"), 5000);
        auto* box = qobject_cast<QComboBox*>(name);
        // An editable combo box takes its text in the line edit inside it, so that is where the
        // name is typed.
        QWidget* nameField = box && box->lineEdit() ? box->lineEdit() : name;
        QWidget* password = op.fieldLabelled(QStringLiteral("Password"), 5000);
        if (!nameField || !password || !op.typeInto(nameField, QString::fromLatin1(kSuperUser))
            || !op.typeInto(password, QString::fromLatin1(kSuperPassword))
            || !op.clickText(QStringLiteral("Log in"), 5000)) {
            say("the login dialog could not be answered");
            // Closed so that the start is not left waiting for an answer that will not come.
            field->close();
        }
    });
    login.start();

    int rc = 0;
    d.client = ClientStartup::start(app, rc);
    login.stop();
    if (!d.client) {
        say(QStringLiteral("the client did not start (%1)").arg(rc));
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(d.client->window(), 30000)) {
        say("the main window was never shown");
        return 1;
    }

    rc = tests(argc, argv);

    // The client goes first, while the devices it is connected to still run; the simulator is
    // stopped after it.
    ClientStartup::finish(std::move(d.client), 0);
    app.removeEventFilter(&d);
    sim.stop();
    d.sim = nullptr;
    // The folder is removed only after a pass. After a failure its database, simulator log and
    // saved screens stay for a look.
    if (rc == 0 && qEnvironmentVariableIsEmpty("TQ_KEEP_OPERATOR_FOLDER"))
        QDir(d.folder).removeRecursively();
    else
        say(QStringLiteral("the client's folder stays: %1").arg(d.folder));
    return rc;
}

// ---- Behind the screen -------------------------------------------------------------

devsim::DevSim& OperatorClient::simulator()
{
    // To be called only from within the tests, while run() holds the simulator; before and after
    // that the pointer is null.
    return *d->sim;
}

devsim::SimDevice* OperatorClient::device(const QString& name)
{
    // Looks by the name in the device's profile and takes the first match. Devices left out of the
    // database are found as well.
    for (size_t i = 0; i < d->sim->size(); ++i)
        if (QString::fromStdString(d->sim->device(i).config().profile.name) == name)
            return &d->sim->device(i);
    return nullptr;
}

Window_Main* OperatorClient::mainWindow() const
{
    // Null until the client has started, which includes the time in the login dialog.
    return d->client ? d->client->window() : nullptr;
}

QString OperatorClient::folder() const
{
    return d->folder;
}

// ---- Finding --------------------------------------------------------------------------

bool OperatorClient::waitUntil(const std::function<bool()>& ready, int withinMs)
{
    // Looks at once and then again while events are processed, so timers, network traffic and
    // repaints go on during the wait. With withinMs at 0 it is a single look.
    return QTest::qWaitFor(ready, withinMs);
}

QList<QWidget*> OperatorClient::widgetsWithText(const QString& text, bool part) const
{
    // The matches come in the order of shownWindows(). A dialog whose parent is a shown window is
    // also among that window's children, so a widget may be listed twice; callers take the first
    // fit or ask whether there is one.
    QList<QWidget*> found;
    for (QWidget* window : shownWindows()) {
        QList<QWidget*> all = window->findChildren<QWidget*>();
        all.prepend(window);
        for (QWidget* w : all) {
            if (!reallyVisible(w))
                continue;
            const QString shown = shownText(w);
            if (shown.isEmpty())
                continue;
            // The raw text is compared, mnemonic marks included: a button with the text "&Save" is
            // not an exact match for "Save".
            if (part ? shown.contains(text) : shown == text)
                found << w;
        }
    }
    return found;
}

QWidget* OperatorClient::findText(const QString& text, int withinMs, bool part) const
{
    QWidget* found = nullptr;
    waitUntil(
        [&] {
            const QList<QWidget*> all = widgetsWithText(text, part);
            // Worked out anew at each look, since a widget seen in the last one may be gone by
            // now.
            found = all.isEmpty() ? nullptr : all.first();
            // A button before a field's placeholder or a label of the same words.
            for (QWidget* w : all)
                if (qobject_cast<QAbstractButton*>(w)) {
                    found = w;
                    break;
                }
            return found != nullptr;
        },
        withinMs);
    if (!found)
        complain(QStringLiteral("no visible widget shows \"%1\"").arg(text));
    return found;
}

QWidget* OperatorClient::fieldLabelled(const QString& label, int withinMs) const
{
    // A label reads "Name" or "Name:".
    QWidget* found = nullptr;
    // Texts without the colon come first in the list, and only a QLabel counts, so a button or a
    // placeholder with the same words is passed over.
    waitUntil(
        [&] {
            QList<QWidget*> all = widgetsWithText(label);
            all << widgetsWithText(label + QLatin1Char(':'));
            for (QWidget* w : all)
                if (!found && qobject_cast<QLabel*>(w))
                    found = w;
            return found != nullptr;
        },
        withinMs);
    auto* l = qobject_cast<QLabel*>(found);
    if (!l) {
        complain(QStringLiteral("\"%1\" is not a label").arg(label));
        return nullptr;
    }
    // Three ways to the field, the surest first: the label's buddy, the field on its row of a form
    // layout, and last the position on the screen.
    if (l->buddy())
        return l->buddy();
    if (auto* form = qobject_cast<QFormLayout*>(l->parentWidget() ? l->parentWidget()->layout() : nullptr)) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(l, &row, &role);
        // row stays -1 when the label does not lie directly in this layout, as when it is in a
        // nested one.
        if (row >= 0)
            if (QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole); item && item->widget())
                return item->widget();
    }
    // The nearest field to its right on its row, else below it.
    const QRect at(l->mapToGlobal(QPoint(0, 0)), l->size());
    QWidget* best = nullptr;
    // INT_MAX stands for neither beside nor below, and can never beat the best so far.
    int bestDistance = INT_MAX;
    for (QWidget* w : l->window()->findChildren<QWidget*>()) {
        if (!isInput(w) || !reallyVisible(w))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        int distance = INT_MAX;
        // With the label's right edge at 100, a field starting at 110 on the same row scores 10,
        // while one 5 pixels under the label scores 1005. So a field on the row wins over one
        // below unless it is more than 1000 pixels away. The 2 pixels allow for a slight overlap.
        if (r.left() >= at.right() - 2 && std::abs(r.center().y() - at.center().y()) < at.height())
            distance = r.left() - at.right();
        else if (r.top() >= at.bottom() - 2 && std::abs(r.left() - at.left()) < 40)
            distance = 1000 + r.top() - at.bottom();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = w;
        }
    }
    if (!best)
        complain(QStringLiteral("no field beside \"%1\"").arg(label));
    return best;
}

QWidget* OperatorClient::activeWindow() const
{
    return QApplication::activeWindow();
}

// ---- Hands ------------------------------------------------------------------------------

namespace {

// Where `at` in the widget lies in its window, when nothing covers it there.
QWindow* reachable(QWidget* widget, QPoint& at)
{
    if (!reallyVisible(widget)) {
        complain(QStringLiteral("%1 is not visible").arg(widget ? widget->metaObject()->className() : "nothing"));
        return nullptr;
    }
    // (-1, -1) asks for the middle. at comes in as a point of the widget and goes out as a point
    // of its window, which is what the QTest calls on a QWindow need.
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    // The X server says which window lies there; Qt the widget in it. A
    // window just shown may still be on its way to the screen.
    QPoint global;
    QWidget* hit = nullptr;
    const auto onTop = [&] {
        // Mapped anew at each look, because the widget may still move while its window is being
        // placed.
        global = widget->mapToGlobal(at);
        hit = QApplication::widgetAt(global);
        // A child lying at that point counts as the widget itself, as with the line edit inside a
        // combo box.
        return hit == widget || widget->isAncestorOf(hit);
    };
    if (!QTest::qWaitFor(onTop, 5000)) {
        complain((QStringLiteral("%1 is covered at (%2, %3) by %4 of %5")
                             .arg(widget->metaObject()->className())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(hit ? hit->metaObject()->className() : "no window of ours")
                             .arg(hit ? hit->window()->metaObject()->className() : "")));
        return nullptr;
    }
    QWidget* top = widget->window();
    // A modal window shown elsewhere on the screen takes no click away, but
    // the window under it ignores the click: the operator's press does
    // nothing there.
    // A pop-up (a combo box's list, a menu) opened from the modal window is
    // its own window yet takes the input.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top && top->windowType() != Qt::Popup) {
        const bool blocked = modal->windowModality() == Qt::ApplicationModal ? !modal->isAncestorOf(top)
                                                                              : top->isAncestorOf(modal);
        if (blocked) {
            complain(QStringLiteral("%1 does not take input while the modal window \"%2\" is shown")
                         .arg(widget->metaObject()->className(), modal->windowTitle()));
            return nullptr;
        }
    }
    QWindow* window = top->windowHandle();
    // Taken from the global point that was just found uncovered, so the click lands where the
    // check was made.
    at = top->mapFromGlobal(global);
    return window;
}

} // namespace

namespace {

// Two clicks closer in time than the double-click interval count as one
// double click wherever they land; the operator's hand is slower than that.
void spaceClicks()
{
    // One clock for click() and doubleClick(), so that a click of one kind also keeps its distance
    // from the last of the other.
    static QElapsedTimer last;
    // With an interval of 400 ms the clicks lie at least 450 ms apart: when the last was 100 ms
    // ago, this waits another 350.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    if (last.isValid() && last.elapsed() < interval)
        QTest::qWait(int(interval - last.elapsed()));
    last.start();
}

} // namespace

bool OperatorClient::click(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    // at is a copy, which reachable() turns into window coordinates; the events below must use it
    // and not the caller's point.
    QWindow* window = reachable(widget, at);
    if (!window)
        return false;
    spaceClicks();
    // The pointer arrives before it presses, so enter and hover handling has taken place as with a
    // real hand.
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, button, Qt::NoModifier, at);
    // Lets what the click queued take effect before the next verb looks at the screen.
    QCoreApplication::processEvents();
    return true;
}

bool OperatorClient::doubleClick(QWidget* widget, QPoint at)
{
    QWindow* window = reachable(widget, at);
    if (!window)
        return false;
    spaceClicks();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return true;
}

bool OperatorClient::clickText(const QString& text, int withinMs)
{
    // findText() has already logged the reason when it returns null.
    QWidget* w = findText(text, withinMs);
    return w && click(w);
}

bool OperatorClient::openPage(const QString& buttonText)
{
    // The control panel lies in a tab of its own; its button opens the page.
    if (widgetsWithText(buttonText).isEmpty()) {
        // Goes through the tabs of the visible bars one by one until the button shows, and leaves
        // that tab in front. When no tab has it, clickText() below waits once more and reports it
        // missing.
        for (QTabBar* bar : mainWindow()->findChildren<QTabBar*>()) {
            if (!reallyVisible(bar))
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (!click(bar, bar->tabRect(i).center()))
                    return false;
                if (!widgetsWithText(buttonText).isEmpty())
                    break;
            }
            if (!widgetsWithText(buttonText).isEmpty())
                break;
        }
    }
    return clickText(buttonText);
}

bool OperatorClient::chooseEntry(QComboBox* box, const QString& entry)
{
    if (!box || !box->isEnabled())
        return false;
    // Nothing is clicked when the entry is already chosen, so no change signal comes from this
    // call either.
    if (box->currentText() == entry)
        return true;
    // The first click opens the list, and its rows can be hit only once the view is on the screen.
    if (!click(box) || !waitUntil([box] { return box->view()->isVisible(); }, 5000))
        return false;
    QAbstractItemView* view = box->view();
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, 0).data().toString() == entry)
            return click(view->viewport(), view->visualRect(view->model()->index(r, 0)).center())
                   && waitUntil([box, entry] { return box->currentText() == entry; }, 5000);
    qWarning() << "no" << entry << "to choose";
    return false;
}

bool OperatorClient::chooseMenu(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    // The bar's entry, on a visible menu bar.
    QMenuBar* bar = nullptr;
    QAction* entry = nullptr;
    // The first fitting entry is kept, looking through the windows in the order of shownWindows().
    // Mnemonic marks are taken out, so "&File" is found as "File".
    for (QWidget* window : shownWindows())
        for (QMenuBar* b : window->findChildren<QMenuBar*>())
            if (reallyVisible(b))
                for (QAction* a : b->actions())
                    if (!entry && a->text().remove(QLatin1Char('&')) == path.first()) {
                        bar = b;
                        entry = a;
                    }
    if (!entry) {
        complain(QStringLiteral("no menu bar offers \"%1\"").arg(path.first()));
        return false;
    }
    if (!click(bar, bar->actionGeometry(entry).center()))
        return false;
    // The first step was the bar's entry; each later one is looked for in the menus that are open
    // now. For a path of three steps this runs twice.
    for (int i = 1; i < path.size(); ++i) {
        QMenu* menu = nullptr;
        QAction* item = nullptr;
        // A submenu opens a moment after the click on its parent entry, so each step waits for it.
        waitUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* m = qobject_cast<QMenu*>(w);
                    if (!m || !m->isVisible())
                        continue;
                    // All open menus are searched, not just the newest, so the first one that
                    // offers the text is used.
                    for (QAction* a : m->actions())
                        if (a->isVisible() && a->text().remove(QLatin1Char('&')) == path.at(i)) {
                            menu = m;
                            item = a;
                            return true;
                        }
                }
                return false;
            },
            5000);
        if (!item) {
            complain(QStringLiteral("no open menu offers \"%1\"").arg(path.at(i)));
            return false;
        }
        if (!click(menu, menu->actionGeometry(item).center()))
            return false;
    }
    return true;
}

bool OperatorClient::typeInto(QWidget* field, const QString& text)
{
    if (!click(field))
        return false;
    // An editable combo box passes the focus to its inner line edit, so focus on a descendant
    // counts too. Typing earlier would send the keys to the field that had the focus before.
    if (!waitUntil([field] { return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()); }, 5000)) {
        complain(QStringLiteral("the field did not take the focus"));
        return false;
    }
    // Selects the old content, so that the first typed character replaces it. With an empty text
    // nothing is typed, and the old content stays, selected.
    key(Qt::Key_A, Qt::ControlModifier);
    return type(text);
}

bool OperatorClient::type(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        complain(QStringLiteral("nothing has the keyboard focus"));
        return false;
    }
    // Keys are sent to the window, which passes them to its focus widget. The window is looked up
    // once, so the text must not move the focus to another one.
    QWindow* window = focus->window()->windowHandle();
    for (const QChar c : text) {
        // Typing stops at the first character outside ASCII; those before it are already in the
        // field.
        if (c.unicode() > 127) {
            complain(QStringLiteral("only ASCII is typed"));
            return false;
        }
        QTest::keyClick(window, char(c.unicode()));
    }
    QCoreApplication::processEvents();
    return true;
}

bool OperatorClient::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    // Without a focus widget the active window takes the key.
    QWidget* target = focus ? focus->window() : QApplication::activeWindow();
    if (!target || !target->windowHandle()) {
        complain(QStringLiteral("no window takes keys"));
        return false;
    }
    QTest::keyClick(target->windowHandle(), k, modifiers);
    QCoreApplication::processEvents();
    return true;
}

QAbstractItemView* OperatorClient::itemView(const QString& text, QPoint* middle, int withinMs) const
{
    QAbstractItemView* found = nullptr;
    // Searches the views on screen for a cell with exactly this text. middle is written only on
    // success and is a point of the view's viewport, so it must be used with viewport() and not
    // with the view.
    waitUntil(
        [&] {
            for (QWidget* window : shownWindows()) {
                for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                    if (!reallyVisible(view) || !view->model())
                        continue;
                    QAbstractItemModel* m = view->model();
                    // Rows on screen: walk the model where the view shows it.
                    std::function<bool(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                        for (int r = 0; r < m->rowCount(parent); ++r) {
                            for (int c = 0; c < m->columnCount(parent); ++c) {
                                const QModelIndex i = m->index(r, c, parent);
                                const QRect rect = view->visualRect(i);
                                // A tree gives an empty rectangle for rows under a closed branch,
                                // and a row scrolled out of sight lies outside the viewport.
                                // Neither can be clicked, so neither counts as found.
                                if (rect.isEmpty() || !view->viewport()->rect().intersects(rect))
                                    continue;
                                if (m->data(i, Qt::DisplayRole).toString() == text) {
                                    *middle = rect.center();
                                    return true;
                                }
                            }
                            // Depth first, and only below column 0, where a model by custom hangs
                            // its children.
                            if (walk(m->index(r, 0, parent)))
                                return true;
                        }
                        return false;
                    };
                    if (walk(view->rootIndex())) {
                        found = view;
                        return true;
                    }
                }
            }
            return false;
        },
        withinMs);
    if (!found) {
        // For the log: up to 20 top-level rows of each visible view, so that a failure shows what
        // was there instead.
        QStringList shown;
        for (QWidget* window : shownWindows())
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                if (!reallyVisible(view) || !view->model())
                    continue;
                for (int r = 0; r < view->model()->rowCount(view->rootIndex()) && r < 20; ++r)
                    shown << view->model()->index(r, 0, view->rootIndex()).data().toString();
            }
        complain(QStringLiteral("no list or tree on screen shows \"%1\" (top rows: %2)").arg(text, shown.join(QStringLiteral(", "))));
    }
    return found;
}

bool OperatorClient::clickItem(const QString& text, QPoint offset)
{
    QPoint middle;
    QAbstractItemView* view = itemView(text, &middle);
    // offset is counted from the middle of the cell, for hitting something beside its text.
    return view && click(view->viewport(), middle + offset);
}

bool OperatorClient::doubleClickItem(const QString& text)
{
    QPoint middle;
    QAbstractItemView* view = itemView(text, &middle);
    return view && doubleClick(view->viewport(), middle);
}

namespace {

QModelIndex indexAt(QAbstractItemView* view, QPoint middle)
{
    return view->indexAt(middle);
}

} // namespace

bool OperatorClient::expandItem(const QString& text)
{
    // The tree may lay its rows out anew between finding the row and the
    // click (a device logging in while the page opens changes its rows), so
    // that the click falls beside the row's arrow: the row is found again
    // and clicked again until it is open.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QPoint middle;
        QAbstractItemView* view = itemView(text, &middle);
        auto* tree = qobject_cast<QTreeView*>(view);
        if (!tree) {
            complain(QStringLiteral("\"%1\" is not in a tree").arg(text));
            return false;
        }
        // A persistent index follows its row when others are inserted above it, and turns invalid
        // when the row is removed; a plain one would point at the wrong row after either.
        const QPersistentModelIndex index = indexAt(view, middle);
        // An open item is left alone, since a click on its arrow would close it.
        if (tree->isExpanded(index))
            return true;
        const QRect rect = tree->visualRect(index);
        // The arrow lies in the strip of indentation left of the item: with the item starting at
        // 40 and an indentation of 20, the click goes to x = 30.
        if (!click(tree->viewport(), QPoint(rect.left() - tree->indentation() / 2, rect.center().y())))
            return false;
        // The validity is asked first because the row may vanish during the wait; the next attempt
        // then looks it up by its text again.
        if (waitUntil([tree, index] { return index.isValid() && tree->isExpanded(index); }, 5000))
            return true;
    }
    complain(QStringLiteral("\"%1\" did not open (screen: %2)").arg(text, saveScreen(QStringLiteral("not-expanded"))));
    return false;
}

bool OperatorClient::checkItem(const QString& text)
{
    QPoint middle;
    QAbstractItemView* view = itemView(text, &middle);
    if (!view)
        return false;
    const QModelIndex index = indexAt(view, middle);
    // Where the style draws an item's check box.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.widget = view;
    // The style places the box according to what else the item shows, so the option has to name
    // the same parts as the item has: box, text and, where there is one, the icon.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    if (index.data(Qt::DecorationRole).isValid()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view->iconSize();
    }
    option.text = text;
    // The rectangle comes out in viewport coordinates, as option.rect went in, so its centre can
    // be clicked directly.
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    // The row is picked first, as the operator's eye and hand go to it: a
    // tree that had no current row takes the first press for that.
    return click(view->viewport(), middle) && click(view->viewport(), box.center());
}

bool OperatorClient::dragItem(const QString& text, QWidget* target, QPoint at)
{
    QPoint middle;
    QAbstractItemView* view = itemView(text, &middle);
    if (!view)
        return false;
    // Copies, since reachable() turns its point into window coordinates. Both ends are checked
    // before the button goes down, so a covered target leaves no half-done drag.
    QPoint from = middle;
    QWindow* source = reachable(view->viewport(), from);
    QPoint to = at;
    QWindow* into = reachable(target, to);
    if (!source || !into)
        return false;
    // from and to belong to the windows by now, so it is the windows that map them to the screen.
    const QPoint fromGlobal = view->window()->mapToGlobal(from);
    const QPoint toGlobal = target->window()->mapToGlobal(to);

    // The drag runs its own event loop from the move that starts it; the
    // rest of the gesture comes from there, step by step, as the pointer's
    // events do.
    bool released = false;
    const int steps = 8;
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [&, step, into](int n) {
        if (n <= steps) {
            // Even steps along the line: from x = 100 to 180, step 1 lies at 110 and step 8 at
            // 180.
            const QPoint p = fromGlobal + (toGlobal - fromGlobal) * n / steps;
            // Each move goes to the window under the pointer, as the drag may cross several; where
            // there is none of ours, the target's window takes it.
            QWidget* over = QApplication::topLevelAt(p);
            QWindow* w = over ? over->windowHandle() : into;
            QTest::mouseMove(w, over ? over->mapFromGlobal(p) : into->mapFromGlobal(p));
            QTimer::singleShot(60, [step, n] { (*step)(n + 1); });
            return;
        }
        QTest::mouseRelease(into, Qt::LeftButton, Qt::NoModifier, into->mapFromGlobal(toGlobal));
        released = true;
    };
    QTest::mouseMove(source, from);
    QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, from);
    // Must be set before the move below: when that move starts a drag, nothing after it runs until
    // the drag is over.
    QTimer::singleShot(60, [step] { (*step)(1); });
    // The first move past the drag distance starts the drag (and returns
    // when it ended); without a drag the gesture runs on here.
    QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 4, 0));
    // After a drag released is already true and this returns at once; without one, the wait runs
    // the timers that carry out the remaining steps.
    if (!waitUntil([&] { return released; }, 10000)) {
        complain(QStringLiteral("the drag never ended"));
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

QWidget* OperatorClient::windowTitled(const QString& title, int withinMs) const
{
    QWidget* found = nullptr;
    // Goes by the title drawn in the window, not by windowTitle(). Not finding one is no failure
    // here and is not logged, since some callers only ask whether the window is there.
    waitUntil(
        [&] {
            for (QWidget* w : widgetsWithText(title)) {
                // A title lies in the window's top row; a tooltip or a popup
                // naming the same thing is not the window.
                const Qt::WindowType type = w->window()->windowType();
                if (type == Qt::ToolTip || type == Qt::Popup)
                    continue;
                // Measured from the top of the window: the same words further down, in a label or
                // a button, do not make it the title.
                if (w->mapTo(w->window(), QPoint(0, 0)).y() < 40) {
                    found = w->window();
                    return true;
                }
            }
            return false;
        },
        withinMs);
    return found;
}

bool OperatorClient::closeWindow(QWidget* window)
{
    // The close button is taken to be the rightmost visible button that starts within the top 40
    // pixels, so no name or icon has to be known.
    QAbstractButton* rightmost = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!reallyVisible(b) || b->mapTo(window, QPoint(0, 0)).y() > 40)
            continue;
        if (!rightmost || b->mapTo(window, QPoint(0, 0)).x() > rightmost->mapTo(window, QPoint(0, 0)).x())
            rightmost = b;
    }
    if (!rightmost) {
        complain(QStringLiteral("no close button on the title row"));
        return false;
    }
    return click(rightmost) && waitUntil([window] { return !window->isVisible(); }, 5000);
}

bool OperatorClient::dismissFirmwareOffer(int withinMs)
{
    QWidget* offer = windowTitled(QStringLiteral("Firmware Upgrade"), withinMs);
    // No offer within the time is as good as one that was closed; only an offer that stays open
    // gives false.
    return !offer || closeWindow(offer);
}

bool OperatorClient::showDeviceTree()
{
    // The order is needed: the offer may lie over the page's button, and the tree must be on the
    // screen before its group can be opened. The first failure ends the chain.
    return dismissFirmwareOffer() && openPage(QStringLiteral("Live View")) && expandItem(d->group);
}

void OperatorClient::inNextModal(std::function<void()> steps)
{
    // Called before the verb that opens the window, and returns at once. A modal window that is
    // already up is remembered, so that the steps do not run in it by mistake.
    QWidget* before = QApplication::activeModalWidget();
    // On the heap, because it outlives this call; it deletes itself once a new modal window has
    // come.
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, before, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        // Stopped before the steps run: they process events, and the timer would start them a
        // second time.
        poll->stop();
        poll->deleteLater();
        steps();
        // Steps that failed half-way leave the window open: it is closed, so
        // the verb that opened it returns and the test reports the failure.
        QPointer<QWidget> left(modal);
        // The steps are expected to close the window. The guarded pointer turns null if the window
        // is deleted meanwhile, which counts as closed.
        if (!QTest::qWaitFor([left] { return !left || !left->isVisible(); }, 5000) && left) {
            complain(QStringLiteral("the modal window stayed open after the steps; closing it (screen: %1)")
                         .arg(get().saveScreen(QStringLiteral("modal-left-open"))));
            left->close();
        }
    });
    poll->start();
}

bool OperatorClient::answerQuestion(const QString& buttonText, QString* asked, int withinMs)
{
    QPushButton* button = nullptr;
    QWidget* dialog = nullptr;
    waitUntil(
        [&] {
            for (QWidget* window : shownWindows()) {
                for (QPushButton* b : window->findChildren<QPushButton*>()) {
                    // A question is a modal window or one that holds a Widget_ConfirmBox; a button
                    // with the same text in an ordinary window is not pressed.
                    if (b->text() == buttonText && reallyVisible(b) && (window->isModal() || window == QApplication::activeModalWidget()
                                                                         || window->findChild<Widget_ConfirmBox*>())) {
                        button = b;
                        dialog = window;
                        return true;
                    }
                }
            }
            return false;
        },
        withinMs);
    if (!button) {
        complain(QStringLiteral("no question offers \"%1\"").arg(buttonText));
        return false;
    }
    // Read before the click, since the answer may take the dialog down together with its labels.
    if (asked) {
        if (auto* box = dialog->findChild<Widget_ConfirmBox*>())
            *asked = box->messageLabel()->text();
        else {
            // A dialog without a confirm box gives the texts of its visible labels, one to a line.
            QStringList texts;
            for (QLabel* l : dialog->findChildren<QLabel*>())
                if (reallyVisible(l) && !l->text().isEmpty())
                    texts << l->text();
            *asked = texts.join(QLatin1Char('\n'));
        }
    }
    return click(button);
}

namespace {

// A shown configuration dialog: a window holding the dialog's body.
QWidget* configurationDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QWidget*>(QStringLiteral("remotesetWidget")))
            return w;
    return nullptr;
}

} // namespace

bool OperatorClient::inConfiguration(const QString& device, const std::function<void(QWidget*)>& steps, int withinMs)
{
    // The dialog opened before is gone first: a new one opened while the
    // last is still being taken down does not come to the screen.
    if (!waitUntil([] { return !configurationDialog() && !QApplication::activeModalWidget(); }, withinMs)) {
        complain(QStringLiteral("a configuration dialog or another modal window stays open"));
        return false;
    }
    // The firmware offer a recorder's login brings up may lie over the tree.
    if (QWidget* firmware = windowTitled(QStringLiteral("Firmware Upgrade"), 0))
        closeWindow(firmware);

    // The device's menu; its entry is enabled once the device is logged in.
    QPointer<QMenu> menu;
    QAction* entry = nullptr;
    const bool offered = waitUntil(
        [&] {
            // Each look closes the menu left by the one before and opens a new one, so that the
            // entry's state is read afresh until the device is logged in.
            if (menu && menu->isVisible())
                key(Qt::Key_Escape);
            menu = nullptr;
            QPoint middle;
            // A short wait, since the outer wait repeats the whole look until withinMs is over.
            QAbstractItemView* tree = itemView(device, &middle, 1000);
            if (!tree || !click(tree->viewport(), middle, Qt::RightButton))
                return false;
            QMenu* shown = nullptr;
            entry = menuEntry(QStringLiteral("Remote configuration"), &shown);
            menu = shown;
            // The entry can be there and still be disabled; that is not enough, and the next look
            // tries again.
            return menu && entry && entry->isEnabled();
        },
        withinMs);
    if (!offered) {
        complain(QStringLiteral("the menu of %1 offers no Remote configuration").arg(device));
        if (menu && menu->isVisible())
            key(Qt::Key_Escape);
        return false;
    }
    // The menu is left open on purpose: its entry is clicked only after the poll for the dialog is
    // running. If the menu has gone by then, choose() gives false.
    return inConfigurationChosen(
        device, [&] { return menu && click(menu, menu->actionGeometry(entry).center()); }, steps, withinMs);
}

bool OperatorClient::inConfigurationChosen(const QString& device, const std::function<bool()>& choose,
                                           const std::function<void(QWidget*)>& steps, int withinMs)
{
    // The dialog runs its own event loop, which holds up the click that
    // opened it: the steps run from that loop once the dialog is shown.
    QPointer<QWidget> dialog;
    // Tells whether the steps had their turn. The wait at the end needs it, and the report uses it
    // to tell a dialog that never came from one that did not close.
    bool ran = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Only a modal window with this child is the configuration dialog; others, such as a
        // message in front of it, are left alone.
        if (!modal || !modal->isVisible() || !modal->findChild<QWidget*>(QStringLiteral("remotesetWidget")))
            return;
        // Stopped first, because the waiting and the steps below run the event loop in which it
        // would fire again.
        poll.stop();
        dialog = modal;
        // Shown is not yet on the screen: the window is mapped (and placed
        // by a window manager) first, and a click before that goes nowhere.
        QString why;
        // A dialog that does not come to the front is logged with a picture of the screen, and the
        // steps are still tried.
        if (!waitUntil([&] { return dialog && inFront(dialog, &why); }, withinMs))
            complain(QStringLiteral("the configuration dialog is not in front: %1 (screen: %2)")
                         .arg(why, saveScreen(QStringLiteral("dialog-not-in-front"))));
        ran = true;
        // dialog is a guarded pointer: it is null when the dialog was deleted during the wait or
        // by the steps, so it is asked again before each use.
        if (dialog)
            steps(dialog);
        // Steps that failed half-way may leave it open: it goes, so that the
        // test reports the failure instead of waiting on the dialog.
        if (dialog && dialog->isVisible() && !closeWindow(dialog) && dialog && dialog->isVisible())
            dialog->close();
    });
    // Started before choose(), whose click may return only after the dialog has closed; by then
    // the steps have already run.
    poll.start();
    if (!choose())
        return false;
    // The entry may open the dialog from the event loop after the click.
    if (!waitUntil([&] { return ran && (!dialog || !dialog->isVisible()); }, 2 * withinMs)) {
        // What lay in front instead (a window of the client's own over the
        // menu's click, the menu still open) is kept beside the run.
        const QWidget* modal = QApplication::activeModalWidget();
        // Both reports say how far it came; the second adds the modal window in front, the toasts
        // so far and a picture of the screen.
        complain(ran ? QStringLiteral("the configuration dialog of %1 did not end").arg(device)
                     : QStringLiteral("no configuration dialog of %1 opened (front modal window: %2; toasts: %3; "
                                      "screen: %4)")
                           .arg(device, modal ? modal->windowTitle() : QStringLiteral("none"),
                                d->toasts.isEmpty() ? QStringLiteral("none") : d->toasts.join(QStringLiteral(" | ")),
                                saveScreen(QStringLiteral("no-configuration-dialog"))));
        return false;
    }
    return true;
}

QAction* OperatorClient::menuEntry(const QString& text, QMenu** menu, int withinMs) const
{
    QAction* entry = nullptr;
    // Looks through the menus open now. *menu is written only when the entry is found, and a
    // disabled entry is returned as well, so the caller has to ask isEnabled().
    waitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                    for (QAction* a : m->actions())
                        if (a->isVisible() && a->text().remove(QLatin1Char('&')) == text) {
                            *menu = m;
                            entry = a;
                            return true;
                        }
            return false;
        },
        withinMs);
    return entry;
}

// ---- Eyes -------------------------------------------------------------------------------

QStringList OperatorClient::toasts() const
{
    return d->toasts;
}

void OperatorClient::clearToasts()
{
    d->toasts.clear();
}

bool OperatorClient::waitForToast(const QString& part, int withinMs)
{
    // Toasts from before the call count too. To judge one action alone, clearToasts() has to come
    // before it.
    const bool seen = waitUntil(
        [&] {
            for (const QString& t : d->toasts)
                if (t.contains(part))
                    return true;
            return false;
        },
        withinMs);
    if (!seen)
        complain(QStringLiteral("no toast said \"%1\"; shown: %2").arg(part, d->toasts.join(QStringLiteral(" | "))));
    return seen;
}

QImage OperatorClient::screenOf(QWidget* widget) const
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    // Grabs that part of the screen rather than the widget, so whatever covers the widget is in
    // the picture. The fixed format lets pixels be compared without regard to the screen's own.
    return widget->screen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QString OperatorClient::saveScreen(const QString& name) const
{
    // The picture lies in the client's folder, which run() removes after a pass; a second one of
    // the same name replaces the first.
    const QString path = d->folder + "/" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    return path;
}

bool OperatorClient::inFront(QWidget* window, QString* why) const
{
    QString reason;
    const bool front = shownInFront(window, &reason);
    // why may be null. After a true result it is set to an empty text, so an old reason does not
    // linger.
    if (why)
        *why = reason;
    return front;
}

} // namespace tqtest
