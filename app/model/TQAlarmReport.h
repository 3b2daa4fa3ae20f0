// Turns one alarm report of a device (motion 191, alarm input 192, video
// loss 189) into one record per channel. Devices that announce mask-form
// reports send channel bit masks for all channels at once, others one
// report per channel. Report bytes come from the network: nothing is read
// past their end, and channels beyond the device's count are dropped.
#pragma once

#include <QByteArray>
#include <QList>

class TQAlarmReport
{
public:
    enum Kind { Motion = 0, AlarmInput = 1, VideoLoss = 2, Disk = 3 };
    // A mask-form record: the report's first bytes with word 0 the channel
    // and word 1 its state bit.
    static constexpr int MaskRecordSize = 104;
    static constexpr int MaxMaskChannels = 256;

    struct Record
    {
        int kind = -1;
        int channel = -1;
        int state = 0;      // 1 active, 0 ended
        QByteArray record;  // i32 channel, i32 state, the rest of the report
    };

    // The kind of a report type; -1 for a type that is no channel alarm.
    static int kindOf(int reportType);
    static QList<Record> split(int reportType, const char* data, int length, bool maskForm,
                               int channelCount);
};
