// The real client, started the way scripts/run starts it, and the hands and
// eyes of an operator in front of it, for tests of what an operator does and
// sees.
//
// The client runs in the test's own process: main() (below) moves the test
// program into a client folder of its own (the program linked there as
// "TQCMS", the shipped files beside it, $HOME in the folder), starts the
// device simulator with the demo configuration on free loopback ports, stores
// its devices and a group of their channels in the folder's database as
// tools/rundir does, puts an X server (and openbox, where stacking matters)
// of its own under it, and runs the client's own start-up
// (ClientStartup::start, as main() of the program does) up to the main window.
// The login is answered in the login dialog like an operator: name, password,
// "Log in".
//
// The verbs act only through input events and read only what is on screen:
// mouse and key events go through the window the point lies in (Qt's window
// system input, the way the X server's events come in), so a widget that is
// hidden or covered by another window cannot be clicked; texts are found on
// visible widgets; pictures are read from the screen. No verb calls a slot,
// sets a model or reads a widget's state that the screen does not show.
// Every verb that fails says why in the test's log (QWARN) and returns
// false/null, so a test writes QVERIFY(op.click(...)).
//
// A test:
//
//   class TestRows : public QObject {
//       Q_OBJECT
//       tqtest::OperatorClient& op = tqtest::OperatorClient::get();
//   private slots:
//       void searchOfAnUnreachableDevice() {
//           QVERIFY(op.openPage("Remote Playback"));
//           op.simulator().device(0).setReachable(false);
//           QVERIFY(op.clickText("Search"));
//           QVERIFY(op.waitForToast("could not be reached"));
//       }
//   };
//   int main(int argc, char** argv) {
//       tqtest::OperatorSetup setup;           // demo.conf, openbox, user admin
//       return tqtest::runOperatorTest<TestRows>(argc, argv, setup);
//   }
//
// and in CMake: tq_add_test(... LIBS tqtest_operator LABELS gl) with
// add_dependencies(<test> tq_shipped_files).
#pragma once

#include <DevSim.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

class QAbstractItemView;
class QComboBox;
class QAction;
class QMenu;
class QWidget;
class Window_Main;

namespace tqtest {

struct OperatorSetup
{
    // The simulator's configuration; empty: tools/devsim/demo.conf. Every
    // device gets a free port; the LAN search and ID servers are left out.
    std::string simulatorConfig;
    // Devices the simulator runs but the folder's database does not hold
    // (by name), for tests that add them by hand.
    QStringList unstored;
    // The group the devices' channels are stored in.
    QString group = QStringLiteral("Demo");
    // openbox on the test's X server (stacking and focus as the operator
    // meets them); without it a bare X server.
    bool windowManager = true;
    // Users stored before the start besides the super user "admin" (password
    // "admin1234"), who logs in. Type as TQUser: 1 administrator, 2 operator.
    // A user gets no base right but those named in `rights`: "device",
    // "group", "log", "emap", "localrecord", "alarmconfig", "report".
    struct User
    {
        QString name;
        QString password;
        int type = 2;
        QStringList rights;
    };
    QList<User> users;
    // The demo devices' firmware files in the folder's "firmware" folder, as
    // scripts/run leaves them.
    bool firmwareFiles = false;
    // Settings written to the folder's settings file before the start
    // ("group/key" = value).
    QList<QPair<QString, QString>> settings;
    // Called in the client's folder before the start, after the devices
    // and users are stored (the database is the folder's).
    std::function<void()> prepare;
};

class OperatorClient
{
public:
    static OperatorClient& get();

    // ---- What the test has behind the screen ------------------------------
    devsim::DevSim& simulator();
    // The simulator's device of that name ("Demo NVR").
    devsim::SimDevice* device(const QString& name);
    Window_Main* mainWindow() const;
    QString folder() const;

    // ---- Finding what is on screen ------------------------------------------
    // Visible widgets (in every visible window, the active modal one first)
    // whose shown text is `text`: a button's or label's text, a line edit's
    // placeholder, a check box's; exact, or contained with `part`.
    QList<QWidget*> widgetsWithText(const QString& text, bool part = false) const;
    // The one visible widget showing the text, within `withinMs`.
    QWidget* findText(const QString& text, int withinMs = 10000, bool part = false) const;
    // The input field of a form row labelled `label` or `label:` (the label's buddy, its
    // form row's field, else the nearest field right of or below it).
    QWidget* fieldLabelled(const QString& label, int withinMs = 10000) const;
    // The visible top-level window in front (the active one).
    QWidget* activeWindow() const;

