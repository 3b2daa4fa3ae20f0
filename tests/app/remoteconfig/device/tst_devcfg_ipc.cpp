// The IP channel page and its dialogs: the rules as tables (channel words,
// rows and entries, the PoE lock, the capacity rules, the channel a
// quick-added camera takes, addresses, netmasks, protocol lists, texts and
// the record built from a found camera); and the page against simulated
// recorders through the dialog: seeded rows, an edit that moves only its own
// bytes, a delete of two checked rows in one write, an add and a quick add
// that land in the store and come back, a recorder of 36 channels, the
// capacity refusal of class 6 and a user without the parameter right.
#include <AnalogChannelRecord.h>
#include <AnsweringQuestions.h>
#include <DevicePages.h>
#include <IPCAdd.h>
#include <IPCAddQuick.h>
#include <IPCEdit.h>
#include <IPCamera.h>
#include <IpcRecordHolder.h>
#include <IpcRules.h>
#include <PageRoundTrip.h>
#include <ToastCounter.h>

#include <Dialog_Base.h>
#include <RemoteSetWidget.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace IpcRules;
namespace C = IpcChannelRecord;
namespace Found = FoundCameraRecord;

namespace {

constexpr int kIpcPage = 1;
constexpr int kAnswerMs = 30000;

QByteArray toBytes(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

devsim::Bytes fromBytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

// The text lookup handed to the rules: number 191 becomes "t191", so an expected value shows which
// text was asked for.
QString testText(int n)
{
    return QStringLiteral("t%1").arg(n);
}

// A channel record of random bytes whose fields the page reads are valid:
// its word, in use or free, an address of four numbers.
QByteArray seededChannel(int channel, bool inUse, quint32 seed)
{
    // The bytes depend only on seed and channel. A test can therefore build the same record again
    // and compare it with what was written.
    QByteArray r = pagetest::patterned(C::Size, seed + quint32(channel));
    RecordBytes::write(r, C::Channel, channelWord(channel));
    RecordBytes::write(r, C::InUse, inUse ? 1 : 0);
    // With the first record's byte at 1 no row is PoE-locked; poeRowsAreLocked sets it to 0 for
    // its own case.
    RecordBytes::write(r, C::PoeUnlock, 1);
    setText(r, C::Address, QStringLiteral("10.1.%1.%2").arg(channel / 200).arg(channel % 200 + 1));
    return r;
}

// A found camera of random bytes with its address, port and flags set.
QByteArray foundCamera(int n, quint32 seed)
{
    QByteArray f = pagetest::patterned(Found::Size, seed + quint32(n));
    RecordBytes::write(f, EveryRecord::SizeWord, Found::Size);
    // The first number of the address is in the lowest byte: C0 is 192, A8 is 168, then 0 and 0A,
    // which is 10. Adding n to the top byte raises the last number, so camera 2 is 192.168.0.12.
    RecordBytes::write(f, Found::Address, 0x0A00A8C0u + (quint32(n) << 24)); // 192.168.0.10 + n
    RecordBytes::write(f, Found::Port, 8000 + quint32(n));
    RecordBytes::write(f, Found::PoeUnlock, 1);
    RecordBytes::write(f, Found::FixedFlag, 0);
    return f;
}

// The channels of a recorder as the configuration gives them; in use by
// the pattern's letters (u in use, - free).
std::function<void(devsim::DeviceConfig&)> ipChannels(const QString& use, quint32 seed,
                                                       std::function<void(devsim::DeviceConfig&)> more = {})
{
    // Captures by value, since the function is called later, when the arguments of ipChannels()
    // are gone.
    return [use, seed, more](devsim::DeviceConfig& c) {
        c.profile.channels = uint8_t(use.size());
        c.ipChannels.assign(size_t(use.size()), devsim::IpChannelInfo{1, 0, 0x0DCF});
        devsim::ParamSeed s;
        s.paramType = 530;
        s.itemSize = C::Size;
        s.maxItems = uint32_t(use.size());
        for (int i = 0; i < use.size(); ++i)
            s.items.push_back(fromBytes(seededChannel(i, use[i] == QLatin1Char('u'), seed)));
        // Pushed before more runs, so that more can reach these channels as c.params.back(), as
        // poeRowsAreLocked does.
        c.params.push_back(s);
        if (more)
            more(c);
    };
}

// Runs act on the next modal dialog whose content is a T, once it shows. A
// repeating timer rather than a wait inside one callback: the dialog runs
// its own event loop, in which only a timer's next turn can reach it.
template <class T>
void onNextDialog(std::function<void(T*)> act, bool* ran)
{
    // Timer and clock live on the heap because this function returns before the dialog opens. The
    // callback disposes of both on its last turn.
    auto* poll = new QTimer;
    auto* deadline = new QElapsedTimer;
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act, ran] {
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        T* content = frame ? qobject_cast<T*>(frame->getMainWidget()) : nullptr;
        // Keeps polling while no modal dialog with a T inside is active, for at most kAnswerMs.
        // After that it gives up without calling act, and ran stays false, which is why the tests
        // check it.
        if (!content && deadline->elapsed() < kAnswerMs)
            return;
        // Stopped before act runs. An act that waits turns the event loop again, and a live timer
        // would then call it a second time for the same dialog.
        poll->stop();
        // Deleted later, not at once, because the timer is still emitting the signal that brought
        // us here.
        poll->deleteLater();
        delete deadline;
        if (content) {
            // Runs inside the dialog's own event loop, so act has to close the dialog, by OK or
            // Cancel, or the operation would not go on. ran is written only after act returns, so
            // the caller's variable must live that long.
            act(content);
            *ran = true;
        }
    });
    poll->start(10);
}

// Pairs of offset and length that pagetest::differences may find changed: {12, 76} covers bytes 12
// to 87.
QVector<QPair<int, int>> ranges(std::initializer_list<QPair<int, int>> r)
{
    return QVector<QPair<int, int>>(r);
}

} // namespace

class TestIpcPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    // rules
    void channelWords_data();
    void channelWords();
    void rowsAndEntries_data();
    void rowsAndEntries();
    void poeLock_data();
    void poeLock();
    void capacity_data();
    void capacity();
    void quickAddChannels_data();
    void quickAddChannels();
    void addresses_data();
    void addresses();
    void duplicateAddress_data();
    void duplicateAddress();
    void netmasks_data();
    void netmasks();
    void protocols_data();
    void protocols();
    void texts_data();
    void texts();
    void foundCameraRecord();

    // dialogs without a device
    void editDialogFields_data();
    void editDialogFields();
    void addDialogRecord_data();
    void addDialogRecord();

    // the page against the simulator
    void opensFirstWithTheSeededRows();
    void editMovesOnlyItsOwnBytes();
    void deleteTwoCheckedRowsInOneWrite();
    void addLandsInTheStore();
    void quickAddOfTwoFoundCameras();
    void quickAddFindingNothingSaysSo();
    void deleteOnARecorderOf36Channels();
    void class6CapacityRefusesTheAdd();
    void poeRowsAreLocked();
    void noParameterRight();

private:
    IPCamera* start(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure);
    bool waitEnded(IPCamera* page, PageResult* result = nullptr);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestIpcPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

void TestIpcPage::cleanup()
{
    m_trip.reset();
}

// Starts a recorder of the preset, changed by configure, and opens the channel page. The reason
// for a failure is printed and null returned, so the tests verify the pointer first.
IPCamera* TestIpcPage::start(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    auto* page = qobject_cast<IPCamera*>(m_trip->open(kIpcPage, &why));
    if (!page)
        qWarning() << why;
    return page;
}

// Waits for the page's operation to end and then for the dialog to settle. The spy is created
// here, after the action, so an operation that ends within the click itself would be missed; a
// test of such a case has to set up its own spy beforehand.
bool TestIpcPage::waitEnded(IPCamera* page, PageResult* result)
{
    QSignalSpy ended(page, &IPCamera::operationEnded);
    if (!ended.wait(kAnswerMs))
        return false;
    // The first argument of the first signal is the result. It is left untouched on a timeout, so
    // callers start it with a value that would fail their check.
    if (result)
        *result = ended.front().front().value<PageResult>();
    return m_trip->settled();
}

// ---- rules -------------------------------------------------------------------

void TestIpcPage::channelWords_data()
{
    // Channels 0 to 31 are one bit each, channel 5 being 1 << 5 = 32. From 32 on there is no bit
    // left, and the word is 0xFFFF0000 plus the channel: 33 is 0x21, hence 0xFFFF0021.
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint32>("word");
    QTest::newRow("0") << 0 << 0x1u;
    QTest::newRow("5 is bit 5") << 5 << 32u;
    QTest::newRow("31, the last bit") << 31 << 0x80000000u;
    QTest::newRow("32 by number") << 32 << 0xFFFF0020u;
    QTest::newRow("33") << 33 << 0xFFFF0021u;
}

void TestIpcPage::channelWords()
{
    QFETCH(int, channel);
    QFETCH(quint32, word);
    QCOMPARE(channelWord(channel), word);
    QCOMPARE(channelOfWord(word), channel);
    QCOMPARE(channelOfWord(0), 0); // shown as channel 1
}

void TestIpcPage::rowsAndEntries_data()
{
    // On a hybrid recorder the analog channels come first in the entries, so the table's row r is
    // entry A + r. Without the hybrid mark the analog count is ignored and the offset is 0, even
    // with A 2.
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("offset");
    QTest::newRow("hybrid A 4: row r is entry 4 + r") << 1 << 4 << 4;
    QTest::newRow("nibble 0 with A 2: row r is entry r") << 0 << 2 << 0;
    QTest::newRow("network recorder") << 0 << 0 << 0;
}

void TestIpcPage::rowsAndEntries()
{
    QFETCH(int, hybrid);
    QFETCH(int, analog);
    QFETCH(int, offset);
    QCOMPARE(entryOffset(hybrid, analog), offset);
}

// A row is locked if it lies below the PoE count and the unlock byte of the first record is 0.
// With P 4 that is rows 0 to 3. The first record decides for all rows, and without records nothing
// is locked.
void TestIpcPage::poeLock_data()
{
    QTest::addColumn<int>("poe");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("unlock"); // byte 94 of the first record; -1: no records
    QTest::addColumn<bool>("locked");
    QTest::newRow("P 4, byte 94 0: row 3") << 4 << 3 << 0 << true;
    QTest::newRow("P 4, byte 94 0: row 4") << 4 << 4 << 0 << false;
    QTest::newRow("P 4, byte 94 1: row 0") << 4 << 0 << 1 << false;
    QTest::newRow("no PoE channels") << 0 << 0 << 0 << false;
    QTest::newRow("no records") << 4 << 0 << -1 << false;
}

void TestIpcPage::poeLock()
{
    QFETCH(int, poe);
    QFETCH(int, row);
    QFETCH(int, unlock);
    QFETCH(bool, locked);
    QVector<QByteArray> list;
    if (unlock >= 0) {
        list.append(ParamRecords::emptyRecord(C::Size));
        RecordBytes::write(list[0], C::PoeUnlock, quint32(unlock));
    }
    QCOMPARE(poeLocked(poe, row, list), locked);
}

// The add rules limit class 6 and not class 3. Quick add goes by S, the rows in use plus the
// cameras checked: with T 8, S 8 fits and S 9 does not. Enabled analog channels weigh double: 5 +
// 2 * 2 = 9 is over 8, while counted once they would have given 7.
void TestIpcPage::capacity_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("count");   // C, or S for quick add
    QTest::addColumn<int>("analog");  // E, or A for the write
    QTest::addColumn<bool>("refused");
    QTest::newRow("class 6, T 16, all 8 analog on: add refused") << "add" << 6 << 16 << 0 << 8 << true;
    QTest::newRow("class 6, T 16, E 4: the dialog opens") << "add" << 6 << 16 << 0 << 4 << false;
    QTest::newRow("class 6, T 16, A 8: the write refuses it") << "write" << 6 << 16 << 0 << 8 << true;
    QTest::newRow("class 3 has no add limit") << "add" << 3 << 16 << 16 << 8 << false;
    QTest::newRow("quick add T 8, three in use and five checked") << "quick" << 3 << 8 << 8 << 0 << false;
    QTest::newRow("quick add T 8, three in use and six checked") << "quick" << 3 << 8 << 9 << 0 << true;
    QTest::newRow("quick add counts enabled analog channels twice") << "quick" << 0 << 8 << 5 << 2 << true;
}

