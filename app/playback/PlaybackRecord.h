// One found recording as the playback page keeps it on the time ruler: its
// bar colour, its download state (written by the download dialog in place)
// and the device's search item exactly as it was received.
#pragma once

#include <QTQSdkRecords.h>

#include <QDateTime>

#include <cstdint>

struct _recfile_info_t {
    uint32_t colour = 0; // ARGB of the bar
    int32_t state = 0;   // 0 not chosen or failed, 1 queued, 2 downloading, 3 downloaded
    RecordDetailRsp record{};
    uint64_t spare = 0;
};

namespace PlaybackRecord
{
enum DownloadState { NotChosen = 0, Queued = 1, Downloading = 2, Downloaded = 3 };

// Drawing priority by record type: a bar of higher priority is not painted
// over by a later one of lower priority.
int priority(int recordType);
// ARGB colour of a recording's bar by its record type.
uint32_t colour(int recordType);

int recordType(const _recfile_info_t& info);
// Start and end as the device's clock reads them (the daylight-saving mark
// is left out); invalid when the device sent an impossible date.
QDateTime startOf(const RecordDetailRsp& r);
QDateTime endOf(const RecordDetailRsp& r);
QTime timeOf(const TQNetRecordTime& t);
// Compares two device times in the order the clock read them: field by
// field (year ... second), except that in the repeated hour of a clock
// change the second pass (mark 2) comes after the first (mark 1).
int compare(const TQNetRecordTime& a, const TQNetRecordTime& b);
TQNetRecordTime recordTime(const QDateTime& t, uint8_t mark = 0);
// The device time of hour:minute:second on a day.
TQNetRecordTime dayTime(const QDate& day, int hour, int minute, int second);
// The file-format code of a local file from the "file/RecordType" setting:
// 0 gives 1, 1 gives 2, 2 gives 4, anything else 0.
uint32_t fileFormatCode(int setting);
// Builds the ruler's entry for one search item: colour by type, state 0.
_recfile_info_t fromSearchItem(const RecordDetailRsp& item);
} // namespace PlaybackRecord
