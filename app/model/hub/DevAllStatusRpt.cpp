/*
 * Holds a fixed-size copy of the report and reads fields from it by byte offset, so the accessors
 * need no length check.
 */
#include "DevAllStatusRpt.h"

#include <QtEndian>

#include <cstring>

DevAllStatusRpt::DevAllStatusRpt(const void* report, int length)
{
    m_bytes.fill(0);
    // A 600-byte report fills bytes 0 to 599 and leaves the rest zero.
    if (report && length > 0)
        std::memcpy(m_bytes.data(), report, size_t(qMin(length, Size)));
}

quint16 DevAllStatusRpt::u16(int offset) const
{
    return qFromLittleEndian<quint16>(m_bytes.data() + offset);
}

quint32 DevAllStatusRpt::u32(int offset) const
{
    return qFromLittleEndian<quint32>(m_bytes.data() + offset);
}

uchar DevAllStatusRpt::diskSlot(int slot) const
{
    return slot >= 0 && slot < DiskSlots ? m_bytes[size_t(36 + slot)] : 0;
}

uchar DevAllStatusRpt::stateCode(int channel) const
{
    if (channel < 0 || channel >= MaxChannels)
        return 0;
    // Channels from 32 on lie in a second block: channel 32 is byte 448, channel 255 byte 671.
    return channel < 32 ? m_bytes[size_t(300 + channel)] : m_bytes[size_t(416 + channel)];
}

bool DevAllStatusRpt::channelBit(int first, int groupBase, int channel) const
{
    if (channel < 0 || channel >= MaxChannels)
        return false;
    // Motion of channel 40 is bit 8 of the word at 380 + 4 = 384.
    const int word = channel < 32 ? first : groupBase + 4 * (channel / 32);
    return bitOf(word, channel % 32);
}

bool DevAllStatusRpt::motion(int channel) const
{
    return channelBit(20, 380, channel);
}

bool DevAllStatusRpt::alarmInput(int channel) const
{
    return channelBit(28, 412, channel);
}
