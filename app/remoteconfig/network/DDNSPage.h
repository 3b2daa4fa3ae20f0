// The DDNS page (page index 12): the device's dynamic-DNS settings, one
// 176-byte record (parameter type 512, DdnsRecord.h): the host, user and
// password, the masks of the providers the device offers, the provider, the
// switch, the user login and the device's DDNS ID; the other bytes go back
// as read. Providers 18, 23 and 44 work with the ID, shown read-only in the
// host field; the host and the ID typed for each mode survive switching
// providers. The page offers the DDNS test (302) and, in edition Tavol, the
// ID request (403), which first makes sure the device's first user has a
// password. The password is never logged.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <RemoteTestRole.h>

#include <functional>
#include <memory>

class NetTestRole;
class QLabel;
class QPushButton;

class DDNSPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int TestType = 302;
    static constexpr int GetIdType = 403;

    explicit DDNSPage(QWidget* parent);
    ~DDNSPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;

    QVector<RemoteTestRole*> remoteTests() override;
    void OnBtnDDNSTest(RemoteTestRole::Started started);
    // started: 0 the request went out, or the users are being read first;
    // 1 not.
    void OnGetButtonClicked(RemoteTestRole::Started started);
    void DDNSStopTest();
    void DDNSStopGet();

    bool hostMode() const { return m_hostMode; }
    // The provider of the list's current entry (0 for an entry without one).
    int provider() const;

    GroupBox* group;
    ComboBox* providers;
    QLabel* hostLabel;
    LineEdit* host;
    QLabel* suffix;
    QPushButton* getButton;
    QLabel* userLabel;
    LineEdit* user;
    LineEdit* password;
    QPushButton* testButton;
    QLabel* loginLabel;
    ComboBox* login;
    // Shown only, on the editions and language that name the device by its
    // ID; never hidden again once shown.
    QLabel* deviceIdLabel;
    LineEdit* deviceId;
    QLabel* registrationLabel;
    LineEdit* registration;

private slots:
    void OnCbnSelchangeComboAddress();
    void OnBnClickedCheckDdns();
    void OnUserLoginComboxChange();

protected:
    bool offersDefaults() const override { return true; }
    void recordsShown() override;
    PageResult checkBeforeSave() override;
    void recordsStored() override;
    void customEvent(QEvent* event) override;

private:
    void HideCtrls(bool hostMode);
    // Fills the list from the masks held and chooses the provider.
    void showProviders(int chosen);
    void showDeviceId(const QByteArray& record);
    // The host and the ID as typed, whichever the field shows now.
    QString shownHost() const;
    QString shownId() const;
    // Takes over the tests a closed dialog left waiting, then then(whether
    // one was).
    void attachPendingTests(std::function<void(bool attached)> then);
    void getIdAfterUsers(PageResult result);
    void getIdNotGiven();
    bool fixedList() const;

    ParamRecords& m_ddns;
    ParamRecords& m_users;
    std::unique_ptr<NetTestRole> m_test;
    std::unique_ptr<NetTestRole> m_getId;
    int m_variant = 0;
    bool m_hostMode = true;
    bool m_hostTextFresh = true;
    bool m_idTextFresh = true;
    QString m_savedHostText;
    QString m_savedIdText;
    QString m_readHost;
    QString m_readId;
    int m_offered[2] = {};
    QLabel* m_passwordLabel = nullptr;
};
