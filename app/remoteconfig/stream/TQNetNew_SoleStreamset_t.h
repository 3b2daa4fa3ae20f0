// The stream record that recorders with IP channels, hybrid recorders and IP
// cameras keep per channel for their main, sub and mobile streams (parameter
// types 570, 571, 572): 124 bytes, little-endian, one per channel in channel
// order, no header. The device fills the eight resolution entries; the pages
// edit the fields below and send every other byte back as it came.
#pragma once

#include <ParamRecords.h>

#include <QByteArray>
#include <QtGlobal>

struct TQNetNew_SoleStreamset_t
{
    static constexpr int Size = 124;

    static constexpr int BitrateMode = 8;   // 0 listed, 1 typed, 2 typed from the suggestion table
    static constexpr int BitrateCode = 9;   // the listed entry's code (mode 0)
    static constexpr int Bitrate = 10;      // u16, Kbps
    static constexpr int RateControl = 12;
    static constexpr int Quality = 13;
    static constexpr int Audio = 14;
    static constexpr int Value100 = 16;     // the 1-100 value of IP cameras
    static constexpr int FrameRate = 17;
    static constexpr int Resolution = 18;   // index 0-7 of the entry in use
    static constexpr int AudioPresent = 19; // 1: the channel offers its audio switch
    static constexpr int Entries = 20;      // 8 entries of 12 bytes
    static constexpr int EntryCount = 8;
    static constexpr int EntrySize = 12;
    static constexpr int StreamSwitch = 116; // the mobile stream's enable byte
    static constexpr int AudioCodec = 117;
    static constexpr int VideoCodec = 118;
    static constexpr int CodecOption = 119;
    static constexpr int Amr = 121;

    // A resolution entry as the device offers it.
    struct Entry
    {
        int minFps = 0;
        int maxFps = 0;
        int width = 0;
        int height = 0;
        quint32 mask = 0; // bit n: bitrate code n is offered

        // An entry without a width or a height is not offered.
        bool offered() const { return width != 0 && height != 0; }
    };

    static Entry entry(const QByteArray& record, int k)
    {
        Entry e;
        if (k < 0 || k >= EntryCount)
            return e;
        const int at = Entries + EntrySize * k;
        e.minFps = RecordBytes::u8(record, at);
        e.maxFps = RecordBytes::u8(record, at + 1);
        e.width = RecordBytes::u16(record, at + 4);
        e.height = RecordBytes::u16(record, at + 6);
        e.mask = RecordBytes::u32(record, at + 8);
        return e;
    }
};
