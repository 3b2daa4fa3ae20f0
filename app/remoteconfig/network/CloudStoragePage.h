// The cloud storage half of the cloud page (page index 19), held by
// CloudStorage_And_EmailPage. Devices of cloud kind 3 keep the larger
// record (CloudStorageExRecord), every other kind the smaller one
// (CloudStorageRecord).
//
// The page offers the activation test (321), whose answer carries the
// address where the operator authorises the storage, and the upgrade
// exchange (337): a first request asks whether an upgrade is due, a second,
// confirmed one starts it.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <RemoteTestRole.h>

#include <memory>

class CloudStorageTest;
class QGridLayout;
class QLabel;
class RecScheduleBox;

class CloudStoragePage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr quint32 TestTimeoutMs = 30000;

    explicit CloudStoragePage(QWidget* parent);
    ~CloudStoragePage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;

    // The activation, then the upgrade check, which shares its answer.
    QVector<RemoteTestRole*> remoteTests() override;
    // started: 0 the activation test went out, 1 it could not be sent.
    void OnBtnCloudStorageTest(RemoteTestRole::Started started);
    // Asks, then sends the first upgrade request; started: 0 sent, 1 not
    // sent, 2 the operator declined.
    void OnBtnUpgradeCloudStorage(RemoteTestRole::Started started);
    // Asks, then sends the second upgrade request (after the device said an
    // upgrade is due).
    void SendUpgradeRequest();
    void CloudStorageStopTest();

    int cloudType() const { return m_cloudType; }
    bool extended() const { return m_cloudType == 3; }
    // The text the cloud e-mail test sends to on other cloud kinds.
    QString receiver() const;
    CloudStorageTest& tests() { return *m_test; }

    ComboBox* enable;
    ComboBox* subType;
    RecScheduleBox* channels;
    ComboBox* option;
    ComboBox* switchList;
    LineEdit* textA;
    LineEdit* textB;
    QPushButton* activateButton;
    QPushButton* emailButton;
    QPushButton* upgradeButton;

    QLabel* rowLabel(int row) const { return m_labels[row]; }

public slots:
    void OnCurrentIndexChanged(int index);

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    PageResult checkBeforeSave() override;
    void customEvent(QEvent* event) override;

private:
    void bindBasic();
    void bindExtended();
    // The operator confirms a step of the upgrade exchange; true when he did.
    bool confirmUpgrade(int text);

    ParamRecords* m_cloud = nullptr;
    std::unique_ptr<CloudStorageTest> m_test;
    QGridLayout* m_grid;
    QLabel* m_labels[7] = {};
    int m_cloudType = 0;
};
