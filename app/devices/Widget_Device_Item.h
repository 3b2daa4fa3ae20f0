// One device on the device import page: a title bar (state, name, buttons)
// over the rows of the device's channels, collapsed until expanded. For a
// virtual device the rows are its member channels, each labelled with the
// real device it comes from. The operator chooses what to import here: the
// whole device (a click on the title bar) or some of its channels.
//
// An item is a small record of the list that shows it (Widget_Device_Items,
// a view over its items): what it shows is read from its device when the
// view draws it, and only what the operator chose (the device, the rows'
// connection marks, the title bar's look) is kept here. A list of 100,000
// devices costs a few hundred bytes a device, not a panel of widgets each.
#pragma once

#include <QBitArray>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <initializer_list>

class TQDevice;
class TQGroupChannel;
class Widget_Device_Items;

class Widget_Device_Item
{
public:
    static constexpr int RowHeight = 20;

    Widget_Device_Item(TQDevice* device, Widget_Device_Items* owner);
    ~Widget_Device_Item();
    Widget_Device_Item(const Widget_Device_Item&) = delete;
    Widget_Device_Item& operator=(const Widget_Device_Item&) = delete;

    // The device shown; null once it was destroyed.
    TQDevice* getDevice() const { return m_device; }
    // Its record id, taken when the item was made.
    qint64 deviceId() const { return m_deviceId; }
    Widget_Device_Items* owner() const { return m_owner; }

    // The whole device is chosen for import.
    bool isDevChecked() const { return m_devChecked; }
    void setDevChecked(bool on) { m_devChecked = on; }
    bool isExpanded() const;
    // The title bar shows the item selected.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // What the item shows: its rows (as many as the channels when the rows
    // were last made), each row's text and connection (as of the last
    // refresh), the title bar's name with the channel count, its state icon
    // ("device", "device-offline", "device-logout") and its tooltip.
    int rowCount() const { return int(m_connected.size()); }
    QString rowText(int row) const;
    bool rowConnected(int row) const { return row >= 0 && row < m_connected.size() && m_connected.testBit(row); }
    QString nameText() const;
    QString stateIcon() const { return m_stateIcon; }
    QString toolTip() const;
    // The title bar's buttons: shown while the mouse is over the bar; the
    // configuration button only where the program has the dialog.
    bool modifyEnabled() const { return m_modifyEnabled; }
    bool deleteEnabled() const { return m_deleteEnabled; }
    bool remoteEnabled() const { return m_remoteEnabled; }

    // Rows for the device: made anew (create) or refreshed in place; then
    // the name and the state icon.
    void updateItem(TQDevice* device, bool create);
    // After the device changed: its state, and the rows again when the
    // channel count changed.
    void updateItem();
    // The selected rows as new channel objects without parent, owned by the
    // caller; empty when none is selected.
    QList<TQGroupChannel*> getCurrentGroupChannel() const;

    // This device alone, as a plain click on the title bar; callers pass -1.
    void setCurrentItemSelect(int channel);
    void setDefautColor() { setSelected(false); }
    void setChannelListItemUnChecked();
    void devMngForImportDev();

    // Virtual devices.
    void UpdateVirtualChannels(TQDevice* edited);
    void updateVirtualDeviceIcon(TQDevice* real);
    // Drops the members that lie on the given real devices (by pointer, or
    // by record id for devices already destroyed). True when every member
    // goes: the owner then deletes the whole virtual device.
    bool deleteVirtualChannels(const QList<TQDevice*>& devices, const QList<qint64>& ids = {});

    // Whether a channel is connected: by its per-channel record when the
    // device keeps them and is of one of the kinds given, else by the
    // device's status.
    static bool channelConnected(const TQDevice* device, int channel, std::initializer_list<int> kinds);

    // Expand and collapse the channel rows, and toggle them (the title
    // bar's double click).
    void showDevice();
    void show();
    void hide();
    void showDeviceFroDoubleClick() { showDevice(); }
    // The title bar's buttons.
    void deleteDevice();
    void modifyDevice();
    void deviceRemoteConfig();
    void curuserChangeRes() { devMngForImportDev(); }
    void deviceLoginStatus(bool ok);
    // The mouse came over the item, or left it.
    void entered();
    void left();

private:
    void setRowState(int row, bool connected);
    void setStateIcon(const TQDevice* device);
    void setRemoteByRule();
    void followLogin();
    void changed();

    TQDevice* m_device;
    qint64 m_deviceId;
    Widget_Device_Items* m_owner;
    QBitArray m_connected;
    QString m_stateIcon;
    QMetaObject::Connection m_destroyed;
    QMetaObject::Connection m_login;
    bool m_devChecked = false;
    bool m_selected = false;
    bool m_modifyEnabled = false;
    bool m_deleteEnabled = false;
    bool m_remoteEnabled = false;

    friend class Widget_Device_Items;
};
