// The layout of every snapshot and record file the client writes on the
// operator's disks, and the searches that find them again. There is no
// database of snapshots: the name is the record. A file lies in a day folder
// (yyyyMMdd) under the picture folder, the video folder or a record save
// path, and its name carries the channel, the file's origin and its time:
//
//   <group device>_CH<n>_<kind>_<group device id>_<channel id>_<stamp>.<sfx>
//   CH<n>-<kind>_<group device id>_<channel id>_<stamp>.<sfx>   (scheduled)
//
// with the stamp yyyyMMddhhmmss, or yyyyMMddhhmmss_001 ... _999 for further
// names within one second. Names are made on the GUI thread and on the
// recording worker's thread alike. An empty path means that no file can be
// written there. The searches over the day folders are DayFolderSearch's.
#pragma once

#include "DayFolderSearch.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QDir;
class TQGroupChannel;
class TQGroupDevice;

class FileSearch
{
public:
    // The origin of a file, written in decimal into its name. Bit 0 is set
    // for record files and clear for pictures.
    enum FileType : quint32 {
        LiveCapture = 0x2,
        LiveRecord = 0x5,
        PlaybackCapture = 0x8,
        PlaybackRecord = 0x11,
        AlarmRecord = 0x81,
        DownloadRecord = 0x101,
        PlayerCapture = 0x200,
        ScheduleSwitchRecord = 0x401,
        LocalPlaybackCapture = 0x2000,
        LocalPlaybackRecord = 0x4001,
        ScheduleRecord = 0x20001,
        AlarmCapture = 0x40000,
    };
    // The base folder: "file/picture" or "file/video".
    enum BaseType { Picture = 0, Video = 1 };

    FileSearch() = delete;

    // ---- Naming ----------------------------------------------------------
    // The day folder of the time under the picture or video folder, made
    // with its parents when missing. An empty setting shows text 74.
    static QString generateFilePath(const QDateTime& time, BaseType base);
    // The day folder of the time under the current record save path. The
    // save path itself is never made: a vanished one (an unmounted disk)
    // gives an empty result rather than a folder on the system disk.
    static QString generateLocalRecordFilePath(const QDateTime& time, BaseType base = Video);
    // The stamp of a new name; unique within the process.
    static QString createGeneralFileName(const QDateTime& time);
    // Full path of a new file without suffix; the channel must belong to a
    // group device.
    static QString generateFileName(const QDateTime& time, TQGroupChannel* channel, FileType type);
    static QString generateLocalRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type);
    // With suffix. A path that names an existing file is never returned:
    // the stamp moves on.
    static QString getCaptureFileName(const QDateTime& time, TQGroupChannel* channel, FileType type);
    // The current local time; ".jpg" in the edition that asks for it.
    static QString getCaptureFileName(TQGroupChannel* channel, FileType type);
    // A snapshot of a playing record file: the file's channel and ids, kind
    // PlayerCapture, the current time, in the picture folder.
    static QString getCaptureFileName(const QString& recordFile);
    static QString getRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type);
    static QString getRecordFileName(TQGroupChannel* channel, FileType type);
    static QString getLocalRecordFileName(const QDateTime& time, TQGroupChannel* channel, FileType type);

    // ---- Times -----------------------------------------------------------
    // Microseconds since 1970 to a UTC date-time, rounded to the second.
    static QDateTime changeQuint64ToTime(quint64 us);
    // The date-time's fields taken as UTC, to the earliest microsecond that
    // rounds back to the same second (half a second below it); 0 for 1970
    // and before.
    static quint64 changeQDateTimeToQuint64(QDateTime time);

    // ---- Kinds and suffixes ------------------------------------------------
    static BaseType getBaseType(const QString& path);
    // Without dots, in the order the searches and the browser use.
    static QStringList captureSuffixs();
    static QStringList recordSuffixs();
    static QStringList fileSuffixs();

    // ---- Record snapshots --------------------------------------------------
    // The picture kept beside a record file: its path up to the last '.',
    // then "jpg"; empty for a path without '.'.
    static QString getRecordSnapName(const QString& recordFile);
    // The first existing picture beside the record file, trying the picture
    // suffixes in order; else the one made now when create is true.
    static QString recordSnapName(const QString& recordFile, bool create);
    // Has the play SDK make the picture from the record file; empty when
    // no picture exists afterwards.
    static QString createRecordSnap(const QString& recordFile);

    // Four lines about a file from its name: kind, time, folder, name.
    static QString getFileInfo(const QString& path);

    // Fills length bytes of dst with zero and copies the text's UTF-8 bytes,
    // keeping the terminating zero. A text that does not fit whole is not
    // cut (a cut path names another file): the buffer is left empty and the
    // result is false. Null dst or an empty text: false, dst untouched.
    static bool QMemcpy(char* dst, const QString& text, int length);

    // ---- Searches (each appends to out) -------------------------------------
    // Files in the day folders of the span under each folder of dirs whose
    // names match one of the patterns; a null device or channel means any,
    // type 0 any kind (else a union of kind bits; bit 0 plays no part). A
    // null `to` stands for now; an invalid `from` finds nothing.
    static void searchFilesInDirList(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel,
                                     unsigned type, const QStringList& dirs, const QDateTime& from,
                                     const QDateTime& to, const QStringList& filters)
    {
        DayFolderSearch::searchFilesInDirList(out, device, channel, type, dirs, from, to, filters);
    }
    // The same within one day folder and a window of times of day; a null
    // `to` is the current time, a null `from` the start of the day.
    static void searchFiles(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel, unsigned type,
                            const QDir& dayFolder, const QTime& from, const QTime& to,
                            const QStringList& filters)
    {
        DayFolderSearch::searchFiles(out, device, channel, type, dayFolder, from, to, filters);
    }
    // Files in the span whose group device or channel the group tree no
    // longer holds.
    static void searchOldFilesInDirList(QStringList& out, const QStringList& dirs, const QDateTime& from,
                                        const QDateTime& to, const QStringList& filters)
    {
        DayFolderSearch::searchOldFilesInDirList(out, dirs, from, to, filters);
    }
    static void searchOldFiles(QStringList& out, const QDir& dayFolder, const QList<quint64>& deviceIds,
                               const QList<quint64>& channelIds, const QDateTime& from, const QDateTime& to,
                               const QStringList& filters)
    {
        DayFolderSearch::searchOldFiles(out, dayFolder, deviceIds, channelIds, from, to, filters);
    }
};
