// The one form for a device's settings: name, address or ID, port, user name
// and password. It checks the input, derives how the address is reached and
// hands a filled device object back to its opener, which stores it through
// the devices model (adding), applies and frees it (modifying), or ignores it
// (the LAN-search flows, which work on the found devices).
#pragma once

#include <Widget_DialogBase.h>

class QLineEdit;
class QKeyEvent;
class TQAppSettings;
class TQDevice;
class Ui_Widget_Device_Add;

class Widget_Device_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The longest device name the field takes: the names the devices give
    // themselves hold at most 32 characters, the lists and trees show names
    // in columns sized for that, and the group devices and channels made
    // from a device carry its name on.
    static constexpr int kNameMax = 32;

    // 0: one device, every check. 1: only the user name and password that
    // several found devices share.
    enum Mode { SingleDevice = 0, SharedAccount = 1 };

    // device: a TQDevice* to modify (the dialog works on a copy), or null to
    // add one.
    Widget_Device_Add(QObject* device, QWidget* parent = nullptr, int mode = SingleDevice);
    ~Widget_Device_Add() override;

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    bool isModify() const { return m_modify; }
    // The dialog's own device (owned until Add hands it over).
    TQDevice* device() const { return m_device; }
    Ui_Widget_Device_Add* form() const { return m_ui; }

    // The input check; true when the device was filled.
    bool checkInput();

    // For the LAN-search flows.
    void setIp(const QString& address);
    void setPort(int port);
    void setChannelNum(int count);
    void setFactory(int index, bool disable);
    void DisableAddressEdit();
    void DisablePortEdit();
    void DisableNameEdit();
    QString getNKNameEditStr() const;
    QString getUserNameEditStr() const;
    QString getPassWordEditStr() const;

    void setDefaultFouce();
    void setNickNameEditFouce();
    void setAddOnlineDevDialogFouce();

public slots:
    void addDevice();
    void cancel();
    void deviceboxtip(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitText();
    void SetStyle();
    void Init();
    void refuse(QLineEdit* field, const QString& text);

    Ui_Widget_Device_Add* m_ui;
    TQDevice* m_device;
    bool m_modify;
    bool m_handedOver = false;
    int m_mode;
    TQAppSettings* m_settings;
};
