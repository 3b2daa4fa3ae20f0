// The date and time page: its rules as tables (the Persian date, the NTP
// list by edition, plausible dates, the DST date rule's order); the byte
// round trip of each control in both record layouts; and the page in the
// dialog against simulated devices: formats of recorders with IP channels,
// the DST date rule's refusal, implausible dates, Default, sync with the
// computer, the server name's cut and the years the record cannot hold.
#include <DevicePages.h>
#include <GeneralPage.h>
#include <GeneralRules.h>
#include <PageRoundTrip.h>

#include <AnsweringQuestions.h>
#include <ClockRecord.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQSeam.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int kGeneral = 22;
// Seeds the record pattern. Bytes that validGeneral leaves alone come from it, and a test that
// passes kSeed plus a number gets a different pattern.
constexpr quint32 kSeed = 20261214;
constexpr int kAnswerMs = 30000;

// The computer's clock of the tests.
class FixedClock : public TQClock
{
public:
    // Two tests rest on this exact moment: implausible device dates leave the editors at it, and
    // the sync button must write it as 26, 7, 9, 13, 14, 15.
    QDateTime now() const override { return QDateTime(QDate(2026, 7, 9), QTime(13, 14, 15)); }
};

// The constructor taking a pointer and a length copies the bytes, so the result stays good after
// the simulator's list of writes changes.
QByteArray toBytes(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// The fields the page's own rows read, made valid: a plausible clock and
// DST dates, lists within their entries, a public NTP server. The current
// record's bytes the page does not own are zero, as the page sends them.
void validGeneral(ParamType type, RecordBinder::Part, int, QByteArray& r, bool older)
{
    // The seeding callback is also called for records of other types. Those keep their seeded
    // bytes.
    if (type != ParamType::General)
        return;
    // Writes one byte at a fixed offset. The offsets below are the ones the tests later read back
    // from the written block.
    auto put = [&r](int at, int v) { RecordBytes::write(r, at, 1, quint32(v)); };
    // The year is a two-byte word counted from 2000, so 24 is 2024. With the next line the
    // device's clock reads 17 May 2024, 09:41:07.
    RecordBytes::write(r, 8, 2, 24);
    put(10, 5), put(11, 17), put(12, 9), put(13, 41), put(14, 7);
    put(16, 1), put(17, 2);
    put(21, 2), put(22, 4), put(23, 0), put(24, 9), put(25, 3), put(26, 6);
    // The start of the date rule, 30 March 2024 at 02:00:00. It lies before the end in the next
    // line, 27 October at 03:00:00, so a save under the date rule raises no question unless a test
    // changes the dates.
    put(32, 24), put(33, 3), put(34, 30), put(36, 2), put(37, 0), put(38, 0);
    put(40, 24), put(41, 10), put(42, 27), put(44, 3), put(45, 0), put(46, 0);
    // The NTP id. On the ordinary list id 1 is entry 1, which is why the edit that chooses entry 2
    // is a real change.
    put(52, 1);
    // The older layout is cut to its own size and its size word rewritten. The early return skips
    // the offsets from 74 on, which lie past its 72 bytes.
    if (older) {
        r.resize(GeneralPage::OlderSize);
        RecordBytes::write(r, 0, 4, GeneralPage::OlderSize);
        RecordBytes::write(r, 4, 4, 44);
        RecordBytes::write(r, 48, 4, 12);
        put(66, 2), put(71, 1);
        return;
    }
    put(74, 3), put(76, 1), put(77, 1), put(79, 0), put(80, 1), put(82, 0);
    // The gaps in this list, such as 68 to 73 and 152 to 159, are what
    // currentRecordGoesBackRebuilt fills on purpose. If seeded noise stayed in them here, every
    // save would differ from the seeded record in bytes that no control had changed.
    for (int at = 0; at < r.size(); ++at) {
        const bool owned = at < 68 || at == 74 || at == 76 || at == 77 || at == 79 || at == 80 || at == 82
                           || (at >= 88 && at < 152);
        if (!owned)
            r[at] = '\0';
    }
    // The seed may have put anything into the first four bytes, so the size word is set to the
    // full layout. A test that truncates the record afterwards must write the word again.
    RecordBytes::write(r, 0, 4, GeneralPage::CurrentSize);
}

// A time editor changed as the operator does, with the keyboard focus in it.
void setTime(TimeEdit* edit, const QTime& time)
{
    // sendEvent delivers at once, so the editor has handled the focus-in before its time changes
    // and the focus-out before this helper returns. Posted events would arrive only later, in the
    // event loop.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(edit, &in);
    edit->setTime(time);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
}

} // namespace