void TestIpcPage::capacity()
{
    QFETCH(QString, rule);
    QFETCH(int, deviceClass);
    QFETCH(int, total);
    QFETCH(int, count);
    QFETCH(int, analog);
    QFETCH(bool, refused);
    // The three rules do not take their numbers in the same order: quickAddRefused wants the
    // analog count before S, the other two want it last. All are int, so a mix-up would compile.
    if (rule == QLatin1String("add"))
        QCOMPARE(addRefused(deviceClass, total, count, analog), refused);
    else if (rule == QLatin1String("write"))
        QCOMPARE(addWriteRefused(deviceClass, total, count, analog), refused);
    else
        QCOMPARE(quickAddRefused(total, analog, count), refused);
}

void TestIpcPage::quickAddChannels_data()
{
    // cameras: per camera "u" (PoE unlock) or "f<n>" (fixed channel n) or
    // "-"; configured: one letter per row (x in use).
    QTest::addColumn<int>("poe");
    // The analog count is added to a free row found for an ordinary camera: with A 2, rows 1 and 3
    // become channels 3 and 5. A fixed channel is returned as it is, without A, and marks nothing.
    // Ordinary cameras search from row P on, so free PoE rows are not given to them, and -1 means
    // no row is left.
    QTest::addColumn<int>("analog");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("cameras");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QString>("after");
    QTest::newRow("PoE unlock takes the first free row") << 4 << 0 << "x---" << QStringList{"u"} << QVector<int>{1} << "xx--";
    QTest::newRow("P 0: free rows 1 and 3 in result order")
        << 0 << 2 << "x-x-" << QStringList{"-", "-"} << QVector<int>{3, 5} << "xxxx";
    QTest::newRow("P 4: the first row after the PoE rows")
        << 4 << 0 << "--------" << QStringList{"-"} << QVector<int>{4} << "----x---";
    QTest::newRow("fixed channel 2 twice: the same channel, nothing marked")
        << 4 << 8 << "--------" << QStringList{"f2", "f2"} << QVector<int>{2, 2} << "--------";
    QTest::newRow("no free row") << 0 << 0 << "xx" << QStringList{"-"} << QVector<int>{-1} << "xx";
    QTest::newRow("P 4 and only PoE rows free") << 4 << 0 << "----xxxx" << QStringList{"-"} << QVector<int>{-1}
                                                << "----xxxx";
}

void TestIpcPage::quickAddChannels()
{
    QFETCH(int, poe);
    QFETCH(int, analog);
    QFETCH(QString, configured);
    QFETCH(QStringList, cameras);
    QFETCH(QVector<int>, channels);
    QFETCH(QString, after);
    // One list is used for all cameras of a row. quickAddChannel marks the row it takes, so the
    // next camera finds the following free one; a new list per camera would give them all the same
    // channel.
    QVector<bool> flags;
    for (QChar c : configured)
        flags.append(c == QLatin1Char('x'));
    QVector<int> got;
    for (const QString& cam : cameras) {
        const bool fixed = cam.startsWith(QLatin1Char('f'));
        // The number after "f" is read for fixed cameras only; for the others 0 is passed along
        // with fixed = false.
        got.append(quickAddChannel(cam == QLatin1String("u"), fixed, fixed ? cam.mid(1).toInt() : 0, poe, analog, flags));
    }
    QCOMPARE(got, channels);
    QString left;
    for (bool f : flags)
        left.append(f ? QLatin1Char('x') : QLatin1Char('-'));
    QCOMPARE(left, after);
}

// isIpv4 and normalised answer different questions. Three groups are no address, yet normalised
// fills in the missing one and gives 1.2.3.0. A result that is not empty therefore does not prove
// that the typed text was an address.
void TestIpcPage::addresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("normal");
    QTest::newRow("leading zeros") << "192.168.001.010" << true << "192.168.1.10";
    QTest::newRow("zeros everywhere") << "010.000.000.005" << true << "10.0.0.5";
    QTest::newRow("three groups") << "1.2.3" << false << "1.2.3.0";
    QTest::newRow("256") << "256.1.1.1" << false << "";
    QTest::newRow("five groups") << "1.2.3.4.5" << false << "";
    QTest::newRow("40 digits") << QString(40, QLatin1Char('9')) << false << "";
    QTest::newRow("a host name") << "camera.local" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestIpcPage::addresses()
{
    QFETCH(QString, typed);
    QFETCH(bool, address);
    QFETCH(QString, normal);
    QCOMPARE(isIpv4(typed), address);
    QCOMPARE(normalised(typed), normal);
}

// Addresses are compared in normalised form, so typed zeros do not hide a duplicate. The edited
// channel is left out, or saving it unchanged would be refused, and so are channels not in use: a
// deleted camera's address stays in its record.
void TestIpcPage::duplicateAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("own");  // the edited channel's stored address
    QTest::addColumn<int>("takenBy");
    QTest::newRow("another channel's address typed with zeros") << "192.168.001.010" << "10.0.0.9" << 3;
    QTest::newRow("another channel's address as it is stored") << "192.168.1.10" << "10.0.0.9" << 3;
    QTest::newRow("own address with leading zeros, unchanged") << "010.000.000.009" << "010.000.000.009" << -1;
    QTest::newRow("an address no channel has") << "10.9.9.9" << "10.0.0.9" << -1;
    QTest::newRow("a free channel's old camera") << "10.7.7.7" << "10.0.0.9" << -1;
}

