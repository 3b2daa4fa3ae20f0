/*
 * Keeps the list of save paths with their flags and sizes, and the index of the one being recorded
 * into. Set-up measures the volumes and overlays the flags stored in the settings; afterwards the
 * operator's switches, deleted files and outside callers change the flags. An index of -1 means
 * that no path is current, and the next request for one picks the first usable path. Methods that
 * measure copy the list under the mutex, measure without it, then lock again and match entries by
 * path before storing, since the list may have changed meanwhile.
 */
#include "RecordSavePaths.h"
#include "TQStorageLimits.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <TQAppSettingItem.h>

#include <TQLogging.h>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMutexLocker>
#include <QSettings>
#include <QTableWidget>

namespace {

const QString kArray = QStringLiteral("LocalRecordSaveMng");
// This key lies inside the array's own settings group, so removing the array removes it too;
// WriteSaveVideoPath() relies on writing it last.
const QString kCurrentKey = QStringLiteral("LocalRecordSaveMng/curSavePathInfoIndex");

QString defaultSavePath()
{
    return QDir::homePath() + QChar('/') + *GlobalArg::programName() + QStringLiteral("/localRecordFile");
}

// Sizes in MB as the table shows them, in GB under the columns' titles;
// two places show a change of 10 MB, a few minutes of a recording.
QString sizeText(quint64 mb)
{
    // 1536 MB gives "1.50", and 10 MB more gives "1.51".
    return QString::number(double(mb) / 1024.0, 'f', 2);
}

// An entry of the settings file names its path whole; a file written
// before kept only a path's first two characters, and such an entry stands
// for every path that begins with them.
bool storedEntryNames(const QString& stored, const QString& path)
{
    if (stored.size() <= 2)
        return path.left(2) == stored;
    return QDir::cleanPath(stored) == QDir::cleanPath(path);
}

quint64 usableOf(quint64 free)
{
    // The sizes are unsigned, so a plain subtraction would wrap to a huge number when less than
    // the reserve is free. With a reserve of 1000, 1500 free gives 500 and 800 free gives 0.
    const quint64 reserve = TQStorageLimits::reserveMB;
    return free > reserve ? free - reserve : 0;
}

// Applies a measurement taken at set-up: a volume with too little free
// space is full unless the operator switched the path off.
void applySetupSpace(_LocalSavePathInfo_S& p, quint64 total, quint64 free)
{
    p.total = total;
    p.free = free;
    if (free < TQStorageLimits::setupMinFreeMB) {
        if (p.flag != _LocalSavePathInfo_S::NotUsed)
            p.flag = _LocalSavePathInfo_S::Full;
        p.usable = 0;
    } else {
        p.usable = usableOf(free);
    }
}

} // namespace

// The measurer is only borrowed: nothing here deletes it, so it must outlive this object. A null
// one makes every measurement fail.
RecordSavePaths::RecordSavePaths(const TQDiskSpace* space, QObject* parent)
    : QObject(parent)
    , m_space(space)
{
}

// Writes total and free only on success. Callers pass in fields that already hold values and count
// on a failure leaving them alone.
bool RecordSavePaths::measure(const QString& path, quint64& total, quint64& free) const
{
    TQDiskSpace::Space s;
    if (!m_space || !m_space->measure(path, s))
        return false;
    total = s.totalMB;
    free = s.freeMB;
    return true;
}

void RecordSavePaths::initSavePath()
{
    QVector<_LocalSavePathInfo_S> paths = savePaths();
    if (!paths.isEmpty()) {
        // A volume that cannot be measured (an unplugged disk) keeps its
        // state: it is unknown, not full.
        QVector<QPair<quint64, quint64>> sizes(paths.size());
        // Filled before the lock is taken, because a measurement can block on a slow disk and the
        // recording thread needs the list.
        QVector<bool> known(paths.size());
        for (int i = 0; i < paths.size(); ++i)
            known[i] = measure(paths.at(i).path, sizes[i].first, sizes[i].second);
        QMutexLocker lock(&m_pathsMutex);
        // The path is compared as well as the position, so a size is never stored on an entry that
        // took another's place during the measuring.
        for (int i = 0; i < m_savePaths.size() && i < paths.size(); ++i)
            if (known.at(i) && m_savePaths.at(i).path == paths.at(i).path)
                applySetupSpace(m_savePaths[i], sizes.at(i).first, sizes.at(i).second);
        return;
    }
    const QString path = defaultSavePath();
    // The folder must exist before it is measured, since the file system query fails for a missing
    // path.
    QDir().mkpath(path);
    quint64 total = 0;
    quint64 free = 0;
    // The list stays empty here, so the next call tries the whole set-up again.
    if (!measure(path, total, free))
        return;
    _LocalSavePathInfo_S p;
    p.path = path;
    p.flag = _LocalSavePathInfo_S::Usable;
    applySetupSpace(p, total, free);
    {
        QMutexLocker lock(&m_pathsMutex);
        // Another thread may have filled the list while this one was measuring; a second default
        // entry must not follow it.
        if (!m_savePaths.isEmpty())
            return;
        m_savePaths.append(p);
    }
    // Called after the block has released the mutex: the method locks it again, and a QMutex is
    // not recursive.
    initSaveVideoPath();
}

