#include "DevStatusReportFile.h"
#include "DevAllStatusRpt.h"

#include <QtEndian>

namespace DevStatusReportFile {

namespace {

// One line: the name, the line tag, the values each followed by ';', then
// the last ';' taken off (the tag's own when there are no values) and CR LF.
class Line
{
public:
    Line(const QByteArray& name, const char* tag)
        : m_text(name + ';' + tag + ';')
    {
    }

    void add(const QByteArray& value)
    {
        m_text += value;
        m_text += ';';
    }
    void add(int value) { add(QByteArray::number(value)); }

    QByteArray close() const { return m_text.left(m_text.size() - 1) + "\r\n"; }

private:
    QByteArray m_text;
};

QByteArray dateTime(int year, int month, int day, int hour, int minute, int second)
{
    return QString::asprintf("%04d-%02d-%02d;%02d:%02d:%02d;", year, month, day, hour, minute, second).toLatin1();
}

// A device's name comes from the operator or the device itself: a ';' or
// a line break in it would split the record into fields and lines of its
// own, so each of those (and any other control character) becomes a space.
QByteArray fieldText(const QString& name)
{
    QByteArray text = name.toUtf8();
    for (char& c : text) {
        if (c == ';' || (uchar(c) < 0x20) || c == 0x7f)
            c = ' ';
    }
    return text;
}

} // namespace

QByteArray deviceLines(const QString& name, int channelCount, const DevAllStatusRpt& report,
                       const QByteArray& lastRecords, const QDateTime& exportTime)
{
    const QByteArray n = fieldText(name);
    const int channels = qMax(0, channelCount);
    QByteArray out;

    Line disks(n, "01");
    if (report.diskSlot(0) == 0)
        disks.add(0);
    for (int slot = 0; slot < DevAllStatusRpt::DiskSlots && report.diskSlot(slot) != 0; ++slot)
        disks.add(1);
    out += disks.close();

    Line states(n, "02");
    for (int ch = 0; ch < qMax(channels, 32); ++ch)
        states.add(report.stateCode(ch));
    out += states.close();

    Line third(n, "03");
    for (int ch = 0; ch < channels; ++ch)
        third.add(report.thirdBit(ch) ? 1 : 0);
    out += third.close();

    out += n + ";04;" + dateTime(report.year(), report.month(), report.day(), report.hour(), report.minute(),
                                 report.second());
    out += exportTime.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ';'
        + exportTime.toString(QStringLiteral("hh:mm:ss")).toLatin1() + "\r\n";

    Line fifth(n, "05");
    for (int ch = 0; ch < channels; ++ch)
        fifth.add(report.fifthBit(ch) ? 1 : 0);
    out += fifth.close();

    Line last(n, "06");
    for (int ch = 0; ch < channels; ++ch) {
        uchar entry[LastRecordSize] = {};
        const qsizetype at = qsizetype(ch) * LastRecordSize;
        if (at < lastRecords.size())
            memcpy(entry, lastRecords.constData() + at, size_t(qMin<qsizetype>(LastRecordSize, lastRecords.size() - at)));
        last.add(QString::asprintf("%02d", ch + 1).toLatin1());
        last.add(entry[9]);
        QByteArray time = dateTime(qFromLittleEndian<quint16>(entry), entry[2], entry[3], entry[4], entry[5], entry[6]);
        time.chop(1); // Line::add puts the separator back
        last.add(time);
    }
    out += last.close();

    out += "\r\n";
    return out;
}

QString filePath(const QString& folder, const QString& prefix, const QDateTime& exportTime)
{
    return folder + QLatin1Char('/') + prefix + exportTime.toString(QStringLiteral("yyyyMMddhhmmss"))
        + QStringLiteral(".txt");
}

} // namespace DevStatusReportFile