// The first tests check GeneralRules on tables alone. The others call show for a page on a
// simulated device, edit its widgets, save through m_trip and compare the block the simulator
// received with the seeded one. QtTest pairs each slot with the slot of the same name ending in
// _data and runs it once per row.
class TestDeviceGeneral : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void persianDates_data();
    void persianDates();
    void ntpServerIds_data();
    void ntpServerIds();
    void plausibleDates_data();
    void plausibleDates();
    void dstDateRuleOrder_data();
    void dstDateRuleOrder();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void valuesWithoutAnEntryStay();
    void currentRecordGoesBackRebuilt();
    void shortCurrentRecordGoesBackAtItsSize_data();
    void shortCurrentRecordGoesBackAtItsSize();
    void aTickingClockIsNoEdit_data();
    void aTickingClockIsNoEdit();
    void olderRecordOnARecorderOfIpChannels();
    void dstDateRule_data();
    void dstDateRule();
    void implausibleDatesLeaveTheEditors_data();
    void implausibleDatesLeaveTheEditors();
    void defaultMarksThePageEdited();
    void syncSavesThePageWithTheComputersTime();
    void serverNameCutOnACharacter();
    void userDefinedServerByCapability_data();
    void userDefinedServerByCapability();
    void publicServerWithoutTheCapability();
    void amPmFollowsTheClock_data();
    void amPmFollowsTheClock();
    void yearsBefore2000AreNotSent();

private:
    // Returns null when the device or the page cannot be brought up, so each caller checks the
    // pointer first. The configure function changes the simulated device before it starts, and
    // more changes the General record after it has been made valid.
    GeneralPage* show(const QString& preset, bool older, quint32 seed = kSeed,
                      std::function<void(devsim::DeviceConfig&)> configure = {},
                      std::function<void(QByteArray&)> more = {});
    bool saveRefused(QString* why);

    // Declared before m_clockPart, which holds a pointer to it. Members are destroyed in reverse
    // order, so the clock outlives the part that refers to it.
    FixedClock m_clock;
    std::unique_ptr<TQSeamPart<TQClock>> m_clockPart;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Replaced by each call of show and dropped in cleanup. A page pointer from show is not to be
    // used after either.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceGeneral::initTestCase()
{
    // The fixed clock goes in before any page exists, so that no page starts from the real time.
    m_clockPart = std::make_unique<TQSeamPart<TQClock>>(&m_clock);
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // With the page's own ticking off, seconds pass only when a test calls timeAdd. Otherwise a
    // slow run could move the clock between an edit and the comparison of its bytes.
    GeneralPage::ticking = false;
    DevicePages::install();
}

void TestDeviceGeneral::cleanup()
{
    // QtTest calls this after each row, also after a failed check has returned early, so an
    // edition flag set by one test never reaches the next. The trip goes first, while the flags
    // its page was shown under still hold.
    m_trip.reset();
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_FOZMAR = false;
    s->bool_support_company_Tivok = false;
}

void TestDeviceGeneral::persianDates_data()
{
    QTest::addColumn<QDate>("gregorian");
    QTest::addColumn<QString>("persian");
    // The Persian year begins on the 80th day of the Gregorian year. In the leap year 2016 that is
    // 31 + 29 + 20, so 20 March; in 2017 it is 31 + 28 + 21, so 21 March.
    QTest::newRow("new year 1395") << QDate(2016, 3, 20) << "1395/1/1";
    QTest::newRow("its second day") << QDate(2016, 3, 21) << "1395/1/2";
    QTest::newRow("new year 1396") << QDate(2017, 3, 21) << "1396/1/1";
    // From 21 March 2015 to this day there are 365 days. Six months of 31 and five of 30 take 336
    // of them, which leaves 29 for the last month.
    QTest::newRow("the eve of 1395") << QDate(2016, 3, 19) << "1394/12/29";
    QTest::newRow("a leap day") << QDate(2016, 2, 29) << "1394/12/10";
    QTest::newRow("after the leap day") << QDate(2016, 3, 1) << "1394/12/11";
    // Six months of 31 days are 186 days, and 20 March plus 186 days is 22 September.
    QTest::newRow("after the 31-day months") << QDate(2016, 9, 22) << "1395/7/1";
    QTest::newRow("a 30-day month") << QDate(2016, 10, 22) << "1395/8/1";
    // Day 366 is 286 days after new year. Taking off 186 for the first six months leaves 100,
    // which is three months of 30 and 10 days more: the 11th of month 10.
    QTest::newRow("the end of a leap year") << QDate(2016, 12, 31) << "1395/10/11";
    QTest::newRow("after a leap year") << QDate(2017, 1, 1) << "1395/10/12";
    QTest::newRow("2000 by the 400 rule") << QDate(2000, 1, 1) << "1378/10/11";
    // The devices' fixed rule, not the equinox: 1408 begins on 21 March 2029,
    // a day after the official calendar, and 1407 ends with a 30th Esfand.
    QTest::newRow("the eve of 1407's last day") << QDate(2029, 3, 19) << "1407/12/29";
    // 2028 has 366 days, so the Persian year that starts on its 80th day runs 287 days in 2028 and
    // 79 in 2029. That makes 366, one more than usual, hence the 30th day.
    QTest::newRow("the 30th Esfand after a leap year") << QDate(2029, 3, 20) << "1407/12/30";
    QTest::newRow("new year 1408 on the 80th day") << QDate(2029, 3, 21) << "1408/1/1";
}

