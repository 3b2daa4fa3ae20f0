// The stream pages' copy to other channels: the shown channel's whole record
// goes to each target, which keeps its own channel word (bytes 4 to 7), and
// its own audio switch when the shown channel has no audio (it is at or above
// the device's audio channel count).
#pragma once

#include <QVector>

class ParamRecords;

namespace StreamRecordCopy {

void copy(ParamRecords& records, int from, const QVector<int>& targets, int audioChannels, int audioOffset);

} // namespace StreamRecordCopy
