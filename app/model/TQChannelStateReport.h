// Reads a device's channel-state reports: the state of one channel (report
// 190, in a short or a long form) and the records of all channels (report
// 611). Report bytes come from the network: nothing is read past their end.
#pragma once

#include <QList>
#include <QtGlobal>

class TQChannelStateReport
{
public:
    static constexpr int ShortSize = 32;
    static constexpr int LongSize = 104;
    // What a channel keeps of its record in report 611: the bytes from 8 on.
    static constexpr int ChannelBytes = 48;

    struct OneChannel
    {
        quint32 index = 0;
        quint32 state = 0;
        quint32 word40 = 0;
        quint32 capability = 0;
        unsigned char byte38 = 0;
    };
    // Fields beyond the report's end read as zero.
    static OneChannel one(const char* data, int length, bool longForm);

    struct Record
    {
        const unsigned char* bytes = nullptr; // the channel's bytes, in the report
        int size = 0;                         // at most ChannelBytes
    };
    // The records in channel order, at most maxRecords and no more than the
    // first record's size allows. Each begins with its own u32 size; one
    // that is missing, too small for its 8-byte head or runs past the
    // report ends the walk.
    static QList<Record> all(const char* data, int length, int maxRecords);
};