void TestDeviceGeneral::persianDates()
{
    QFETCH(QDate, gregorian);
    QFETCH(QString, persian);
    // The comparison is on the text, so the order of the parts and the missing leading zeros are
    // checked too.
    QCOMPARE(GeneralRules::persianText(gregorian), persian);
}

void TestDeviceGeneral::ntpServerIds_data()
{
    QTest::addColumn<bool>("tivok");
    QTest::addColumn<bool>("userDefined");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("idSaved");
    // Without the Tivok list an id equals its index, except for the user defined server, whose id
    // 255 is entry 3.
    QTest::newRow("public server") << false << false << 1 << 1 << 1;
    QTest::newRow("user defined offered") << false << true << 255 << 3 << 255;
    // An index of -1 means that no entry matches. The saved id in such a row is only a filler,
    // since the test does not ask for it.
    QTest::newRow("user defined not offered") << false << false << 255 << -1 << -1;
    QTest::newRow("an unknown id") << false << true << 7 << -1 << -1;
    // Tivok's list counts its ids from 1, so id 3 is entry 2 and id 0 matches nothing.
    QTest::newRow("Tivok's own server") << true << false << 3 << 2 << 3;
    QTest::newRow("Tivok's first entry") << true << false << 1 << 0 << 1;
    QTest::newRow("Tivok, id 0") << true << false << 0 << -1 << -1;
    // The Tivok list takes precedence: even with user defined servers offered, id 255 has no entry
    // there.
    QTest::newRow("Tivok, id 255") << true << true << 255 << -1 << -1;
}

void TestDeviceGeneral::ntpServerIds()
{
    QFETCH(bool, tivok);
    QFETCH(bool, userDefined);
    QFETCH(int, id);
    QFETCH(int, index);
    QFETCH(int, idSaved);
    const GeneralRules::Ntp n{tivok, userDefined};
    QCOMPARE(GeneralRules::serverIndex(id, n), index);
    // An index is turned back into an id only when there is one. This proves that the two mappings
    // undo each other for the entries a user can choose.
    if (index >= 0)
        QCOMPARE(GeneralRules::serverId(index, n), idSaved);
    QCOMPARE(GeneralRules::serverHosts(n).size(), tivok ? 3 : (userDefined ? 4 : 3));
}

void TestDeviceGeneral::plausibleDates_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<bool>("plausible");
    // The six numbers are year, month, day, hour, minute and second. The test reads them by
    // position, so a row needs all six.
    QTest::newRow("a day") << QList<int>{2024, 6, 15, 8, 30, 0} << true;
    QTest::newRow("month 0") << QList<int>{2024, 0, 15, 8, 30, 0} << false;
    QTest::newRow("month 13") << QList<int>{2024, 13, 15, 8, 30, 0} << false;
    QTest::newRow("day 0") << QList<int>{2024, 6, 0, 8, 30, 0} << false;
    QTest::newRow("day 32") << QList<int>{2024, 6, 32, 8, 30, 0} << false;
    QTest::newRow("hour 24") << QList<int>{2024, 6, 15, 24, 30, 0} << false;
    // Second 60 is accepted, so a device that reports a leap second does not lose its whole date.
    QTest::newRow("a leap second") << QList<int>{2024, 6, 15, 23, 59, 60} << true;
    QTest::newRow("minute 61") << QList<int>{2024, 6, 15, 23, 61, 0} << false;
    QTest::newRow("year 1899") << QList<int>{1899, 6, 15, 8, 30, 0} << false;
}

void TestDeviceGeneral::plausibleDates()
{
    QFETCH(QList<int>, fields);
    QFETCH(bool, plausible);
    QCOMPARE(GeneralRules::plausible(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]), plausible);
}

