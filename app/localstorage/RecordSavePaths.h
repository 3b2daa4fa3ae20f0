// The record save paths that scheduled recording writes into: their state
// and space, set up from the settings file, the operator's choices, the
// current path, clean-up of empty day folders and the table of the pages.
//
// The list is used by the GUI thread and the recording worker's thread; it
// sits behind m_pathsMutex, which is never held while a disk is measured or
// a signal is emitted.
#pragma once

#include "TQDiskSpace.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

class QTableWidget;

// One record save path.
struct _LocalSavePathInfo_S
{
    enum Flag { Full = 0, Usable = 1, NotUsed = 2 };

    QString path;
    int flag = Usable;
    quint64 total = 0;  // MB of the path's volume
    quint64 usable = 0; // free MB less the reserve; 0 when full
    quint64 free = 0;   // free MB of the volume as last measured
};

class RecordSavePaths : public QObject
{
    Q_OBJECT
public:
    // The paths are measured through space; none is set up yet.
    explicit RecordSavePaths(const TQDiskSpace* space, QObject* parent = nullptr);

    // The first call makes the default save path ("localRecordFile" in the
    // program's folder of the home folder) and applies the settings; later
    // calls measure every path again.
    void initSavePath();
    // Applies the stored flags and current index.
    void initSaveVideoPath();
    QVector<_LocalSavePathInfo_S> savePaths() const;
    // The current index; when none is current the first usable path
    // becomes it. -1 when there is none.
    int getCurVideoSavePathIndex();
    // The current path, chosen as above; empty when there is none.
    QString getCurSavedPath();
    bool isEveryDirFull() const;
    // For the recording worker's free-space check: a path's flag and the
    // current index.
    void setSavePathFlag(int index, int flag);
    void setCurVideoSavePathIndex(int index);
    // A further save path after the others. The set-up makes one; volumes
    // added by hand (and tests) come this way.
    void appendSavePath(const _LocalSavePathInfo_S& path);
    // The operator switched a path on (Qt::Checked) or off.
    void modifyLocalVideoSavePathState(int index, Qt::CheckState state);
    // After a record file was deleted: its save path is usable again (one
    // switched off stays so) and its day folder goes when it is empty.
    void modifyVideoSavePathFlag(const QString& filePath);
    // Removes the empty day folders under every save path.
    void delEmptyDir();
    // Stores the list in the settings file.
    void WriteSaveVideoPath();
    // Measures the paths again and fills the table with them.
    void toSaveVideoPathTableWidget(QTableWidget* table);
    // Measures the volumes again and shows their sizes in the table's rows
    // of the same paths; the flags stay as they are.
    void refreshSpaceCells(QTableWidget* table);

signals:
    // The current save path changed or was lost.
    void curSavePathChangeReq();

private:
    bool measure(const QString& path, quint64& total, quint64& free) const;
    // Columns 2 and 3 of a row: the volume's total and free size.
    static void setSpaceCells(QTableWidget* table, int row, const _LocalSavePathInfo_S& path);

    const TQDiskSpace* m_space;
    mutable QMutex m_pathsMutex;
    QVector<_LocalSavePathInfo_S> m_savePaths;
    int m_curSavePathIndex = -1;
};
