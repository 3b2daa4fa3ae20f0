// The log page over a real database file: its first state, the cascade of
// its filters, what a search asks of the log tables, a search through the
// writer's thread, the log right, and a change of the logged-in user.
#include "LogPageEnv.h"

#include <LogPages.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <TQLog.h>
#include <TQLogWriter.h>
#include <TQLogsModel.h>
#include <TQOperationLogTable.h>
#include <TQSeam.h>
#include <TQToolButton.h>
#include <TabBar.h>
#include <ToolButton.h>
#include <Widget_ControlPanel.h>
#include <Widget_Log.h>
#include <Widget_Menu_OpenLog.h>
#include <Widget_TabBar.h>
#include <Window_Main.h>
#include <ui_Widget_Log.h>

#include <QLabel>
#include <QtTest>

namespace {

// A combo as one line: "off" when disabled, the entries with the current
// one in brackets; the entries for all users, groups, devices and channels
// read "all".
QString stateOf(const QComboBox* combo)
{
    // A disabled combo holding three entries with the first one current reads "off [all] Lobby
    // Yard". Entries are joined by single blanks, so "Cam 1 Cam 2" stands for two channels.
    QStringList parts;
    if (!combo->isEnabled())
        parts << "off";
    for (int i = 0; i < combo->count(); ++i) {
        QString text = combo->itemText(i);
        // Comparing with the loaded strings keeps the expected values free of the language in use.
        for (int all : {1024, 1025, 1026, 1027})
            if (text == LoadStringFromID(all))
                text = "all";
        // The bracket goes by index and not by text; a combo without a current entry (index -1)
        // gets no bracket.
        parts << (i == combo->currentIndex() ? "[" + text + "]" : text);
    }
    return parts.join(' ');
}

// The operator picks an entry: by its text, or "all" for the first.
void pick(QComboBox* combo, const QString& entry)
{
    // findText gives -1 for an entry that is not listed. The check below then leaves only this
    // helper: the test is marked as failed, but its caller runs on.
    const int index = entry == "all" ? 0 : combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    // Qt emits activated only for a choice made by the user, so the helper emits it itself. That
    // also covers picking the entry that is already current, as "type:0" does on a new page, where
    // setCurrentIndex changes nothing. A disabled combo can be picked from as well, since no mouse
    // is involved.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void pickIndex(QComboBox* combo, int index)
{
    // An index past the end would make setCurrentIndex clear the selection, and the test would go
    // on with a combo that has no current entry.
    QVERIFY(index < combo->count());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// A new page searches the current day only, while the rows carry the time of the environment's
// clock or a fixed date. Searches that must find their rows whatever the date set this range
// first.
const QDateTime kWide[] = {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so each row works
// on a LogPageEnv of its own. The writer's thread is stopped by default; a test that starts it
// relies on cleanup to stop it again.
class TestLogPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newPageShowsTheAlarmLogUnsearched();
    void filtersCascade_data();
    void filtersCascade();
    void searchAsksForTheChosenFilters_data();
    void searchAsksForTheChosenFilters();
    void searchFindsItsOwnRowThroughTheWriter();
    void logRightGatesThePage_data();
    void logRightGatesThePage();
    void userSwitchDisablesBackupAndEmptiesThePage();
    void switchedOperatorCannotReadTheFormerUsersRows();
    void controlPanelOpensTheLogTab();

private:
    // Declared before m_env, so that the folder is removed only after the environment is gone.
    QTemporaryDir m_home;
    // Held by pointer so that cleanup decides when it ends: after the windows, the pages and the
    // writer's thread.
    std::unique_ptr<LogPageEnv> m_env;
};

void TestLogPage::initTestCase()
{
    // HOME is redirected before the first LogPageEnv is built, so what is looked up through it
    // lands in the temporary folder.
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    // The rows are stored as they come until a test starts the thread.
    TQLogWriter::instance()->flushAndStop();
}

void TestLogPage::init()
{
    // The environment has to exist before the login. Tests start as admin and log in again when
    // they need another user; if this login fails, Qt Test skips the test body.
    m_env = std::make_unique<LogPageEnv>();
    QVERIFY(LogPageEnv::login("admin"));
}

void TestLogPage::cleanup()
{
    // The order matters: windows go before the pages still registered, and the database
    // environment goes last, when nothing that might use it is left. Pages and windows a test
    // keeps on its stack are destroyed before this runs, so they are not deleted twice.
    PageCatalog::clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window_Base*>(w))
            delete w;
    for (QWidget* page : Window_Base::pageRegister())
        delete page;
    // A test may have left the thread running. Stopping it here stores what is still queued while
    // the environment exists, and gives the next test a writer that stores rows at once.
    TQLogWriter::instance()->flushAndStop();
    m_env.reset();
}

void TestLogPage::cleanupTestCase()
{
    TQLogWriter::instance()->flushAndStop();
}

void TestLogPage::newPageShowsTheAlarmLogUnsearched()
{
    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    QCOMPARE(ui->m_pCbLogType->currentIndex(), 0);
    QCOMPARE(ui->m_pCbLogType->count(), 3);
    QStringList subTypes;
    for (int i = 0; i < ui->m_pCbMinorType->count(); ++i)
        subTypes << ui->m_pCbMinorType->itemText(i);
    QCOMPARE(subTypes, TQLog::getLogSubTypeList(LogMainAlarm));
    QCOMPARE(ui->m_pCbMinorType->currentIndex(), 0);
    // The list is not in the order of the user ids: trainee has id 5 and guard id 4, as the tests
    // below show. An id can therefore not be worked out from the position in the combo.
    QCOMPARE(stateOf(ui->m_pCbUserName), QString("[all] admin manager clerk trainee guard"));
    QCOMPARE(stateOf(ui->m_pCbGroup), QString("[all] Lobby Yard"));
    QCOMPARE(stateOf(ui->m_pCbGroupDevice), QString("off [all]"));
    QCOMPARE(stateOf(ui->m_pCbGroupChannel), QString("off [all]"));
    const QDate today = QDate::currentDate();
    QCOMPARE(ui->m_pDateStart->dateTime(), QDateTime(today, QTime(0, 0, 0)));
    QCOMPARE(ui->m_pDateEnd->dateTime(), QDateTime(today, QTime(23, 59, 59)));
    QCOMPARE(page.logsModel()->rowCount(), 0);
    // Backup goes with found rows: it stays off on a new page and comes on after a search has
    // filled the model.
    QVERIFY(!ui->m_pBtnBackup->isEnabled());
    QVERIFY(ui->m_pBtnSerch->isEnabled());
    QCOMPARE(ui->m_tableView->model(), page.logsModel());
}

// Picks run in order: "type:n" and "sub:n" choose by index, "group:",
// "device:" and "channel:" by name ("all" for the first entry). The alarm
// sub types 0, 1 and 2 use the group, the group and device, and all three
// filters; operation sub type 13 (log search) uses none.
void TestLogPage::filtersCascade_data()
{
    // The three place columns are written in the form stateOf returns; "searchable" tells whether
    // searchArgs() yields a value for the final choice.
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("searchable");

    // Picking Lobby lists its devices although the device combo is off at sub type 0. Type 2 then
    // sets the group back to "all" and disables it, but the device list stays filled.
    QTest::newRow("system log disables every place")
        << QStringList{"group:Lobby", "type:2"} << "off [all] Lobby Yard" << "off [all] NVR-A NVR-B" << "off [all]"
        << true;
    // The detour through type 2 disables the group first, so this row shows that type 1 enables it
    // again.
    QTest::newRow("operation log enables the group alone")
        << QStringList{"type:2", "type:1"} << "[all] Lobby Yard" << "off [all]" << "off [all]" << true;
    // Main type 0 is already current and is picked anew. The choice still resets the filters: the
    // device combo is off again, as at sub type 0, and the group is back at "all".
    QTest::newRow("group then main type keeps the group's devices listed")
        << QStringList{"sub:2", "group:Lobby", "type:0"} << "[all] Lobby Yard" << "off [all] NVR-A NVR-B"
        << "off [all]" << true;
    QTest::newRow("channel level lists a device's channels")
        << QStringList{"sub:2", "group:Lobby", "device:NVR-A"} << "all [Lobby] Yard" << "all [NVR-A] NVR-B"
        << "[all] Cam 1 Cam 2" << true;
    // Type 0 resets the group but leaves Lobby's devices listed, and sub type 2 enables that list
    // again. NVR-B is then chosen with no group above it: its channels are not loaded, and
    // searchArgs() gives nothing. No other row ends unsearchable.
    QTest::newRow("device of a group no longer chosen")
        << QStringList{"group:Lobby", "type:0", "sub:2", "device:NVR-B"} << "[all] Lobby Yard"
        << "all NVR-A [NVR-B]" << "[all]" << false;
    // Choosing all groups empties both lower lists down to "all", yet they stay enabled because
    // sub type 2 still uses them.
    QTest::newRow("all groups leaves one entry below")
        << QStringList{"sub:2", "group:Lobby", "device:NVR-A", "group:all"} << "[all] Lobby Yard" << "[all]"
        << "[all]" << true;
    // Going from sub type 2 to 1 keeps Yard and Gate. Only the channel falls back to "all" and is
    // disabled, with Door still listed.
    QTest::newRow("device level resets the channel")
        << QStringList{"sub:2", "group:Yard", "device:Gate", "channel:Door", "sub:1"} << "all Lobby [Yard]"
        << "all [Gate]" << "off [all] Door" << true;
    QTest::newRow("log search rows have no place")
        << QStringList{"type:1", "group:Lobby", "sub:13"} << "off [all] Lobby Yard" << "off [all] NVR-A NVR-B"
        << "off [all]" << true;
    // Sub type 0 keeps the group Lobby; the device goes back to "all", and both lower combos are
    // disabled with their lists intact.
    QTest::newRow("group level resets the device")
        << QStringList{"sub:1", "group:Lobby", "device:NVR-A", "sub:0"} << "all [Lobby] Yard"
        << "off [all] NVR-A NVR-B" << "off [all] Cam 1 Cam 2" << true;
}

void TestLogPage::filtersCascade()
{
    QFETCH(QStringList, picks);
    QFETCH(QString, group);
    QFETCH(QString, device);
    QFETCH(QString, channel);
    QFETCH(bool, searchable);

    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    for (const QString& p : picks) {
        // Only the first colon separates: "device:NVR-A" gives "device" and "NVR-A", and the value
        // keeps blanks and later colons.
        const QString what = p.section(':', 0, 0);
        const QString value = p.section(':', 1);
        if (what == "type")
            pickIndex(ui->m_pCbLogType, value.toInt());
        else if (what == "sub")
            pickIndex(ui->m_pCbMinorType, value.toInt());
        else if (what == "group")
            pick(ui->m_pCbGroup, value);
        else if (what == "device")
            pick(ui->m_pCbGroupDevice, value);
        else
            pick(ui->m_pCbGroupChannel, value);
    }
    QCOMPARE(stateOf(ui->m_pCbGroup), group);
    QCOMPARE(stateOf(ui->m_pCbGroupDevice), device);
    QCOMPARE(stateOf(ui->m_pCbGroupChannel), channel);
    QCOMPARE(page.searchArgs().has_value(), searchable);
}

void TestLogPage::searchAsksForTheChosenFilters_data()
{
    QTest::addColumn<QStringList>("picks"); // user, main type, sub type, group, device, channel
    QTest::addColumn<qint64>("user");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<qint64>("device");
    QTest::addColumn<qint64>("channel");

    QTest::newRow("every filter at its first entry")
        << QStringList{"all", "0", "0", "all", "all", "all"} << TQLogNoId << TQLogNoId << TQLogNoId << TQLogNoId;
    // Traced through the environment's data: clerk is user 3, Lobby group 1, NVR-A device 10 and
    // Cam 2 channel 101. The ids are expected here, not the positions in the combos.
    QTest::newRow("every filter chosen")
        << QStringList{"clerk", "1", "3", "Lobby", "NVR-A", "Cam 2"} << qint64(3) << qint64(1) << qint64(10)
        << qint64(101);
    // At sub type 0 the device and channel combos are disabled and stand at "all", so both are
    // asked for as TQLogNoId.
    QTest::newRow("a user and a group")
        << QStringList{"trainee", "0", "0", "Yard", "all", "all"} << qint64(5) << qint64(2) << TQLogNoId
        << TQLogNoId;
}

void TestLogPage::searchAsksForTheChosenFilters()
{
    QFETCH(QStringList, picks);
    QFETCH(qint64, user);
    QFETCH(qint64, group);
    QFETCH(qint64, device);
    QFETCH(qint64, channel);

    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    // The main type is picked before the sub type and the places, because choosing it resets them.
    // Group, device and channel follow from the top down, since each choice fills the list below
    // it.
    pick(ui->m_pCbUserName, picks[0]);
    pickIndex(ui->m_pCbLogType, picks[1].toInt());
    pickIndex(ui->m_pCbMinorType, picks[2].toInt());
    pick(ui->m_pCbGroup, picks[3]);
    pick(ui->m_pCbGroupDevice, picks[4]);
    pick(ui->m_pCbGroupChannel, picks[5]);
    // An end before the start goes to the query as it is.
    const QDateTime start(QDate(2026, 3, 12), QTime(8, 0));
    const QDateTime end(QDate(2026, 3, 11), QTime(9, 30));
    ui->m_pDateStart->setDateTime(start);
    ui->m_pDateEnd->setDateTime(end);

    const std::optional<Widget_Log::SearchArgs> args = page.searchArgs();
    // Everything below dereferences args, so the test has to end here if there is no value.
    QVERIFY(args);
    QCOMPARE(args->userId, user);
    QCOMPARE(args->groupId, group);
    QCOMPARE(args->groupDeviceId, device);
    QCOMPARE(args->groupChannelId, channel);
    QCOMPARE(args->subTypeIndex, picks[2].toInt());
    QCOMPARE(args->mainType, picks[1].toInt());
    QCOMPARE(args->start, start);
    QCOMPARE(args->end, end);
}

void TestLogPage::searchFindsItsOwnRowThroughTheWriter()
{
    // With the thread running, the search's own log row is queued instead of stored at once, and
    // the page has to wait for it.
    TQLogWriter::instance()->startThread();
    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    // A search is itself recorded in the operation log. Searching that log therefore finds at
    // least the row the search has just caused.
    pickIndex(ui->m_pCbLogType, LogMainOperation);
    ui->m_pDateStart->setDateTime(kWide[0]);
    ui->m_pDateEnd->setDateTime(kWide[1]);

    QTest::mouseClick(ui->m_pBtnSerch, Qt::LeftButton);
    // Nothing is queried before the writer has stored the search row.
    QCOMPARE(page.logsModel()->rowCount(), 0);
    // The result arrives through the event loop, so the count is polled until it is reached or the
    // wait runs out.
    QTRY_COMPARE(page.logsModel()->rowCount(), 1);
    const std::optional<TQLogRow> row = page.logsModel()->getLogForIndex(0);
    QCOMPARE(row->userName, QString("admin"));
    // The time comes from the environment's clock, not from the system's, which makes the exact
    // text predictable.
    QCOMPARE(row->happenTime, m_env->db.clock.at.toString("yyyy-MM-dd hh:mm:ss"));
    QCOMPARE(row->content, TQOperationLogTable::getOperationString(OperationLogSearch, MannerOther));
    QVERIFY(ui->m_pBtnBackup->isEnabled());

    // Return searches again: two search rows now.
    QTest::keyClick(&page, Qt::Key_Return);
    QTRY_COMPARE(page.logsModel()->rowCount(), 2);
}

void TestLogPage::logRightGatesThePage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("usable");

    // The super user has no grant and can use the page all the same; the two guard rows differ
    // only in the grant.
    QTest::newRow("super user") << "admin" << false << true;
    QTest::newRow("operator with the log right") << "guard" << true << true;
    QTest::newRow("operator without it") << "guard" << false << false;
}

void TestLogPage::logRightGatesThePage()
{
    QFETCH(QString, user);
    QFETCH(bool, granted);
    QFETCH(bool, usable);

    // 4 is guard's user id. The right is stored before the login and before the page is built, so
    // the page meets it in its first state.
    if (granted)
        QVERIFY(m_env->grantLogRight(4));
    QVERIFY(LogPageEnv::login(user));
    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    // Only widgets that follow the right are listed. Backup also needs rows, and device and
    // channel are off at sub type 0 for any user, so they are checked separately below.
    const QList<QWidget*> gated{ui->m_pBtnSerch,   ui->m_pCbLogType, ui->m_pCbMinorType, ui->m_pCbUserName,
                                ui->m_pDateStart,  ui->m_pDateEnd,   ui->m_pCbGroup,     ui->m_pBtnImport};
    for (QWidget* w : gated)
        QCOMPARE(w->isEnabled(), usable);
    QVERIFY(!ui->m_pBtnBackup->isEnabled());
    QVERIFY(!ui->m_pCbGroupDevice->isEnabled());
    QVERIFY(!ui->m_pCbGroupChannel->isEnabled());

    const QString searches = "SELECT COUNT(*) FROM TOperationLog WHERE LogType = 14";
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The event is built by hand because its accepted flag is read afterwards. A new key event
        // starts out accepted, so false means that the page passed it on.
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(&page, &press);
        QVERIFY(!press.isAccepted()); // the parent sees the key as well
    }
    // Each of the two keys starts one search, which makes two rows with the right and none without
    // it. The writer's thread is stopped, so the rows can be counted without waiting.
    QCOMPARE(m_env->db.column(searches).value(0).toInt(), usable ? 2 : 0);
}