void TestDeviceGeneral::dstDateRuleOrder_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("after");
    // The comparison is strict: a rule whose start and end are the same moment is not out of
    // order.
    QTest::newRow("equal ends") << QDateTime(QDate(2024, 3, 30), QTime(2, 0)) << QDateTime(QDate(2024, 3, 30), QTime(2, 0)) << false;
    // Only month, day and time count. October 2024 lies before March 2025 on the calendar, yet
    // month 10 comes after month 3, so the answer is true.
    QTest::newRow("October to March, years ignored")
        << QDateTime(QDate(2024, 10, 1), QTime(2, 0)) << QDateTime(QDate(2025, 3, 1), QTime(2, 0)) << true;
    QTest::newRow("one second later") << QDateTime(QDate(2024, 3, 30), QTime(2, 0, 1)) << QDateTime(QDate(2024, 3, 30), QTime(2, 0)) << true;
    QTest::newRow("March to October") << QDateTime(QDate(2024, 3, 31), QTime(2, 0)) << QDateTime(QDate(2024, 10, 27), QTime(3, 0)) << false;
}

void TestDeviceGeneral::dstDateRuleOrder()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, after);
    QCOMPARE(GeneralRules::startsAfterEnd(start.date(), start.time(), end.date(), end.time()), after);
}

GeneralPage* TestDeviceGeneral::show(const QString& preset, bool older, quint32 seed,
                                     std::function<void(devsim::DeviceConfig&)> configure,
                                     std::function<void(QByteArray&)> more)
{
    // The lambda copies older and configure, so it does not depend on this function's parameters
    // still existing when the trip calls it.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, [older, configure](devsim::DeviceConfig& c) {
        if (configure)
            configure(c);
        // Firmware of the older layout: its records, the factory's too, are 72 bytes.
        if (older)
            c.params.push_back(devsim::clockrecord::seed(GeneralPage::OlderSize));
    });
    QString why;
    // QVERIFY cannot be used in a function that returns a value. The reason is logged instead, and
    // the caller's own check of the pointer fails the test.
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The order matters: validGeneral runs first and more second, so a test can put back an
    // implausible month or cut the record without it being repaired.
    auto* page = m_trip->show<GeneralPage>(
        kGeneral, seed, &why, [older, more](ParamType t, RecordBinder::Part p, int n, QByteArray& r) {
            validGeneral(t, p, n, r, older);
            if (more && t == ParamType::General)
                more(r);
        });
    if (!page)
        qWarning() << why;
    return page;
}

using Edit = std::function<QVector<const QWidget*>(GeneralPage*)>;
// QTest keeps the cells of a table in QVariants, so the function type must be known to the
// meta-type system before it can be a column.
Q_DECLARE_METATYPE(Edit)

void TestDeviceGeneral::eachControlWritesItsOwnBytes_data()
{
    using namespace pagetest;
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("older");
    QTest::addColumn<Edit>("edit");
    // Each edit changes the page and returns the widgets whose bytes may differ afterwards. The
    // test passes them to onlyChanged, so a widget left out of the list makes its own change count
    // as a fault.
    const QList<std::pair<const char*, Edit>> edits = {
        {"time zone", [](GeneralPage* p) -> QVector<const QWidget*> {
             // The list has 34 entries, 0 to 33. Adding 5 and wrapping gives another entry
             // whatever the seed chose: 30, for example, becomes 1.
             choose(p->timeZone, (p->timeZone->currentIndex() + 5) % 34);
             return {p->timeZone};
         }},
        {"NTP switch", [](GeneralPage* p) -> QVector<const QWidget*> {
             click(p->ntpGroup);
             return {p->ntpGroup};
         }},
        {"NTP server", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->ntpServer, 2);
             return {p->ntpServer};
         }},
        {"DST switch", [](GeneralPage* p) -> QVector<const QWidget*> {
             click(p->dstGroup);
             return {p->dstGroup};
         }},
        {"DST offset", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->dstList, 1 - p->dstList->currentIndex());
             return {p->dstList};
         }},
        {"week rule start month", [](GeneralPage* p) -> QVector<const QWidget*> {
             // The week editors belong to rule 0, so that rule is chosen first. validGeneral does
             // not set the rule's byte, which means this choice may itself change it; the rule's
             // list is therefore returned as well.
             choose(p->dstRule, 0);
             choose(p->weekStart[0], 7);
             return {p->weekStart[0], p->dstRule};
         }},
        {"week rule end time", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->dstRule, 0);
             setTime(p->weekEndTime, QTime(4, 5, 6));
             return {p->weekEndTime, p->dstRule};
         }},
        {"date rule start", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->dstRule, 1);
             // 2 March still comes before the seeded end of 27 October, so the save goes through
             // without the question about the order.
             p->dateStart->setDate(QDate(2025, 3, 2));
             return {p->dateStart, p->dstRule};
         }},
        {"date format", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->dateFormat, (p->dateFormat->currentIndex() + 1) % 3);
             return {p->dateFormat};
         }},
        {"time format", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->timeFormat, 1 - p->timeFormat->currentIndex());
             return {p->timeFormat};
         }},
        {"list of text 135", [](GeneralPage* p) -> QVector<const QWidget*> {
             // The number of entries is taken from the list itself, so the step wraps correctly
             // whatever its length.
             choose(p->list135, (p->list135->currentIndex() + 1) % p->list135->count());
             return {p->list135};
         }},
        {"list of text 154", [](GeneralPage* p) -> QVector<const QWidget*> {
             choose(p->list154, 1 - p->list154->currentIndex());
             return {p->list154};
         }},
        {"the device's date", [](GeneralPage* p) -> QVector<const QWidget*> {
             p->dateEdit->setDate(QDate(2031, 1, 2));
             return {p->dateEdit};
         }},
        {"the device's clock", [](GeneralPage* p) -> QVector<const QWidget*> {
             setTime(p->clock, QTime(21, 22, 23));
             return {p->clock};
         }},
    };
    // Fourteen edits on two recorders in two layouts would be 56 rows. The two format edits are
    // left out for the older layout on the nvr, which leaves 54.
    for (const char* preset : {"dvr", "nvr"})
        for (bool older : {false, true})
            for (const auto& [name, edit] : edits)
                // A recorder of IP channels keeps its formats in bytes the
                // older record lacks (olderRecordOnARecorderOfIpChannels).
                if (!(older && QByteArray(preset) == "nvr" && QByteArray(name).endsWith("format")))
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(preset, older ? "72" : "160", name)))
                    << QString::fromLatin1(preset) << older << edit;
}

