// The left tree of the virtual device editor: the real devices of the
// devices model with their channels, from which members are picked.
#pragma once

#include <QList>
#include <QTreeWidget>

class TQDevice;

class TQRealDeviceTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TQRealDeviceTree(QWidget* parent = nullptr);

    // The device of the current item; for a channel item also its channel
    // number in channel. Null (with a notice) when nothing is current.
    TQDevice* GetCurrentDevice(int& channel) const;
    // Every device of the tree, in tree order.
    QList<TQDevice*> GetDevicesList() const;

    // The look both trees of the editor share.
    static void setEditorLook(QTreeWidget* tree);

    // The text of a real device's channel c in the editor's trees.
    static QString channelLabel(const TQDevice* device, int c);
};