void TestIpcPage::duplicateAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, own);
    QFETCH(int, takenBy);
    // Five channels, all in use at first: 1 is the edited one, 2 holds text that is no address, 3
    // the address to collide with, and 4 is turned free below.
    QVector<QByteArray> list(5, ParamRecords::emptyRecord(C::Size));
    for (QByteArray& r : list)
        RecordBytes::write(r, C::InUse, 1);
    setText(list[3], C::Address, QStringLiteral("192.168.1.10"));
    setText(list[1], C::Address, own);
    setText(list[2], C::Address, QStringLiteral("1.2.3.4.5.6.7.8.9.10")); // no address
    setText(list[4], C::Address, QStringLiteral("10.7.7.7"));
    // Has to follow the loop above, which marks all five channels as in use.
    RecordBytes::write(list[4], C::InUse, 0);
    QCOMPARE(addressTakenBy(typed, list, 1), takenBy);
}

void TestIpcPage::netmasks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("mask"); // -1: refused
    QTest::newRow("padded") << "255.255.000.000" << qint64(0x0000FFFF);
    QTest::newRow("plain") << "255.255.255.0" << qint64(0x00FFFFFF);
    // Never wrapped, filled in or cut: the dialog refuses the text.
    QTest::newRow("256") << "255.255.256.0" << qint64(-1);
    QTest::newRow("three parts") << "255.255.0" << qint64(-1);
    QTest::newRow("five parts") << "255.255.255.0.7" << qint64(-1);
    QTest::newRow("not numbers") << "a.b.c.d" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestIpcPage::netmasks()
{
    QFETCH(QString, typed);
    QFETCH(qint64, mask);
    const std::optional<quint32> taken = netmaskOf(typed);
    // Compared as 64 bits so that -1 can stand for a refusal; within 32 bits it would be the same
    // as the valid mask 255.255.255.255.
    QCOMPARE(taken ? qint64(*taken) : qint64(-1), mask);
    QCOMPARE(netmaskText(0x00FFFFFFu), QStringLiteral("255.255.255.000"));
}

// Bit n of the mask offers protocol n: 0x15 has bits 0, 2 and 4, and 0x1400 has bits 10 and 12.
// Custom protocols follow with ids from 32 on, and only if the custom flag is set, even when names
// are given.
void TestIpcPage::protocols_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("items");
    QTest::newRow("mask 0x15 and two custom names") << 0x15u << true << "t191:0 t1825:2 t195:4 A:32 B:33";
    QTest::newRow("custom names without the custom bit") << 0x15u << false << "t191:0 t1825:2 t195:4";
    QTest::newRow("ids 8 and 9 by the dialogs' table") << 0x300u << false << "t9:8 t10:9";
    QTest::newRow("bit 10 and bit 12 as column 10 names them") << 0x1400u << false << "Fsan:10 t196:12";
}

void TestIpcPage::protocols()
{
    QFETCH(quint32, mask);
    QFETCH(bool, custom);
    QFETCH(QString, items);
    QStringList got;
    for (const ProtocolItem& p : protocolItems(mask, custom, {QStringLiteral("A"), QStringLiteral("B")}, testText))
        got << p.name + QLatin1Char(':') + QString::number(p.id);
    QCOMPARE(got.join(QLatin1Char(' ')), items);
    // Column 10's own table.
    QCOMPARE(columnProtocolName(1, testText), QStringLiteral("Private2"));
    // The column and the dialogs name some ids differently: id 9 is text 10 in the dialogs' list
    // and text 1832 in the column. Custom id 33 has its own name in the dialogs, but the column
    // shows text 196.
    QCOMPARE(columnProtocolName(8, testText), QStringLiteral("ZHUOWEI"));
    QCOMPARE(columnProtocolName(9, testText), QStringLiteral("t1832"));
    QCOMPARE(columnProtocolName(33, testText), QStringLiteral("t196"));
}

// The field is 36 bytes wide and keeps one for the closing NUL, which leaves 35. Twenty two-byte
// characters need 40 bytes: 17 of them take 34, and the 18th would be split at byte 35, so it is
// dropped whole.
void TestIpcPage::texts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short") << "admin" << "admin";
    QTest::newRow("35 bytes fit") << QString(35, QLatin1Char('a')) << QString(35, QLatin1Char('a'));
    QTest::newRow("36 bytes are cut") << QString(36, QLatin1Char('a')) << QString(35, QLatin1Char('a'));
    QTest::newRow("two-byte characters cut at a boundary") << QString(20, QChar(0xE9)) << QString(17, QChar(0xE9));
}

void TestIpcPage::texts()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    // The filler shows whether setText stays inside its field: the byte before it and the
    // password's first byte must still be 0x5A, while the field's last byte must be NUL.
    QByteArray r(C::Size, '\x5A');
    setText(r, C::User, value);
    QCOMPARE(text(r, C::User), stored);
    QCOMPARE(r.at(C::User.end() - 1), '\0');
    QCOMPARE(r.at(C::User.offset - 1), '\x5A');
    QCOMPARE(r.at(C::Password.offset), '\x5A');
    // A field without its NUL is read up to its width only.
    QByteArray full(C::Size, 'x');
    QCOMPARE(text(full, C::User), QString(36, QLatin1Char('x')));
}

void TestIpcPage::foundCameraRecord()
{
    // Each copied field of a random found camera lands at its offset; every
    // other byte is zero but the size, in-use byte and the dialog's texts.
    const QByteArray f = foundCamera(2, 99);
    const QByteArray r = recordFromFound(f, QStringLiteral("admin"), QString());
    QCOMPARE(r.size(), C::Size);
    // Each triple is the offset in the found camera, the offset in the channel record and the
    // length: {24, 12, 4} moves bytes 24 to 27 to 12 to 15. Both layouts have to be kept in step
    // with this table.
    const QVector<std::array<int, 3>> copies{{8, 284, 4},   {12, 392, 4},  {16, 396, 4},  {20, 400, 4}, {24, 12, 4},
                                             {28, 404, 4},  {32, 176, 8},  {112, 140, 36}, {148, 89, 1}, {149, 91, 1},
                                             {150, 93, 1},  {151, 94, 1},  {152, 104, 36}, {188, 408, 1}, {189, 409, 1},
                                             {192, 96, 8},  {236, 248, 36}, {296, 212, 36}};
    QByteArray expected(C::Size, '\0');
    RecordBytes::write(expected, EveryRecord::SizeWord, C::Size);
    for (const auto& c : copies)
        for (int i = 0; i < c[2]; ++i)
            expected[c[1] + i] = f[c[0] + i];
    // The address is not copied but turned from a number into text, without padding zeros.
    setText(expected, C::Address, QStringLiteral("192.168.0.12"));
    setText(expected, C::User, QStringLiteral("admin"));
    RecordBytes::write(expected, C::InUse, 1);
    QCOMPARE(r.toHex(' '), expected.toHex(' '));
}