void TestDeviceGeneral::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(bool, older);
    QFETCH(Edit, edit);
    GeneralPage* page = show(preset, older);
    QVERIFY(page);
    // Makes sure the page recognised the layout under test; otherwise the byte comparison below
    // could pass for the wrong one.
    QCOMPARE(page->olderRecord(), older);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // onlyChanged describes the first thing wrong in words, so an empty string is the good result.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestDeviceGeneral::valuesWithoutAnEntryStay()
{
    // A time zone above 33, an NTP id no entry has and a list byte of 2 on
    // a yes/no list show no entry and go back as read.
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed + 1, {}, [](QByteArray& r) {
        // Byte 57 is the time zone, 52 the NTP id and 79 the value behind list154. Each is set to
        // something its list has no entry for.
        r[57] = char(40);
        r[52] = char(9);
        r[79] = char(2);
    });
    QVERIFY(page);
    QCOMPARE(page->timeZone->currentIndex(), -1);
    QCOMPARE(page->ntpServer->currentIndex(), -1);
    QCOMPARE(page->list154->currentIndex(), -1);
    // An unrelated edit gives the page something to save. Were an index of -1 written out for one
    // of the three lists, onlyChanged would report that byte.
    pagetest::click(page->dstGroup);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->dstGroup), QString());
}

void TestDeviceGeneral::currentRecordGoesBackRebuilt()
{
    // The device's bytes in the fields the page does not own, the language
    // and flag it only shows among them, go back as zero.
    const QVector<int> foreign{68, 69, 70, 71, 72, 73, 75, 78, 81, 83, 84, 85, 86, 87, 152, 159};
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed + 2, {}, [&foreign](QByteArray& r) {
        for (int at : foreign)
            r[at] = char(0xEE);
        // Set after the loop, since 72 is one of the foreign offsets. The page needs a value here
        // that it can show as a language, but the byte still goes back as zero.
        r[72] = char(5);
    });
    QVERIFY(page);
    QCOMPARE(page->language->text(), QStringLiteral("t1578"));
    QCOMPARE(page->flag->text(), QStringLiteral("t1484"));
    pagetest::choose(page->timeZone, 30);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().block);
    // The expected block is the seeded one with the foreign bytes cleared and the time zone
    // replaced. Every other byte must match, the size word included.
    QByteArray expected = m_trip->seededBlock(ParamType::General);
    for (int at : foreign)
        expected[at] = '\0';
    expected[57] = char(30);
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestDeviceGeneral::shortCurrentRecordGoesBackAtItsSize_data()
{
    QTest::addColumn<int>("size");
    // Neither layout's size: past the time zone byte, one short of the
    // server name, one short of the whole record.
    QTest::newRow("80") << 80;
    // This size ends inside the server name, which takes bytes 88 to 151, so the name is only
    // partly there.
    QTest::newRow("100") << 100;
    QTest::newRow("159") << 159;
}

void TestDeviceGeneral::shortCurrentRecordGoesBackAtItsSize()
{
    // Its size word says what it holds: one saying the layout's 160 would
    // have the channel send bytes from past the record.
    QFETCH(int, size);
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed + 9, {}, [size](QByteArray& r) {
        r.truncate(size);
        // The size word must follow the cut; validGeneral had already written the full size into
        // it.
        RecordBytes::write(r, 0, 4, quint32(size));
    });
    QVERIFY(page);
    // Chooses 30, or 29 if the seed already gave 30, so that the save always has a real change
    // behind it.
    pagetest::choose(page->timeZone, page->timeZone->currentIndex() == 30 ? 29 : 30);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().block);
    QCOMPARE(written.size(), size);
    QCOMPARE(RecordBytes::u32(written, 0), quint32(size));
}

