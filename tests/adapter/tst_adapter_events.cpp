// The adapter's event payloads: what each copies, its limits, and the fields
// taken from SDK records.
#include "QTQAdapterEvents.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Only the address is used: the tests hand it to events and compare what comes back, and nothing
// reads or writes through it.
int g_owner; // an address to stand for a user pointer
// Not null, so an event that kept its user pointer can be told from one that dropped it, where
// user() is expected to be null.
void* const kUser = &g_owner;

// What an event kept of a report.
struct Kept {
    // Taken from the pointer, not from the length: an empty copy still counts as data. The rows
    // for alarm and analysis of length 0 differ in just this.
    bool hasData = false;
    uint32_t length = 0;
    void* user = nullptr;
    // keptOf() leaves this at 0, and only the alarm and analysis builders fill it in, so rows of
    // the other two kinds expect 0.
    int code = 0;
    QByteArray bytes;
};

using Build = std::function<Kept(const char* data, uint32_t length)>;

// Works on any event with data(), length() and user(). The bytes are copied out because two of the
// builders pass a temporary event, which is gone once the builder returns.
template <typename E>
Kept keptOf(const E& e)
{
    Kept k;
    k.hasData = e.data() != nullptr;
    k.length = e.length();
    k.user = e.user();
    if (e.data())
        k.bytes = QByteArray(e.data(), e.length());
    return k;
}

// Maps the "kind" of a test row to a function that builds that event and reports what it kept. The
// keys must match the strings in copyLimits_data() exactly, as at() throws for an unknown one.
const std::map<QString, Build>& builders()
{
    static const std::map<QString, Build> b = {
        {"device data",
         [](const char* d, uint32_t n) { return keptOf(QDevDataEvent(1001, d, n, kUser)); }},
        {"alarm",
         [](const char* d, uint32_t n) {
             // A named event, not a temporary, because code() is read after keptOf() has returned.
             QAlaramEvent e(1006, 191, d, n, kUser);
             Kept k = keptOf(e);
             k.code = e.code();
             return k;
         }},
        {"analysis",
         [](const char* d, uint32_t n) {
             QInAnalysisEvent e(1015, 566, d, n, kUser);
             Kept k = keptOf(e);
             k.code = e.code();
             return k;
         }},
        {"log", [](const char* d, uint32_t n) { return keptOf(QQueryLogEvent(1017, d, n, kUser)); }},
    };
    return b;
}

// Bytes 3, 10, 17 and so on, modulo 256. As 7 is odd, all 256 values come up before the pattern
// repeats, so a shifted copy does not match. Byte 219 is 0 (219 * 7 + 3 = 1536 = 6 * 256), so a
// copy that stopped at a zero byte would show in the longer rows.
QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

} // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot without that ending. The pairs must keep matching names.
class TestAdapterEvents : public QObject {
    Q_OBJECT

private slots:
    void copyLimits_data();
    void copyLimits();
    void copyOutlivesTheSourceBuffer_data();
    void copyOutlivesTheSourceBuffer();
    void fileEvent_data();
    void fileEvent();
    void idLoginEvent_data();
    void idLoginEvent();
    void strechImage_data();
    void strechImage();
    void rgbImageEvent_wrapsOrMakes();
    void codeEvents_carryTypeCodeAndUser();
};

