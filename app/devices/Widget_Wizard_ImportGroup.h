// The device import page: the device items beside the group tree. The
// operator adds devices (by hand, from a LAN search, as virtual devices),
// imports checked devices or selected channels into the group or group
// device selected in the tree, imports all, sorts, carries the device list
// to and from "Device.xml" and, in one edition, asks every device for its
// status reports. The main window shows it as the page "import"; the
// first-run wizard embeds a second one.
#pragma once

#include <PageKind.h>
#include <TQDevice.h>

#include <QFrame>
#include <QItemSelection>
#include <QList>

#include <functional>

class QTimer;
class GroupView;
class QItemSelectionModel;
class Ui_Widget_Wizard_ImportGroup;
class Widget_Device_Items;

class Widget_Wizard_ImportGroup : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_Wizard_ImportGroup(QWidget* parent = nullptr);
    ~Widget_Wizard_ImportGroup() override;

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }

    Ui_Widget_Wizard_ImportGroup* form() const { return ui; }
    Widget_Device_Items* deviceItems() const { return m_pDeviceListItem; }
    GroupView* groupTree() const { return m_tree; }
    QTimer* reportTimer() const { return m_reportTimer; }

    // Where the device list is written: the home folder's "Device.xml".
    static QString exportPath();
    // The file the import reads; a dialog by default (tests choose it).
    void setImportFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

public slots:
    void refresh(QList<TQDevice*> devices, int code);
    void showall();
    void hideall();
    void showOnlineDev();
    void addDevice();
    void import();
    void importAll();
    void currentIndexChangedResponse(int index);
    void selectionChangedResponse(const QItemSelection& selected, const QItemSelection& deselected);
    void treeItemGroupDevMapToRealDev(const QModelIndex& index);
    void curuserChangeRes();
    void addVirtualDevice();
    void modifyVirtualDeviceRequest();
    void exportDevice();
    void importDevice();
    void ExportReport();
    void OnTimeOut();
    void StopTimer();
    void SortClicked();
    void GroupSortClicked();

private:
    void defaultAddGroup();
    void Init();
    void CreateConnection();
    void InitText();
    void AddComboboxItem();
    void Widget_Wizard_CreateIcon();
    void importDeviceMngRightCheck();
    QString chooseImportFile();
    bool mayOperateDevices() const;
    bool mayOperateGroups() const;

    Ui_Widget_Wizard_ImportGroup* ui;
    Widget_Device_Items* m_pDeviceListItem = nullptr;
    GroupView* m_tree = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QTimer* m_reportTimer = nullptr;
    bool m_modify = false;
    std::function<QString()> m_chooseFile;
};
