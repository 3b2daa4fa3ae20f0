// The virtual device editor: real devices and their channels on the left,
// the virtual devices and their members on the right. Nothing is stored
// here: Yes hands the edited devices over in a VirtualDevicesResult, any
// other end takes back what the editor marked.
#pragma once

#include <Widget_DialogBase.h>

#include <QList>

#include <memory>

class QTreeWidgetItem;
class TQDevice;
class Ui_Widget_Device_Add_Virtual;

// The editor's result: the virtual devices in tree order; the receiver owns
// them (stored ones are edited copies, new ones have the id -1).
class VirtualDevicesResult : public QObject
{
    Q_OBJECT
public:
    explicit VirtualDevicesResult(const QList<TQDevice*>& list)
        : devices(list)
    {
    }
    QList<TQDevice*> devices;
};

class Widget_Device_Add_Virtual : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Device_Add_Virtual(QWidget* parent = nullptr);
    ~Widget_Device_Add_Virtual() override;

    int rejectResult() const override { return ResultCancel; }
    Ui_Widget_Device_Add_Virtual* form() const { return m_ui.get(); }

private slots:
    void OnImport();
    void OnImportAll();
    void OnRightTreeItemClicked(QTreeWidgetItem* item, int column);
    void OnYes();
    void OnCancel();

private:
    std::unique_ptr<Ui_Widget_Device_Add_Virtual> m_ui;
};
