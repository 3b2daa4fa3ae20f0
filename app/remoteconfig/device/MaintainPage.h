// The maintenance page: the device's automatic reboot schedule (one
// 272-byte record of parameter 525, sent back with the controls' bytes
// changed), the reboot of the device (device-side test 303) and, on
// recorders with IP channels in editions Tavol and VUPO, of chosen IP
// cameras (test 329). Both reboots share one answer, which the dialog body
// shows.
#pragma once

#include "MaintainRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <RemoteTestRole.h>

#include <QVector>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

class MaintainPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int RebootType = 303;
    static constexpr int RebootIpcType = 329;
    static constexpr unsigned RebootIpcTimeoutMs = 10000;

    explicit MaintainPage(QWidget* parent);
    ~MaintainPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;

    // The two reboots share one answer.
    QVector<RemoteTestRole*> remoteTests() override;
    RemoteTestAnswer& answer() { return m_answer; }

    // started: 0 the reboot went out, 1 it could not, 2 the operator
    // declined.
    void OnBtnInstantReboot(RemoteTestRole::Started started);
    void OnBtnInstantRebootIPC(RemoteTestRole::Started started);
    // Withdraws the page from the answers of every reboot it started.
    void InstantRebootStop();

    ComboBox* onOff;
    ComboBox* mode;
    ComboBox* day;
    TimeEdit* time;
    ComboBox* amPm;
    QLabel* userLabel;
    ComboBox* user;
    QPushButton* rebootButton;
    QGroupBox* channelGroup;
    QVector<CheckBox*> channelBoxes; // channels 1 to 32
    QPushButton* rebootIpcButton;

public slots:
    void disableChose(int index);
    void timeChose(int mode);

protected:
    void recordsShown() override;
    void customEvent(QEvent* event) override;

private:
    class Reboot;

    MaintainRules::Device device() const;
    bool twelveHour() const;
    void restartUserInfo(const FieldBytes& users);
    // Takes over a reboot a closed dialog left waiting, if one was; then
    // then().
    void takeOverReboot(std::function<void()> then);
    // The password again and a confirmation; false when the operator
    // declined.
    bool confirmed();
    void send(int type, const QByteArray& request, unsigned timeoutMs, RemoteTestRole::Started started);

    ParamRecords& m_maintain;
    RemoteTestAnswer m_answer;
    bool m_rebootTaken = false; // the last take-over found a reboot waiting
    Reboot* m_reboot;
    Reboot* m_rebootIpc;
    // The reboot types whose answers still reach this page.
    QVector<int> m_listening;
    int m_lastType = 0;
    int m_hourForm = 0;          // MaintainRecord::TwelveHour as received
    bool m_usersOffered = false; // MaintainRecord::UsersOffered as received
};
