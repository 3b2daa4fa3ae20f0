#include "DevOsdMarks.h"
#include "DevAllStatusRpt.h"

#include <TQDeviceKind.h>

#include <TQLogging.h>
#include <QDebug>

namespace DevOsdMarks {

namespace {

// Device mark code to the P, A and O marks it shows.
constexpr bool kShowsP[8] = {false, true, false, false, true, true, false, true};
constexpr bool kShowsO[8] = {false, false, true, false, true, false, true, true};
constexpr bool kShowsA[8] = {false, false, false, true, false, true, true, true};

// Kind of the devices that carry their own P, A and O marks.
constexpr int kMarkedDeviceKind = DeviceKind::IpCamera;

} // namespace

QVector<DevOsdMark> forChannel(const DevAllStatusRpt& report, int reportLength, int channel, int deviceKind,
                               Edition edition)
{
    QVector<DevOsdMark> calls = {
        {M, 0, 3, 1}, {I, 0, 2, 1}, {R, 0, 1, 1}, {H, 0, 0, 1}, {P, 0, 4, 0}, {A, 0, 5, 0}, {O, 0, 6, 0},
    };
    const bool noDeviceMarks = edition.brelvane || edition.mudrek;

    if (!noDeviceMarks && deviceKind == kMarkedDeviceKind) {
        const quint32 code = report.markCode();
        if (code < 8) {
            if (kShowsP[code])
                calls.append({P, 1, 4, 0});
            if (kShowsO[code])
                calls.append({O, 1, 6, 0});
            if (kShowsA[code])
                calls.append({A, 1, 5, 0});
        }
    }

    const uchar state = report.stateCode(channel);
    if (!edition.mudrek) {
        if (state == 3 || state == 5)
            calls.append({M, 1, 3, 1});
        if (report.motion(channel))
            calls.append({M, 1, 3, 0});
    }

    if (!noDeviceMarks) {
        if (state == 4 || state == 5)
            calls.append({I, 1, 2, 1});
        if (state == 1)
            calls.append({R, 1, 1, 1});
        if (report.alarmInput(channel))
            calls.append({I, 1, 2, 0});
        if (channel == 0) {
            // Devices that send a short report leave the disk byte out: no
            // news counts as a good disk.
            int condition = report.diskSlot(0);
            if (condition == 0 && reportLength <= DevAllStatusRpt::Size - 1)
                condition = 1;
            qCDebug(lcDevHub) << "disk condition" << condition;
            calls.append(condition == 1 ? DevOsdMark{H, 0, 0, 1} : DevOsdMark{H, 1, 0, 1});
        }
    }
    return calls;
}

} // namespace DevOsdMarks
