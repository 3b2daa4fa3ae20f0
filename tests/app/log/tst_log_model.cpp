// The log list model: seven columns, row numbers from 1, the hover row's
// background, headers, replacing the rows, rows of a search, and a search of
// many rows read in pages.
#include "LogTestDb.h"

#include <LogTypeInfo.h>
#include <TQLog.h>
#include <TQLogsModel.h>

#include <QBrush>
#include <QtTest>

namespace {

// Rows that differ by their number, with times rising from row to row. The number becomes the
// seconds in two digits, so n should stay at 60 or below for the times to be valid.
TQLogRows records(int n, const QString& content = QStringLiteral("event"))
{
    TQLogRows out;
    for (int i = 0; i < n; ++i) {
        TQLogRow r;
        r.happenTime = QString("2026-03-20 10:00:%1").arg(i, 2, 10, QChar('0'));
        r.content = QString("%1 %2").arg(content).arg(i);
        r.userName = "admin";
        r.groupName = "Lobby";
        r.groupDeviceName = "NVR-A";
        r.groupChannelName = QString("Cam %1").arg(i);
        out.append(r);
    }
    return out;
}

// 2,600 rows in each of TOperationLog and TAlarmLog in April 2026, three to
// a second, with times in another order than their ids (a page boundary
// falls inside a second); users 1 to 4 and channels 100, 101 and 200 in
// turn, sub types 3 and 4 alternating, each row's comment its number.
const int kManyRows = 2600;
// 7 and 2600 share no factor, so (i * 7) % 2600 takes each value from 0 to 2599 once, and dividing
// by 3 puts three rows in a second. Row 1 gives 7 / 3 = 2 seconds, row 400 gives 200 / 3 = 66. The
// last second, 866, has just two rows.
QStringList manyRows()
{
    QStringList out;
    // The space after % in terms such as i % 4 matters: %4 would be read as a marker by arg(). The
    // letters in the strftime format are no markers and pass through unchanged.
    for (const char* table : {"TOperationLog", "TAlarmLog"})
        out << QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                       "INSERT INTO %2(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, "
                       "Content, Comment) "
                       "SELECT 1 + i % 4, CASE i % 3 WHEN 2 THEN 2 ELSE 1 END, CASE i % 3 WHEN 2 THEN 20 ELSE 10 END, "
                       "CASE i % 3 WHEN 0 THEN 100 WHEN 1 THEN 101 ELSE 200 END, "
                       "strftime('%Y-%m-%d %H:%M:%S', '2026-04-01', '+' || ((i * 7) % %1 / 3) || ' seconds'), "
                       "3 + i % 2, 3 + i % 2, 'row ' || i FROM n")
                   .arg(kManyRows)
                   .arg(table);
    return out;
}

// The range takes in the rows of manyRows(), which end before 00:15 on April 1, and leaves out the
// March rows that searchFillsTheRows adds to the same alarm table.
const QDateTime kAprilFrom(QDate(2026, 4, 1), QTime(0, 0));
const QDateTime kAprilTo(QDate(2026, 4, 30), QTime(23, 59, 59));

// The comments are unique within a filled table, so comparing two such lists checks both which
// rows came and in what order.
QStringList comments(const TQLogRows& rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.text(r, TQLogRows::Comment);
    return out;
}

// Goes by rowCount(), which counts the rows loaded so far, so the result is complete only after
// the last page. Staying below it also keeps getLogForIndex() from returning null.
QStringList comments(const TQLogsModel& model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.getLogForIndex(r)->comment;
    return out;
}

// A search takes the position in operationList, not the enum value. 0 is what the tests pass for
// no choice of sub type, and -1 for a missing type is caught by the test before it searches.
int operationIndexOf(OperationSubType type)
{
    const auto& list = LogTypeInfo::getInstance()->operationList;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].subType == type)
            return i;
    return -1;
}

} // namespace

class TestLogModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsAndHeaders();
    void displayValues();
    void hoverRowAloneHasBackground();
    void noChildren();
    void replacingRowsDropsTheOldOnes();
    void searchFillsTheRows();
    void pagesShowEveryRowOnceInOrder_data();
    void pagesShowEveryRowOnceInOrder();
    void rowsWrittenBetweenPagesMoveNothing();

