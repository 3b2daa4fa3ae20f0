/*
 * Edits virtual devices on working entries and notes on the stored devices what is to change.
 * Top-level row p and m_devices[p] belong together, as do a member's row and its place in the
 * entry's member list, so rows and lists have to change in step. A stored device's row points to
 * the original while m_devices holds a copy; a new device's row points to the entry itself.
 * Changes to originals go through the mark methods, which keep the previous values in m_marks so
 * that the destructor can take them back.
 */
#include "TQVirtualDeviceTree.h"

#include "DeviceDialogs.h"
#include "TQRealDeviceTree.h"
#include "Widget_Device_Group_Input.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQVirtualChannel.h>


namespace {

// Has to match the constant in TQRealDeviceTree.cpp, or the two trees would judge the same channel
// differently.
constexpr int PerChannelStateKind = 3;

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

void toast(const QString& text)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << text;
}

TQDevice* deviceOf(const QTreeWidgetItem* item)
{
    // Only top-level rows carry a device; for a member row this gives null.
    return item->data(0, Qt::UserRole).value<TQDevice*>();
}

// A member's channel as the real device reports it: connected or not.
bool memberConnected(const TQDevice* real, int channel)
{
    // Without channel information the answer is no, whereas the real device tree treats that case
    // as connected.
    return real->hasChannelInfo() && real->channelConnectState(channel) == 2;
}

} // namespace

TQVirtualDeviceTree::TQVirtualDeviceTree(QWidget* parent)
    : QTreeWidget(parent)
{
    TQRealDeviceTree::setEditorLook(this);

    m_devices.clear();
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    const QList<TQDevice*> stored = devices ? devices->toDeviceList() : QList<TQDevice*>();
    for (TQDevice* device : stored) {
        if (!device->IsVirtualDevice)
            continue;
        // Edits go to the copy. The row keeps the original, which the marks need later.
        auto* copy = new TQDevice;
        *copy = *device;
        m_devices.append(copy);
        auto* item = new QTreeWidgetItem(this, {copy->Name});
        item->setData(0, Qt::UserRole, QVariant::fromValue(device));
        bool anyConnected = false;
        for (const TQVirtualChannel* member : copy->GetVirtualChsList()) {
            const TQDevice* real = member->RealDevice;
            bool connected;
            // A member shows its own state only if its real device reports one; otherwise it takes
            // the state of the virtual device. RealDevice may be null.
            if (real && real->devKind() == PerChannelStateKind && real->hasChannelInfo())
                connected = memberConnected(real, member->ChannelNo);
            else
                connected = copy->devStatus() == TQDevice::DEV_ONLINE;
            // One connected member is enough for the device row to show as online.
            anyConnected |= connected;
            auto* child = new QTreeWidgetItem(item, {memberLabel(real, member->ChannelNo + 1)});
            child->setIcon(0, icon(connected ? "channel" : "channel-disconnect"));
        }
        item->setIcon(0, icon(anyConnected ? "device" : "device-offline"));
    }
    // The editor does not start empty: without a stored virtual device it offers a new one under a
    // default name.
    if (m_devices.isEmpty()) {
        auto* fresh = new TQDevice;
        fresh->IsVirtualDevice = true;
        fresh->Name = LoadStringFromID(584);
        m_devices.append(fresh);
        addDeviceItem(fresh, fresh->Name, true);
    }
    // Import adds to the current row's device, so one is selected from the start.
    setCurrentItem(topLevelItem(0));
}

TQVirtualDeviceTree::~TQVirtualDeviceTree()
{
    // Without m_rollback the marks stay on the stored devices and the entries are not freed here.
    if (!m_rollback)
        return;
    takeBackMarks();
    qDeleteAll(m_devices);
    m_devices.clear();
}

QString TQVirtualDeviceTree::memberLabel(const TQDevice* real, int number)
{
    // The three values are filled in by one arg call, so a percent sign in a device name is not
    // taken for a placeholder. Device Cam with number 3 gives the text followed by (Cam_3).
    return QStringLiteral("%1(%2_%3)").arg(LoadStringFromID(1489), real ? real->Name : QString(),
                                           QString::number(number));
}

QTreeWidgetItem* TQVirtualDeviceTree::addDeviceItem(TQDevice* shown, const QString& name, bool online)
{
    // The row goes to the end of the tree, so the caller must append the matching entry to the end
    // of m_devices.
    auto* item = new QTreeWidgetItem(this, {name});
    item->setData(0, Qt::UserRole, QVariant::fromValue(shown));
    item->setIcon(0, icon(online ? "device" : "device-offline"));
    return item;
}