void TestLogPage::userSwitchDisablesBackupAndEmptiesThePage()
{
    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    pickIndex(ui->m_pCbLogType, LogMainOperation);
    ui->m_pDateStart->setDateTime(kWide[0]);
    ui->m_pDateEnd->setDateTime(kWide[1]);
    QTest::mouseClick(ui->m_pBtnSerch, Qt::LeftButton);
    // Backup has to be on before the switch; otherwise finding it off afterwards would prove
    // nothing.
    QTRY_VERIFY(ui->m_pBtnBackup->isEnabled());

    // Guard gets the log right, so the emptied page comes from the change of user and not from a
    // missing right. The same page object lives through the login and is checked right after it,
    // without waiting.
    QVERIFY(m_env->grantLogRight(4));
    QVERIFY(LogPageEnv::login("guard"));
    QVERIFY(!ui->m_pBtnBackup->isEnabled());
    // The rows, the filters and the names the super user had are not the
    // next user's: the page starts over, for the new user.
    QCOMPARE(page.logsModel()->rowCount(), 0);
    QCOMPARE(ui->m_pCbLogType->currentIndex(), int(LogMainAlarm));
    QVERIFY(ui->m_pBtnSerch->isEnabled());
    QCOMPARE(stateOf(ui->m_pCbUserName), QString("[all] guard"));
}

