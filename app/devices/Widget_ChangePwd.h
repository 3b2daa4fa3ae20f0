// The forced change of a device's factory password: asks for a new one
// twice, reads the device's user accounts, puts the new password into the
// first account and sends the list back. On success the frame gets a copy
// of the device carrying the new password (flag 3), which the opener stores
// through the devices model.
#pragma once

#include <Widget_DialogBase.h>

#include <QByteArray>
#include <QList>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TQDevice;
class TQDeviceAdapter;
class TQDeviceCallGate;

class Widget_ChangePwd : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr quint32 UsersParamType = 505;
    static constexpr int HeaderSize = 48;
    static constexpr int UserRecordSize = 272;
    static constexpr int MaxPasswordLength = 6;

    Widget_ChangePwd(QObject* device, QWidget* parent = nullptr);
    ~Widget_ChangePwd() override;

    void setDefaultFouce();
    bool CheckInput();
    bool SetUserInfo();

    // The new password into a user record: the text and zero bytes at 8 to
    // 14 and again at 16 to 22 (bytes 15 and 23 as the device sent them),
    // and the password-in-use byte 34 set.
    static void writePassword(QByteArray& record, const QByteArray& password, const QByteArray& confirmation);

    QLineEdit* newPasswordEdit() const { return m_Edit_NewPwd; }
    QLineEdit* confirmEdit() const { return m_Edit_ConfirmPwd; }
    QPushButton* okButton() const { return m_Btn_OK; }
    QPushButton* cancelButton() const { return m_Btn_Cancel; }
    // The dialog's copy of the device (null once handed to the frame).
    TQDevice* deviceCopy() const { return m_device; }

    int rejectResult() const override { return -1; }

public slots:
    void OnModifyPwd();
    void OnCancel();

private:
    void CreateWidget();
    void SetStyle();
    void InitText();
    void refuse(QLineEdit* field, int text);
    bool queryUsers();

    QList<QByteArray> m_users;
    QByteArray m_header;
    TQDevice* m_device;
    // The original device's session: the exchanges go through its gate, so
    // that a logout meanwhile waits for them and then finds the gate closed.
    std::shared_ptr<TQDeviceCallGate> m_gate;
    TQDeviceAdapter* m_adapter = nullptr;

    QLabel* m_Lable_Info = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLineEdit* m_Edit_NewPwd = nullptr;
    QLineEdit* m_Edit_ConfirmPwd = nullptr;
    QPushButton* m_Btn_OK = nullptr;
    QPushButton* m_Btn_Cancel = nullptr;
};