// ---- dialogs without a device ------------------------------------------------

void TestIpcPage::editDialogFields_data()
{
    // The channel field shows text 1487 followed by the channel counted from 1. Word 32 is bit 5,
    // channel 5, and so reads "t1487" and "6"; channel 33 reads "t1487" and "34".
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("channel");
    QTest::newRow("word 32 is channel 6") << 32u << "t14876";
    QTest::newRow("word 0 shows 1") << 0u << "t14871";
    QTest::newRow("channel 33 by number") << 0xFFFF0021u << "t148734";
}

void TestIpcPage::editDialogFields()
{
    QFETCH(quint32, word);
    QFETCH(QString, channel);
    QByteArray r = seededChannel(0, true, 7);
    RecordBytes::write(r, C::Channel, word);
    // Custom ids start at 32 and two names are given below, so 40 has no entry in the list. The
    // dialog then shows its first entry, which must not be mistaken for the camera's protocol when
    // OK is pressed.
    RecordBytes::write(r, C::Protocol, 40); // custom 8: not offered
    AnsweringQuestions answers;
    IPCEdit dialog(r, 0x15, true, {QStringLiteral("A"), QStringLiteral("B")}, false, answers);
    QCOMPARE(dialog.m_pEditChannel->text(), channel);
    QVERIFY(dialog.m_pEditChannel->isReadOnly());
    QCOMPARE(dialog.m_pComProtocol->currentIndex(), 0);
    QCOMPARE(dialog.m_pEditIP->text(), QStringLiteral("10.1.0.1"));
    // One less than the 36 bytes of the user field, whose last byte is the NUL.
    QCOMPARE(dialog.m_pEditUser->maxLength(), 35);
    // Outside edition BOMRIK another protocol leaves the byte as it was.
    dialog.m_pComProtocol->setCurrentIndex(2);
    QSignalSpy done(&dialog, &IPCEdit::doneRequest);
    dialog.m_pBtnOK->click();
    QCOMPARE(done.size(), 1);
    // The finished record travels as the signal's second argument, in a holder object. Whoever
    // receives the signal has to delete it, which the unique_ptr does here.
    std::unique_ptr<QObject> holder(done.front().at(1).value<QObject*>());
    const QByteArray back = qobject_cast<IpcRecordHolder*>(holder.get())->record;
    QCOMPARE(int(RecordBytes::u8(back, C::Protocol)), 40);
}

// An empty port is accepted and stored as 0, while 65536 and letters are refused. In the refused
// rows the stored columns are not looked at.
void TestIpcPage::addDialogRecord_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal"); // the box's message; "" when handed back
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint32>("storedPort");
    QTest::newRow("zeros dropped, port 8000") << "010.000.000.005" << "8000" << "admin" << "" << "10.0.0.5" << 8000u;
    QTest::newRow("empty port is 0") << "1.2.3.4" << "" << "admin" << "" << "1.2.3.4" << 0u;
    QTest::newRow("port 65535") << "1.2.3.4" << "65535" << "admin" << "" << "1.2.3.4" << 65535u;
    QTest::newRow("no user: stays open") << "1.2.3.4" << "80" << "" << "t4941" << "" << 0u;
    QTest::newRow("no address: stays open") << "" << "80" << "admin" << "t4901" << "" << 0u;
    QTest::newRow("a host name: stays open") << "camera.local" << "80" << "admin" << "t4901" << "" << 0u;
    QTest::newRow("octet 300: stays open") << "192.168.1.300" << "80" << "admin" << "t4901" << "" << 0u;
    QTest::newRow("port 65536: stays open") << "1.2.3.4" << "65536" << "admin" << "t4900" << "" << 0u;
    QTest::newRow("port of letters: stays open") << "1.2.3.4" << "8o" << "admin" << "t4900" << "" << 0u;
}

void TestIpcPage::addDialogRecord()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    QFETCH(quint32, storedPort);
    const bool handed = refusal.isEmpty();
    AnsweringQuestions answers;
    IPCAdd dialog(0x15, true, {QStringLiteral("A"), QStringLiteral("B")}, answers);
    // Three protocols from the bits of 0x15 and the two custom names. Index 4, chosen below, is
    // therefore the second custom one, id 33.
    QCOMPARE(dialog.m_pComProtocol->count(), 5);
    dialog.m_pEditIP->setText(address);
    dialog.m_pEditPort->setText(port);
    dialog.m_pEditName->setText(user);
    dialog.m_pEditPwd->setText(QStringLiteral("secret"));
    dialog.m_pComProtocol->setCurrentIndex(4);
    QSignalSpy done(&dialog, &IPCAdd::doneRequest);
    dialog.m_pBtnOK->click();
    QCOMPARE(done.size(), handed ? 1 : 0);
    if (!handed) {
        // A refusal is told in a box, and doneRequest is not emitted, so the dialog stays open
        // with what was typed.
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("tell %1 | t1631").arg(refusal)});
        return;
    }
    QVERIFY(answers.asked().isEmpty());
    std::unique_ptr<QObject> holder(done.front().at(1).value<QObject*>());
    const QByteArray r = qobject_cast<IpcRecordHolder*>(holder.get())->record;
    // The dialog leaves channel word and in-use byte as an empty record has them. The page fills
    // them in afterwards, as addLandsInTheStore checks on the written record.
    QByteArray expected = ParamRecords::emptyRecord(C::Size);
    setText(expected, C::Address, stored);
    RecordBytes::write(expected, C::Netmask, 0x0000FFFF); // the field's start value
    RecordBytes::write(expected, C::Port, storedPort);
    RecordBytes::write(expected, C::Protocol, 33);
    setText(expected, C::User, user);
    setText(expected, C::Password, QStringLiteral("secret"));
    QCOMPARE(r.toHex(' '), expected.toHex(' '));
}

