// Space queries of the volumes that hold snapshots, record files and the
// record save paths, and the disk monitor: on a thread of its own it looks
// at the video folder's volume every 20 s, warns the operator when it runs
// low and, when it is nearly full, asks the live view to stop its manual
// recordings.
#pragma once

#include "TQDiskSpace.h"

#include <QBasicTimer>
#include <QObject>
#include <QString>

class TQLocalDiskInfo : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 20000;
    // At this much free space or less manual recordings are stopped.
    static constexpr quint64 kStopRecordMB = 299;

    // The process's monitor, made on the GUI thread by the main window.
    static TQLocalDiskInfo* instance();

    explicit TQLocalDiskInfo(const TQDiskSpace* space = TQDiskSpace::system(), QObject* parent = nullptr);
    ~TQLocalDiskInfo() override;

    // One check of the folder's volume against the warning threshold: true
    // when it warned. A volume that cannot be measured warns of nothing.
    bool checkLoaclDiskFreespace(const QString& path);

    // Free MB of the file system that holds the path; 0 when it cannot be
    // measured (use getDiskSizeInfo to tell the two apart).
    static quint64 getDiskFreeSpace(const QString& path, const TQDiskSpace* space = TQDiskSpace::system());
    // Total MB and MB free to ordinary users of the file system that holds
    // the path; false, with both left as they are, when it cannot be
    // measured.
    static bool getDiskSizeInfo(const QString& path, quint64& total, quint64& free,
                                const TQDiskSpace* space = TQDiskSpace::system());

public slots:
    void doWork();
    void wmQuit();

signals:
    void showMessageRequest(QString volume);
    void stopRecordRequest(QString volume);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    const TQDiskSpace* m_space;
    QBasicTimer m_timer;
};
