/*
 * Keeps the list of member channels of a virtual device and owns the objects in it. Editing works
 * on a copy of the device: import() adds members without rows there, and addFrom() on the listed
 * device stores them and takes the objects over. Removal also has two steps, setDelFlag() to mark
 * and deleteMarked() to carry it out. Loading, importing, adding and removing keep the device's
 * ChannelNum in step with the list, while copyFrom(), deleteAll() and removeNew() leave it alone.
 */
#include "TQDeviceVirtualChannels.h"

#include "TQDevice.h"
#include "TQDeviceHub.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQVirtualChannel.h"
#include "TQVirtualChannelTable.h"

#include <TQSeam.h>

#include <QtAlgorithms>

#include <algorithm>

namespace {

bool isMemberOf(const TQVirtualChannel* m, const TQDevice* real)
{
    return m->RealDeviceID == real->ID;
}

} // namespace

TQDeviceVirtualChannels::~TQDeviceVirtualChannels()
{
    deleteAll();
}

void TQDeviceVirtualChannels::deleteAll()
{
    for (TQVirtualChannel* m : qAsConst(m_members)) {
        m->setParent(nullptr);
        delete m;
    }
    // The list lives on after load() and copyFrom() call this, so no freed pointer may stay in it
    // for a later pass to delete again.
    m_members.clear();
}

void TQDeviceVirtualChannels::copyFrom(const TQDeviceVirtualChannels& other)
{
    // With equal counts the existing objects are overwritten in place and pointers to them stay
    // valid. With 3 members here and 4 there, all 3 are deleted and 4 new ones made.
    if (m_members.size() != other.m_members.size()) {
        deleteAll();
        for (int i = 0; i < other.m_members.size(); ++i)
            m_members.append(new TQVirtualChannel);
    }
    for (int i = 0; i < m_members.size(); ++i)
        *m_members[i] = *other.m_members[i];
}

void TQDeviceVirtualChannels::load()
{
    if (!m_device.IsVirtualDevice)
        return;
    TQVirtualChannelTable table;
    const QList<TQVirtualChannel*> loaded = table.getVirtualChannels(&m_device);
    // The rows are read before the old members go, and the loaded objects then belong to this
    // list.
    deleteAll();
    m_members = loaded;
    m_device.ChannelNum = quint32(m_members.size());
}

int TQDeviceVirtualChannels::import(TQDevice* real, int channel, quint64& mask)
{
    if (!real)
        return -1;
    const int capacity = m_device.VirtualCapacity;
    if (m_members.size() >= capacity)
        return -2;
    // Channel numbers are unique only within one real device, so only the members that come from
    // this one are compared.
    QList<int> taken;
    for (const TQVirtualChannel* m : qAsConst(m_members))
        if (isMemberOf(m, real))
            taken.append(m->ChannelNo);
    if (quint32(taken.size()) == real->ChannelNum)
        return -3;

    // Changes memory only; the row is written when addFrom() takes the member over.
    auto add = [&](int n) {
        auto* m = new TQVirtualChannel;
        m->ChannelNo = n;
        m->VirtualDeviceID = m_device.ID;
        m->RealDeviceID = real->ID;
        m->RealDevice = real;
        m_members.append(m);
        ++m_device.ChannelNum;
        SetBit(mask, n);
    };

    if (channel == -1) {
        // The list grows with each add, so the capacity is tested on every pass. With room for 2,
        // 4 real channels and channel 0 taken, channels 1 and 2 are added, mask goes from 0 to 6
        // and the result is 2.
        for (quint32 n = 0; n < real->ChannelNum && m_members.size() < capacity; ++n)
            if (!taken.contains(int(n)))
                add(int(n));
        return BitCount(mask);
    }
    if (taken.contains(channel))
        return -4;
    add(channel);
    return 1;
}

TQVirtualChannel* TQDeviceVirtualChannels::at(int position) const
{
    if (position < 0 || position >= m_members.size())
        return nullptr;
    return m_members.at(position);
}

TQVirtualChannel* TQDeviceVirtualChannels::byRowId(quint64 rowId) const
{
    for (TQVirtualChannel* m : m_members)
        if (quint64(m->ID) == rowId)
            return m;
    return nullptr;
}

void TQDeviceVirtualChannels::describe(int position, QString& name, int& channel) const
{
    const TQVirtualChannel* m = at(position);
    if (!m)
        return;
    // A member whose real device is not set gives an empty name, but still its channel number.
    name = m->RealDevice ? m->RealDevice->Name : QString();
    channel = m->ChannelNo;
}

void TQDeviceVirtualChannels::setDelFlag(int position, bool flag)
{
    if (TQVirtualChannel* m = at(position))
        m->DelFlag = flag;
}

