// The rules of the disk page as pure functions: the overwrite list by
// edition and device, the disks' numbers, states and sizes, the mask a
// format asks for and how its replies read.
#pragma once

#include "HddRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace HddRules {

constexpr int HeaderSize = HddRecord::HeaderSize;
constexpr int DiskSize = HddDisk::Size;
constexpr int FormatRequestSize = 20;
// The rows a format may pick: a mask has one bit per disk, disks 1 to 32.
constexpr int PickableRows = 64;
constexpr int MaskedDisks = 32;

struct Device
{
    int deviceClass = 0;
    quint32 capability = 0;
    bool tavol = false;
    bool juq = false;
};
// The texts of the overwrite list; its position is HddRecord::Overwrite.
QVector<int> overwriteTexts(const Device& d);

// The number shown for a disk: its position from 1 in numbering mode, else
// the lowest set bit of its mask from 1; 0 (no number) for a mask of 0.
int diskNumber(quint32 mask, bool numbering, int position);
// The text number of a disk state, 0 for an empty cell.
int stateText(quint64 state);
// A size in KiB as the table shows it: whole GiB and "G", or "0M".
QString sizeText(quint64 kib);

// The mask a format asks for: disk 1 in numbering mode, else one bit per
// picked disk 1 to 32; 0 means nothing to format.
quint32 formatMask(bool numbering, const QVector<int>& pickedDisks);
QByteArray formatRequest(quint32 mask);

// One reply of a format.
struct Reply
{
    enum State { Running, Finished, Failed };
    State state = Failed;
    int disk = 0;    // from 1
    int percent = 0;
};
// A reply shorter than its three bytes is what a lost connection leaves:
// the format failed.
Reply formatReply(const QByteArray& data);

} // namespace HddRules