// ---- the page against the simulator ------------------------------------------------

void TestIpcPage::opensFirstWithTheSeededRows()
{
    // The dialog of a network recorder opens on this page, its rows read.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        c.ipChannels[2].state = 0;
        c.ipChannels[3].state = 0;
    });
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    // Nothing is clicked here: the page has to be there and filled once the dialog has settled
    // after its start.
    QVERIFY(m_trip->settled());
    auto* page = qobject_cast<IPCamera*>(m_trip->body()->page(kIpcPage));
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    QCOMPARE(page->table->rowCount(), 8);
    QCOMPARE(page->table->item(0, 5)->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(page->table->item(0, 7)->text(), QStringLiteral("6005"));
    QCOMPARE(page->table->item(0, 6)->text(), QStringLiteral("255.255.255.000"));
    QCOMPARE(page->table->item(0, 8)->text(), QStringLiteral("Demo Camera"));
    // The icon cells carry the icon's name under UserRole, which lets the test tell on from off
    // and delete from add without comparing pictures.
    QCOMPARE(page->table->item(0, 4)->data(Qt::UserRole).toString(), QStringLiteral("ipc_on"));
    QCOMPARE(page->table->item(1, 10)->text(), QStringLiteral("t1825"));
    QCOMPARE(page->table->item(2, 4)->data(Qt::UserRole).toString(), QStringLiteral("ipc_off"));
    QCOMPARE(page->table->item(0, 2)->data(Qt::UserRole).toString(), QStringLiteral("ipc_delete"));
    // The fourth channel is free: its add icon and nothing else.
    QCOMPARE(page->table->item(3, 2)->data(Qt::UserRole).toString(), QStringLiteral("ipc_add"));
    QVERIFY(!page->table->item(3, 3));
    QVERIFY(!page->table->item(3, 5));
    // Text 1487 followed by channel number 4, for row 3.
    QCOMPARE(page->table->item(3, 1)->text(), QStringLiteral("t14874"));
    // Every text is drawn whole: a mask or name wider than its column's
    // first width widens the column.
    for (int row = 0; row < page->table->rowCount(); ++row) {
        for (int c = 0; c < page->table->columnCount(); ++c) {
            const QTableWidgetItem* cell = page->table->item(row, c);
            if (!cell || cell->text().isEmpty())
                continue;
            // A cell without a font of its own is drawn in the table's font, so its width has to
            // be measured with that one.
            const QFont font = cell->data(Qt::FontRole).isValid() ? cell->font() : page->table->font();
            const int wide = QFontMetrics(font).horizontalAdvance(cell->text());
            QVERIFY2(wide <= page->table->columnWidth(c),
                     qPrintable(QStringLiteral("row %1 column %2: \"%3\" is %4 px in %5")
                                    .arg(row).arg(c).arg(cell->text()).arg(wide).arg(page->table->columnWidth(c))));
        }
    }
}

void TestIpcPage::editMovesOnlyItsOwnBytes()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("uuu-"), 7300));
    QVERIFY(page);
    const size_t before = m_trip->sim().params().writes().size();
    bool ran = false;
    // Set up before the click, because the dialog blocks in its own event loop and nothing after
    // the click could then reach it.
    onNextDialog<IPCEdit>([](IPCEdit* d) {
        d->m_pEditPort->setText(QStringLiteral("8123"));
        d->m_pBtnOK->click();
    }, &ran);
    // Column 3 is the edit icon. Column 2 holds add or delete, depending on whether the row is in
    // use.
    emit page->table->cellClicked(1, 3);
    PageResult result = PageResult::Failed;
    QVERIFY(waitEnded(page, &result));
    QVERIFY(ran);
    QCOMPARE(result, PageResult::Done);
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(int(writes.back().items.size()), 1);
    const QByteArray written = toBytes(writes.back().items.front());
    QCOMPARE(RecordBytes::u32(written, C::Port), 8123u);
    // The ranges are what an edit may touch, such as the size and channel words in bytes 0 to 7
    // and the in-use byte at 90. The seeded record is random, so a byte cleared or shifted
    // anywhere else shows up here.
    QCOMPARE(pagetest::differences(seededChannel(1, true, 7300), written,
                                   ranges({{0, 8}, {12, 76}, {90, 1}, {284, 41}, {328, 64}})),
             QString());
    // The store took it by its channel word, and the page shows it again.
    QCOMPARE(page->table->item(1, 7)->text(), QStringLiteral("8123"));
}

void TestIpcPage::deleteTwoCheckedRowsInOneWrite()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("uuuu"), 7400));
    QVERIFY(page);
    // Ticking a box also selects its row, which the check on row 2 confirms.
    page->table->item(0, 0)->setCheckState(Qt::Checked);
    page->table->item(2, 0)->setCheckState(Qt::Checked);
    QVERIFY(page->table->selectionModel()->isRowSelected(2, QModelIndex()));
    page->deleteButton->click();
    QVERIFY(waitEnded(page));
    const auto w = m_trip->sim().params().writes().back();
    QCOMPARE(int(w.items.size()), 2);
    for (int k = 0; k < 2; ++k) {
        const int channel = k * 2;
        const QByteArray written = toBytes(w.items[size_t(k)]);
        QCOMPARE(int(RecordBytes::u8(written, C::InUse)), 0);
        // A delete clears the in-use byte and may set the first eight bytes; all else, the old
        // address included, stays in the record. That is why a free channel's address must not
        // count as taken.
        QCOMPARE(pagetest::differences(seededChannel(channel, true, 7400), written, ranges({{0, 8}, {90, 1}})),
                 QString());
    }
    QVERIFY(!page->configured()[0]);
    QVERIFY(page->configured()[1]);
    QVERIFY(!page->configured()[2]);
    QCOMPARE(page->table->item(0, 2)->data(Qt::UserRole).toString(), QStringLiteral("ipc_add"));
    QCOMPARE(page->table->item(0, 0)->checkState(), Qt::Unchecked);
    // The dialog's status line says what came of it; with nothing ticked,
    // Delete writes nothing and says why.
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t1629 t649"));
    // Counted again after the first delete, so the comparison below covers only the click with
    // nothing ticked.
    const size_t before = m_trip->sim().params().writes().size();
    page->deleteButton->click();
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t4943"));
    QCOMPARE(m_trip->sim().params().writes().size(), before);
}

