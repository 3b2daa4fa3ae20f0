// A device's login reply as the session keeps it: the 1232 bytes the network
// library hands over, read by byte offset (little-endian), so that a reply of
// any firmware is read the same way.
#pragma once

#include <QString>
#include <QtEndian>

#include <cstring>

struct LoginRsp;

class TQLoginReply
{
public:
    static constexpr int Size = 1232;
    static constexpr int RightOffset = 120;
    static constexpr int RightSize = 40;

    TQLoginReply() { clear(); }

    void clear() { std::memset(m_bytes, 0, sizeof m_bytes); }
    // The record the adapter copies the reply into.
    LoginRsp* rsp() { return reinterpret_cast<LoginRsp*>(m_bytes); }
    const unsigned char* bytes() const { return m_bytes; }
    unsigned char* bytes() { return m_bytes; }

    unsigned char byte(int offset) const { return m_bytes[offset]; }
    quint32 u32(int offset) const { return qFromLittleEndian<quint32>(m_bytes + offset); }
    quint64 deviceCode() const { return qFromLittleEndian<quint64>(m_bytes); }
    // Bits 40 to 43 of the device code: 0, 3 (NVR-class), 4, 6 ...
    int deviceKind() const { return int((deviceCode() >> 40) & 0xF); }
    // The NUL-terminated name at 80 (at most the 40 bytes up to the rights).
    QString name() const;
    const unsigned char* rightBlock() const { return m_bytes + RightOffset; }
    unsigned char channelCount() const { return m_bytes[166]; }
    void setChannelCount(unsigned char n) { m_bytes[166] = n; }
    // Nonzero: the user logged in is the device's administrator.
    unsigned char administrator() const { return m_bytes[173]; }
    quint32 capability() const { return u32(228); }
    bool capabilityBit(int bit) const { return (capability() >> bit) & 1u; }
    unsigned char analogChannelCount() const { return m_bytes[245]; }
    bool hasZeroChannel() const { return m_bytes[247] & 0x02; }
    // Long channel-state reports and alarm reports with channel masks.
    bool longReports() const { return m_bytes[247] & 0x04; }
    bool recordFileType() const { return m_bytes[417] & 0x08; }
    bool forcedStatusUses611() const { return m_bytes[418] & 0x10; }

private:
    alignas(8) unsigned char m_bytes[Size];
};