void TestDeviceGeneral::aTickingClockIsNoEdit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("clockHeld");
    // Without the byte that says the operator set the clock; without the
    // clock itself.
    QTest::newRow("80 bytes: the clock, no flag") << 80 << true;
    // Twelve bytes end just before the hour at offset 12: the date is there, the time is not.
    QTest::newRow("12 bytes: no clock") << 12 << false;
}

void TestDeviceGeneral::aTickingClockIsNoEdit()
{
    // The clock moves on by itself once a second: a Save of a record that
    // lacks the flag, or the clock, is not refused for it; the clock the
    // record holds goes back as it ticked on, one it lacks stands still.
    QFETCH(int, size);
    QFETCH(bool, clockHeld);
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed + 11, {}, [size](QByteArray& r) {
        r.truncate(size);
        RecordBytes::write(r, 0, 4, quint32(size));
    });
    QVERIFY(page);
    const QTime shown = page->clock->time();
    // Two ticks by hand, as the page's own ticking is off. The seeded 09:41:07 becomes 09:41:09
    // where the record holds a clock.
    page->timeAdd();
    page->timeAdd();
    QCOMPARE(page->clock->time(), clockHeld ? shown.addSecs(2) : shown);
    QVERIFY(page->clock->isEnabled() == clockHeld);
    // Marks the page as edited without touching any control, so the clock is the only thing that
    // could differ. The event is created with new because postEvent takes ownership of it.
    QCoreApplication::postEvent(page, new QEvent(DialogEdits::PageEditedEvent));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().block);
    QCOMPARE(written.size(), size);
    // Offsets 12, 13 and 14 are hour, minute and second. The ticks are written although nobody set
    // the clock.
    if (clockHeld)
        QCOMPARE(QTime(written[12], written[13], written[14]), shown.addSecs(2));
}

void TestDeviceGeneral::olderRecordOnARecorderOfIpChannels()
{
    GeneralPage* page = show(QStringLiteral("nvr"), true);
    QVERIFY(page);
    // The older record has no format bytes of its own for these recorders.
    QCOMPARE(page->timeFormat->currentIndex(), 0);
    QCOMPARE(page->dateFormat->currentIndex(), 0);
    // Both formats are changed although the record has no place for them. The save must succeed
    // all the same, with byte 57 as the only difference.
    pagetest::choose(page->timeFormat, 1);
    pagetest::choose(page->dateFormat, 2);
    pagetest::choose(page->timeZone, 3);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().block);
    QByteArray expected = m_trip->seededBlock(ParamType::General);
    expected[57] = char(3);
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestDeviceGeneral::dstDateRule_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QDateTime>("endAfter");
    const QDateTime march(QDate(2024, 3, 30), QTime(2, 0));
    const QDateTime october(QDate(2024, 10, 1), QTime(2, 0));
    const QDateTime nextMarch(QDate(2025, 3, 1), QTime(2, 0));
    QTest::newRow("equal ends save") << march << march << true << true << march;
    // The fourth column is the answer to the question. Either answer stops this save; they differ
    // only in what the end editors show afterwards.
    QTest::newRow("start after end, kept") << october << nextMarch << true << false << nextMarch;
    QTest::newRow("start after end, cancelled: the end takes the start") << october << nextMarch << false << false << october;
}

void TestDeviceGeneral::dstDateRule()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, yes);
    QFETCH(bool, saved);
    QFETCH(QDateTime, endAfter);
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    // The order is checked for the rule by dates, so that rule is chosen before its editors are
    // filled.
    pagetest::choose(page->dstRule, 1);
    page->dateStart->setDate(start.date());
    setTime(page->dateStartTime, start.time());
    page->dateEnd->setDate(end.date());
    setTime(page->dateEndTime, end.time());
    // Counted after the page is up, so a refused save can be shown to have sent nothing.
    const size_t writes = m_trip->sim().params().writes().size();
    AnsweredPages answered(m_trip->body());
    // Holds a single answer. It must be set before the save, which asks the question while it
    // runs.
    answered.answers.yes = {yes};
    QString why;
    if (saved) {
        QVERIFY2(m_trip->save(&why), qPrintable(why));
        const QByteArray w = toBytes(m_trip->sim().params().writes().back().block);
        // Only the row with equal ends comes here. Byte 20 holds the chosen rule, and the dates
        // are stored as year less 2000, month and day.
        QCOMPARE(int(w[20]), 1);
        QCOMPARE(w.mid(32, 3), QByteArray() + char(24) + char(3) + char(30));
        QCOMPARE(w.mid(36, 3), QByteArray::fromHex("020000"));
        QCOMPARE(w.mid(40, 3), QByteArray() + char(24) + char(3) + char(30));
        QVERIFY(answered.answers.asked().isEmpty());
    } else {
        QVERIFY(!m_trip->save(&why));
        // Exactly one question is expected, so a refused save must not ask a second time.
        QCOMPARE(answered.answers.asked(), QStringList{QStringLiteral("ask t153 | t1631")});
        QCOMPARE(m_trip->sim().params().writes().size(), writes);
        QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t613 t650 t153"));
    }
    // Checked in both branches: a cancelled question moves the end to the start, 1 October, and
    // otherwise the operator's end stays.
    QCOMPARE(QDateTime(page->dateEnd->date(), page->dateEndTime->time()), endAfter);
}

