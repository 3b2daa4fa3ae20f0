/*
 * Fills a tree once, on construction, with the real devices and their channels and answers which
 * of them is picked. A device row carries its TQDevice pointer under Qt::UserRole; a channel row
 * carries no data, as its position under the device is its channel number. The devices belong to
 * the model and are not freed here.
 */
#include "TQRealDeviceTree.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>

#include <QHeaderView>

namespace {

// Devices of this kind report each channel's connection on its own.
constexpr int PerChannelStateKind = 3;

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

} // namespace

TQRealDeviceTree::TQRealDeviceTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setEditorLook(this);

    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    if (!devices)
        return;
    for (TQDevice* device : devices->toDeviceList()) {
        // Virtual devices cannot be members here, and a device without channels offers nothing to
        // pick.
        if (device->IsVirtualDevice || device->ChannelNum == 0)
            continue;
        const bool online = device->devStatus() == TQDevice::DEV_ONLINE;
        auto* item = new QTreeWidgetItem(this, {device->Name});
        item->setData(0, Qt::UserRole, QVariant::fromValue(device));
        item->setIcon(0, icon(online ? "device" : "device-offline"));
        // With per-channel reporting a channel can show as connected although its device row shows
        // offline.
        const bool reachable = online || device->devKind() == PerChannelStateKind;
        for (int c = 0; c < int(device->ChannelNum); ++c) {
            auto* channel = new QTreeWidgetItem(item, {channelLabel(device, c)});
            // State 2 is connected. A device without channel information counts as connected here,
            // which leaves the choice to reachable.
            const bool connected = !device->hasChannelInfo() || device->channelConnectState(c) == 2;
            channel->setIcon(0, icon(connected && reachable ? "channel" : "channel-disconnect"));
        }
    }
}

void TQRealDeviceTree::setEditorLook(QTreeWidget* tree)
{
    tree->header()->hide();
    tree->setAnimated(true);
    tree->setDragEnabled(false);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setIconSize(QSize(25, 25));
}

QString TQRealDeviceTree::channelLabel(const TQDevice* device, int c)
{
    // A device's zero channel (its composite stream) is its last and reads 0.
    const bool zero = device->hasZeroChannel() && c == int(device->ChannelNum) - 1;
    // With 17 channels including the zero channel, c 16 reads 0 and c 0 reads 1; without a zero
    // channel c 16 reads 17.
    return LoadStringFromID(1489) + QString::number(zero ? 0 : c + 1);
}

TQDevice* TQRealDeviceTree::GetCurrentDevice(int& channel) const
{
    const QTreeWidgetItem* item = currentItem();
    if (!item) {
        if (Model_MsgHelper* msg = Msg())
            *msg << LoadStringFromID(531);
        return nullptr;
    }
    if (const QTreeWidgetItem* parent = item->parent()) {
        // indexOfChild takes a non-const pointer but changes nothing. For a device row channel is
        // left untouched, so the caller sets it beforehand to tell the two cases apart.
        channel = parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
        return parent->data(0, Qt::UserRole).value<TQDevice*>();
    }
    return item->data(0, Qt::UserRole).value<TQDevice*>();
}

QList<TQDevice*> TQRealDeviceTree::GetDevicesList() const
{
    QList<TQDevice*> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i)->data(0, Qt::UserRole).value<TQDevice*>();
    return out;
}
