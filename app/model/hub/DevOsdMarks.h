// The one-letter status marks that a device's all-status report puts on a
// live cell showing one of its channels: M motion, I alarm input, R record,
// H disk, and the device's own P, A and O marks. Pure: the live wall applies
// the calls in order, each one a PreviewVideoFrame::SetOsdStatus.
#pragma once

#include <QVector>

class DevAllStatusRpt;

struct DevOsdMark
{
    int type;           // 191 M, 192 I, 194 P, 195 A, 204 O, 212 R, 213 H
    signed char on;     // 0 removes the mark
    int slot;           // OSD slot 0 to 7
    signed char variant; // the mark's colour

    bool operator==(const DevOsdMark& o) const
    {
        return type == o.type && on == o.on && slot == o.slot && variant == o.variant;
    }
};

namespace DevOsdMarks {

enum Type { M = 191, I = 192, P = 194, A = 195, O = 204, R = 212, H = 213 };

struct Edition
{
    bool brelvane = false;
    bool mudrek = false;
};

// The calls for a cell showing channel number channel of a device of the
// given kind (the device kind of the login reply), from a report that was
// reportLength bytes long as received: every mark cleared first, then those
// the report sets.
QVector<DevOsdMark> forChannel(const DevAllStatusRpt& report, int reportLength, int channel, int deviceKind,
                               Edition edition);

} // namespace DevOsdMarks