void RecordSavePaths::initSaveVideoPath()
{
    struct Stored
    {
        QString path;
        int flag;
    };
    // The settings are read into a local list first, so that no file access happens while the
    // paths are locked.
    QList<Stored> stored;
    int current = 0;
    TQAppSettingItemBase::withSettings([&](QSettings& s) {
        const int n = s.beginReadArray(kArray);
        for (int i = 0; i < n; ++i) {
            s.setArrayIndex(i);
            stored.append({s.value(QStringLiteral("Filepath")).toString(),
                           s.value(QStringLiteral("flag"), 0).toInt()});
        }
        // The array has to be closed before the index is read; while it is open, QSettings puts
        // the array's name and entry number in front of each key.
        s.endArray();
        current = s.value(kCurrentKey, 0).toInt();
    });
    QMutexLocker lock(&m_pathsMutex);
    if (stored.isEmpty()) {
        for (_LocalSavePathInfo_S& p : m_savePaths)
            p.flag = _LocalSavePathInfo_S::Usable;
        // With no path current, getCurVideoSavePathIndex() makes the choice when it is next asked.
        m_curSavePathIndex = -1;
        return;
    }
    // A later entry for the same path wins.
    for (const Stored& e : std::as_const(stored))
        for (_LocalSavePathInfo_S& p : m_savePaths)
            if (storedEntryNames(e.path, p.path))
                p.flag = e.flag;
    // A stored index can come from a longer list: with one path, a stored 1 becomes -1, while 0 is
    // kept.
    m_curSavePathIndex = current >= 0 && current < m_savePaths.size() ? current : -1;
}

// Returns a copy, so callers can loop over it, measure disks or fill a table without holding the
// mutex.
QVector<_LocalSavePathInfo_S> RecordSavePaths::savePaths() const
{
    QMutexLocker lock(&m_pathsMutex);
    return m_savePaths;
}

// The choice is remembered, and a remembered index is returned without another look at its flag.
// Code that marks the current path full or off must therefore reset the index itself.
int RecordSavePaths::getCurVideoSavePathIndex()
{
    QMutexLocker lock(&m_pathsMutex);
    if (m_curSavePathIndex == -1) {
        for (int i = 0; i < m_savePaths.size(); ++i) {
            if (m_savePaths.at(i).flag == _LocalSavePathInfo_S::Usable) {
                m_curSavePathIndex = i;
                break;
            }
        }
    }
    return m_curSavePathIndex;
}

QString RecordSavePaths::getCurSavedPath()
{
    // Taken before the lock because that call locks the same mutex. The list may change between
    // the two, hence the range check on the next use.
    const int i = getCurVideoSavePathIndex();
    QMutexLocker lock(&m_pathsMutex);
    return i >= 0 && i < m_savePaths.size() ? m_savePaths.at(i).path : QString();
}

// Paths switched off count the same as full ones: the answer is true when no entry is usable, and
// so also for an empty list.
bool RecordSavePaths::isEveryDirFull() const
{
    QMutexLocker lock(&m_pathsMutex);
    for (const _LocalSavePathInfo_S& p : m_savePaths)
        if (p.flag == _LocalSavePathInfo_S::Usable)
            return false;
    return true;
}

// Changes the flag alone: the current index stays and no signal is sent. An index outside the list
// is ignored.
void RecordSavePaths::setSavePathFlag(int index, int flag)
{
    QMutexLocker lock(&m_pathsMutex);
    if (index >= 0 && index < m_savePaths.size())
        m_savePaths[index].flag = flag;
}