private:
    // One database for the whole run, so rows added by one test are still there for the next. The
    // tests stay apart by table and month: alarm rows in March, the many rows in April, and the
    // system log for the last test.
    std::unique_ptr<LogTestDb> m_db;
};

void TestLogModel::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    // Searches show names in place of ids, such as guard for user 4 and Cam 1 for channel 100, so
    // these rows have to exist before a log is read.
    QVERIFY(m_db->addPlaces());
}

void TestLogModel::columnsAndHeaders()
{
    TQLogsModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        // The titles are consecutive texts, 518 for column 0 up to 524 for column 6. The check for
        // an empty title is needed because a text missing on both sides would compare equal.
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), LoadStringFromID(518 + c));
        QVERIFY(!model.headerData(c, Qt::Horizontal).toString().isEmpty());
    }
    QVERIFY(!model.headerData(7, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void TestLogModel::displayValues()
{
    TQLogsModel model;
    model.resetLogModel(records(6));
    QCOMPARE(model.rowCount(), 6);
    const int row = 4;
    // Column 0 is not taken from the row but counted, row + 1, and comes as a number, not as text.
    QCOMPARE(model.data(model.index(row, 0)), QVariant(5));
    const QStringList expected{"2026-03-20 10:00:04", "event 4", "admin", "Lobby", "NVR-A", "Cam 4"};
    // The expected texts begin with column 1, hence the shift by one.
    for (int c = 1; c < 7; ++c)
        QCOMPARE(model.data(model.index(row, c)).toString(), expected[c - 1]);
    QCOMPARE(model.getLogForIndex(row)->groupChannelName, QString("Cam 4"));
    // 6 is one past the last row; the answer is a null pointer, which callers have to check for.
    QVERIFY(!model.getLogForIndex(6));
    QVERIFY(!model.data(model.index(row, 1), Qt::EditRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.index(6, 0).isValid());
    QVERIFY(!model.index(0, 7).isValid());
}

void TestLogModel::hoverRowAloneHasBackground()
{
    TQLogsModel model;
    model.resetLogModel(records(3));
    // Counted from 0, so this is the second row. Its colour covers all seven columns, while other
    // rows return an invalid value and keep the view's own background.
    model.hoverRow = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c) {
            const QVariant v = model.data(model.index(r, c), Qt::BackgroundRole);
            if (r == 1)
                QCOMPARE(v.value<QBrush>(), QBrush(QColor(251, 251, 194)));
            else
                QVERIFY(!v.isValid());
        }
}

void TestLogModel::noChildren()
{
    TQLogsModel model;
    model.resetLogModel(records(2));
    const QModelIndex parent = model.index(0, 0);
    // The model is a flat table: children exist under the invalid root index alone. If a cell
    // reported rows of its own, a view could take the list for a tree.
    QCOMPARE(model.rowCount(parent), 0);
    QCOMPARE(model.columnCount(parent), 0);
    QVERIFY(!model.index(0, 0, parent).isValid());
}

void TestLogModel::replacingRowsDropsTheOldOnes()
{
    TQLogsModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.resetLogModel(records(3));
    model.resetLogModel(records(2, "second"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("second 1"));
    QVERIFY(!model.index(2, 0).isValid());
    model.resetLogModel({});
    QCOMPARE(model.rowCount(), 0);
    // One reset for each of the three calls, the one with an empty list included.
    QCOMPARE(reset.count(), 3);
    // Rows handed over directly are complete; there is no search behind them to read on from.
    QVERIFY(!model.canFetchMore());
}

void TestLogModel::searchFillsTheRows()
{
    QVERIFY(m_db->exec({"INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime,"
                        " LogType, Content) VALUES(1, 1, 10, 100, '2026-03-10 08:30:00', 3, 3)",
                        "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime,"
                        " LogType, Content) VALUES(4, 2, 20, 200, '2026-03-11 08:30:00', 4, 4)"}));
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 31), QTime(23, 59, 59));
    TQLogsModel model;
    // Filled first so that the search has old rows to replace: the count of 2 below would be 7 if
    // it added to them.
    model.resetLogModel(records(5));

    // The four TQLogNoId leave user, group, group device and channel open. The fixture's current
    // user is the super user, so the row written by user 4 is found too.
    model.getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, from, to, LogMainAlarm);
    QCOMPARE(model.rowCount(), 2);
    // Newest first: the row of March 11 was inserted second but stands at the top.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("2026-03-11 08:30:00"));
    // The table stores a number as the content, here 4, and the search turns it into the text to
    // show.
    QCOMPARE(model.data(model.index(0, 2)).toString(), LoadStringFromID(1712));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QString("guard"));
    QCOMPARE(model.data(model.index(1, 6)).toString(), QString("Cam 1"));

    // The ends of the range are swapped, so nothing matches. The rows of the search before must
    // go, while the columns stay.
    model.getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, to, from, LogMainAlarm);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 7);
}

