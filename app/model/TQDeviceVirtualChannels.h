// The member channels of a virtual device, picked from real devices, which
// it holds in place of a session of its own: loaded from and stored to the
// member table, added by the virtual-device editor, and counted in the
// device's channel count. The members are owned here.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TQDevice;
class TQVirtualChannel;

class TQDeviceVirtualChannels
{
public:
    explicit TQDeviceVirtualChannels(TQDevice& device) : m_device(device) {}
    ~TQDeviceVirtualChannels();
    TQDeviceVirtualChannels(const TQDeviceVirtualChannels&) = delete;
    TQDeviceVirtualChannels& operator=(const TQDeviceVirtualChannels&) = delete;

    // Copies of another device's members, as new objects.
    void copyFrom(const TQDeviceVirtualChannels& other);

    // The stored members of a virtual device replace those held; the channel
    // count becomes theirs.
    void load();
    // Adds one channel of a real device, or with channel -1 every channel it
    // does not hold yet, up to the device's capacity, setting their bits in
    // mask. The number added (the bits of mask for -1); -1 without a real
    // device, -2 when full, -3 when every channel of the real device is
    // held already, -4 for a channel held already.
    int import(TQDevice* real, int channel, quint64& mask);

    const QList<TQVirtualChannel*>& list() const { return m_members; }
    // The member at a position, or of a member-table row; null when none.
    TQVirtualChannel* at(int position) const;
    TQVirtualChannel* byRowId(quint64 rowId) const;
    // The real device's name and channel of the member at a position; both
    // left alone when there is none.
    void describe(int position, QString& name, int& channel) const;
    void setDelFlag(int position, bool flag);
    // Lets go of the member at a position (not deleted: the editor's copy
    // shares it).
    void removeAt(int position);
    // Deletes the members the editor removed, with their rows.
    void deleteMarked();
    // Takes the editor's members: new ones are stored and held, moved ones
    // stored at their new position; the editor's copy then lets go of the
    // new ones.
    void addFrom(TQDevice* edited);
    // Lets go of the members the editor added (they now belong to the
    // device it edited).
    void removeNew();
    // Each member's position and owner as the device's.
    void renumber();
    // Stores the name the editor gave the device.
    void renameDevice();
    // A member's channel leaves the live view and playback.
    void logoutMember(quint64 memberId);

    // Channel masks of 64 bits.
    static void SetBit(quint64& mask, int n);
    static void ClrBit(quint64& mask, int n);
    static bool GetBit(quint64 mask, int n);
    static int BitCount(quint64 mask);

private:
    void deleteAll();

    TQDevice& m_device;
    QList<TQVirtualChannel*> m_members;
};