void RecordSavePaths::setCurVideoSavePathIndex(int index)
{
    QMutexLocker lock(&m_pathsMutex);
    // Anything out of range clears the choice: with two paths, 2 is stored as -1.
    m_curSavePathIndex = index >= 0 && index < m_savePaths.size() ? index : -1;
}

// Only the path is copied at first, since the measurement runs unlocked. The signals are counted
// under the lock and emitted after it, because a directly connected slot may call back into this
// object and would block on the mutex.
void RecordSavePaths::modifyLocalVideoSavePathState(int index, Qt::CheckState state)
{
    QString path;
    {
        QMutexLocker lock(&m_pathsMutex);
        if (index < 0 || index >= m_savePaths.size())
            return;
        path = m_savePaths.at(index).path;
    }
    int requests = 0;
    if (state == Qt::Checked) {
        quint64 total = 0;
        quint64 free = 0;
        const bool known = measure(path, total, free);
        QMutexLocker lock(&m_pathsMutex);
        // The entry may have moved or gone while the disk was measured; the operator's choice must
        // not land on another path.
        if (index >= m_savePaths.size() || m_savePaths.at(index).path != path)
            return;
        _LocalSavePathInfo_S& p = m_savePaths[index];
        // An unmeasurable volume is unknown: the path keeps its flag.
        if (known) {
            p.total = total;
            p.free = free;
            if (free < TQStorageLimits::setupMinFreeMB) {
                p.flag = _LocalSavePathInfo_S::Full;
                p.usable = 0;
                if (m_curSavePathIndex == index) {
                    m_curSavePathIndex = -1;
                    ++requests;
                }
            } else {
                p.flag = _LocalSavePathInfo_S::Usable;
                p.usable = usableOf(free);
            }
        }
        // Also reached when the current path has just been found too full. That case counts two
        // requests, one for the loss and one because no path is current.
        if (m_curSavePathIndex == -1)
            ++requests;
    } else {
        QMutexLocker lock(&m_pathsMutex);
        if (index >= m_savePaths.size() || m_savePaths.at(index).path != path)
            return;
        m_savePaths[index].flag = _LocalSavePathInfo_S::NotUsed;
        // Switching off a path that is not current needs no new choice, so it sends no signal.
        if (m_curSavePathIndex == index) {
            m_curSavePathIndex = -1;
            ++requests;
        }
    }
    for (int i = 0; i < requests; ++i)
        emit curSavePathChangeReq();
}

void RecordSavePaths::modifyVideoSavePathFlag(const QString& filePath)
{
    qCDebug(lcLocalStorage).noquote() << "Dele fileName" << filePath;
    // Worked out from the text of the name, so it does not matter that the file is already gone.
    // For "/rec/day/a.mp4" the day folder is "/rec/day" and the save path to look for is "/rec".
    const QString dayFolder = QFileInfo(filePath).absolutePath();
    const QString grand = QDir::cleanPath(QFileInfo(dayFolder).absolutePath());
    bool matched = false;
    {
        QMutexLocker lock(&m_pathsMutex);
        for (_LocalSavePathInfo_S& p : m_savePaths) {
            if (QDir::cleanPath(p.path) != grand)
                continue;
            matched = true;
            if (p.flag != _LocalSavePathInfo_S::NotUsed) {
                p.flag = _LocalSavePathInfo_S::Usable;
                qCDebug(lcLocalStorage).noquote() << "modifu dir flag" << p.path << p.flag;
            }
        }
    }
    // Only a folder directly below a known save path is removed, and outside the lock, as this is
    // disk work. rmdir refuses a folder that still has entries, so a file written after the
    // emptiness test is not lost.
    if (matched && QDir(dayFolder).isEmpty() && !QDir().rmdir(dayFolder))
        qCWarning(lcLocalStorage).noquote() << "rmdir file failure." << dayFolder;
}

void RecordSavePaths::delEmptyDir()
{
    // Absolute paths throughout: the process's current folder is shared by
    // every thread.
    for (const _LocalSavePathInfo_S& p : savePaths()) {
        const QFileInfo root(QDir::cleanPath(p.path));
        if (!root.isDir())
            continue;
        const QFileInfoList days = QDir(root.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& day : days) {
            // Only folders named as a real calendar day are touched, so other empty folders stay;
            // "20241301" is skipped because there is no month 13.
            if (!QDate::fromString(day.completeBaseName(), QStringLiteral("yyyyMMdd")).isValid())
                continue;
            if (QDir(day.absoluteFilePath()).isEmpty() && !QDir().rmdir(day.absoluteFilePath()))
                qCWarning(lcLocalStorage).noquote() << "rmdir file failure." << day.absoluteFilePath();
        }
    }
}

