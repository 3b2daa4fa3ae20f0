// The LAN search page: finds the devices that answer a broadcast search,
// lists them in the online devices model with their network details, and
// hands the rows the operator selects to the page that opened it. In
// edition Tavol a double-click opens the found device's network settings.
#pragma once

#include "DevinceInfo.h"

#include <Widget_DialogBase.h>

#include <QList>

class QComboBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class TQDevice;
class TQDeviceAdapter;
class TQOnlineDevicesModel;
class TqTableView;
class widget_device_modify;

class Widget_Device_Online : public Widget_DialogBase
{
    Q_OBJECT
public:
    using DevinceInfo = ::DevinceInfo;

    // kind: the adapter kind of every search start and stop (-1 for the
    // device protocol).
    Widget_Device_Online(int kind, QWidget* parent = nullptr);
    ~Widget_Device_Online() override;

    // The devices of the rows selected at the last successful Select, owned
    // by the online devices model.
    QList<TQDevice*> selection() const { return m_selection; }
    // 0 "P2P ID", 1 "IP", as Select took it.
    int loginKind() const { return m_loginKind; }
    void StopSearchOnlineDevice();

    TqTableView* table() const { return m_table; }
    QPushButton* refreshButton() const { return m_pBtnRefresh; }
    QPushButton* selectButton() const { return m_pBtnSelect; }
    QPushButton* exitButton() const { return m_pBtnExit; }
    QComboBox* loginTypeBox() const { return m_pComType; }
    // The detail fields, by object name.
    QLineEdit* field(const QString& objectName) const;
    QLabel* deviceNameLabel() const { return m_labelDevName; }
    const QList<DevinceInfo*>& details() const { return m_devInfoList; }

public slots:
    void refresh();
    void select();
    void exitOnLineDevice();
    void selectionChangedResponse(const QModelIndex& index);
    void ModifyDeviceInfo(const QModelIndex& index);
    void sendModifyInfo(void* entry);

protected:
    void customEvent(QEvent* event) override;

private:
    void CreateWidget();
    void Init();
    void SetStyle();
    void InitText();
    void createDevInfoList(const QByteArray& answer);
    void initTableView();
    void clearAllText();
    void clearDevInfoList();
    DevinceInfo* selectIndexToDevRsp(const QModelIndex& index);
    bool idRowsShown() const;

    TqTableView* m_table = nullptr;
    QItemSelectionModel* m_tableSelection = nullptr;
    QList<DevinceInfo*> m_devInfoList;
    QList<TQDevice*> m_selection;
    TQDevice* m_currentOnlineDevice = nullptr;
    int m_kind;
    QString m_addressBeforeChange;
    DevinceInfo* m_editedEntry = nullptr;
    DevinceInfo m_entryBackup;
    widget_device_modify* m_modifyDialog = nullptr;
    bool m_changeFailed = false;
    int m_loginKind = 0;

    TQDeviceAdapter* m_adapter;
    TQOnlineDevicesModel* m_model;
    bool m_searching = false;

    QLabel* m_labelDevName = nullptr;
    QLabel* m_pLabID = nullptr;
    QLabel* m_pLabLoginType = nullptr;
    QComboBox* m_pComType = nullptr;
    QList<QLineEdit*> m_fields;
    QPushButton* m_pBtnRefresh = nullptr;
    QPushButton* m_pBtnSelect = nullptr;
    QPushButton* m_pBtnExit = nullptr;
};
