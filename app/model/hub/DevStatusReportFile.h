// The status report file of the editions that have one: per device six
// ";"-separated lines (disks, channel states, two per-channel bit sets, the
// device clock against the export time, the last recording of each channel)
// and an empty line, CR LF ended, UTF-8.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class DevAllStatusRpt;

namespace DevStatusReportFile {

// Bytes per channel of a device's last-record array: u16 year, u8 month,
// day, hour, minute, second at 0 to 6, the state code at 9.
constexpr int LastRecordSize = 32;

// The lines of one device. name is the device's own name text (';' and
// control characters in it written as spaces), channelCount
// its channel count, lastRecords its last-record array (entries beyond its
// end read as zero), exportTime the moment the export began.
QByteArray deviceLines(const QString& name, int channelCount, const DevAllStatusRpt& report,
                       const QByteArray& lastRecords, const QDateTime& exportTime);

// folder + "/" + prefix + "yyyyMMddhhmmss.txt".
QString filePath(const QString& folder, const QString& prefix, const QDateTime& exportTime);

} // namespace DevStatusReportFile
