// The two record searches of the playback page as the device reads them: a
// day's recordings of one channel (kind 101) and the days of a month that
// hold recordings (kind 102, the channel given as a mask bit).
#pragma once

#include <QTQAdapterRecords.h>

#include <QDate>

namespace RecordQuery
{
enum Kind { DayRecords = 101, MonthDays = 102 };

// The day's recordings of channel `channel` (from 0), of one record type
// (-1 all) and stream.
QTQNetQueryRecordParam day(int channel, const QDate& day, int recordType, int stream);
// The days of the month of `month` with recordings of channel `channel`.
// Channels from 128 on have no bit in the month query's masks: they get an
// empty mask rather than bits past the words the device reads.
QTQNetQueryRecordParam month(int channel, const QDate& month);
} // namespace RecordQuery
