// The log list model: seven columns, row numbers from 1, the hover row's
// background, headers, ownership of the records, and rows of a search.
#include "LogTestDb.h"

#include <TQLogStruct.h>
#include <TQLogsModel.h>

#include <QBrush>
#include <QPointer>
#include <QtTest>

namespace {

// Exercises the log list model without a view, with made-up records and once with rows found in a
// database. The records carry their row number in several fields, so a cell's text tells which
// record it came from. Ownership is checked through QPointers: records() can hand out one for each
// record, they turn null when the model deletes it, and allDeleted() looks for any still set. The
// database is filled once in initTestCase, and the search test adds its log rows to it.
QList<TQLogStruct*> records(int n, QList<QPointer<TQLogStruct>>* watch = nullptr)
{
    QList<TQLogStruct*> out;
    for (int i = 0; i < n; ++i) {
        auto* r = new TQLogStruct;
        r->happenTime = QString("2026-03-20 10:00:%1").arg(i, 2, 10, QChar('0'));
        r->content = QString("event %1").arg(i);
        r->userName = "admin";
        r->groupName = "Lobby";
        r->groupDeviceName = "NVR-A";
        r->groupChannelName = QString("Cam %1").arg(i);
        out << r;
        if (watch)
            *watch << r;
    }
    return out;
}

// Also true for an empty list, so the list must have been filled by records() for the answer to
// mean anything.
bool allDeleted(const QList<QPointer<TQLogStruct>>& watch)
{
    for (const auto& p : watch)
        if (p)
            return false;
    return true;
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
    void replacingRowsDeletesTheOldRecords();
    void searchFillsTheRows();

private:
    std::unique_ptr<LogTestDb> m_db;
};

void TestLogModel::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
}

void TestLogModel::columnsAndHeaders()
{
    TQLogsModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        // The captions are consecutive strings, 518 for column 0 up to 524 for column 6. The next
        // check is needed because two missing strings would compare equal.
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), LoadStringFromID(518 + c));
        QVERIFY(!model.headerData(c, Qt::Horizontal).toString().isEmpty());
    }
    // Column 7 is the first past the end; vertical headers and roles without a value give an
    // invalid QVariant.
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
    // Column 0 is not stored in the record but counted from the row, 4 giving 5, and is a number,
    // not text.
    QCOMPARE(model.data(model.index(row, 0)), QVariant(5));
    const QStringList expected{"2026-03-20 10:00:04", "event 4", "admin", "Lobby", "NVR-A", "Cam 4"};
    // The number column has no entry in expected, so column c is compared with entry c - 1: column
    // 4 with "Lobby".
    for (int c = 1; c < 7; ++c)
        QCOMPARE(model.data(model.index(row, c)).toString(), expected[c - 1]);
    // Each index carries its record as internal pointer, the same object that getLogForIndex
    // returns.
    QCOMPARE(model.index(row, 3).internalPointer(), static_cast<void*>(model.getLogForIndex(row)));
    QVERIFY(!model.data(model.index(row, 1), Qt::EditRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.index(6, 0).isValid());
    QVERIFY(!model.index(0, 7).isValid());
}

void TestLogModel::hoverRowAloneHasBackground()
{
    TQLogsModel model;
    model.resetLogModel(records(3));
    // hoverRow is a plain field which data() consults when asked, so setting it is enough here.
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
    // The model is a flat table: with a cell as parent there are no rows, columns or valid
    // indexes.
    QCOMPARE(model.rowCount(parent), 0);
    QCOMPARE(model.columnCount(parent), 0);
    QVERIFY(!model.index(0, 0, parent).isValid());
}

void TestLogModel::replacingRowsDeletesTheOldRecords()
{
    QList<QPointer<TQLogStruct>> first, second;
    {
        TQLogsModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.resetLogModel(records(3, &first));
        model.resetLogModel(records(2, &second));
        QVERIFY(allDeleted(first));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.getLogForIndex(1), second[1].data());
        // An empty list is a replacement like any other: it deletes the old records and emits the
        // third reset.
        model.resetLogModel({});
        QVERIFY(allDeleted(second));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.count(), 3);

        // The three older pointers in first are null already, so the check after the block depends
        // on these two, which the model's destructor has to delete.
        model.resetLogModel(records(2, &first));
    }
    QVERIFY(allDeleted(first));
}

void TestLogModel::searchFillsTheRows()
{
    // The two rows differ in user, group, device and channel, so finding both shows that the
    // search was not narrowed by any of them.
    QVERIFY(m_db->exec({"INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime,"
                        " LogType, Content) VALUES(1, 1, 10, 100, '2026-03-10 08:30:00', 3, 3)",
                        "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime,"
                        " LogType, Content) VALUES(4, 2, 20, 200, '2026-03-11 08:30:00', 4, 4)"}));
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 31), QTime(23, 59, 59));
    TQLogsModel model;
    QList<QPointer<TQLogStruct>> old;
    model.resetLogModel(records(2, &old));

    model.getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, from, to, LogMainAlarm);
    QVERIFY(allDeleted(old));
    QCOMPARE(model.rowCount(), 2);
    // The newest comes first: the row of 11 March is row 0 although it was inserted second.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("2026-03-11 08:30:00"));
    // Content is stored as the number 4 and shown as a text from the string table.
    QCOMPARE(model.data(model.index(0, 2)).toString(), LoadStringFromID(1712));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QString("guard"));
    QCOMPARE(model.data(model.index(1, 6)).toString(), QString("Cam 1"));

    // With start and end exchanged no time fits; the rows of the last search go and the columns
    // stay.
    model.getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, to, from, LogMainAlarm);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 7);
}

QTEST_GUILESS_MAIN(TestLogModel)
#include "tst_log_model.moc"
