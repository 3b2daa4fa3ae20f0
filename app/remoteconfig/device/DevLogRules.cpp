/*
 * Packs a search span into bytes for the device and turns the answer to a log search into rows of
 * text. A packed time serves twice: it travels in the query record, and read as one number it lets
 * spanRefused compare two moments. On the way back, entryCount holds the header's claims against
 * the bytes received, then rows cuts out each entry and reads its fields by the kind in byte 9.
 * Nothing is kept between calls, and numbered texts are looked up through the function the caller
 * passes in.
 */
#include "DevLogRules.h"

#include <QDateTime>
#include <QtEndian>

namespace DevLogRules {

namespace {

quint32 logU32(const QByteArray& b, int at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// Text of a field: up to its NUL, never past the field or the entry.
QString logText(const QByteArray& entry, int at, int width)
{
    if (at >= entry.size())
        return QString();
    // A negative width means the rest of the entry; otherwise the field is cut where the entry
    // ends.
    const int end = width < 0 ? entry.size() : qMin(entry.size(), at + width);
    const QByteArray field = entry.mid(at, end - at);
    const int nul = field.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? field : field.left(nul));
}

QString timeText(int year, int month, int day, int hour, int minute, int second)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

QString packedText(const QByteArray& e, int at)
{
    if (at + 8 > e.size())
        return QString();
    const auto u = [&](int i) { return int(quint8(e[at + i])); };
    // Byte order as in packedTime, with byte 0 left out. Year bytes E8 07 give 232 + 7 * 256 =
    // 2024.
    return timeText(u(6) | u(7) << 8, u(5), u(4), u(3), u(2), u(1));
}

int packedYear(const QByteArray& e, int at)
{
    // A year of 0, also given for a time that doesn't fit the entry, tells rows to leave that
    // time's line out.
    return at + 8 > e.size() ? 0 : int(quint8(e[at + 6])) | int(quint8(e[at + 7])) << 8;
}

} // namespace

QByteArray packedTime(const QDate& date, const QTime& time)
{
    // Seconds sit lowest and the year highest, so the eight bytes read as a little-endian number
    // grow with time; spanRefused relies on this order. Byte 0 stays 0.
    QByteArray p(8, '\0');
    p[1] = char(time.second());
    p[2] = char(time.minute());
    p[3] = char(time.hour());
    p[4] = char(date.day());
    p[5] = char(date.month());
    qToLittleEndian<quint16>(quint16(date.year()), p.data() + 6);
    return p;
}

quint64 packedValue(const QByteArray& packed)
{
    return packed.size() >= 8 ? qFromLittleEndian<quint64>(packed.constData()) : 0;
}

QByteArray queryRecord(const QByteArray& start, const QByteArray& end, int mainType, int subType)
{
    QByteArray r(QueryRecordSize, '\0');
    // Both times must bring eight bytes: replace() with fewer would shorten the record and shift
    // the fields behind.
    r.replace(0, 8, start.left(8));
    r.replace(8, 8, end.left(8));
    qToLittleEndian<quint32>(quint32(mainType), r.data() + 16);
    qToLittleEndian<quint16>(quint16(subType), r.data() + 20);
    return r;
}

bool spanRefused(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime)
{
    // The month byte outranks the day byte, so 1 May 00:00:00 is above 30 April 23:59:59 of the
    // same year. Equal start and end are accepted.
    return packedValue(packedTime(startDate, startTime)) > packedValue(packedTime(endDate, endTime));
}

QString spanRefusal()
{
    return QStringLiteral("The end time must be greater than the start time.");
}

QString searchStatus(int entries, const std::function<QString(int)>& text)
{
    if (entries < 0)
        return text(4921);
    if (entries == 0)
        return text(4920);
    // A count exactly at the limit is taken as a list that was cut short.
    if (entries == MostEntries)
        return QStringLiteral("Log'count > 4000,only show front of 4000 records.");
    return QStringLiteral("Query Log Success");
}

QVector<int> mainTypeTexts(bool camera)
{
    QVector<int> t{1840, 1841, 1842, 1843, 1844, 1845};
    if (camera)
        t << 1846;
    // Comes last either way, so its position is 7 for a camera and 6 otherwise.
    t << 1085;
    return t;
}

QVector<int> subTypeTexts(int mainType)
{
    // Indexed by main type, each range a first text number and a count: type 1 gives 1859 to 1898.
    // The last range, 1855 to 1858, lies between those of types 0 and 1.
    static const struct { int first; int count; } ranges[] = {
        {1847, 8}, {1859, 40}, {1899, 11}, {1910, 5}, {1915, 6}, {1921, 5}, {1855, 4}};
    QVector<int> t;
    if (mainType < 0 || mainType >= int(std::size(ranges)))
        return t;
    for (int i = 0; i < ranges[mainType].count; ++i)
        t << ranges[mainType].first + i;
    return t;
}

int detailText(int code)
{
    // Codes 0 to 73 run on from 2008 to 2081; 74 and 75 have texts elsewhere, and 0 means the code
    // has none.
    if (code >= 0 && code <= 73)
        return 2008 + code;
    if (code == 74)
        return 2165;
    if (code == 75)
        return 2166;
    return 0;
}

int entryCount(const QByteArray& answer)
{
    if (answer.size() < 8)
        return 0;
    const quint32 count = logU32(answer, 0);
    const quint32 size = logU32(answer, 4);
    // SmallestEntry has to stay at 14 or more: rows reads bytes 9, 12 and 13 of an entry
    // unchecked, and the division below needs a size above zero.
    if (size < quint32(SmallestEntry))
        return 0;
    // Only whole entries count: 200 bytes after the header at 64 each hold 3, so a claimed count
    // of 10 becomes 3.
    const quint32 fits = quint32(answer.size() - 8) / size;
    return int(qMin(count, fits));
}

QVector<Row> rows(const QByteArray& answer, bool camera, const std::function<QString(int)>& text)
{
    QVector<Row> out;
    const int n = entryCount(answer);
    const int size = n > 0 ? int(logU32(answer, 4)) : 0;
    for (int r = 0; r < n; ++r) {
        const QByteArray e = answer.mid(8 + r * size, size);
        Row row;
        row.time = packedText(e, 0);
        row.code = int(quint8(e[12])) | int(quint8(e[13])) << 8;
        QStringList lines;
        auto line = [&](const QString& l) { lines << l; };
        auto named = [&](int at, int width) {
            const QString t = logText(e, at, width);
            if (!t.isEmpty())
                line(text(717) + QLatin1Char(':') + t);
        };
        auto more = [&](int at) {
            const QString t = logText(e, at, -1);
            if (!t.isEmpty())
                line(text(997) + t);
        };
        // Channels are stored from 0 and shown from 1.
        auto channel = [&](int at) { line(text(529) + QLatin1Char(':') + QString::number(logU32(e, at) + 1)); };
        // The kind decides where the fields lie. An unknown kind still gives a row with time and
        // code, but without details.
        switch (quint8(e[9])) {
        case 0:
            named(16, 12);
            more(44);
            if (packedYear(e, 28))
                line(QStringLiteral("Sourced Time:") + packedText(e, 28));
            if (packedYear(e, 36))
                line(QStringLiteral("Destined Time:") + packedText(e, 36));
            break;
        case 1:
            named(16, 12);
            more(32);
            if (camera)
                channel(28);
            break;
        case 2:
            // Only a 1 says Yes; any other value, or an entry too short to hold the byte, says No.
            lines << QStringLiteral("Has record:%1").arg(e.size() > 20 && e[20] == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
            channel(16);
            break;
        case 3: {
            named(16, 12);
            const QString target = logText(e, 28, 12);
            if (!target.isEmpty())
                line(QStringLiteral("Target Name:") + target);
            more(40);
            break;
        }
        case 4: {
            named(16, 12);
            more(48);
            channel(28);
            if (packedYear(e, 32)) {
                line(text(1016) + packedText(e, 32));
                // The end time is packed differently from the start: six signed bytes from 40,
                // year first and counted from 2000, so 24, 5, 1 is 2024-05-01. It appears only
                // when the start has a year.
                const auto s = [&](int i) { return e.size() > 40 + i ? int(qint8(e[40 + i])) : 0; };
                line(text(1017) + timeText(2000 + s(0), s(1), s(2), s(3), s(4), s(5)));
            }
            const int megabytes = e.size() >= 48 ? int(quint8(e[46])) | int(quint8(e[47])) << 8 : 0;
            if (megabytes)
                line(QString::asprintf("Size = %d (M)", megabytes));
            break;
        }
        case 5: {
            named(16, 12);
            more(48);
            const quint32 disk = logU32(e, 28);
            if (disk)
                line(QStringLiteral("HDD ID:") + QString::number(disk));
            const QString serial = logText(e, 32, 15);
            if (!serial.isEmpty())
                line(QStringLiteral("Serior No:") + serial);
            // The byte right after the 15-byte serial; an entry that ends before it counts as a
            // success.
            const bool failed = e.size() > 47 && e[47] != 0;
            line(text(2063) + QLatin1Char(':') + (failed ? QStringLiteral("Failed") : QStringLiteral("Success")));
            break;
        }
        case 6:
            named(16, 12);
            more(48);
            break;
        default:
            break;
        }
        for (const QString& l : lines)
            row.details += l + QLatin1Char('\n');
        out << row;
    }
    return out;
}

QString reportName(bool qj, const QDateTime& now)
{
    return (qj ? QStringLiteral("QJLOGREPORT") : QStringLiteral("LOGREPORT")) + now.toString(QStringLiteral("yyyyMMdd"))
           + now.toString(QStringLiteral("hhmmss")) + QStringLiteral(".txt");
}

QString reportLine(int number, const QString& time, const QString& typeText)
{
    // Time and text go in through one arg() call, so a percent sign followed by a digit in either
    // is not taken for a place to fill.
    return QStringLiteral("%1 : %2--%3\r\n").arg(number).arg(time, typeText);
}

} // namespace DevLogRules
