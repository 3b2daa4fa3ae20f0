// Virtual devices: the member channels, picked from real devices, that a
// virtual device holds in place of a session of its own.
#include "TQDevice.h"

#include "TQDeviceHub.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQVirtualChannel.h"
#include "TQVirtualChannelTable.h"

#include <TQSeam.h>

#include <QtAlgorithms>

namespace {

bool isMemberOf(const TQVirtualChannel* m, const TQDevice* real)
{
    return m->RealDeviceID == real->ID;
}

} // namespace

void TQDevice::Init()
{
    if (!IsVirtualDevice)
        return;
    TQVirtualChannelTable table;
    const QList<TQVirtualChannel*> loaded = table.getVirtualChannels(this);
    // The old members are freed only after the new list was read. Pointers that GetVirtualChInfo
    // handed out before are invalid from here on.
    for (TQVirtualChannel* m : qAsConst(m_virtualChs)) {
        m->setParent(nullptr);
        delete m;
    }
    m_virtualChs = loaded;
    // For a virtual device the channel count is its number of members, so the value loaded with
    // the device row is replaced.
    ChannelNum = quint32(m_virtualChs.size());
}

// Returns -1 without a real device, -2 when the member list is full, -3 when the real device has
// no channel left to add and -4 when the channel is already a member. Otherwise it returns 1 for a
// single channel or, for channel -1, the number of bits set in mask. Example: with 4 channels,
// channel 1 taken and mask 0, it adds 0, 2 and 3, mask becomes 13 and the result is 3. Bits set
// before the call count too, so mask should start at 0.
int TQDevice::ImportVirtualDevice(TQDevice* real, int channel, int, quint64& mask)
{
    if (!real)
        return -1;
    if (m_virtualChs.size() >= VirtualCapacity)
        return -2;
    QList<int> taken;
    for (const TQVirtualChannel* m : qAsConst(m_virtualChs))
        if (isMemberOf(m, real))
            taken.append(m->ChannelNo);
    // Also true for a real device whose channel count is still 0 and which has no members here: 0
    // equals 0, so the result is -3.
    if (quint32(taken.size()) == real->ChannelNum)
        return -3;

    auto add = [&](int n) {
        auto* m = new TQVirtualChannel;
        m->ChannelNo = n;
        m->VirtualDeviceID = ID;
        m->RealDeviceID = real->ID;
        m->RealDevice = real;
        m_virtualChs.append(m);
        ++ChannelNum;
        SetBit(mask, n);
    };

    if (channel == -1) {
        for (quint32 n = 0; n < real->ChannelNum && m_virtualChs.size() < VirtualCapacity; ++n)
            if (!taken.contains(int(n)))
                add(int(n));
        return BitCount(mask);
    }
    if (taken.contains(channel))
        return -4;
    add(channel);
    return 1;
}

TQVirtualChannel* TQDevice::GetVirtualChInfo(int position) const
{
    if (position < 0 || position >= m_virtualChs.size())
        return nullptr;
    return m_virtualChs.at(position);
}

// A member without a row has ID -1, which becomes the largest quint64 here, so an ordinary row id
// does not match it.
TQVirtualChannel* TQDevice::GetVirtualChInfo(quint64 rowId) const
{
    for (TQVirtualChannel* m : m_virtualChs)
        if (quint64(m->ID) == rowId)
            return m;
    return nullptr;
}

void TQDevice::GetVirtualChInfo(int position, QString& name, int& channel) const
{
    const TQVirtualChannel* m = GetVirtualChInfo(position);
    // A bad position leaves name and channel as the caller set them.
    if (!m)
        return;
    name = m->RealDevice ? m->RealDevice->Name : QString();
    channel = m->ChannelNo;
}

void TQDevice::SetVirtualChDelFlag(int position, bool flag)
{
    if (TQVirtualChannel* m = GetVirtualChInfo(position))
        m->DelFlag = flag;
}

void TQDevice::DeleteVirtualDevice(int position)
{
    if (position < 0 || position >= m_virtualChs.size())
        return;
    m_virtualChs.removeAt(position);
    // ChannelNum is unsigned: going below 0 would wrap to 4294967295.
    if (ChannelNum > 0)
        --ChannelNum;
}

