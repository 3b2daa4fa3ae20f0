// Names, suffixes, times, record snapshots and the read-back of names. The
// searches are DayFolderSearch's.
#include "FileSearch.h"
#include "TQTreeModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <cstring>

namespace {

const QString kDayFormat = QStringLiteral("yyyyMMdd");
// Gives 14 digits for a four-digit year. getFileInfo() relies on that width when it cuts the last
// 14 characters of a name and reads them with this format.
const QString kStampFormat = QStringLiteral("yyyyMMddhhmmss");

// The stamps handed out recently, by second: how many names that second has
// given after its first. Writers stamp with the times of the frames they
// hold, so they go back and forth between seconds; remembering a few
// hundred seconds keeps each from repeating a name another has just taken.
class StampBook
{
public:
    // The second (days and seconds since an epoch, time zone aside) and the
    // counter of a new name.
    QPair<qint64, int> take(qint64 second)
    {
        // Held over the whole search, so looking up a second and counting it up are one step;
        // otherwise two threads could be given the same counter.
        QMutexLocker lock(&m_mutex);
        // The first take(100) gives {100, 0}, the second {100, 1} and the thousandth {100, 999}.
        // The next one moves to 101 and looks that up in turn, as it may be in use or full as
        // well.
        for (;;) {
            auto it = m_seconds.find(second);
            if (it == m_seconds.end()) {
                // Makes room before the insert, so the book never holds more than kKept seconds.
                // The erase comes while no iterator is needed any more.
                forgetOldest();
                m_seconds.insert(second, Entry{0, ++m_tick});
                return {second, 0};
            }
            // A second holds S and S_001 ... S_999; the next name of that
            // second takes the following one.
            if (it->counter >= 999) {
                ++second;
                continue;
            }
            ++it->counter;
            it->lastUse = ++m_tick;
            return {second, it->counter};
        }
    }

private:
    struct Entry
    {
        // The last counter handed out for this second; 0 stands for the name without a counter.
        int counter;
        // The value of m_tick when this second last gave a name.
        quint64 lastUse;
    };

    // Drops the second that has gone unused the longest, which need not be the earliest one. If a
    // dropped second comes back it starts at 0 again, and then freshPath() steps over the names
    // that already exist on disk.
    void forgetOldest()
    {
        if (m_seconds.size() < kKept)
            return;
        auto oldest = m_seconds.begin();
        for (auto it = m_seconds.begin(); it != m_seconds.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_seconds.erase(oldest);
    }

    static constexpr int kKept = 256;
    QMutex m_mutex;
    QHash<qint64, Entry> m_seconds;
    // Counts the names given out and is no clock, so the order of use holds even when the system
    // time is changed.
    quint64 m_tick = 0;
};

StampBook& stampBook()
{
    // One book for the whole process, since names made on different threads must not repeat each
    // other. C++ runs the initialisation of a local static once, even when two threads arrive
    // together.
    static StampBook book;
    return book;
}

TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

// Toasts live on the GUI thread; the recording worker names files too.
void toast(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        Msg() << text;
        return;
    }
    // The text is captured by value, because the caller's string may be gone when the GUI thread
    // gets to the call.
    QMetaObject::invokeMethod(app, [text] { Msg() << text; }, Qt::QueuedConnection);
}

// Meant for a bare name, as it would replace the slashes of a path. "Gate 1/2" becomes "Gate 1_2";
// the extra '_' does no harm to the fields, which are read from the right.
QString safeName(QString name)
{
    for (QChar c : {QChar('/'), QChar(':'), QChar('\\'), QChar('*'), QChar('<'), QChar('>'), QChar('|'),
                    QChar('"'), QChar('\n')})
        name.replace(c, QChar('_'));
    return name;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QChar('/')) ? folder : folder + QChar('/');
}

QString recordSuffix(const TQGroupChannel* channel)
{
    QString suffix;
    // The recorder's suffix follows this one: record type 1 then gives ".jz.mp4". The channel must
    // not be null, which both callers check first.
    if (channel->m_device && channel->m_device->FactoryType == 1)
        suffix = QStringLiteral(".jz");
    switch (settings()->recordType.value()) {
    case 0: suffix += QStringLiteral(".rf"); break;
    case 1: suffix += QStringLiteral(".mp4"); break;
    case 2: suffix += QStringLiteral(".avi"); break;
    default: break;
    }
    return suffix;
}

// A new path: the name made by makeName (a new stamp each call) with the
// suffix, moved on while a file of that path exists.
template <class MakeName>
QString freshPath(MakeName makeName, const QString& suffix)
{
    // Ends only because makeName gives another name on each call, through the stamp book; a fixed
    // name of an existing file would loop forever.
    for (;;) {
        const QString name = makeName();
        // An empty name means that no name could be made. It goes back without the suffix, or the
        // caller would take a bare ".png" for a path.
        if (name.isEmpty())
            return name;
        const QString path = name + suffix;
        if (!QFileInfo::exists(path))
            return path;
    }
}

