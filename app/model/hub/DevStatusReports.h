// The status report files of the editions VUPO and QJ: each device's latest
// all-status report is kept until every device asked has answered, then
// written with its last records into one file of the report folder. Nothing
// kept of a device outlives it.
#pragma once

#include "DevAllStatusRpt.h"

#include <QMap>
#include <QObject>
#include <QVector>

class TQDevice;

class DevStatusReports : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // How many devices were asked for reports.
    void expect(int count) { m_expectedDevices = count; }
    // Keeps the device's latest report.
    void keep(void* report, int length, TQDevice* device);
    // A device's last records arrived.
    void lastRecordsArrived();
    // Writes the kept reports into the report folder and forgets them.
    void exportToFile();
    bool statusReportsComplete() const { return m_statusReportsComplete; }
    bool lastRecordReportsComplete() const { return m_lastRecordReportsComplete; }
    int kept() const { return m_reportRecords.size(); }

signals:
    void allStatusReportsKept();
    void allLastRecordsArrived();

private:
    void forget(QObject* device);

    bool m_statusReportsComplete = false;
    bool m_lastRecordReportsComplete = false;
    int m_expectedDevices = 0;
    int m_lastRecordReports = 0;
    QVector<TQDevice*> m_reportDevices;
    QMap<TQDevice*, DevAllStatusRpt> m_reportRecords;
};
