// One import of a device list file into the devices model. The file is read
// on a thread of its own and its devices are handed to the model in slices
// on the GUI thread, so a long file shows its progress and can be stopped;
// a small one is read and stored at once. What happened is kept for the
// report (DeviceListReport).
#pragma once

#include "DeviceListFile.h"
#include "DeviceListReport.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;
class QTimer;
class TQDevice;

class DeviceListImport : public QObject
{
    Q_OBJECT
public:
    explicit DeviceListImport(const QString& path, QObject* parent = nullptr);
    ~DeviceListImport() override;

    // Files from this size on show a progress frame (with Cancel) while
    // they are imported; smaller ones are imported without one.
    static qint64 progressFrom();
    static void setProgressFrom(qint64 bytes);
    // Devices handed to the model at a time (1000): the frame repaints and
    // the devices' first statuses arrive between slices.
    static int sliceSize();
    static void setSliceSize(int devices);

    // Imports the file and returns when done or stopped.
    void run();

    const QString& path() const { return m_path; }
    const DeviceListReading& reading() const { return m_reading; }
    const DeviceListImportOutcome& outcome() const { return m_outcome; }
    QString report() const { return DeviceListReport::importText(m_path, m_reading, m_outcome); }

signals:
    // done of total, and what is being done.
    void progress(int done, int total, const QString& text);
    void finished();

public slots:
    // Stops reading, or storing after the slice under way; what is stored
    // stays.
    void cancel();

private:
    void start();
    void readDone();
    void storeSlice();
    void store(const QList<TQDevice*>& devices);
    void finish();

    QString m_path;
    DeviceListReading m_reading;
    DeviceListImportOutcome m_outcome;
    QThread* m_reader = nullptr;
    QTimer* m_poll = nullptr;
    std::atomic<qint64> m_readBytes{0};
    std::atomic<qint64> m_fileBytes{0};
    std::atomic<bool> m_cancel{false};
    int m_next = 0;
    bool m_finished = false;
};
