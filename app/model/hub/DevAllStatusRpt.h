// A device's all-status report (report types 610 and 614) as the hub keeps
// it: always 896 bytes, a shorter report zero-filled and a longer one cut.
// Little-endian. Per channel (0 to 255) a state code and motion and
// alarm-input bits; for the whole device its clock, disk slots, a mark code
// and two further bit sets that only travel into the status report file.
#pragma once

#include <QtGlobal>

#include <array>

class DevAllStatusRpt
{
public:
    static constexpr int Size = 896;
    // Channels that have a state code and alarm bits in the record.
    static constexpr int MaxChannels = 256;
    static constexpr int DiskSlots = 8;

    DevAllStatusRpt() { m_bytes.fill(0); }
    // Copies at most Size bytes of the report; null or a negative length
    // gives an all-zero record.
    DevAllStatusRpt(const void* report, int length);

    const uchar* data() const { return m_bytes.data(); }

    quint16 year() const { return u16(0); }
    uchar month() const { return m_bytes[2]; }
    uchar day() const { return m_bytes[3]; }
    uchar hour() const { return m_bytes[4]; }
    uchar minute() const { return m_bytes[5]; }
    uchar second() const { return m_bytes[6]; }

    // Disk slot 0 to 7; 0 is an empty slot, the first disk's byte is its
    // condition (1 good).
    uchar diskSlot(int slot) const;
    // 1 mark R, 3 mark M, 4 mark I, 5 marks M and I; 0 for a channel outside
    // the record.
    uchar stateCode(int channel) const;
    bool motion(int channel) const;
    bool alarmInput(int channel) const;
    // The two per-channel bit sets of report lines 03 and 05: bit
    // (channel mod 32) of one word, whatever the channel count.
    bool thirdBit(int channel) const { return bitOf(32, channel % 32); }
    bool fifthBit(int channel) const { return bitOf(336, channel % 32); }
    // Which of the P, A and O marks the device asks for: 0 to 7.
    quint32 markCode() const { return u32(372); }

private:
    quint16 u16(int offset) const;
    quint32 u32(int offset) const;
    bool bitOf(int offset, int bit) const { return (u32(offset) >> bit) & 1u; }
    // Bit of channel in the word at first (channels 0 to 31) or in the group
    // word at groupBase + 4 * (channel / 32) for channels 32 to 255.
    bool channelBit(int first, int groupBase, int channel) const;

    std::array<uchar, Size> m_bytes;
};
