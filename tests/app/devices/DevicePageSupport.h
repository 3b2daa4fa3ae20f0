// Helpers of the device page tests: running an action on the next modal
// frame once it is up, answering a question box, filling the add dialog,
// selecting rows of the device list page, a stand-in configuration dialog,
// and finding a device of the devices model by name.
#pragma once

#include "NextModal.h"
#include "ui_Widget_Device_Add.h"
#include "ui_Widget_DeviceManagement.h"

#include <Dialog_Base.h>
#include <ShellDialogs.h>
#include <Widget_DeviceManagement.h>
#include <Widget_Device_Add.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <Widget_ConfirmBox.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include <functional>

inline void answerBox(Dialog_Base* frame, bool yes)
{
    auto* box = qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget());
    if (!box) {
        frame->closeDialog();
        return;
    }
    (yes ? box->yesButton() : box->cancelButton())->click();
}

inline TQDevicesModel* devices()
{
    return Model_ServiceLocator::getDevices();
}

inline TQDevice* deviceNamed(const QString& name)
{
    for (TQDevice* d : devices()->toDeviceList())
        if (d->Name == name)
            return d;
    return nullptr;
}

inline // A virtual device with the members (real device, channel) in order, stored
// through the model.
TQDevice* storeVirtual(const QString& name, const QList<QPair<TQDevice*, int>>& members)
{
    auto* v = new TQDevice;
    v->Name = name;
    v->IsVirtualDevice = true;
    for (const auto& m : members) {
        quint64 mask = 0;
        v->ImportVirtualDevice(m.first, m.second, 0, mask);
    }
    if (devices()->addDevice(v, false) != 0) {
        delete v;
        return nullptr;
    }
    return v;
}

class RemoteConfigStandIn : public ShellDialogs
{
public:
    bool offersRemoteConfig() const override { return true; }
    void runRemoteConfig(TQDevice* device) override { opened.append(device); }
    QList<TQDevice*> opened;
};

inline void select(Widget_DeviceManagement& page, const QStringList& wanted)
{
    QTableView* table = page.form()->m_pDeviceTable;
    table->selectionModel()->clear();
    QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!wanted.contains(model->index(row, TQDevicesModel::NameColumn).data().toString()))
            continue;
        table->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::Select
                                                                          | QItemSelectionModel::Rows);
    }
}

// Fills the add dialog of the frame and presses Add.
inline void fillAndAdd(Dialog_Base* frame, const QStringList& fields)
{
    auto* dialog = qobject_cast<Widget_Device_Add*>(frame->getMainWidget());
    QVERIFY(dialog);
    Ui_Widget_Device_Add* ui = dialog->form();
    const QList<QLineEdit*> edits{ui->NknlineEdit, ui->IpAddresslineEdit, ui->PortlineEdit, ui->UserNamelineEdit,
                                  ui->PassWordlineEdit};
    for (int i = 0; i < fields.size(); ++i)
        if (edits[i]->isEnabled() && !fields[i].isNull())
            edits[i]->setText(fields[i]);
    ui->m_pBtnAdd->click();
}