// The fields part of a file name: without suffix and without the counter.
QString nameFields(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QChar('.'));
    if (dot >= 0)
        name.truncate(dot);
    // "Gate_CH1_2_5_7_20240102030405_001" loses its "_001". Without a counter the fourth character
    // from the end is a digit of the stamp, so nothing is cut.
    if (name.size() >= 4 && name.at(name.size() - 4) == QChar('_'))
        name.chop(4);
    return name;
}

// Cuts the name at its last '_'; false when it has none.
bool cutLast(QString& name, QString* tail = nullptr)
{
    // When there is no '_', both name and tail stay as they were.
    const int at = name.lastIndexOf(QChar('_'));
    if (at < 0)
        return false;
    if (tail)
        *tail = name.mid(at + 1);
    name.truncate(at);
    return true;
}

quint32 fileTypeOf(const QString& path)
{
    QString name = nameFields(path);
    // Drops the stamp, the channel id and the device id: "Gate_CH1_2_5_7_20240102030405" becomes
    // "Gate_CH1_2", whose last field is kind 2.
    for (int i = 0; i < 3; ++i)
        cutLast(name);
    const int at = name.lastIndexOf(QChar('_'));
    bool ok = false;
    // Without a '_' the whole rest is tried, since mid(0) starts at its first character. Text that
    // is no number counts as kind 0.
    const quint32 type = name.mid(at + 1).toUInt(&ok);
    return ok ? type : 0;
}

} // namespace

// ---- Naming ---------------------------------------------------------------

QString FileSearch::generateFilePath(const QDateTime& time, BaseType base)
{
    QString folder;
    if (base == Picture)
        folder = settings()->filePicture.value();
    else if (base == Video)
        folder = settings()->fileVideo.value();
    if (folder.isEmpty()) {
        toast(LoadStringFromID(74));
        return QString();
    }
    // The day is that of the given time, not today's. mkpath() also makes missing parent folders
    // and succeeds when the folder exists; on failure the empty result stops the callers from
    // making a name.
    folder = withSlash(folder) + time.date().toString(kDayFormat);
    return QDir().mkpath(folder) ? folder : QString();
}

QString FileSearch::generateLocalRecordFilePath(const QDateTime& time, BaseType)
{
    const QString savePath = TQTreeModel::getInstance()->getCurSavedPath();
    if (savePath.isEmpty())
        return QString();
    // Unlike generateFilePath(), this one does not create the base folder: a missing save path is
    // logged and gives no name. Only the day folder is made.
    if (!QFileInfo(savePath).isDir()) {
        qWarning().noquote() << "record save path missing:" << savePath;
        return QString();
    }
    const QString day = time.date().toString(kDayFormat);
    QDir dir(savePath);
    // Checked first because mkdir() reports failure for a folder that exists.
    if (!dir.exists(day) && !dir.mkdir(day))
        return QString();
    return withSlash(savePath) + day;
}

QString FileSearch::createGeneralFileName(const QDateTime& time)
{
    // Days and seconds of the time's own fields: the name shows the time as
    // given, without a time-zone conversion.
    const qint64 second = time.date().toJulianDay() * 86400 + time.time().msecsSinceStartOfDay() / 1000;
    const QPair<qint64, int> taken = stampBook().take(second);
    // Built from the second the book returned, which can be later than the one asked for: when
    // 23:59:59 is used up, the stamp reads 00:00:00 of the next day.
    const qint64 day = taken.first / 86400;
    const QDateTime stamped(QDate::fromJulianDay(day), QTime(0, 0).addSecs(int(taken.first - day * 86400)));
    QString stamp = stamped.toString(kStampFormat);
    // Padded to three digits, so 7 becomes "_007"; nameFields() recognises a counter by that
    // width.
    if (taken.second != 0)
        stamp += QStringLiteral("_%1").arg(taken.second, 3, 10, QChar('0'));
    return stamp;
}

QString FileSearch::generateFileName(const QDateTime& time, TQGroupChannel* channel, FileType type)
{
    const TQGroupDevice* device = channel ? channel->getGroupDev() : nullptr;
    if (!device)
        return QString();
    // The lowest bit of the kind chooses the base type and so the folder; getBaseType() reads the
    // same bit back from a name. The folder comes before the name so that a failure here uses up
    // no stamp.
    const QString folder = generateFilePath(time, BaseType(type & 1));
    if (folder.isEmpty())
        return QString();
    // Joined, not filled into a pattern: a name may hold "%1".
    const QString name = device->Name + QStringLiteral("_CH") + QString::number(int(channel->NO) + 1)
        + QChar('_') + QString::number(quint32(type)) + QChar('_') + QString::number(device->ID) + QChar('_')
        + QString::number(channel->ID) + QChar('_') + createGeneralFileName(time);
    // Only the name goes through safeName(), as the folder has to keep its slashes. Device "Gate"
    // with id 5, channel NO 0 with id 7 and kind 2 give "Gate_CH1_2_5_7_" and the stamp.
    return withSlash(folder) + safeName(name);
}

