// The device list page: the table of every stored device with Add, Add
// found devices, Modify, Delete and Remote configuration above it. It keeps
// no device data of its own: the table is the devices model, every change
// goes through it, and the current user's rights decide what works.
#pragma once

#include <PageKind.h>

#include <QFrame>

class QItemSelection;
class QItemSelectionModel;
class TQDevice;
class Ui_Widget_DeviceManagement;

class Widget_DeviceManagement : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_DeviceManagement(QWidget* parent = nullptr);
    ~Widget_DeviceManagement() override;

    // The window whose tab row shows the page.
    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }

    Ui_Widget_DeviceManagement* form() const { return ui; }

public slots:
    void addDevice();
    void showOnlineDevice();
    void modifyDevice();
    void deleteDevice();
    void remoteConfiguration();
    void searchDevice(const QString& text);
    void selectionChangedResponse(const QItemSelection& selected, const QItemSelection& deselected);
    void curuserChangeRes();
    void deviceLoginStatus(bool ok);

private:
    void Init();
    void CreateConnection();
    void DeviceManagementRightCheck();
    void SetStyle();
    void InitText();

    bool mayOperate() const;
    bool mayConfigure(TQDevice* device) const;
    TQDevice* currentDevice() const;
    void followLogin(TQDevice* device);
    // The found devices as a new device each (copies), handed to the model.

    Ui_Widget_DeviceManagement* ui;
    QItemSelectionModel* m_selection = nullptr;
};