void TestLogModel::pagesShowEveryRowOnceInOrder_data()
{
    QTest::addColumn<int>("mainType");
    QTest::addColumn<qint64>("currentUser");
    QTest::addColumn<QList<qint64>>("place"); // group, group device, channel
    QTest::addColumn<int>("subTypeIndex");
    QTest::addColumn<bool>("backup"); // the rest read at once, as a backup does

    const QList<qint64> none{TQLogNoId, TQLogNoId, TQLogNoId};
    QTest::newRow("every operation row") << int(LogMainOperation) << qint64(1) << none << 0 << false;
    QTest::newRow("every alarm row") << int(LogMainAlarm) << qint64(1) << none << 0 << false;
    // User 2 is no super user, so of users 1 to 4 in the filled rows the search should give those
    // of 2 and of 3, whom 2 made: half of the 2600.
    QTest::newRow("an administrator's own and its users' rows")
        << int(LogMainOperation) << qint64(2) << none << 0 << false;
    QTest::newRow("one group") << int(LogMainAlarm) << qint64(1) << QList<qint64>{1, TQLogNoId, TQLogNoId} << 0
                               << false;
    // Channel 100 has every third row, 0, 3 and so on up to 2598, which makes 867. The row's name
    // relies on kPageRows being at least that.
    QTest::newRow("one channel: a single page")
        << int(LogMainOperation) << qint64(1) << QList<qint64>{1, 10, 100} << 0 << false;
    QTest::newRow("one sub type") << int(LogMainOperation) << qint64(1) << none
                                  << operationIndexOf(OperationNetworkPreview) << false;
    QTest::newRow("rest at once for a backup") << int(LogMainOperation) << qint64(1) << none << 0 << true;
}