void TQVirtualDeviceTree::addMemberItem(QTreeWidgetItem* parent, TQDevice* real, int channel, int number)
{
    bool connected;
    // channel is the zero-based number used for the state, number the one shown. A null device
    // counts as disconnected.
    if (real && real->devKind() == PerChannelStateKind)
        connected = memberConnected(real, channel);
    else
        connected = real && real->devStatus() == TQDevice::DEV_ONLINE;
    auto* child = new QTreeWidgetItem(parent, {memberLabel(real, number)});
    child->setIcon(0, icon(connected ? "channel" : "channel-disconnect"));
}

bool TQVirtualDeviceTree::nameTaken(const QString& name) const
{
    // Compares the shown names exactly, including case. The row of a deleted device is gone, so
    // its name is free again.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == name)
            return true;
    return false;
}

// --- adding, renaming, deleting virtual devices

void TQVirtualDeviceTree::OnAddDev()
{
    QString name;
    if (!Widget_Device_Group_Input::ask(LoadStringFromID(585), name))
        return;
    if (nameTaken(name)) {
        toast(LoadStringFromID(586));
        return;
    }
    auto* device = new TQDevice;
    device->IsVirtualDevice = true;
    device->Name = name;
    QTreeWidgetItem* item = addDeviceItem(device, name, true);
    m_devices.append(device);
    setCurrentItem(item);
}

void TQVirtualDeviceTree::OnModify()
{
    QTreeWidgetItem* item = currentItem();
    // Members have no name of their own, so only a device row can be renamed.
    if (!item || item->parent())
        return;
    QString name = item->text(0);
    if (!Widget_Device_Group_Input::ask(LoadStringFromID(587), name))
        return;
    // The item may have gone while the dialog was open.
    const int p = indexOfTopLevelItem(item);
    if (p < 0)
        return;
    if (nameTaken(name)) {
        toast(LoadStringFromID(586));
        return;
    }
    // The stored device keeps its name and gets the new one as pending; the entry and the row
    // change at once. An entry with ID -1 has no stored original to mark.
    TQDevice* entry = m_devices.at(p);
    if (entry->ID != -1)
        markRenamed(deviceOf(item), name);
    entry->Name = name;
    item->setText(0, name);
}

void TQVirtualDeviceTree::OnDelete()
{
    QTreeWidgetItem* current = currentItem();
    if (!current)
        return;
    QTreeWidgetItem* item = current->parent() ? current->parent() : current;
    // j is the member's position, or -1 when the device row itself is current.
    const int j = current->parent() ? item->indexOfChild(current) : -1;
    const int p = indexOfTopLevelItem(item);
    if (p < 0 || p >= m_devices.size())
        return;
    TQDevice* e = m_devices.at(p);
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();

    if (j >= 0) {
        TQVirtualChannel* m = e->GetVirtualChInfo(j);
        if (!m)
            return;
        if (e->ID != -1) {
            TQDevice* s = deviceOf(item);
            if (m->ID != -1) {
                // The question comes before any change, so a refusal leaves everything as it was.
                // A member with ID -1 is not stored and goes without question or mark.
                if (hub && hub->IsVirtualChannelInUse(e->ID, m->RealDeviceID, m->ChannelNo)
                    && !DeviceDialogs::confirm(LoadStringFromID(589), LoadStringFromID(1630)))
                    return;
                markMemberDeleted(s, m->ID);
            }
        }
        // m was fetched before its place in the list is given up, since j means the next member
        // afterwards. Row and list entry go together to keep positions equal.
        delete item->takeChild(j);
        e->DeleteVirtualDevice(j);
        delete m;
        // A virtual device does not stay without members. With two members, deleting the first
        // leaves a count of 1; deleting the other gives 0, and the device goes too.
        if (item->childCount() == 0) {
            if (e->ID != -1)
                markDeleted(deviceOf(item));
            dropEntry(p);
        }
        return;
    }
    if (e->ID != -1) {
        if (hub && hub->IsVirtualDevInUse(e->ID) && !DeviceDialogs::confirm(LoadStringFromID(588), LoadStringFromID(1630)))
            return;
        // Marked before dropEntry, because the row holds the pointer to the stored device.
        markDeleted(deviceOf(item));
    }
    dropEntry(p);
}

void TQVirtualDeviceTree::dropEntry(int p)
{
    // Both sides lose position p. After dropping 1 of 0 to 2, the former 2 is at 1 in the tree and
    // in m_devices. The stored device is not touched.
    delete takeTopLevelItem(p);
    delete m_devices.takeAt(p);
}

// --- marks on stored devices

void TQVirtualDeviceTree::markDeleted(TQDevice* stored)
{
    if (!stored)
        return;
    // The flag's old value is saved before it is set, so that taking back restores what was there
    // and not simply false.
    m_marks.append({Mark::Delete, stored, -1, stored->VirtualDelFlag, QString()});
    stored->VirtualDelFlag = true;
}