void TQDeviceVirtualChannels::removeAt(int position)
{
    if (position < 0 || position >= m_members.size())
        return;
    // The member only leaves the list here; deleteMarked() is the removal that also deletes the
    // object.
    m_members.removeAt(position);
    if (m_device.ChannelNum > 0)
        --m_device.ChannelNum;
}

void TQDeviceVirtualChannels::deleteMarked()
{
    using Hooks = TQSeam<TQDeviceSessionHooks>;
    if (!Hooks::first([](TQDeviceSessionHooks& h) { return h.hasDevicesModel(); }))
        return;
    // The index advances only past members that stay, because a removal moves the next one into
    // the current position.
    for (int i = 0; i < m_members.size();) {
        TQVirtualChannel* m = m_members.at(i);
        if (!m->DelFlag) {
            ++i;
            continue;
        }
        // Must come before the delete, since the hooks work on the member itself.
        Hooks::first([this, m](TQDeviceSessionHooks& h) { return h.deleteVirtualChannels(&m_device, m); });
        m->setParent(nullptr);
        delete m;
        m_members.removeAt(i);
        if (m_device.ChannelNum > 0)
            --m_device.ChannelNum;
    }
}

void TQDeviceVirtualChannels::addFrom(TQDevice* edited)
{
    if (!edited)
        return;
    const QList<TQVirtualChannel*> members = edited->GetVirtualChsList();
    TQVirtualChannelTable table;
    for (int i = 0; i < members.size(); ++i) {
        TQVirtualChannel* m = members.at(i);
        if (m->ID == -1) {
            m->RowNo = i;
            m->NewFlag = true;
            table.addVirtualChannel(m);
            // The position is capped at the list's end, because this list can be shorter than the
            // edited one. With 2 members here, a new one from position 4 is appended at 2, while
            // its RowNo stays 4.
            m_members.insert(std::min(i, int(m_members.size())), m);
            ++m_device.ChannelNum;
            continue;
        }
        TQVirtualChannel* mine = byRowId(quint64(m->ID));
        // Only members whose position changed are written, so an unchanged order costs no updates.
        if (mine && mine->RowNo != i) {
            mine->RowNo = i;
            table.modifyVirtualChannel(mine);
        }
    }
    // Ends the handover: from here on only this list holds the new objects.
    edited->RemoveChannelForCheck();
}

void TQDeviceVirtualChannels::removeNew()
{
    // Counting down keeps the remaining positions valid. The pointers are dropped without a
    // delete, because addFrom() has put the objects into another list.
    for (int i = m_members.size() - 1; i >= 0; --i)
        if (m_members.at(i)->NewFlag)
            m_members.removeAt(i);
}

void TQDeviceVirtualChannels::renumber()
{
    for (int i = 0; i < m_members.size(); ++i) {
        m_members[i]->RowNo = i;
        // Import copied the device's ID as it was then; this brings the members up to date once
        // the device has its final one.
        m_members[i]->VirtualDeviceID = m_device.ID;
    }
}

void TQDeviceVirtualChannels::renameDevice()
{
    // A copy, so the row, the hooks and the device get the same name even if the pending name
    // changes meanwhile.
    const QString name = m_device.VirtualPendingName;
    if (name == m_device.Name)
        return;
    TQDeviceTable table;
    // The row comes first: when the update fails, the device keeps its name and no hook hears of a
    // rename.
    if (table.modifyDeviceName(&m_device, name) != 0)
        return;
    TQSeam<TQDeviceSessionHooks>::each([this, &name](TQDeviceSessionHooks& h) { h.ModifyVirtualDevName(&m_device, name); });
    m_device.Name = name;
}

void TQDeviceVirtualChannels::logoutMember(quint64 memberId)
{
    if (m_device.devStatus() == TQDevice::DEV_OFFLINE)
        return;
    TQSeam<TQDeviceHub>::one().prepareLogouChannel(m_device.ID, qint64(memberId));
}

void TQDeviceVirtualChannels::SetBit(quint64& mask, int n)
{
    // The mask holds 64 channels and higher numbers wrap, so 64 shares bit 0 with channel 0.
    mask |= quint64(1) << (unsigned(n) % 64);
}

void TQDeviceVirtualChannels::ClrBit(quint64& mask, int n)
{
    mask &= ~(quint64(1) << (unsigned(n) % 64));
}

bool TQDeviceVirtualChannels::GetBit(quint64 mask, int n)
{
    return (mask >> (unsigned(n) % 64)) & 1u;
}

int TQDeviceVirtualChannels::BitCount(quint64 mask)
{
    return qPopulationCount(mask);
}