QString FileSearch::generateLocalRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type)
{
    const TQGroupDevice* device = channel ? channel->getGroupDev() : nullptr;
    if (!device)
        return QString();
    const QString folder = generateLocalRecordFilePath(time);
    if (folder.isEmpty())
        return QString();
    // The kind follows a '-' here, as in "CH1-2_5_7_" and the stamp. That leaves one '_' fewer
    // than in generateFileName(), by which getCaptureFileName() tells the two forms apart.
    const QString name = QStringLiteral("CH") + QString::number(int(channel->NO) + 1) + QChar('-')
        + QString::number(quint32(type)) + QChar('_') + QString::number(device->ID) + QChar('_')
        + QString::number(channel->ID) + QChar('_') + createGeneralFileName(time);
    return withSlash(folder) + safeName(name);
}

QString FileSearch::getCaptureFileName(const QDateTime& time, TQGroupChannel* channel, FileType type)
{
    return freshPath([&] { return generateFileName(time, channel, type); }, QStringLiteral(".png"));
}

QString FileSearch::getCaptureFileName(TQGroupChannel* channel, FileType type)
{
    // Read once, so repeated tries keep asking for the same second and differ in their counter.
    const QDateTime now = QDateTime::currentDateTime();
    const QString suffix = settings()->bool_support_company_FOSKEL ? QStringLiteral(".jpg") : QStringLiteral(".png");
    return freshPath([&] { return generateFileName(now, channel, type); }, suffix);
}

QString FileSearch::getCaptureFileName(const QString& recordFile)
{
    // From the right: counter, stamp, channel id, group device id, kind.
    QString rest = nameFields(recordFile);
    QString channelId;
    QString deviceId;
    // "Gate_CH1_2_5_7_20240102030405" gives channel id 7 and device id 5, and the next cut takes
    // the kind off, leaving "Gate_CH1". The chain stops at the first missing '_'.
    bool general = cutLast(rest) && cutLast(rest, &channelId) && cutLast(rest, &deviceId);
    if (general && !cutLast(rest)) {
        // A scheduled recording: "CH<n>-<kind>".
        const int dash = rest.lastIndexOf(QChar('-'));
        if (dash < 0)
            general = false;
        else
            rest.truncate(dash);
    }
    if (!general) {
        // A file named by hand or copied under another name: its own name
        // with no ids.
        rest = QFileInfo(recordFile).completeBaseName();
        // Both are set again, because the cuts above may have filled one of them before failing.
        deviceId = channelId = QStringLiteral("0");
        if (rest.isEmpty())
            return QString();
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The picture goes to today's folder, whatever the day of the recording.
    const QString folder = generateFilePath(now, Picture);
    if (folder.isEmpty())
        return QString();
    return freshPath(
        [&] {
            return withSlash(folder) + rest + QChar('_') + QString::number(quint32(PlayerCapture)) + QChar('_')
                + deviceId + QChar('_') + channelId + QChar('_') + createGeneralFileName(now);
        },
        QStringLiteral(".png"));
}

QString FileSearch::getRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type)
{
    // recordSuffix() reads the channel and runs before freshPath() asks for the first name, so the
    // null check has to stand here.
    if (!channel)
        return QString();
    return freshPath([&] { return generateFileName(time, channel, type); }, recordSuffix(channel));
}

QString FileSearch::getRecordFileName(TQGroupChannel* channel, FileType type)
{
    return getRecordFileName(QDateTime::currentDateTime(), channel, type);
}

QString FileSearch::getLocalRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type)
{
    if (!channel)
        return QString();
    return freshPath([&] { return generateLocalRecordFileName(time, channel, type); }, recordSuffix(channel));
}

// ---- Times ------------------------------------------------------------------

