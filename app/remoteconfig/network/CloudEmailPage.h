// The cloud e-mail half of the cloud page (page index 19), held by
// CloudStorage_And_EmailPage: one CloudEmailRecord, the larger one on
// devices of cloud kind 3.
//
// The page offers the e-mail test (301); its request carries the typed
// server and credentials and goes to the page's receiver on cloud kind 3,
// else to the storage page's text B. The password is never logged or shown.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>
#include <RemoteTestRole.h>

#include <functional>
#include <memory>

class NetTestRole;
class QGridLayout;
class QLabel;

class CloudEmailPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr quint32 TestTimeoutMs = 60000;
    static constexpr int BuiltInService = 2;

    explicit CloudEmailPage(QWidget* parent);
    ~CloudEmailPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;

    // Where the test sends on devices without a receiver row of their own.
    void setOtherReceiver(std::function<QString()> receiver) { m_otherReceiver = std::move(receiver); }

    QVector<RemoteTestRole*> remoteTests() override;
    // started: 0 the test went out; 1 a field it needs is empty (a toast says which)
    // or it could not be sent.
    void OnBtnCloudEmailTest(RemoteTestRole::Started started);
    void CloudEmailStopTest();
    // The request the test sends now.
    QByteArray testRequest() const;

    int cloudType() const { return m_cloudType; }
    bool extended() const { return m_cloudType == 3; }

    ComboBox* enable;
    ComboBox* encryption;
    LineEdit* port;
    LineEdit* server;
    LineEdit* sender;
    LineEdit* password;
    LineEdit* receiver;
    QPushButton* testButton;
    QPushButton* returnButton;

    QLabel* rowLabel(int row) const { return m_labels[row]; }

public slots:
    void OnComboxChangedEmailEnable(int index);

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }
    void customEvent(QEvent* event) override;

private:
    ParamRecords* m_email = nullptr;
    TypedInput m_typed;
    std::unique_ptr<NetTestRole> m_test;
    std::function<QString()> m_otherReceiver;
    QGridLayout* m_grid;
    QLabel* m_labels[7] = {};
    int m_cloudType = 0;
};
