// The all-status reports at the device message hub: status marks on the
// live cells, and the status report files of the editions VUPO and QJ.
#include "DevMsgDistributor.h"
#include "DevLiveViews.h"
#include "DevOsdMarks.h"
#include "DevStatusReportFile.h"

#include <TQDevice.h>
#include <TQGroupChannel.h>

#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQClock.h>
#include <TQSeam.h>
#include <TQAppSettings.h>

#include <QDir>
#include <QFile>

void DevMsgDistributor::InitOsdIPCPreview(void* report, int length, TQDevice* device)
{
    const DevAllStatusRpt rpt(report, length);
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    const DevOsdMarks::Edition edition{s->bool_support_company_Brelvane, s->bool_support_company_MUDREK};
    DevLiveViews& v = liveViews();
    const QList<TQGroupChannel*> cells = v.liveCells();
    for (int i = 0; i < cells.size(); ++i) {
        const TQGroupChannel* channel = cells.at(i);
        // A cell is named by its position in the list, so empty cells and those of other devices
        // are skipped without renumbering, and i still names the right cell.
        if (!channel || channel->m_device != device)
            continue;
        // The received length goes along because, for channel 0, a zero disk byte counts as a good
        // disk when the report was short.
        const QVector<DevOsdMark> marks = DevOsdMarks::forChannel(rpt, length, channel->NO, device->devKind(), edition);
        // The marks go on in list order: the clearing calls come first, and applied later they
        // would wipe the marks just set.
        for (const DevOsdMark& mark : marks)
            v.setCellOsd(i, mark);
    }
}

void DevMsgDistributor::RecordStatusReport(void* report, int length, TQDevice* device)
{
    if (!device)
        return;
    // A repeated report replaces the device's earlier one and leaves the map's size alone, so the
    // size counts distinct devices.
    m_reportRecords.insert(device, DevAllStatusRpt(report, length));
    if (!m_reportDevices.contains(device))
        m_reportDevices.append(device);
    track(device);
    if (m_reportRecords.size() == m_expectedDevices) {
        m_statusReportsComplete = true;
        emit StatusReportAllGet();
    }
}

void DevMsgDistributor::LastRecordReport()
{
    // This counts calls, not devices: with 3 expected, the third call completes the round and the
    // counter starts again from 0.
    if (++m_lastRecordReports == m_expectedDevices) {
        m_lastRecordReportsComplete = true;
        m_lastRecordReports = 0;
        emit LastReportAllGet();
    }
}

void DevMsgDistributor::QueryDeviceCount(int count)
{
    // Both completion checks run only when a report arrives, so setting the count announces
    // nothing by itself.
    m_expectedDevices = count;
}

void DevMsgDistributor::ExportStatusReportToFile()
{
    if (m_reportDevices.isEmpty())
        return;
    // One moment serves the file name and the lines of each device, so they agree however long the
    // writing takes.
    const QDateTime now = TQSeam<TQClock>::one().now();
    m_statusReportsComplete = false;
    m_lastRecordReportsComplete = false;

    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const QString folder = s->fileReport.value();
    QDir().mkpath(folder);
    QString prefix;
    // VUPO wins when both are set. With neither, the export ends here: the flags are already
    // cleared, but the reports stay kept.
    if (s->bool_support_company_VUPO)
        prefix = QStringLiteral("VUPOREPORT");
    else if (s->bool_support_company_QJ)
        prefix = QStringLiteral("QJREPORT");
    else
        return;

    const QString path = DevStatusReportFile::filePath(folder, prefix, now);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (TQDevice* device : std::as_const(m_reportDevices)) {
        file.write(DevStatusReportFile::deviceLines(device->loginReply().name(), int(device->ChannelNum),
                                                    m_reportRecords.value(device), device->lastRecords(), now));
    }
    file.close();
    // Reached only once the file was opened; a failed open leaves the reports in place for a later
    // export.
    m_reportDevices.clear();
    m_reportRecords.clear();
    if (Model_MsgHelper* msg = Msg())
        msg->Popup(path, 3, 3000);
}