void TQDevice::DelVirtualChannels()
{
    using Hooks = TQSeam<TQDeviceSessionHooks>;
    // Without a devices model nothing is removed and the marks stay set.
    if (!Hooks::first([](TQDeviceSessionHooks& h) { return h.hasDevicesModel(); }))
        return;
    for (int i = 0; i < m_virtualChs.size();) {
        TQVirtualChannel* m = m_virtualChs.at(i);
        if (!m->DelFlag) {
            ++i;
            continue;
        }
        // Runs while the member still exists, because the hook receives its pointer. The answer is
        // not used: the member leaves the list either way.
        Hooks::first([this, m](TQDeviceSessionHooks& h) { return h.deleteVirtualChannels(this, m); });
        m->setParent(nullptr);
        delete m;
        // The index is not advanced, since the next member has moved into this position. With 1
        // and 2 marked, removing 1 puts the old 2 at 1 for the next pass.
        m_virtualChs.removeAt(i);
        if (ChannelNum > 0)
            --ChannelNum;
    }
}

void TQDevice::AddVirtualChannels(TQDevice* edited)
{
    if (!edited)
        return;
    const QList<TQVirtualChannel*> members = edited->GetVirtualChsList();
    TQVirtualChannelTable table;
    for (int i = 0; i < members.size(); ++i) {
        TQVirtualChannel* m = members.at(i);
        // ID -1 means the member has no row yet. Example: this list is a, b and the edited one a,
        // n, b. The new n is stored with RowNo 1 and inserted at 1, b goes from RowNo 1 to 2 and
        // is updated, and a is not written.
        if (m->ID == -1) {
            m->RowNo = i;
            m->NewFlag = true;
            table.addVirtualChannel(m);
            m_virtualChs.insert(std::min(i, int(m_virtualChs.size())), m);
            ++ChannelNum;
            continue;
        }
        TQVirtualChannel* mine = GetVirtualChInfo(quint64(m->ID));
        if (mine && mine->RowNo != i) {
            mine->RowNo = i;
            table.modifyVirtualChannel(mine);
        }
    }
    // The new members are now in this list as the same objects, so the edited device must let go
    // of them or both would delete them.
    edited->RemoveChannelForCheck();
}

void TQDevice::RemoveChannelForCheck()
{
    // Runs backwards so that a removal does not shift positions still to be visited. The objects
    // are not deleted.
    for (int i = m_virtualChs.size() - 1; i >= 0; --i)
        if (m_virtualChs.at(i)->NewFlag)
            m_virtualChs.removeAt(i);
}

void TQDevice::UpdateVirtualChID()
{
    for (int i = 0; i < m_virtualChs.size(); ++i) {
        // Members imported before the device had its row carry its earlier ID. Only the objects
        // change here; no row is written.
        m_virtualChs[i]->RowNo = i;
        m_virtualChs[i]->VirtualDeviceID = ID;
    }
}

void TQDevice::ModifyVirtualDevName()
{
    if (VirtualPendingName == Name)
        return;
    TQDeviceTable table;
    if (table.modifyDeviceName(this, VirtualPendingName) != 0)
        return;
    // Called before Name changes, so a hook can still read the old name from the device and gets
    // the new one as argument.
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) { h.ModifyVirtualDevName(this, VirtualPendingName); });
    Name = VirtualPendingName;
}

void TQDevice::logoutVirtualChannel(quint64 memberId, bool)
{
    if (m_status == DEV_OFFLINE)
        return;
    hub()->prepareLogouChannel(ID, qint64(memberId));
}

void TQDevice::ClearConnectAndFlag()
{
    // An owner's session ends only by its logout.
    if (m_ownsSession)
        return;
    m_handle = nullptr;
}

void TQDevice::SetBit(quint64& mask, int n)
{
    // Bit numbers wrap at 64: channel 65 sets bit 1, as channel 1 does. The modulo also keeps the
    // shift in the range the language defines.
    mask |= quint64(1) << (unsigned(n) % 64);
}

void TQDevice::ClrBit(quint64& mask, int n)
{
    mask &= ~(quint64(1) << (unsigned(n) % 64));
}

bool TQDevice::GetBit(quint64 mask, int n)
{
    return (mask >> (unsigned(n) % 64)) & 1u;
}

int TQDevice::BitCount(quint64 mask)
{
    return qPopulationCount(mask);
}
