// The network settings of a device found by the LAN search: address (when
// the device lets it change), gateway and mask (shown, still checked), web
// and media port, and the device's user name and password that authorise
// the change. Modify writes them into the search page's entry and asks the
// page to send them.
#pragma once

#include "DevinceInfo.h"

#include <Widget_DialogBase.h>

class QLabel;
class QLineEdit;
class QPushButton;

class widget_device_modify : public Widget_DialogBase
{
    Q_OBJECT
public:
    widget_device_modify(QWidget* parent, DevinceInfo* entry);

    static bool isValidAddress(const QString& text);

    QLineEdit* addressEdit() const { return m_EditIP; }
    QLineEdit* gatewayEdit() const { return m_EditGateWay; }
    QLineEdit* maskEdit() const { return m_EditNetMask; }
    QLineEdit* webPortEdit() const { return m_EditWebPort; }
    QLineEdit* mediaPortEdit() const { return m_EditMediaPort; }
    QLineEdit* nameEdit() const { return m_EditName; }
    QLineEdit* passwordEdit() const { return m_EditPwd; }
    QPushButton* modifyButton() const { return m_btnModify; }
    QPushButton* cancelButton() const { return m_btnCancel; }

    int rejectResult() const override { return -1; }

signals:
    void ModifyClicked(void* entry);

public slots:
    void Modify();
    void cancel();

private:
    void CreateWidget();
    void InitText();

    DevinceInfo* m_entry;
    QLabel* m_labels[7] = {};
    QLineEdit* m_EditIP = nullptr;
    QLineEdit* m_EditGateWay = nullptr;
    QLineEdit* m_EditNetMask = nullptr;
    QLineEdit* m_EditWebPort = nullptr;
    QLineEdit* m_EditMediaPort = nullptr;
    QLineEdit* m_EditName = nullptr;
    QLineEdit* m_EditPwd = nullptr;
    QPushButton* m_btnModify = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
