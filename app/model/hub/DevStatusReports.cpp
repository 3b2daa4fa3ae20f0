/*
 * Collects one all-status report per device and turns the collection into a text file on request.
 * expect() sets the number that two separate counts are compared with: the distinct devices whose
 * reports are kept, and the calls that announce last records. Each count raises its flag and
 * signal on reaching that number. The export does not check the flags itself; it writes whatever
 * is kept, lowers both flags and empties the collection once the file was opened.
 */
#include "DevStatusReports.h"
#include "DevDestroyed.h"
#include "DevStatusReportFile.h"

#include <TQDevice.h>

#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQSeam.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

void DevStatusReports::keep(void* report, int length, TQDevice* device)
{
    if (!device)
        return;
    m_reportRecords.insert(device, DevAllStatusRpt(report, length));
    // The list keeps the order of first arrival, which becomes the order in the file; the map is
    // sorted by pointer.
    if (!m_reportDevices.contains(device))
        m_reportDevices.append(device);
    // A device reports many times, and the unique connection keeps forget() from being connected
    // again with each report.
    connect(device, &QObject::destroyed, this, &DevStatusReports::forget, Qt::UniqueConnection);
    if (m_reportRecords.size() == m_expectedDevices) {
        m_statusReportsComplete = true;
        emit allStatusReportsKept();
    }
}

// The destroyed signal comes from the QObject destructor, when the TQDevice part is already gone,
// so the pointer may serve only as a key here.
void DevStatusReports::forget(QObject* device)
{
    forgetDestroyedDevice(device, m_reportRecords, m_reportDevices);
}

void DevStatusReports::lastRecordsArrived()
{
    if (++m_lastRecordReports == m_expectedDevices) {
        m_lastRecordReportsComplete = true;
        // Reset before the signal, so that a slot starting a new round directly counts from 0.
        m_lastRecordReports = 0;
        emit allLastRecordsArrived();
    }
}

void DevStatusReports::exportToFile()
{
    if (m_reportDevices.isEmpty())
        return;
    const QDateTime now = TQSeam<TQClock>::one().now();
    m_statusReportsComplete = false;
    m_lastRecordReportsComplete = false;

    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const QString folder = s->fileReport.value();
    QDir().mkpath(folder);
    QString prefix;
    if (s->bool_support_company_VUPO)
        prefix = QStringLiteral("VUPOREPORT");
    else if (s->bool_support_company_QJ)
        prefix = QStringLiteral("QJREPORT");
    else
        return;

    const QString path = DevStatusReportFile::filePath(folder, prefix, now);
    QFile file(path);
    // Leaving here keeps the reports, so a later export can still write them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (TQDevice* device : std::as_const(m_reportDevices)) {
        file.write(DevStatusReportFile::deviceLines(device->loginReply().name(), int(device->ChannelNum),
                                                    m_reportRecords.value(device), device->lastRecords(), now));
    }
    file.close();
    m_reportDevices.clear();
    m_reportRecords.clear();
    if (Model_MsgHelper* msg = Msg())
        msg->Popup(path, 3, 3000);
}