// Tables both sides of each kind's size limit and the two empty cases, null data and length 0. An
// event over its limit is dropped whole, not cut short: user is null, and length and code are 0.
void TestAdapterEvents::copyLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("kept");     // code, user and length kept
    QTest::addColumn<bool>("hasData");  // a copy exists
    QTest::addColumn<int>("code");

    QTest::newRow("search answer 448") << "device data" << true << 448 << true << true << 0;
    QTest::newRow("device data 1023") << "device data" << true << 1023 << true << true << 0;
    // The limit for device data is exclusive: 1023 bytes are kept and 1024 are not. The other
    // three kinds go up to 0xFFFFF, which is 1048575 bytes.
    QTest::newRow("device data 1024") << "device data" << true << 1024 << false << false << 0;
    QTest::newRow("end of search") << "device data" << false << 0 << false << false << 0;

    QTest::newRow("alarm 0xFFFFF") << "alarm" << true << 0xFFFFF << true << true << 191;
    QTest::newRow("alarm 0x100000") << "alarm" << true << 0x100000 << false << false << 0;
    // Data was given but has no bytes: the alarm keeps its code and user yet holds no copy, while
    // an analysis event in the same case holds an empty one.
    QTest::newRow("alarm of length 0") << "alarm" << true << 0 << true << false << 191;
    // The length passed is 16, but without data the event must report 0, so a reader can't take 16
    // bytes from a null pointer.
    QTest::newRow("alarm without data") << "alarm" << false << 16 << false << false << 0;

    QTest::newRow("analysis 0xFFFFF") << "analysis" << true << 0xFFFFF << true << true << 566;
    QTest::newRow("analysis 0x100000") << "analysis" << true << 0x100000 << false << false << 0;
    QTest::newRow("analysis of length 0: empty copy")
        << "analysis" << true << 0 << true << true << 566;

    QTest::newRow("log 0xFFFFF") << "log" << true << 0xFFFFF << true << true << 0;
    QTest::newRow("log 0x100000") << "log" << true << 0x100000 << false << false << 0;
    QTest::newRow("log without data") << "log" << false << 24 << false << false << 0;
}

void TestAdapterEvents::copyLimits()
{
    QFETCH(QString, kind);
    QFETCH(bool, withData);
    QFETCH(int, length);
    QFETCH(bool, kept);
    QFETCH(bool, hasData);
    QFETCH(int, code);

    // At least one byte, so that a row of length 0 still passes a pointer to real storage and
    // differs from the rows without data.
    const QByteArray source = pattern(qMax(length, 1));
    const Kept k = builders().at(kind)(withData ? source.constData() : nullptr, uint32_t(length));
    QCOMPARE(k.hasData, hasData);
    QCOMPARE(k.user, kept ? kUser : nullptr);
    QCOMPARE(k.code, code);
    QCOMPARE(k.length, kept ? uint32_t(length) : 0u);
    if (hasData)
        QVERIFY(k.bytes == source.left(length));
}

// Takes its rows from builders(), so a kind added there gets a row here too. The if chains in the
// test must then be extended as well, since their last branch takes every name they don't list.
void TestAdapterEvents::copyOutlivesTheSourceBuffer_data()
{
    QTest::addColumn<QString>("kind");
    for (const auto& [name, build] : builders())
        QTest::newRow(qPrintable(name)) << name;
}

void TestAdapterEvents::copyOutlivesTheSourceBuffer()
{
    QFETCH(QString, kind);
    // The network SDK reuses its receive buffer for the next message as soon
    // as the callback returns.
    QByteArray buffer = pattern(300);
    // Shares its bytes with the buffer until buffer.data() below detaches the buffer. The event is
    // thus given the buffer's own storage, and the fill does not reach this copy.
    const QByteArray original = buffer;
    std::unique_ptr<QEvent> event;
    if (kind == "device data")
        event.reset(new QDevDataEvent(1001, buffer.data(), 300, kUser));
    else if (kind == "alarm")
        event.reset(new QAlaramEvent(1006, 191, buffer.data(), 300, kUser));
    else if (kind == "analysis")
        event.reset(new QInAnalysisEvent(1015, 566, buffer.data(), 300, kUser));
    else
        event.reset(new QQueryLogEvent(1017, buffer.data(), 300, kUser));
    // Stands for the next message arriving. An event that had kept the pointer instead of a copy
    // would now read 300 bytes of 0xEE.
    buffer.fill('\xEE');
    QByteArray kept;
    if (kind == "device data") {
        auto* e = static_cast<QDevDataEvent*>(event.get());
        kept = QByteArray(e->data(), e->length());
    } else if (kind == "log") {
        auto* e = static_cast<QQueryLogEvent*>(event.get());
        kept = QByteArray(e->data(), e->length());
    } else {
        auto* e = static_cast<QAlaramEvent*>(event.get());
        kept = QByteArray(e->data(), e->length());
    }
    QCOMPARE(kept, original);
}