void TestDeviceGeneral::implausibleDatesLeaveTheEditors_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("fozmar");
    QTest::addColumn<bool>("taken");
    QTest::newRow("month 0") << 0 << false << false;
    QTest::newRow("month 13") << 13 << false << false;
    QTest::newRow("month 12") << 12 << false << true;
}

void TestDeviceGeneral::implausibleDatesLeaveTheEditors()
{
    QFETCH(int, month);
    QFETCH(bool, fozmar);
    QFETCH(bool, taken);
    // Set before show, so that the page comes up under this edition. cleanup clears it again.
    TQAppSettings::instance()->bool_support_company_FOZMAR = fozmar;
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed, {}, [month](QByteArray& r) {
        r[10] = char(month);
        // The hour is changed too, so the row that is taken must show 20:41:07 and cannot pass
        // with the hour validGeneral wrote.
        r[12] = char(20);
    });
    QVERIFY(page);
    if (taken) {
        QCOMPARE(page->dateEdit->date(), QDate(2024, month, 17));
        QCOMPARE(page->clock->time(), QTime(20, 41, 7));
    } else {
        // One bad field rejects the whole moment. The day and the time in the record are valid,
        // yet both editors stay at the computer's clock.
        QCOMPARE(page->dateEdit->date(), QDate(2026, 7, 9));
        QCOMPARE(page->clock->time(), QTime(13, 14, 15));
    }
}

void TestDeviceGeneral::defaultMarksThePageEdited()
{
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    // Delivers what was queued while the page was coming up. An edit announced late would
    // otherwise enable Save only after the check.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!m_trip->body()->saveButton()->isEnabled());
    // The device's defaults are its records here: nothing differs.
    m_trip->body()->defaultParameter();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    QString why;
    // The save succeeds although no byte differs, which shows that Default alone counts as an
    // edit.
    QVERIFY2(m_trip->save(&why), qPrintable(why));
}

void TestDeviceGeneral::syncSavesThePageWithTheComputersTime()
{
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    QCOMPARE(page->changedTime(), 0);
    pagetest::choose(page->timeZone, 20); // an edit not yet saved
    const size_t writes = m_trip->sim().params().writes().size();
    page->syncButton->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    // One write carries both the pending time zone and the new time, so the sync neither drops the
    // edit nor sends it separately.
    QCOMPARE(m_trip->sim().params().writes().size(), writes + 1);
    const QByteArray w = toBytes(m_trip->sim().params().writes().back().block);
    QCOMPARE(RecordBytes::u16(w, 8), quint16(26));
    QCOMPARE(w.mid(10, 5), QByteArray() + char(7) + char(9) + char(13) + char(14) + char(15));
    QCOMPARE(int(w[57]), 20);
    // Byte 82 tells the device that the clock was set on purpose. The seeded record has 0 here.
    QCOMPARE(int(w[82]), 1);
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t613 %1 t651, t652").arg(page->pageName()));
}

void TestDeviceGeneral::serverNameCutOnACharacter()
{
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    // 35 two-byte characters: 70 bytes, more than the 63 the field holds
    // with its NUL: refused, named, nothing written; the 31 that fit go.
    const QString name(35, QChar(0xE9));
    page->serverName->setText(name);
    pagetest::choose(page->timeZone, 2); // the name alone is no edit
    const size_t before = m_trip->sim().params().writes().size();
    QVERIFY(m_trip->saveOffered());
    // The button is clicked directly because this save is meant to be refused on the page, and the
    // notice and the count of writes are then checked by hand.
    m_trip->body()->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(m_trip->sim().params().writes().size(), before);
    QVERIFY2(page->notice().startsWith(QStringLiteral("t4851")), qPrintable(page->notice()));
    page->serverName->setText(name.left(31));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray w = toBytes(m_trip->sim().params().writes().back().block);
    // 31 characters of two bytes are 62 bytes. The two zeros fill the field of 64 and end the
    // text.
    QCOMPARE(w.mid(88, 64), name.left(31).toUtf8() + QByteArray(2, '\0'));
}

