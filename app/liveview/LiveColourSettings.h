// A channel's live colour settings on the device (parameter 508), read and
// written in the caller's thread: each call blocks for the device's
// answer. The record holds what was last read or written.
#pragma once

#include <QtGlobal>

#include <cstdint>

class LiveColourSettings
{
public:
    // The colour record of the device's live colour parameter.
    struct Record
    {
        uint32_t size = 16;
        uint32_t channelMask = 0;
        uint8_t colour = 0;
        uint8_t brightness = 0;
        uint8_t contrast = 0;
        uint8_t saturation = 0;
        uint8_t restoreDefaults = 0;
        uint8_t sharpness = 0;
        uint8_t range = 0;
        uint8_t unused = 0;
    };
    static_assert(sizeof(Record) == 16, "the device's record is 16 bytes");

    static constexpr int ParamType = 508;

    const Record& record() const { return m_record; }

    void query(void* handle, int channelNo);
    void get(void* handle, int channelNo, uchar& colour, uchar& brightness, uchar& contrast, uchar& saturation,
             uchar& sharpness, uchar& range);
    void set(void* handle, int channelNo, uchar colour, uchar brightness, uchar contrast, uchar saturation,
             uchar sharpness, bool restoreDefaults);

private:
    static void itemCallback(void* item, void* user);

    Record m_record;
};