// The user list was filled for the super user; the operator who logged in
// since must not reach that user's rows: the list is the operator's own.
void TestLogPage::switchedOperatorCannotReadTheFormerUsersRows()
{
    // The two rows differ in their user: id 1 is admin and id 4 is guard. The page is built while
    // admin is still logged in, so its user list starts with every name.
    QVERIFY(m_env->db.exec({"INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
                            " VALUES(1, '2026-03-10 08:00:00', 16, '0', 'by admin')",
                            "INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
                            " VALUES(4, '2026-03-10 09:00:00', 16, '0', 'by guard')"}));
    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    QVERIFY(m_env->grantLogRight(4));
    QVERIFY(LogPageEnv::login("guard"));

    pickIndex(ui->m_pCbLogType, LogMainOperation);
    ui->m_pDateStart->setDateTime(kWide[0]);
    ui->m_pDateEnd->setDateTime(kWide[1]);
    // The list is the operator's own now: the former user's name is not
    // offered.
    QCOMPARE(ui->m_pCbUserName->findText("admin"), -1);
    QCOMPARE(page.logsModel()->rowCount(), 0);
    QVERIFY(!ui->m_pBtnBackup->isEnabled());

    // The operator's own name still finds the operator's rows.
    pick(ui->m_pCbUserName, "guard");
    QTest::mouseClick(ui->m_pBtnSerch, Qt::LeftButton);
    // The count is checked first, since the loop below would pass on an empty model. The inserted
    // row of guard is enough for one; the search may add its own.
    QVERIFY(page.logsModel()->rowCount() >= 1);
    for (int row = 0; row < page.logsModel()->rowCount(); ++row)
        QCOMPARE(page.logsModel()->getLogForIndex(row)->userName, QString("guard"));
}