void TestDeviceGeneral::userDefinedServerByCapability_data()
{
    QTest::addColumn<int>("byte418");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("nameShown");
    // The two rows differ only in what the login reply announces. The record names server 255 in
    // both, and the results must be the same.
    QTest::newRow("with the capability") << 0x80 << 3 << true;
    // A device that sends a server of its own uses one: its name is shown
    // whatever its login reply announced.
    QTest::newRow("without it") << 0 << 3 << true;
}

void TestDeviceGeneral::userDefinedServerByCapability()
{
    QFETCH(int, byte418);
    QFETCH(int, index);
    QFETCH(bool, nameShown);
    GeneralPage* page = show(
        QStringLiteral("dvr"), false, kSeed, [byte418](devsim::DeviceConfig& c) { c.profile.byte418 = uint8_t(byte418); },
        [](QByteArray& r) { r[52] = char(255); });
    QVERIFY(page);
    QCOMPARE(page->ntpServer->count(), 4);
    QCOMPARE(page->ntpServer->currentIndex(), index);
    // isVisibleTo asks whether the field would show if the page did, so the result does not depend
    // on the window being on screen.
    QCOMPARE(page->serverName->isVisibleTo(page), nameShown);
    QCOMPARE(page->serverName->text(), RecordBytes::text(m_trip->seededBlock(ParamType::General), 88, 64));
    pagetest::choose(page->timeZone, 4);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(quint8(m_trip->sim().params().writes().back().block[52]), quint8(255));
}

// A public server on a device without the capability: the list offers no
// "User defined" and the name's field stays hidden.
void TestDeviceGeneral::publicServerWithoutTheCapability()
{
    GeneralPage* page = show(QStringLiteral("dvr"), false, kSeed,
                             [](devsim::DeviceConfig& c) { c.profile.byte418 = 0; });
    QVERIFY(page);
    // Three entries here against four in the test before: the record's id 1 gives no reason to add
    // the user defined one.
    QCOMPARE(page->ntpServer->count(), 3);
    QCOMPARE(page->ntpServer->currentIndex(), 1);
    QVERIFY(!page->serverName->isVisibleTo(page));
}

void TestDeviceGeneral::amPmFollowsTheClock_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("midnight") << QTime(0, 0, 0) << 0 << "t1485";
    QTest::newRow("a second before noon") << QTime(11, 59, 59) << 0 << "t1485";
    QTest::newRow("noon") << QTime(12, 0, 0) << 0 << "t1486";
    QTest::newRow("half past noon") << QTime(12, 30, 3) << 0 << "t1486";
    // These two rows cross the boundary by a tick instead of an edit, so they fail if the label is
    // refreshed only when the operator changes the time.
    QTest::newRow("the tick into noon") << QTime(11, 59, 59) << 1 << "t1486";
    QTest::newRow("the tick into midnight") << QTime(23, 59, 59) << 1 << "t1485";
}

void TestDeviceGeneral::amPmFollowsTheClock()
{
    QFETCH(QTime, time);
    QFETCH(int, ticks);
    QFETCH(QString, shown);
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    // The label is shown with format 1, so the format is chosen before its visibility is checked.
    pagetest::choose(page->timeFormat, 1);
    setTime(page->clock, time);
    for (int t = 0; t < ticks; ++t)
        page->timeAdd();
    QVERIFY(page->amPm->isVisibleTo(page));
    QCOMPARE(page->amPm->text(), shown);
}

void TestDeviceGeneral::yearsBefore2000AreNotSent()
{
    // The Persian date is checked under this edition. The flag must be set before the page is
    // shown.
    TQAppSettings::instance()->bool_support_company_FOZMAR = true;
    GeneralPage* page = show(QStringLiteral("dvr"), false);
    QVERIFY(page);
    // isHidden reports that the group itself was hidden, whatever the state of its parents.
    QVERIFY(page->dstGroup->isHidden());
    QCOMPARE(page->persianDate->text(), GeneralRules::persianText(QDate(2024, 5, 17)));
    // The record counts years from 2000, so 1999 would be -1, which it cannot hold. The editor
    // still accepts the date and the Persian text follows it; only the save is refused.
    page->dateEdit->setDate(QDate(1999, 12, 31));
    QCOMPARE(page->persianDate->text(), GeneralRules::persianText(QDate(1999, 12, 31)));
    const size_t writes = m_trip->sim().params().writes().size();
    QString why;
    QVERIFY(!m_trip->save(&why));
    QCOMPARE(m_trip->sim().params().writes().size(), writes);
    // The status line names the field.
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t613 t650 t4854 t128"));
}

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT is defined in
// this source file, so the moc output has to be included after it.
QTEST_MAIN(TestDeviceGeneral)
#include "tst_devcfg_general.moc"
