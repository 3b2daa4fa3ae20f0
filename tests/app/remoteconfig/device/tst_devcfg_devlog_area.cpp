// The device log page of IP-channel recorders and other cameras: the search
// condition and the result area as tables; against simulated devices, the
// page the dialog makes for each device, the result read when shown (its
// info text under Info, its time under Time), a Search that writes the
// condition built from zero, reads what the device found and says it (or
// that nothing was found, or that the search failed), a start after the end
// refused before anything is sent, and a Search refused without the
// parameter right.
#include <DevLog.h>
#include <DevLogSearch.h>
#include <DevicePages.h>
#include <NewIPCDevLog.h>
#include <PageRoundTrip.h>

#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The dialog knows this page by number: the same value finds its button, its widget and its entry
// in the record of edits.
constexpr int kDevLogPage = 39;
constexpr int kAnswerMs = 30000;

// Entry i takes 64 bytes from 8 + 64 * i, its first text in the first 32 and its second in the
// other 32. Entry 1 thus has its texts at 72 and 104, and entry 299 ends before byte 19208.
QByteArray devLogArea(const QVector<QPair<QByteArray, QByteArray>>& entries)
{
    QByteArray a = ParamRecords::emptyRecord(DevLogSearch::ResultSize);
    for (int i = 0; i < entries.size(); ++i) {
        // The length replaced equals the length put in, capped at 32, so the area keeps its size
        // and later entries their offsets. An empty text replaces nothing and leaves the empty
        // record's bytes.
        a.replace(8 + 64 * i, qMin(32, int(entries[i].first.size())), entries[i].first.left(32));
        a.replace(40 + 64 * i, qMin(32, int(entries[i].second.size())), entries[i].second.left(32));
    }
    return a;
}

} // namespace

// One environment serves the whole run, while each test that needs a device makes its own round
// trip through start(), and cleanup() drops it.
class TestDeviceLogArea : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void conditionRecord();
    void resultRows_data();
    void resultRows();
    void pageByDevice_data();
    void pageByDevice();
    void searchWritesAndReads();
    void startAfterTheEndIsRefused();
    void failedSearchSaysSo();
    void searchNeedsTheParameterRight();

private:
    // False means that the device or the dialog did not start, or that the page still waited after
    // kAnswerMs; callers check it with QVERIFY before they touch m_trip.
    bool start(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});

    // Declared before m_trip so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceLogArea::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

void TestDeviceLogArea::cleanup()
{
    // Qt Test calls this after each data row too, so a row never sees the writes or the request
    // log of the row before.
    m_trip.reset();
}

void TestDeviceLogArea::conditionRecord()
{
    // The start lies after the end on purpose: condition() encodes what it is given, and the order
    // of the two is checked by the page when Search is clicked.
    const QByteArray r = DevLogSearch::condition(QDate(2024, 12, 31), QTime(1, 2, 3), QDate(2024, 1, 1), QTime(4, 5, 6), 3);
    QCOMPARE(r.size(), DevLogSearch::ConditionSize);
    // Fourteen four-byte fields make 56 bytes, the number in the first field. Years count from
    // 1900, so 2024 is 124, while months stay as they are: December is 12 and January is 1.
    const quint32 fields[] = {56, 124, 12, 31, 1, 2, 3, 124, 1, 1, 4, 5, 6, 3};
    for (int i = 0; i < 14; ++i)
        QCOMPARE(RecordBytes::read(r, 4 * i, 4), fields[i]);
}

void TestDeviceLogArea::resultRows_data()
{
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastFirst");
    // An empty first text ends the list: the second entry is filled, yet no row comes out.
    QTest::newRow("empty first text") << devLogArea({{"", "b"}, {"c", "d"}}) << 0 << QString();
    QTest::newRow("two entries") << devLogArea({{"a", "b"}, {"c", "d"}}) << 2 << "c";
    QVector<QPair<QByteArray, QByteArray>> full;
    for (int i = 0; i < 300; ++i)
        full.append({QByteArray(32, char('a' + i % 26)), QByteArray(32, 'z')});
    // These texts fill their 32 bytes with no terminator, so a reader looking for one would run on
    // into the neighbour. The last first text is 32 times 'n', as 299 % 26 is 13.
    QTest::newRow("300 full texts stay in their 32 bytes") << devLogArea(full) << 300 << QString(32, QChar('a' + 299 % 26));
}

void TestDeviceLogArea::resultRows()
{
    QFETCH(QByteArray, area);
    QFETCH(int, count);
    QFETCH(QString, lastFirst);
    const auto rows = DevLogSearch::results(area);
    QCOMPARE(rows.size(), count);
    // last() must not be called on an empty list, so the row without results ends with the count.
    if (count) {
        QCOMPARE(rows.last().first, lastFirst);
        QVERIFY(rows.last().second.size() <= 32);
    }
}

bool TestDeviceLogArea::start(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        // QVERIFY returns without a value and cannot stand in a bool function, so the reason is
        // printed here and the caller fails on the false.
        qWarning() << why;
        return false;
    }
    m_trip->body()->pageButton(kDevLogPage)->click();
    return QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs);
}

void TestDeviceLogArea::pageByDevice_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("page");
    // The page class follows the device. Tests that work with DevLog's widgets must therefore
    // start "camera" or "nvr", since "dvr" and "ipc" get the other class.
    QTest::newRow("older recorder") << "dvr" << "NewIPCDevLog";
    QTest::newRow("0406 camera") << "ipc" << "NewIPCDevLog";
    QTest::newRow("IP-channel recorder") << "nvr" << "DevLog";
    QTest::newRow("camera of another sub-type") << "camera" << "DevLog";
}