void TestIpcPage::addLandsInTheStore()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("uu--"), 7500));
    QVERIFY(page);
    bool ran = false;
    QString customName;
    onNextDialog<IPCAdd>([&customName](IPCAdd* d) {
        // Read while the dialog exists and compared after it has closed.
        customName = d->m_pComProtocol->itemText(4);
        d->m_pEditIP->setText(QStringLiteral("010.000.000.005"));
        d->m_pEditPort->setText(QStringLiteral("8000"));
        d->m_pEditName->setText(QStringLiteral("admin"));
        d->m_pEditPwd->setText(QStringLiteral("pw"));
        d->m_pComProtocol->setCurrentIndex(4);
        d->m_pBtnOK->click();
    }, &ran);
    emit page->table->cellClicked(3, 2);
    QVERIFY(waitEnded(page));
    QVERIFY(ran);
    QCOMPARE(customName, QStringLiteral("Vendor B")); // the recorder's second custom protocol
    const QByteArray written = toBytes(m_trip->sim().params().writes().back().items.at(0));
    // The dialog does not know the channel; the page puts in the word of the clicked row, here 1
    // << 3 = 8.
    QCOMPARE(RecordBytes::u32(written, C::Channel), channelWord(3));
    QCOMPARE(int(RecordBytes::u8(written, C::InUse)), 1);
    QCOMPARE(int(RecordBytes::u8(written, C::Protocol)), 33);
    QCOMPARE(text(written, C::Address), QStringLiteral("10.0.0.5"));
    QCOMPARE(RecordBytes::u8(written, C::SoftwareVersion), quint8(0)); // the old record's bytes are gone
    QCOMPARE(page->table->item(3, 5)->text(), QStringLiteral("10.0.0.5"));
    QVERIFY(page->configured()[3]);
}

void TestIpcPage::quickAddOfTwoFoundCameras()
{
    // Rows 1, 3 and 4 are free. Cameras 0 and 2 are ticked and take rows 1 and 3 in the order of
    // the list, so row 4 has to stay free.
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("u-u--"), 7600, [](devsim::DeviceConfig& c) {
        c.cameraSearch = {fromBytes(foundCamera(0, 7600)), fromBytes(foundCamera(1, 7600)),
                          fromBytes(foundCamera(2, 7600))};
    }));
    QVERIFY(page);
    bool ran = false;
    QString shownAddress, shownUser;
    onNextDialog<IPCAddQuick>([&shownAddress, &shownUser](IPCAddQuick* d) {
        // The first search runs once the dialog shows; Add waits for it.
        QSignalSpy searched(d, &IPCAddQuick::searched);
        // The search may have ended before the poll found the dialog. The results are therefore
        // looked at first; waiting for a signal that has already passed would run into the
        // timeout.
        if (d->results().isEmpty() && !searched.wait(kAnswerMs)) {
            // Closes the dialog even though the search failed, since otherwise its event loop
            // would keep the test hanging.
            d->m_pCancelBtn->click();
            return;
        }
        shownAddress = d->IPCtableView->item(1, 2) ? d->IPCtableView->item(1, 2)->text() : QString();
        shownUser = d->m_pEditUserName->text();
        d->IPCtableView->item(0, 0)->setCheckState(Qt::Checked);
        d->IPCtableView->item(2, 0)->setCheckState(Qt::Checked);
        d->m_pEditPassword->setText(QStringLiteral("quick"));
        d->m_pAddBtn->click();
    }, &ran);
    page->quickAddButton->click();
    QVERIFY(waitEnded(page));
    QVERIFY(ran);
    QCOMPARE(shownAddress, QStringLiteral("192.168.000.011"));
    QCOMPARE(shownUser, QStringLiteral("admin"));
    const auto w = m_trip->sim().params().writes().back();
    QCOMPARE(int(w.items.size()), 2);
    // Built by the same function the rule test checks byte by byte, so only the channel word, set
    // on the next line, is new here.
    QByteArray first = recordFromFound(foundCamera(0, 7600), QStringLiteral("admin"), QStringLiteral("quick"));
    RecordBytes::write(first, C::Channel, channelWord(1));
    QByteArray second = recordFromFound(foundCamera(2, 7600), QStringLiteral("admin"), QStringLiteral("quick"));
    RecordBytes::write(second, C::Channel, channelWord(3));
    QCOMPARE(toBytes(w.items[0]).toHex(' '), first.toHex(' '));
    QCOMPARE(toBytes(w.items[1]).toHex(' '), second.toHex(' '));
    QCOMPARE(page->table->item(3, 5)->text(), QStringLiteral("192.168.0.12"));
    QVERIFY(page->configured()[1]);
    QVERIFY(!page->configured()[4]);
}

void TestIpcPage::quickAddFindingNothingSaysSo()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("u---"), 7650, [](devsim::DeviceConfig& c) {
        c.cameraSearch.clear();
    }));
    QVERIFY(page);
    bool ran = false;
    int searchResult = -1;
    QString said;
    onNextDialog<IPCAddQuick>([&searchResult, &said](IPCAddQuick* d) {
        QSignalSpy searched(d, &IPCAddQuick::searched);
        if (searched.wait(kAnswerMs))
            searchResult = searched.front().at(0).toInt();
        // Said under the empty list, in the dialog itself.
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisibleTo(d) && l->text() == QStringLiteral("t4942"))
                said = l->text();
        d->m_pCancelBtn->click();
    }, &ran);
    // Cancel ends the operation within the click.
    QSignalSpy ended(page, &IPCamera::operationEnded);
    page->quickAddButton->click();
    QVERIFY(ended.size() == 1 || ended.wait(kAnswerMs));
    QVERIFY(ran);
    // The variable starts at -1, so 0 proves that a search ended and found nothing, and not merely
    // that none was reported.
    QCOMPARE(searchResult, 0);
    QCOMPARE(said, QStringLiteral("t4942"));
}