// The data argument has two meanings. For status 402 it points to a report; in the other rows the
// number itself is carried in the pointer. second() is -1 wherever no report was read.
void TestAdapterEvents::fileEvent_data()
{
    QTest::addColumn<uint>("status");
    QTest::addColumn<QByteArray>("report"); // empty: the data argument is `number`
    QTest::addColumn<qlonglong>("number");
    QTest::addColumn<int>("wantStatus");
    QTest::addColumn<int>("wantValue");
    QTest::addColumn<int>("wantSecond");

    QTest::newRow("download progress 37") << 295u << QByteArray() << 37LL << 295 << 37 << -1;
    QTest::newRow("download stopped") << 290u << QByteArray() << 0LL << 290 << 0 << -1;
    QTest::newRow("upgrade progress 100") << 391u << QByteArray() << 100LL << 391 << 100 << -1;
    // u32 0x00000105 at 4, status -3 at 8, progress 80 at 9.
    const QByteArray report = QByteArray::fromHex("00000000" "05010000" "fd50" "0000");
    // The report's own status replaces 402: byte fd read as signed is -3, and 0x50 is 80. Bytes 05
    // 01 00 00, lowest first, give 0x105.
    QTest::newRow("channel upgrade report") << 402u << report << 0LL << -3 << 80 << 0x105;
    // With a null pointer there is nothing to read, so the event keeps status 402 and value 0.
    QTest::newRow("channel upgrade report missing") << 402u << QByteArray() << 0LL << 402 << 0 << -1;
}

void TestAdapterEvents::fileEvent()
{
    QFETCH(uint, status);
    QFETCH(QByteArray, report);
    QFETCH(qlonglong, number);
    QFETCH(int, wantStatus);
    QFETCH(int, wantValue);
    QFETCH(int, wantSecond);

    // For progress 37 the pointer's value is simply 37 and must not be dereferenced. `report` is a
    // local that outlives the event, so its pointer stays good.
    void* data = report.isEmpty() ? reinterpret_cast<void*>(intptr_t(number)) : report.data();
    QFileEvent e(1007, status, data, kUser, 9);
    QCOMPARE(int(e.type()), 1007);
    QCOMPARE(e.status(), wantStatus);
    QCOMPARE(e.value(), wantValue);
    QCOMPARE(e.second(), wantSecond);
    QCOMPARE(e.user(), kUser);
    QCOMPARE(e.extra(), 9u);
}

// The address is held in 31 characters plus the terminating zero. A longer one is cut, so 40
// characters come back as the first 31.
void TestAdapterEvents::idLoginEvent_data()
{
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("address") << QByteArray("192.0.2.10") << QByteArray("192.0.2.10");
    QTest::newRow("31 characters") << QByteArray(31, 'a') << QByteArray(31, 'a');
    QTest::newRow("40 characters") << QByteArray("0123456789012345678901234567890123456789")
                                   << QByteArray("0123456789012345678901234567890");
    QTest::newRow("none") << QByteArray() << QByteArray();
}

void TestAdapterEvents::idLoginEvent()
{
    QFETCH(QByteArray, ip);
    QFETCH(QByteArray, kept);
    // Tests isNull(), not isEmpty(), to pass a real null pointer for the "none" row. The
    // comparison below accepts either a null or an empty string from ip(), as QByteArray treats
    // the two as equal.
    QIDLoginEvent e(1013, ip.isNull() ? nullptr : ip.constData(), 6001, 80);
    QCOMPARE(QByteArray(e.ip()), kept);
    QCOMPARE(e.mediaPort(), uint16_t(6001));
    QCOMPARE(e.httpPort(), uint16_t(80));
}

// Only width 704 with a height below 300 is stretched, and the new height is fixed at 576, not
// doubled: 299 lines also become 576, not 598.
void TestAdapterEvents::strechImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stretched");
    QTest::newRow("704x288 stretched") << QSize(704, 288) << QSize(704, 576);
    QTest::newRow("704x300 unchanged") << QSize(704, 300) << QSize(704, 300);
    QTest::newRow("704x299 stretched") << QSize(704, 299) << QSize(704, 576);
    QTest::newRow("700x288 unchanged") << QSize(700, 288) << QSize(700, 288);
    QTest::newRow("352x288 unchanged") << QSize(352, 288) << QSize(352, 288);
}

