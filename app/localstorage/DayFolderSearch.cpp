// The searches over the day folders. They read only the names in the day
// folders that the span covers; no file is opened and no index is kept. A
// month of a busy channel's folders holds a few hundred thousand names, so
// the folders are read with readdir and the names matched and taken apart
// as bytes; only the names found become QStrings.
#include "DayFolderSearch.h"

#include <Model_ServiceLocator.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <functional>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

const QString kDayFormat = QStringLiteral("yyyyMMdd");

// The names of the regular files of a folder that match one of the
// patterns, compared without case as QDir's name filters do.
QList<QByteArray> matchingNames(const QString& folder, const QList<QByteArray>& patterns)
{
    QList<QByteArray> names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (e->d_type != DT_REG) {
            if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
                continue;
            struct stat st;
            if (stat((path + '/' + name).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        for (const QByteArray& pattern : patterns) {
            if (fnmatch(pattern.constData(), name, FNM_CASEFOLD) == 0) {
                names.append(QByteArray(name));
                break;
            }
        }
    }
    closedir(dir);
    return names;
}

QList<QByteArray> encodedPatterns(const QStringList& filters)
{
    QList<QByteArray> patterns;
    for (const QString& f : filters)
        patterns.append(QFile::encodeName(f));
    return patterns;
}

// A name taken apart from the right: <...>_<kind>_<device id>_<channel id>_
// <stamp>[_<counter>].<suffix>. Positions are byte offsets into the name.
struct NameFields
{
    int stamp = -1;       // first digit of the 14-digit stamp
    int channelId = -1;   // first byte of the channel id, ending before stamp - 1
    int deviceId = -1;    // likewise, ending before channelId - 1
    int hour = 0, minute = 0, second = 0;
};

int lastUnderscore(const char* s, int end)
{
    for (int i = end - 1; i >= 0; --i)
        if (s[i] == '_')
            return i;
    return -1;
}

int digits2(const char* s)
{
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// The name's length in characters (not bytes) is above 20.
bool longEnough(const QByteArray& name)
{
    if (name.size() <= 20)
        return false;
    for (char c : name)
        if (uchar(c) >= 0x80)
            return QString::fromUtf8(name).size() > 20;
    return true;
}

// Steps shared by both searches: suffix, counter and a stamp of 14 digits
// holding a time of day. False at the first field that does not fit.
bool readStamp(const QByteArray& name, NameFields& f)
{
    if (!longEnough(name))
        return false;
    const char* s = name.constData();
    int end = int(name.lastIndexOf('.'));
    if (end < 0)
        return false;
    if (end >= 4 && s[end - 4] == '_')
        end -= 4;
    const int us = lastUnderscore(s, end);
    if (us < 0 || end - us - 1 != 14)
        return false;
    for (int i = us + 1; i < end; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    f.stamp = us + 1;
    f.hour = digits2(s + f.stamp + 8);
    f.minute = digits2(s + f.stamp + 10);
    f.second = digits2(s + f.stamp + 12);
    if (f.hour >= 24 || f.minute >= 60 || f.second >= 60)
        return false;
    // The channel id, then the group device id, each after a '_'.
    const int c = lastUnderscore(s, us);
    if (c < 0)
        return false;
    f.channelId = c + 1;
    const int d = lastUnderscore(s, c);
    if (d < 0)
        return false;
    f.deviceId = d + 1;
    return true;
}

// The decimal number of bytes [from, to); false when it is not one.
bool readNumber(const char* s, int from, int to, qint64& value)
{
    if (from >= to)
        return false;
    bool negative = false;
    if (s[from] == '-' || s[from] == '+') {
        negative = s[from] == '-';
        ++from;
        if (from >= to)
            return false;
    }
    quint64 v = 0;
    for (int i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9' || v > (quint64(-1) - 9) / 10)
            return false;
        v = v * 10 + quint64(s[i] - '0');
    }
    value = negative ? -qint64(v) : qint64(v);
    return true;
}

// An ordinal second of a date and time of day, time zone aside.
qint64 ordinal(const QDate& date, const QTime& time)
{
    return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

void appendSorted(QStringList& out, const QDir& folder, QStringList found)
{
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : std::as_const(found))
        out.append(folder.absoluteFilePath(name));
}

void scanDays(const QStringList& dirs, const QDate& first, const QDate& last,
              const std::function<void(const QDate&, const QDir&)>& searchDay)
{
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const QString name = day.toString(kDayFormat);
        for (const QString& dir : dirs) {
            const QDir folder(QDir(dir).filePath(name));
            if (folder.exists())
                searchDay(day, folder);
        }
    }
}

} // namespace

void DayFolderSearch::searchFiles(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel, unsigned type,
                                  const QDir& dayFolder, const QTime& from, const QTime& to, const QStringList& filters)
{
    const QTime end = to.isNull() ? QTime::currentTime() : to;
    const quint32 kinds = type & ~1u;
    QStringList found;
    for (const QByteArray& name : matchingNames(dayFolder.absolutePath(), encodedPatterns(filters))) {
        NameFields f;
        if (!readStamp(name, f))
            continue;
        const QTime at(f.hour, f.minute, f.second);
        if (!from.isNull() && at < from)
            continue;
        if (at > end)
            continue;
        const char* s = name.constData();
        qint64 id = 0;
        if (channel && !(readNumber(s, f.channelId, f.stamp - 1, id) && id == channel->ID))
            continue;
        if (device && !(readNumber(s, f.deviceId, f.channelId - 1, id) && id == device->ID))
            continue;
        const int k = lastUnderscore(s, f.deviceId - 1);
        if (k < 0)
            continue;
        if (type != 0) {
            qint64 kind = 0;
            readNumber(s, k + 1, f.deviceId - 1, kind);
            if ((quint64(kind) & kinds) == 0)
                continue;
        }
        found.append(QFile::decodeName(name));
    }
    appendSorted(out, dayFolder, found);
}

void DayFolderSearch::searchFilesInDirList(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel,
                                           unsigned type, const QStringList& dirs, const QDateTime& from,
                                           const QDateTime& to, const QStringList& filters)
{
    if (!from.isValid())
        return;
    const QDate first = from.date();
    const QDate last = to.isNull() ? QDate::currentDate() : to.date();
    const QTime endOfDay(23, 59, 59);
    scanDays(dirs, first, last, [&](const QDate& day, const QDir& folder) {
        const QTime start = day == first ? from.time() : QTime(0, 0);
        const QTime end = day == last ? (to.isNull() ? QTime() : to.time()) : endOfDay;
        searchFiles(out, device, channel, type, folder, start, end, filters);
    });
}

void DayFolderSearch::searchOldFiles(QStringList& out, const QDir& dayFolder, const QList<quint64>& deviceIds,
                                     const QList<quint64>& channelIds, const QDateTime& from, const QDateTime& to,
                                     const QStringList& filters)
{
    const QSet<quint64> devices(deviceIds.cbegin(), deviceIds.cend());
    const QSet<quint64> channels(channelIds.cbegin(), channelIds.cend());
    const QDateTime until = to.isNull() ? QDateTime::currentDateTime() : to;
    const qint64 lo = ordinal(from.date(), from.time());
    const qint64 hi = ordinal(until.date(), until.time());
    QStringList found;
    for (const QByteArray& name : matchingNames(dayFolder.absolutePath(), encodedPatterns(filters))) {
        NameFields f;
        if (!readStamp(name, f))
            continue;
        const char* s = name.constData() + f.stamp;
        const QDate date(digits2(s) * 100 + digits2(s + 2), digits2(s + 4), digits2(s + 6));
        if (!date.isValid())
            continue;
        const qint64 at = ordinal(date, QTime(f.hour, f.minute, f.second));
        if (at < lo || at > hi)
            continue;
        qint64 channel = 0;
        qint64 device = 0;
        const char* n = name.constData();
        readNumber(n, f.channelId, f.stamp - 1, channel);
        readNumber(n, f.deviceId, f.channelId - 1, device);
        if (devices.contains(quint64(device)) && channels.contains(quint64(channel)))
            continue;
        found.append(QFile::decodeName(name));
    }
    appendSorted(out, dayFolder, found);
}

void DayFolderSearch::searchOldFilesInDirList(QStringList& out, const QStringList& dirs, const QDateTime& from,
                                              const QDateTime& to, const QStringList& filters)
{
    if (!from.isValid())
        return;
    QList<quint64> deviceIds;
    QList<quint64> channelIds;
    if (const TQGroupsModel* groups = Model_ServiceLocator::getGroups()) {
        for (TQGroup* group : groups->toList()) {
            for (const TQGroupDevice* device : group->devices()) {
                deviceIds.append(quint64(device->ID));
                for (const TQGroupChannel* channel : device->m_channels)
                    channelIds.append(quint64(channel->ID));
            }
        }
    }
    const QDate last = to.isNull() ? QDate::currentDate() : to.date();
    scanDays(dirs, from.date(), last, [&](const QDate&, const QDir& folder) {
        searchOldFiles(out, folder, deviceIds, channelIds, from, to, filters);
    });
}