QDateTime FileSearch::changeQuint64ToTime(quint64 us)
{
    // Rounds to the nearest second: 1499999 gives 1 and 1500000 gives 2.
    const quint64 seconds = us / 1000000 + (us % 1000000 >= 500000 ? 1 : 0);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

quint64 FileSearch::changeQDateTimeToQuint64(QDateTime time)
{
    if (!time.isValid())
        return 0;
    // Takes the date and time fields as if they were UTC, so the clock time stays as shown
    // whatever zone the argument has.
    const qint64 seconds = QDateTime(time.date(), time.time(), Qt::UTC).toSecsSinceEpoch();
    // Half a second less is the smallest value that changeQuint64ToTime() rounds back to the same
    // second: 2 becomes 1500000, which reads as 2 again. Seconds of 0 or less give 0, as the
    // unsigned result would wrap.
    return seconds > 0 ? quint64(seconds) * 1000000 - 500000 : 0;
}

// ---- Kinds and suffixes -----------------------------------------------------

FileSearch::BaseType FileSearch::getBaseType(const QString& path)
{
    return BaseType(fileTypeOf(path) & 1);
}

QStringList FileSearch::captureSuffixs()
{
    // The order counts: recordSnapName() returns the first of these that exists, so a jpg wins
    // over a png.
    return {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("tiff")};
}

QStringList FileSearch::recordSuffixs()
{
    const TQAppSettings* s = settings();
    QStringList list{s->bool_support_company_FOSKEL ? QStringLiteral("avi") : QStringLiteral("rf")};
    if (s->bool_support_company_MUDREK)
        list << QStringLiteral("avi");
    list << QStringLiteral("264") << QStringLiteral("mp4");
    return list;
}

QStringList FileSearch::fileSuffixs()
{
    return {QStringLiteral("txt"), QStringLiteral("xml")};
}

// ---- Record snapshots -------------------------------------------------------

QString FileSearch::getRecordSnapName(const QString& recordFile)
{
    const int dot = recordFile.lastIndexOf(QChar('.'));
    if (dot < 0)
        return QString();
    return recordFile.left(dot + 1) + QStringLiteral("jpg");
}

QString FileSearch::recordSnapName(const QString& recordFile, bool create)
{
    const int dot = recordFile.lastIndexOf(QChar('.'));
    if (dot < 0)
        return QString();
    const QString base = recordFile.left(dot + 1);
    for (const QString& suffix : captureSuffixs())
        if (QFileInfo::exists(base + suffix))
            return base + suffix;
    // Reached when no picture lies beside the recording; without create the search has no side
    // effect.
    return create ? createRecordSnap(recordFile) : QString();
}

QString FileSearch::createRecordSnap(const QString& recordFile)
{
    const QString picture = getRecordSnapName(recordFile);
    TQLocalRecordParamEx param;
    // Clears the fields that are not set below, so the adapter does not read leftover stack bytes
    // in them.
    std::memset(&param, 0, sizeof param);
    if (picture.isEmpty() || !QMemcpy(param.path, recordFile, sizeof param.path)
        || !QMemcpy(param.picturePath, picture, sizeof param.picturePath))
        return QString();
    QTQAdapterCreatePicbylocalFile(&param);
    // Success is judged by whether the picture exists, not by the call itself.
    return QFileInfo::exists(picture) ? picture : QString();
}

// ---- Description ------------------------------------------------------------

QString FileSearch::getFileInfo(const QString& path)
{
    const QString fields = nameFields(path);
    // The counter is gone already, so the stamp is at the end. When those characters are no stamp
    // the time is invalid and its text comes out empty.
    const QDateTime time = QDateTime::fromString(fields.right(14), kStampFormat);
    // Stays for kinds without a case below, and so for names whose kind reads as 0.
    int kindText = 85;
    switch (fileTypeOf(path)) {
    case LiveCapture: kindText = 75; break;
    case LiveRecord: kindText = 76; break;
    case PlaybackCapture: kindText = 77; break;
    case PlaybackRecord: kindText = 78; break;
    case 0x20: kindText = 79; break;
    case 0x41: kindText = 80; break;
    case AlarmRecord: kindText = 81; break;
    case DownloadRecord: kindText = 82; break;
    case PlayerCapture: kindText = 83; break;
    case ScheduleSwitchRecord: kindText = 84; break;
    default: break;
    }
    const QFileInfo file(path);
    return LoadStringFromID(86) + LoadStringFromID(kindText) + QChar('\n') + LoadStringFromID(87)
        + time.toString(QStringLiteral("yyyy/MM/dd dddd hh:mm:ss")) + QChar('\n') + LoadStringFromID(88)
        + file.absolutePath() + QChar('\n') + LoadStringFromID(89) + file.fileName();
}

// ---- Buffers ------------------------------------------------------------------

bool FileSearch::QMemcpy(char* dst, const QString& text, int length)
{
    if (!dst || text.isEmpty() || length <= 0)
        return false;
    const QByteArray bytes = text.toUtf8();
    // Cleared before the length check, so a text that is too long leaves an empty buffer and not
    // its old content. The zeros also end the copied string.
    std::memset(dst, 0, size_t(length));
    // Counts UTF-8 bytes, not characters, and keeps one for the final zero: a buffer of 8 takes 7
    // bytes, and 8 are refused instead of being cut short.
    if (bytes.size() > length - 1)
        return false;
    std::memcpy(dst, bytes.constData(), size_t(bytes.size()));
    return true;
}