void TestLogModel::pagesShowEveryRowOnceInOrder()
{
    QFETCH(int, mainType);
    QFETCH(qint64, currentUser);
    QFETCH(QList<qint64>, place);
    QFETCH(int, subTypeIndex);
    QFETCH(bool, backup);
    // The function runs once for each data row, but the static fills the tables just the first
    // time. A second filling would bring every comment in twice and break the check for repeated
    // rows.
    static const bool filled = m_db->exec(manyRows());
    QVERIFY(filled);
    QVERIFY(subTypeIndex >= 0);
    LogTestDb::setCurrentUser(currentUser, currentUser == 1);

    // The whole result in one read is what the pages must add up to.
    const QStringList expected = comments(
        TQLog::getLogs(TQLogNoId, place[0], place[1], place[2], subTypeIndex, kAprilFrom, kAprilTo, mainType));
    // Without this an empty result would match an empty model and the test would pass without
    // reading a page.
    QVERIFY(!expected.isEmpty());

    TQLogsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.getLogs(TQLogNoId, place[0], place[1], place[2], subTypeIndex, kAprilFrom, kAprilTo, mainType);
    QCOMPARE(model.rowCount(), std::min<int>(int(expected.size()), TQLogsModel::kPageRows));
    // A result of exactly one page must already report that nothing is left.
    QCOMPARE(model.canFetchMore(), expected.size() > TQLogsModel::kPageRows);
    if (backup) {
        model.fetchAll();
    } else {
        while (model.canFetchMore()) {
            const int before = model.rowCount();
            model.fetchMore();
            // Each fetch has to bring at least one row. This also ends the loop if a fetch brings
            // none while canFetchMore() stays true.
            QVERIFY(model.rowCount() > before);
            QVERIFY(model.rowCount() - before <= TQLogsModel::kPageRows);
        }
    }
    QVERIFY(!model.canFetchMore());
    const QStringList shown = comments(model);
    QCOMPARE(shown, expected);
    QCOMPARE(int(QSet<QString>(shown.begin(), shown.end()).size()), int(shown.size()));
    // The times are text with the year first and fixed widths, so comparing the strings compares
    // the times. Equal neighbours are allowed, since several rows share a second.
    for (int r = 1; r < model.rowCount(); ++r)
        QVERIFY2(model.getLogForIndex(r - 1)->happenTime >= model.getLogForIndex(r)->happenTime,
                 qPrintable(QString::number(r)));
    // Row numbers run on across pages.
    QCOMPARE(model.data(model.index(model.rowCount() - 1, 0)), QVariant(model.rowCount()));
    int insertedRows = 0;
    // The signal's arguments are parent, first and last row, both ends included: 5 to 7 are three
    // rows, hence the + 1.
    for (const QList<QVariant>& args : std::as_const(inserted))
        insertedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
    // The first page comes with the model's reset and sends no rowsInserted, so it is taken off
    // the total.
    QCOMPARE(insertedRows, model.rowCount() - std::min<int>(int(expected.size()), TQLogsModel::kPageRows));
    // The current user is static in the fixture, so it is set back to the super user for the tests
    // that follow.
    LogTestDb::setCurrentUser(1, true);
}

void TestLogModel::rowsWrittenBetweenPagesMoveNothing()
{
    // The table is emptied first so that exactly 1500 rows are in it. i / 2 is a whole-number
    // division and puts two rows in each second, from 0 to 749.
    static const bool filled = m_db->exec({"DELETE FROM TSystemLog",
                                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i + 1 < 1500) INSERT INTO TSystemLog(UserID, HappenTime, LogType, "
                                           "Content, Comment) SELECT 1, strftime('%Y-%m-%d %H:%M:%S', '2026-04-01', "
                                           "'+' || (i / 2) || ' seconds'), 1, '1', 'row ' || i FROM n"});
    QVERIFY(filled);
    const QStringList before = comments(
        TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, kAprilFrom, kAprilTo, LogMainSystem));
    QCOMPARE(before.size(), 1500);

    TQLogsModel model;
    model.getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, kAprilFrom, kAprilTo, LogMainSystem);
    // Needs 1500 to be more than a page, or there would be no unread rows for the inserts below to
    // fall among.
    QCOMPARE(model.rowCount(), TQLogsModel::kPageRows);
    const QString lastShown = model.getLogForIndex(model.rowCount() - 1)->happenTime;
    // Written while the operator looks at the first page: a row in the
    // second of the last row shown, one newer than every row, and one among
    // the rows not read yet.
    QVERIFY(m_db->exec({QString("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) "
                                "VALUES(1, '%1', 1, '1', 'same second')")
                            .arg(lastShown),
                        "INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) "
                        "VALUES(1, '2026-04-02 00:00:00', 1, '1', 'newest')",
                        "INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) "
                        "VALUES(1, '2026-04-01 00:00:00', 1, '1', 'oldest')"}));
    while (model.canFetchMore())
        model.fetchMore();
    // Within its second the later row comes first.
    QStringList expected = before;
    // The list ends with row 1 and row 0, both at 00:00:00. The row called oldest has the same
    // time but was written later, so it goes before those two. The other new rows sort above the
    // last row shown, in the part already read, and so do not appear.
    expected.insert(expected.size() - 2, QStringLiteral("oldest"));
    QCOMPARE(comments(model), expected);
}

// The model is tested without a view, and brushes and colours are plain values, so a core
// application without a display is enough.
QTEST_GUILESS_MAIN(TestLogModel)
#include "tst_log_model.moc"
