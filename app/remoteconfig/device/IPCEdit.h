// The IP channel edit dialog: one channel's camera (address, netmask, port,
// user, password and, in edition BOMRIK, its protocol) edited on a copy of
// its 448-byte record. OK hands the record back with result 1 unless a text
// is refused: an address another channel in use has (however written), a
// text that is no address, or a netmask that is not four numbers 0 to 255
// keep the dialog open with a message naming the field.
#pragma once

#include "IpcDialogForm.h"
#include "IpcRules.h"

#include <Widget_DialogBase.h>

#include <QVector>

class PageQuestions;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class IPCEdit : public Widget_DialogBase
{
    Q_OBJECT
public:
    // The channel's record, the device's protocol mask and custom-protocol
    // flag, the custom protocols' names (the recorder's sixteen entries)
    // and whether the protocol is written (edition BOMRIK); a refusal is
    // told through the page's questions.
    IPCEdit(const QByteArray& record, quint32 protocolMask, bool customProtocols, const QStringList& customNames,
            bool writesProtocol, PageQuestions& questions, QWidget* parent = nullptr);

    // The page's whole channel list, the entry being edited and the
    // channels' names, for the address test.
    void setCurrentIPCInfo(const IpcDialogForm::Channels& channels);

    QLineEdit* m_pEditChannel;
    QLineEdit* m_pEditChAlias;
    QComboBox* m_pComAliasPos;
    QLineEdit* m_pEditIP;
    QLineEdit* m_pEditNetmask;
    QLineEdit* m_pEditPort;
    QComboBox* m_pComProtocol;
    QLineEdit* m_pEditUser;
    QLineEdit* m_pEditPwd;
    QPushButton* m_pBtnOK;
    QPushButton* m_pBtnCancel;

public slots:
    void OnClickOk();
    void OnClickCancel();

private:
    void InitText(quint32 protocolMask, bool customProtocols, const QStringList& customNames);
    void SetInfo();

    QByteArray m_record;
    IpcDialogForm::Channels m_channels;
    bool m_writesProtocol;
    QString m_shownAlias, m_shownUser, m_shownPassword;
    int m_shownPosition = 0;
    PageQuestions& m_questions;
};