void TestLogPage::controlPanelOpensTheLogTab()
{
    LogPages::install();
    Window_Main main;
    main.controlPanel()->refreshAvailability();
    // The button is taken by its position in the panel; the caption check on the next line catches
    // a change in the order.
    TQToolButton* logButton = main.controlPanel()->buttons().at(2);
    QCOMPARE(logButton->caption()->text(), LoadStringFromID(912));
    QVERIFY(logButton->isEnabled());
    QTest::mouseClick(logButton->button(), Qt::LeftButton);

    TabBar* bar = main.tabBar();
    QCOMPARE(bar->count(), 2);
    // The cast gives null when the current tab holds another kind of page, and the check below
    // stops the test before it is used.
    auto* page = qobject_cast<Widget_Log*>(bar->pageAt(bar->currentIndex()));
    QVERIFY(page);
    QCOMPARE(page->objectName(), QString("log"));
    QCOMPARE(bar->tabText(bar->currentIndex()), LoadStringFromID(1309));
    QCOMPARE(PageCatalog::host(page), &main);
    QCOMPARE(page->getParent1(), &main);
    // One page: the button shows it again.
    QTest::mouseClick(logButton->button(), Qt::LeftButton);
    QCOMPARE(bar->count(), 2);

    // The menu's viewer is offered too.
    QVERIFY(TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.offersOpenLog(); }));
    // The test owns the viewer it gets; declared after the main window, it is destroyed before it.
    // A null result fails the cast below.
    std::unique_ptr<Widget_DialogBase> viewer(
        TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeOpenLog(); }));
    QVERIFY(qobject_cast<Widget_Menu_OpenLog*>(viewer.get()));
}

QTEST_MAIN(TestLogPage)
#include "tst_logpage.moc"
