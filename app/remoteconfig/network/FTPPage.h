// The FTP page (page index 14): the device's FTP upload settings, one
// FtpRecord; the bytes it does not name go back as read. IP cameras add
// one item whose flag byte carries the upload flag (FtpItemRecord).
// Recorders offer the FTP test (323), whose request carries the typed
// server and credentials; the password is never logged or shown.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>
#include <RemoteTestRole.h>

#include <memory>

class NetTestRole;
class QLabel;
class QPushButton;

class FTPPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int TestType = 323;
    static constexpr quint32 TestTimeoutMs = 120000;

    explicit FTPPage(QWidget* parent);
    ~FTPPage() override;
    void OnInitDlg() override;
    void startQuery(Done done) override;

    // None on a camera.
    QVector<RemoteTestRole*> remoteTests() override;
    // started: 0 the test went out; 1 a field is empty, the credentials are longer
    // than the test carries, or it could not be sent.
    void OnBtnFtpTest(RemoteTestRole::Started started);
    void FTPStopTest();

    bool cameraVariant() const { return m_camera; }

    ComboBox* enable;
    LineEdit* server;
    LineEdit* port;
    LineEdit* user;
    LineEdit* password;
    LineEdit* number;
    LineEdit* text;
    QPushButton* testButton;
    CheckBox* flag;
    CheckBox* secondFlag; // never shown; its bit goes back as read

    QLabel* rowLabel(int row) const { return m_labels[row]; }

public slots:
    void OnCurrentIndexChanged(int index);

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }
    void customEvent(QEvent* event) override;

private:
    ParamRecords* m_ftp = nullptr;
    TypedInput m_typed;
    std::unique_ptr<NetTestRole> m_test;
    QLabel* m_labels[7] = {};
    QLabel* m_numberUnit;
    bool m_camera = false;
};
