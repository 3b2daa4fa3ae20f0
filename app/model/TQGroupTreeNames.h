// Renaming the items of the group tree: a group, a channel, and a placed
// device, whose name is its device's and so goes to every placed device of
// that device. Each rename is stored, logged and announced by the model's
// modifyItemRequest.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QModelIndex;
class TQDevice;
class TQGroup;
class TQGroupDevice;
class TQGroupsModel;

class TQGroupTreeNames
{
public:
    TQGroupTreeNames(TQGroupsModel& model, const QList<TQGroup*>& groups) : m_model(model), m_groups(groups) {}

    // 0 done; -1 refused or failed, -2 invalid index, -3 another kind of
    // row. The refusals and failures are told by a toast.
    int rename(const QModelIndex& index, const QString& newName);
    // Every placed device of the stored device takes the name; the channels
    // virtual devices show of it are named after it. -1 for an id below 1
    // or a row that could not be stored.
    int renameDevice(qint64 deviceId, const QString& newName);
    // The first placed device of the virtual device takes the name; -1 when
    // it could not be stored.
    int renameVirtualDevice(TQDevice* device, const QString& name);

private:
    // Gives every placed device of the device id and the channels virtual
    // devices show of it the name; -1 at the first row not stored.
    int renameDeviceEverywhere(qint64 deviceId, const QString& name);
    // Stores a placed device's new name and tells the views and the log;
    // false (toast 489) when the row is refused.
    bool renamePlacedDevice(TQGroup* group, TQGroupDevice* placed, const QString& name);

    TQGroupsModel& m_model;
    const QList<TQGroup*>& m_groups;
};