    // ---- Hands ----------------------------------------------------------------
    // Clicks (left button) at `at` in the widget (its middle by default), as
    // the pointer does: refused when another window covers that point.
    bool click(QWidget* widget, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
    bool doubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
    // click(findText(text)).
    bool clickText(const QString& text, int withinMs = 10000);
    // Opens a page by its button on the control panel ("Live View",
    // "Remote Playback", "Log", ...): the control panel's tab first.
    bool openPage(const QString& buttonText);
    // Chooses a menu entry by its texts: {"System", "Switch User"} clicks
    // "System" on a menu bar, then "Switch User" in the menu that opens.
    bool chooseMenu(const QStringList& path);
    // Chooses an entry of a drop-down list as the pointer does: opens the
    // list and clicks the entry's row. False when the box is disabled or has
    // no such entry.
    bool chooseEntry(QComboBox* box, const QString& entry);
    // Clicks the field and types into it (the field's text selected first, so
    // the typing replaces it).
    bool typeInto(QWidget* field, const QString& text);
    // Types into the focused widget; keys such as Qt::Key_Return by key().
    bool type(const QString& text);
    bool key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The row of a visible item view showing `text` (any column): its middle
    // in the view's viewport.
    QAbstractItemView* itemView(const QString& text, QPoint* middle, int withinMs = 10000) const;
    bool clickItem(const QString& text, QPoint offset = QPoint());
    bool doubleClickItem(const QString& text);
    // Opens a tree's item by the arrow before it (nothing when it is open).
    bool expandItem(const QString& text);
    // Clicks the check box drawn in the item.
    bool checkItem(const QString& text);
    // Drags the item showing `text` with the left button and drops it at
    // `at` in `target` (its middle by default).
    bool dragItem(const QString& text, QWidget* target, QPoint at = QPoint(-1, -1));
    // The shown window whose title row reads `title`, within `withinMs`.
    QWidget* windowTitled(const QString& title, int withinMs = 10000) const;
    // Closes a window by the button at the right end of its title row.
    bool closeWindow(QWidget* window);
    // A demo recorder offers its firmware once it has logged in: the
    // "Firmware Upgrade" window, if it shows within `withinMs`, is closed as
    // the operator closes it. False only if it showed and would not close.
    bool dismissFirmwareOffer(int withinMs = 15000);
    // Where most tests start: the firmware offer closed, the Live View page
    // open and the devices' group (OperatorSetup::group) opened in its tree.
    bool showDeviceTree();
    // A window run modally (exec) holds up whoever opened it until it ends,
    // the test's own verb included. So what the operator does in it is said
    // before the verb that opens it: `inNextModal` runs `steps` once the next
    // modal window is shown, inside its event loop; the verb that opened it
    // returns when the window has ended.
    //   op.inNextModal([&] { op.typeInto(op.fieldLabelled("Name"), "x"); op.clickText("OK"); });
    //   QVERIFY(op.clickText("Add Device"));
    void inNextModal(std::function<void()> steps);
    // Presses the button of the next modal question (Widget_ConfirmBox and
    // dialogs) that shows `buttonText`; the question's text in `asked`.
    bool answerQuestion(const QString& buttonText, QString* asked = nullptr, int withinMs = 10000);
    // Opens the configuration dialog of `device` as the operator does: the
    // device's item in a visible tree (the live view's channel tree, its
    // group opened), the right button, "Remote configuration" (offered once
    // the device is logged in, so asked for again until then). The dialog
    // runs modally: `steps` run inside it once it stands in front (the
    // dialog is their argument); a dialog the steps leave open is closed
    // after them. True once the steps ran and the dialog has ended.
    //   QVERIFY(op.inConfiguration("Demo NVR", [&](QWidget* dialog) { ... }));
    bool inConfiguration(const QString& device, const std::function<void(QWidget* dialog)>& steps,
                         int withinMs = 30000);
    // The same once the operator's own hand has brought the device's menu
    // up: `choose` clicks its entry (false when it could not), and `steps`
    // run in the dialog that opens as above.
    bool inConfigurationChosen(const QString& device, const std::function<bool()>& choose,
                               const std::function<void(QWidget* dialog)>& steps, int withinMs = 30000);
    // The entry of an open pop-up menu that reads `text` (without its '&'),
    // once a menu shows one; null after withinMs.
    QAction* menuEntry(const QString& text, QMenu** menu, int withinMs = 3000) const;

    // ---- Eyes -----------------------------------------------------------------
    // Every toast shown since the start (or the last clearToasts()).
    QStringList toasts() const;
    void clearToasts();
    // Waits until a toast containing `part` was shown; false after withinMs.
    bool waitForToast(const QString& part, int withinMs = 15000);
    // The screen's pixels over the widget (what the operator sees there,
    // video included).
    QImage screenOf(QWidget* widget) const;
    // The whole screen saved as <name>.png in the client's folder (kept
    // when a test fails); returns the file's path.
    QString saveScreen(const QString& name) const;
    // Whether the window lies in front: active, and its own pixels on the
    // screen along its top row.
    bool inFront(QWidget* window, QString* why = nullptr) const;

    // Processes events until `ready` or the time is over.
    static bool waitUntil(const std::function<bool()>& ready, int withinMs = 15000);

    // The run of a test program (runOperatorTest).
    static int run(int argc, char** argv, const OperatorSetup& setup, const std::function<int(int, char**)>& tests);

    struct Impl;

private:
    OperatorClient();
    ~OperatorClient();
    std::unique_ptr<Impl> d;
};

// main() of an operator test: the test object is made once the client runs
// and is run by QTest::qExec; returns the process's exit code.
template <class Test>
int runOperatorTest(int argc, char** argv, const OperatorSetup& setup)
{
    return OperatorClient::run(argc, argv, setup, [](int c, char** v) {
        Test test;
        return QTest::qExec(&test, c, v);
    });
}

} // namespace tqtest
