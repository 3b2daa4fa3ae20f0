// The manual add dialog: one camera entered by hand for a free channel. OK
// hands back a new 448-byte record (address, netmask, port, protocol, user
// and password; all else zero) with result 1 once the address is four
// dotted numbers that no other channel in use has, the port (when given) a
// number of 0 to 65535, the user name not empty and the netmask four numbers
// 0 to 255; other input is refused in a box naming its field.
#pragma once

#include "IpcDialogForm.h"

#include <Widget_DialogBase.h>

#include <QStringList>

class PageQuestions;
class QComboBox;
class QLineEdit;
class QPushButton;

class IPCAdd : public Widget_DialogBase
{
    Q_OBJECT
public:
    // A refusal is told through the page's questions.
    IPCAdd(quint32 protocolMask, bool customProtocols, const QStringList& customNames, PageQuestions& questions,
           QWidget* parent = nullptr);

    // The page's whole channel list and the channels' names, for the
    // address test.
    void setCurrentIPCInfo(const IpcDialogForm::Channels& channels) { m_channels = channels; }

    QLineEdit* m_pEditIP;
    QLineEdit* m_pEditPort;
    QComboBox* m_pComProtocol;
    QLineEdit* m_pEditName;
    QLineEdit* m_pEditPwd;
    QLineEdit* m_pNetmask;
    QPushButton* m_pBtnOK;
    QPushButton* m_pBtnCancel;

public slots:
    void OnClickOk();
    void OnClickCancel();

private:
    PageQuestions& m_questions;
    IpcDialogForm::Channels m_channels;
};
