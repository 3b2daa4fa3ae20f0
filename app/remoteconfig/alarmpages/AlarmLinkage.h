// The linkage choices the alarm pages share: the text-1478 list's entries
// with the values the device takes for them, and the alarm outputs as one
// byte per output under a row of numbered buttons.
//
// Two codings of the text-1478 list exist. The plain one stores the
// entry's position. The variant one (editions JUQ and Tavol; each page
// names its own condition) stores 0 for the first entry and 4, 5, 6 for the
// others: the list then offers the entries whose values those are (texts
// 1507, 1509, 1512, 1513), so that the entry shown is the value sent. A
// value of 1, 2 or 3 matches no entry there and goes back as it came.
#pragma once

#include <QByteArray>
#include <QPair>
#include <QVector>

class QComboBox;
class RecScheduleBox;

namespace AlarmLinkage {

// Records hold at most 16 output bytes, and a page reads at most 64
// channels or inputs; the login reply's counts are bounded to those.
constexpr int MaxOutputs = 16;
constexpr int MaxChannels = 64;
int boundedOutputs(int reported);
int boundedChannels(int reported);

// (text number, value) of each entry of the text-1478 list.
QVector<QPair<int, int>> delayEntries(bool variantCoding);
// Fills a list with those entries, their values as item data.
void fillDelay(QComboBox* list, bool variantCoding);

// The output row's first word from one byte per output (nonzero: on) at
// base, for count outputs; and the bytes back from the word. Bytes past the
// count are not touched.
int outputWord(const QByteArray& record, int base, int count);
void storeOutputs(QByteArray& record, int base, int count, int word);

// The text-1478 list is offered while its event is on and the single
// output list (index -1: none, the device has no or several outputs) does
// not stand on its first entry.
bool delayOffered(bool eventOn, int singleOutputIndex);

// A row of count numbered output buttons, 30 x 20, without a whole-row
// button, in the pages' checked colour.
void shapeOutputRow(RecScheduleBox* row, int count);

} // namespace AlarmLinkage
