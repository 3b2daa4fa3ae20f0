// One device on the device import page: a title bar (state, name, buttons)
// over the list of the device's channels, collapsed until expanded. For a
// virtual device the rows are its member channels, each labelled with the
// real device it comes from. The operator chooses what to import here: the
// whole device (a click on the title bar) or some of its channels.
#pragma once

#include <QList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QLabel;
class QVBoxLayout;
class TQDevice;
class TQGroupChannel;
class Ui_Widget_Device_Item;
class Widget_Device_Item_TitleBar;
class Widget_Device_Items;

class Widget_Device_Item : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 20;

    // owner: the Widget_Device_Items that shows the item.
    Widget_Device_Item(TQDevice* device, QObject* owner, QWidget* parent = nullptr);
    ~Widget_Device_Item() override;

    // The device shown; null once it was destroyed.
    TQDevice* getDevice() const { return m_device; }
    // Its record id, taken when the item was made.
    qint64 deviceId() const { return m_deviceId; }
    Widget_Device_Items* owner() const { return m_owner; }

    // The whole device is chosen for import.
    bool isDevChecked() const { return m_devChecked; }
    void setDevChecked(bool on) { m_devChecked = on; }
    bool isExpanded() const { return m_expanded; }

    Widget_Device_Item_TitleBar* titleBar() const { return m_titleBar; }
    QListWidget* channelList() const { return m_channelList; }
    QPushButton* modifyButton() const { return m_modify; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* remoteButton() const { return m_remote; }
    QLabel* nameLabel() const { return m_name; }

    // Rows for the device: made anew (create) or refreshed in place; then
    // the name label and the state icon.
    void updateItem(TQDevice* device, bool create);
    // After the device changed: its state, and the rows again when the
    // channel count changed.
    void updateItem();
    // The selected rows as new channel objects without parent, owned by the
    // caller; empty when none is selected.
    QList<TQGroupChannel*> getCurrentGroupChannel() const;

    // This device alone, as a plain click on the title bar; callers pass -1.
    void setCurrentItemSelect(int channel);
    void setDefautColor();
    void setChannelListItemUnChecked();
    void devMngForImportDev();

    // Virtual devices.
    void UpdateVirtualChannels(TQDevice* edited);
    void updateVirtualDeviceIcon(TQDevice* real);
    // Drops the members that lie on the given real devices (by pointer, or
    // by record id for devices already destroyed). True when every member
    // goes: the owner then deletes the whole virtual device.
    bool deleteVirtualChannels(const QList<TQDevice*>& devices, const QList<qint64>& ids = {});

    void showDeviceFroDoubleClick() { showDevice(); }

    // Whether a channel is connected: by its per-channel record when the
    // device keeps them and is of one of the kinds given, else by the
    // device's status.
    static bool channelConnected(const TQDevice* device, int channel, std::initializer_list<int> kinds);

signals:
    void deleteVirtualDeviceRequest(TQDevice* device);
    void modifyVirtualDeviceRequest();

public slots:
    void showDevice();
    void deleteDevice();
    void modifyDevice();
    void deviceRemoteConfig();
    // Expand and collapse the channel list (the item itself stays shown).
    void show();
    void hide();
    void curuserChangeRes();
    void deviceLoginStatus(bool ok);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setRow(int row, bool create, const QString& text, bool connected);
    void updateNameLabel();
    void setRemoteByRule();
    void followLogin();
    void deviceDestroyed();

    TQDevice* m_device;
    qint64 m_deviceId;
    Widget_Device_Items* m_owner;
    bool m_devChecked = false;
    bool m_expanded = false;
    Ui_Widget_Device_Item* m_ui;
    Widget_Device_Item_TitleBar* m_titleBar;
    QListWidget* m_channelList;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_remote = nullptr;
    QLabel* m_name = nullptr;
};