void TestDeviceLogArea::pageByDevice()
{
    QFETCH(QString, preset);
    QFETCH(QString, page);
    QVERIFY(start(preset));
    ParamDlg* p = m_trip->body()->page(kDevLogPage);
    QVERIFY(p);
    // The class name is compared because a cast would also accept a derived class.
    QCOMPARE(QString::fromLatin1(p->metaObject()->className()), page);
}

void TestDeviceLogArea::searchWritesAndReads()
{
    QVERIFY(start(QStringLiteral("camera")));
    auto* page = qobject_cast<DevLog*>(m_trip->body()->page(kDevLogPage));
    QVERIFY(page);
    // The device's result, read when the page was shown: the info text
    // under Info, the time under Time.
    QCOMPARE(page->table->horizontalHeaderItem(1)->text(), QStringLiteral("t1980"));
    QCOMPARE(page->table->horizontalHeaderItem(2)->text(), QStringLiteral("t1981"));
    QCOMPARE(page->table->rowCount(), 2);
    QCOMPARE(page->table->item(0, 1)->text(), QStringLiteral("Power on"));
    QCOMPARE(page->table->item(0, 2)->text(), QStringLiteral("2024-05-01 08:00:00"));
    // Showing the page has already read the result, so the test compares against this count and
    // not against zero.
    const size_t reads = m_trip->sim().log().find(devsim::RequestLog::ofType(211, 324)).size();
    page->startDate->setDate(QDate(2024, 5, 1));
    page->startTime->setTime(QTime(9, 0, 0));
    // The end time is left alone: the page's own value, 23:59:59, is expected in the written
    // condition below.
    page->endDate->setDate(QDate(2024, 5, 1));
    pagetest::choose(page->logType, 2);
    page->searchButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("Query Log Success"), kAnswerMs);
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(211, 324)).size(), reads + 1);
    const auto writes = m_trip->sim().params().writes();
    QVERIFY(!writes.empty());
    QCOMPARE(writes.back().paramType, uint16_t(580));
    const QByteArray written(reinterpret_cast<const char*>(writes.back().block.data()), int(writes.back().block.size()));
    QCOMPARE(written.toHex(), DevLogSearch::condition(QDate(2024, 5, 1), QTime(9, 0, 0), QDate(2024, 5, 1),
                                                      QTime(23, 59, 59), 2)
                                  .toHex());
    // The device answers the span and type it was asked for.
    QCOMPARE(page->table->rowCount(), 1);
    // The span starts at 09:00:00, so the 08:00:00 row shown before has to go and the one at
    // 09:30:00 stays.
    QCOMPARE(page->table->item(0, 1)->text(), QStringLiteral("Motion"));
    QCOMPARE(page->table->item(0, 2)->text(), QStringLiteral("2024-05-01 09:30:00"));
    QVERIFY(!m_trip->body()->edits().edited(kDevLogPage));

    // A day without entries: an empty table, and the line says so.
    page->startDate->setDate(QDate(2024, 5, 3));
    // The start time 09:00:00 and type 2 still stand from the first search; only the day changes.
    page->endDate->setDate(QDate(2024, 5, 3));
    page->searchButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("t4920"), kAnswerMs);
    QCOMPARE(page->table->rowCount(), 0);
}

void TestDeviceLogArea::startAfterTheEndIsRefused()
{
    QVERIFY(start(QStringLiteral("camera")));
    auto* page = qobject_cast<DevLog*>(m_trip->body()->page(kDevLogPage));
    QVERIFY(page);
    page->startDate->setDate(QDate(2024, 12, 31));
    page->startTime->setTime(QTime(1, 2, 3));
    page->endDate->setDate(QDate(2024, 1, 1));
    page->searchButton->click();
    // Compared without waiting: the refusal has to be on the line when click() returns, with no
    // answer from the device involved.
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("The end time must be greater than the start time."));
    // A write sent by mistake would arrive later than the click, so it gets a moment to show up
    // before the log is checked.
    QTest::qWait(100);
    QVERIFY(m_trip->sim().params().writes().empty());
    // No rows of before stay under the refusal.
    QCOMPARE(page->table->rowCount(), 0);
}

void TestDeviceLogArea::failedSearchSaysSo()
{
    QVERIFY(start(QStringLiteral("camera"), [](devsim::DeviceConfig& c) {
        devsim::ParamScript refusal;
        // Only the write of the search condition is refused. The read that fills the table when
        // the page is shown still works, which gives the two rows checked at the end.
        refusal.paramType = 580;
        refusal.answers.resize(1);
        refusal.answers[0].ack = 1;
        c.paramScripts.push_back(refusal);
    }));
    auto* page = qobject_cast<DevLog*>(m_trip->body()->page(kDevLogPage));
    QVERIFY(page);
    const size_t reads = m_trip->sim().log().find(devsim::RequestLog::ofType(211, 324)).size();
    page->searchButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("t4921"), kAnswerMs);
    // Nothing is read after a refused condition; the table stays.
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(211, 324)).size(), reads);
    QCOMPARE(page->table->rowCount(), 2);
}

void TestDeviceLogArea::searchNeedsTheParameterRight()
{
    // The page still opens with this profile and is a DevLog: the right is asked for at Search,
    // not when the page is shown.
    QVERIFY(start(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) { c.profile.pokes[0x78] = 0; }));
    auto* page = qobject_cast<DevLog*>(m_trip->body()->page(kDevLogPage));
    QVERIFY(page);
    page->searchButton->click();
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t1482"));
    QTest::qWait(100);
    QVERIFY(m_trip->sim().params().writes().empty());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestDeviceLogArea)
#include "tst_devcfg_devlog_area.moc"