void TQVirtualDeviceTree::markRenamed(TQDevice* stored, const QString& name)
{
    if (!stored)
        return;
    // Keeps the pending name as well, since an earlier rename may already have set one.
    m_marks.append({Mark::Rename, stored, -1, stored->VirtualNameChanged, stored->VirtualPendingName});
    stored->VirtualPendingName = name;
    stored->VirtualNameChanged = true;
}

void TQVirtualDeviceTree::markMemberDeleted(TQDevice* stored, qint64 memberId)
{
    // Found by id: the stored device's positions may no longer match its
    // row numbers once members of a deleted real device went.
    TQVirtualChannel* member = stored ? stored->GetVirtualChInfo(quint64(memberId)) : nullptr;
    if (!member)
        return;
    m_marks.append({Mark::Member, stored, memberId, member->DelFlag, QString()});
    // The setter goes by position, so the position is looked up in the stored device's own list at
    // this moment.
    stored->SetVirtualChDelFlag(int(stored->GetVirtualChsList().indexOf(member)), true);
}

void TQVirtualDeviceTree::takeBackMarks()
{
    // Newest first. After renames to B and then C, the last mark brings back B and the first the
    // state before both; in the other order B would remain.
    for (auto it = m_marks.crbegin(); it != m_marks.crend(); ++it) {
        TQDevice* stored = it->device;
        if (!stored)
            continue;
        switch (it->kind) {
        case Mark::Delete:
            stored->VirtualDelFlag = it->flag;
            break;
        case Mark::Rename:
            stored->VirtualNameChanged = it->flag;
            stored->VirtualPendingName = it->name;
            break;
        case Mark::Member:
            // Looked up again by id, as the member may have gone since it was marked.
            if (TQVirtualChannel* member = stored->GetVirtualChInfo(quint64(it->memberId)))
                member->DelFlag = it->flag;
            break;
        }
    }
    m_marks.clear();
}

// --- importing channels

int TQVirtualDeviceTree::Import(TQDevice* device, int channel, bool report)
{
    QTreeWidgetItem* current = currentItem();
    if (!current) {
        if (report)
            toast(LoadStringFromID(590));
        return -1;
    }
    // With a member row current, the import goes to the device above it.
    QTreeWidgetItem* target = current->parent() ? current->parent() : current;
    const int p = indexOfTopLevelItem(target);
    if (p < 0 || p >= m_devices.size())
        return -1;
    TQDevice* entry = m_devices.at(p);
    // Taken before the import, so that the members added by it can be told from those already
    // there.
    const int before = int(entry->GetVirtualChsList().size());
    quint64 mask = 0;
    // channel -1 imports the whole device. A positive result is the number of added channels; 0
    // and below mean that none were added.
    const int result = entry->ImportVirtualDevice(device, channel, current->parent() ? target->indexOfChild(current) : -1, mask);
    if (result > 0) {
        const QList<TQVirtualChannel*> members = entry->GetVirtualChsList();
        // New members are read from the end of the list: with 3 before and 5 now, positions 3 and
        // 4 get rows, in list order, so rows and members keep matching.
        for (int i = before; i < members.size(); ++i) {
            const int c = members.at(i)->ChannelNo;
            int number = c + 1;
            // In an import of a whole device with 17 channels including the zero channel, c 16 is
            // shown as 0.
            if (channel == -1 && device->hasZeroChannel() && c == int(device->ChannelNum) - 1)
                number = 0;
            addMemberItem(target, device, c, number);
        }
    }
    if (!report)
        return result;
    switch (result) {
    case -1:
        toast(LoadStringFromID(channel == -1 ? 590 : 591));
        break;
    case -2:
        toast(LoadStringFromID(592) + QString::number(entry->VirtualCapacity) + LoadStringFromID(593));
        break;
    case -3:
        toast(LoadStringFromID(594));
        break;
    case -4:
        toast(LoadStringFromID(595));
        break;
    // 0 passes without a notice.
    case 0:
        break;
    case 1:
        toast(LoadStringFromID(596));
        break;
    default:
        toast(QString::number(result) + LoadStringFromID(597));
        break;
    }
    return result;
}

void TQVirtualDeviceTree::ImportAll(QList<TQDevice*> devices)
{
    int stoppedAt = -1;
    for (int i = 0; i < devices.size(); ++i) {
        const int result = Import(devices.at(i), -1, false);
        // These two results end the run, and devices imported before stay. Other results, such as
        // -3 or -4, go on to the next device. Import is called without reports, so a single notice
        // follows at the end.
        if (result == -1 || result == -2) {
            stoppedAt = i;
            break;
        }
    }
    // 598 is shown only if the very first device stopped the run. Of three devices with the second
    // returning -2, stoppedAt is 1, the third is not tried and 599 is shown.
    toast(LoadStringFromID(stoppedAt == 0 ? 598 : 599));
}
