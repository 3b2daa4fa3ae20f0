// The SMTP half of the e-mail page (page index 10), held by
// Email_And_EmailSchedulePage: one EmailRecord, whose bytes the device's
// generation does not show go back as read. Devices of the newer e-mail settings (bit
// 4 of login-reply byte 287) show three receivers and the user and test
// with 413; the others one receiver and test with 301. The test request
// carries the typed password; it is never logged or shown.
#pragma once

#include "EmailRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>
#include <RemoteTestRole.h>

#include <memory>

class NetTestRole;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

class EmailPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    explicit EmailPage(QWidget* parent);
    ~EmailPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;

    QVector<RemoteTestRole*> remoteTests() override;
    // started: 0 the test went out; 1 a field it needs is empty (the page
    // said which) or it could not be sent.
    void OnBtnEMailTest(RemoteTestRole::Started started);
    // The Cancel button stops nothing on the device: started(1).
    void OnBtnCancel(RemoteTestRole::Started started) { started(1); }
    void emailStopTest();

    bool newSettings() const { return m_new; }
    // The device keeps e-mail schedules (also on a camera, which shows no
    // button for them).
    bool scheduleSupported() const { return m_schedule.supported; }

    ComboBox* enable;
    QPushButton* scheduleButton;
    ComboBox* encryption;
    LineEdit* port;
    LineEdit* server;
    LineEdit* user;
    LineEdit* sender;
    LineEdit* password;
    LineEdit* receiver1;
    LineEdit* receiver2;
    LineEdit* receiver3;
    ComboBox* interval;
    QPushButton* testButton;
    QPushButton* cancelButton;
    QGroupBox* group;
    QLabel* encryptionLabel;
    QLabel* passwordLabel;

public slots:
    void disableChose(int index);

protected:
    void recordsShown() override;
    void recordsStored() override;
    PageResult checkBeforeSave() override;
    void customEvent(QEvent* event) override;

private:
    class CancelRole;
    void startRead(Done done, bool defaults);

    ParamRecords& m_email;
    std::unique_ptr<NetTestRole> m_test;
    std::unique_ptr<CancelRole> m_cancel;
    QFormLayout* m_form;
    QLabel* m_rowLabels[8] = {};
    EmailRules::Schedule m_schedule;
    bool m_new = false;
    bool m_filledFromDevice = false;
    TypedInput m_typed;
};