void RecordSavePaths::WriteSaveVideoPath()
{
    const QVector<_LocalSavePathInfo_S> paths = savePaths();
    int current = -1;
    {
        QMutexLocker lock(&m_pathsMutex);
        current = m_curSavePathIndex;
    }
    TQAppSettingItemBase::withSettings([&](QSettings& s) {
        // Clears the whole group first, otherwise entries of a longer earlier list would linger.
        // The current index goes with it and is written again after the array is closed.
        s.remove(kArray);
        s.beginWriteArray(kArray, int(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            s.setArrayIndex(i);
            s.setValue(QStringLiteral("Filepath"), paths.at(i).path);
            s.setValue(QStringLiteral("flag"), paths.at(i).flag);
        }
        s.endArray();
        s.setValue(kCurrentKey, current);
        s.sync();
    });
}

void RecordSavePaths::toSaveVideoPathTableWidget(QTableWidget* table)
{
    if (!table)
        return;
    // Measures first, so the copy taken next holds fresh sizes; on an empty list this also tries
    // to create the default path.
    initSavePath();
    const QVector<_LocalSavePathInfo_S> paths = savePaths();
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels(
        {LoadStringFromID(537), LoadStringFromID(538), LoadStringFromID(539), LoadStringFromID(540)});
    table->setRowCount(int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        const _LocalSavePathInfo_S& p = paths.at(i);
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        // The editable flag is left out, so the row number can be ticked but not typed over.
        number->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // A full path still shows as ticked: the box tells whether the operator wants the path,
        // not whether it has room.
        number->setCheckState(p.flag == _LocalSavePathInfo_S::NotUsed ? Qt::Unchecked : Qt::Checked);
        table->setItem(i, 0, number);
        table->setItem(i, 1, new QTableWidgetItem(p.path));
        setSpaceCells(table, i, p);
    }
    table->setColumnWidth(1, 200);
}

void RecordSavePaths::setSpaceCells(QTableWidget* table, int row, const _LocalSavePathInfo_S& path)
{
    for (const auto& [column, mb] : {std::pair{2, path.total}, std::pair{3, path.free}}) {
        const QString text = sizeText(mb);
        QTableWidgetItem* cell = table->item(row, column);
        // Creates the cell on the first fill and later reuses it. The text is rewritten only when
        // the rounded size differs, so a change too small to show leaves the cell alone.
        if (!cell)
            table->setItem(row, column, new QTableWidgetItem(text));
        else if (cell->text() != text)
            cell->setText(text);
    }
}

void RecordSavePaths::refreshSpaceCells(QTableWidget* table)
{
    if (!table)
        return;
    QVector<_LocalSavePathInfo_S> paths = savePaths();
    QVector<bool> known(paths.size());
    // Measures straight into the local copy; a failed volume keeps its old sizes there and is
    // skipped below through its false entry.
    for (int i = 0; i < paths.size(); ++i)
        known[i] = measure(paths.at(i).path, paths[i].total, paths[i].free);
    {
        QMutexLocker lock(&m_pathsMutex);
        for (int i = 0; i < m_savePaths.size() && i < paths.size(); ++i)
            if (known.at(i) && m_savePaths.at(i).path == paths.at(i).path) {
                // Only the measured sizes are stored; usable and flag keep the values from the
                // last set-up or switch.
                m_savePaths[i].total = paths.at(i).total;
                m_savePaths[i].free = paths.at(i).free;
            }
    }
    // Only rows that still show their path: a folder chosen in a row's cell
    // is not measured here.
    for (int row = 0; row < table->rowCount() && row < paths.size(); ++row) {
        const QTableWidgetItem* folder = table->item(row, 1);
        if (known.at(row) && folder && folder->text() == paths.at(row).path)
            setSpaceCells(table, row, paths.at(row));
    }
}

// Stores the entry as given, without measuring it or looking for a duplicate. Once the list has an
// entry, initSavePath() only measures again and no longer creates the default path.
void RecordSavePaths::appendSavePath(const _LocalSavePathInfo_S& path)
{
    QMutexLocker lock(&m_pathsMutex);
    m_savePaths.append(path);
}