void TestAdapterEvents::strechImage()
{
    QFETCH(QSize, size);
    QFETCH(QSize, stretched);
    QRGBImageEvent e(1009, size.width(), size.height(), this);
    e.image().fill(Qt::red);
    e.StrechImage();
    QCOMPARE(e.image().size(), stretched);
    // The bottom right pixel, (703, 575) after a stretch, must still be red: the picture has to
    // fill the new height to its last row.
    QCOMPARE(e.image().pixelColor(stretched.width() - 1, stretched.height() - 1), QColor(Qt::red));
}

// The two constructors differ in ownership. One makes an RGB32 image and records a target; the
// other wraps the caller's RGB888 buffer and records a user pointer. Each leaves the other's
// pointer null.
void TestAdapterEvents::rgbImageEvent_wrapsOrMakes()
{
    QRGBImageEvent made(1009, 64, 48, this);
    QCOMPARE(made.target(), static_cast<void*>(this));
    QCOMPARE(made.user(), nullptr);
    QCOMPARE(made.image().format(), QImage::Format_RGB32);
    QCOMPARE(made.image().size(), QSize(64, 48));

    // A width whose rows are not 4-byte aligned: the wrapped rows must be
    // read tightly packed.
    std::vector<unsigned char> buffer(size_t(5) * 3 * 2, 0);
    // Offset 15 is where row 1 starts when rows of 5 * 3 bytes follow each other without a gap.
    // Read with rows padded to 16 bytes, pixel (0, 1) would start one byte later and come out
    // black.
    buffer[5 * 3 + 0] = 200; // first pixel of the second row, red
    // The image reads the buffer in place, so the buffer must outlive the event. It is declared
    // first and therefore destroyed last.
    QRGBImageEvent wrapped(1009, 5, 2, kUser, buffer.data());
    QCOMPARE(wrapped.user(), kUser);
    QCOMPARE(wrapped.target(), nullptr);
    QCOMPARE(wrapped.image().format(), QImage::Format_RGB888);
    // constBits() gives the address without detaching the image, so equal pointers prove that
    // nothing was copied.
    QCOMPARE(static_cast<const void*>(wrapped.image().constBits()),
             static_cast<const void*>(buffer.data()));
    QCOMPARE(wrapped.image().pixelColor(0, 1), QColor(200, 0, 0));
    wrapped.setValue(7);
    QCOMPARE(wrapped.value(), 7u);
}

// The small events carry just a type, a code and, for most, a user pointer. QPreviewStatus and
// QP2PLoginEvent are built without a user.
void TestAdapterEvents::codeEvents_carryTypeCodeAndUser()
{
    const QConnectEvent connect(1000, 101, kUser);
    QCOMPARE(int(connect.type()), 1000);
    QCOMPARE(connect.code(), 101);
    QCOMPARE(connect.user(), kUser);
    const QTalkEvent talk(1011, 350, kUser);
    QCOMPARE(talk.code(), 350);
    const QCrossDayEvent crossDay(1012, 0, kUser);
    QCOMPARE(int(crossDay.type()), 1012);
    const QPlayEvent play(1016, 306, kUser);
    QCOMPARE(play.user(), kUser);
    const QPreviewStatus status(1020, 21);
    QCOMPARE(int(status.type()), 1020);
    QCOMPARE(status.code(), 21);
    const QP2PLoginEvent p2p(1014, 0xBEEF);
    // 0xBEEF lies above 0x7FFF, so it comes back unchanged only if the value is held as unsigned
    // 16 bits.
    QCOMPARE(p2p.value(), uint16_t(0xBEEF));
}

// Starts a QCoreApplication, which is enough for events and QImage and needs no display. A test
// that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestAdapterEvents)
#include "tst_adapter_events.moc"