// The rows lie on both sides of the 32-channel limit. Row 5 is written as its bit, 32, rows 33 and
// 35 by number, and all three go out in a single write. A shift by 33 would have hit another
// channel or none.
void TestIpcPage::deleteOnARecorderOf36Channels()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QString(36, QLatin1Char('u')), 7700));
    QVERIFY(page);
    QCOMPARE(page->table->rowCount(), 36);
    for (int row : {5, 33, 35})
        page->table->item(row, 0)->setCheckState(Qt::Checked);
    page->deleteButton->click();
    QVERIFY(waitEnded(page));
    const auto w = m_trip->sim().params().writes().back();
    QCOMPARE(int(w.items.size()), 3);
    QCOMPARE(RecordBytes::u32(toBytes(w.items[0]), C::Channel), 32u);
    QCOMPARE(RecordBytes::u32(toBytes(w.items[1]), C::Channel), 0xFFFF0021u);
    QCOMPARE(RecordBytes::u32(toBytes(w.items[2]), C::Channel), 0xFFFF0023u);
    QVERIFY(!page->configured()[33]);
    QVERIFY(page->configured()[34]);
}

void TestIpcPage::class6CapacityRefusesTheAdd()
{
    // A class-6 hybrid recorder of 16 channels, 8 analog ones all in use:
    // no add dialog, the toast, nothing written.
    auto configure = [](devsim::DeviceConfig& c) {
        // Sixteen channels of which eight are analog leave eight rows with an entry: row r is
        // entry 8 + r, and row 8 has none, so entryOfRow gives -1.
        c.profile.channels = 16;
        c.profile.analogChannels = 8;
        c.profile.byte244 = 0x01;
        devsim::ParamSeed channels;
        channels.paramType = 530;
        channels.itemSize = C::Size;
        for (int i = 0; i < 16; ++i)
            channels.items.push_back(fromBytes(seededChannel(i, false, 7800)));
        devsim::ParamSeed analog;
        analog.paramType = 597;
        analog.itemSize = AnalogChannelRecord::Size;
        for (int i = 0; i < 8; ++i) {
            QByteArray a = ParamRecords::emptyRecord(AnalogChannelRecord::Size);
            // All eight analog channels are on. With T 16 and no IP channel in use this is the
            // first row of the capacity table, where the add is refused.
            RecordBytes::write(a, AnalogChannelRecord::State, 1);
            analog.items.push_back(fromBytes(a));
        }
        // Replaces the preset's parameter records and does not add to them, so no earlier records
        // of these types remain.
        c.params = {channels, analog};
    };
    IPCamera* page = start(QStringLiteral("class6"), configure);
    QVERIFY(page);
    QCOMPARE(page->entryOfRow(0), 8);
    QCOMPARE(page->entryOfRow(8), -1);
    const size_t before = m_trip->sim().params().writes().size();
    ToastCounter toasts;
    emit page->table->cellClicked(0, 2);
    // A refused add still ends the page's operation, so the wait returns although no dialog was
    // shown.
    QVERIFY(waitEnded(page));
    QCOMPARE(toasts.texts(), QStringList{QStringLiteral("Can't add IPCamera!")});
    QCOMPARE(m_trip->sim().params().writes().size(), before);
    // A click on a row without an entry does nothing.
    QSignalSpy requests(page, &IPCamera::tableRequest);
    emit page->table->cellClicked(9, 2);
    QCOMPARE(requests.size(), 0);
}

void TestIpcPage::poeRowsAreLocked()
{
    // Four PoE channels, the first record's unlock byte 0: rows 0-3 are
    // neither edited nor taken out by their icons, and Delete skips them on
    // a network recorder while it takes row 4.
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("uuuuu-"), 8000, [](devsim::DeviceConfig& c) {
        // Sets the number of PoE channels in the device's profile, which locks rows 0 to 3
        // together with the unlock byte cleared on the next line.
        c.profile.pokes[233] = 4;
        c.params.back().items[0][size_t(C::PoeUnlock.offset)] = 0;
    }));
    QVERIFY(page);
    const size_t before = m_trip->sim().params().writes().size();
    ToastCounter toasts;
    emit page->table->cellClicked(2, 3);
    emit page->table->cellClicked(3, 2);
    QCOMPARE(toasts.texts(), (QStringList{QStringLiteral("POE you cant delete IPC"), QStringLiteral("POE you cant edit IPC")}));
    // Row 1 is locked and row 4 is the first one past the PoE rows. One write with a single record
    // shows that the locked row was skipped without stopping the delete of the other.
    for (int row : {1, 4})
        page->table->item(row, 0)->setCheckState(Qt::Checked);
    page->deleteButton->click();
    QVERIFY(waitEnded(page));
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(int(writes.back().items.size()), 1);
    QCOMPARE(RecordBytes::u32(toBytes(writes.back().items[0]), C::Channel), channelWord(4));
    QVERIFY(page->configured()[1]);
}

void TestIpcPage::noParameterRight()
{
    IPCamera* page = start(QStringLiteral("nvr"), ipChannels(QStringLiteral("uu--"), 7900, [](devsim::DeviceConfig& c) {
        // Takes the parameter right from the user who logs in. The page still opens and lists its
        // rows; only the actions are refused.
        c.profile.pokes[0x78] = 0;
    }));
    QVERIFY(page);
    ToastCounter toasts;
    page->quickAddButton->click();
    emit page->table->cellClicked(0, 3);
    page->table->item(0, 0)->setCheckState(Qt::Checked);
    page->deleteButton->click();
    // Quick add, edit and delete are refused one after the other with the same text. There is no
    // wait before this check, so the refusal must come within the click, before any dialog opens.
    QCOMPARE(toasts.texts(), (QStringList{QStringLiteral("t1482"), QStringLiteral("t1482"), QStringLiteral("t1482")}));
    QVERIFY(!QApplication::activeModalWidget());
}

// The tests use widgets, so QTEST_MAIN creates a QApplication for them. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestIpcPage)
#include "tst_devcfg_ipc.moc"
