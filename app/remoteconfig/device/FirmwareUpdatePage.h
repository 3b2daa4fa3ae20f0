// The firmware page: sends a ".sw" file from the computer to the device
// (the adapter's upgrade transfer, on a connection and task of its own) and
// shows how the transfer goes from the statuses it posts back. Stop is
// enabled exactly while a transfer is held. No record: the dialog hides
// Refresh, Save and Save All on this page.
#pragma once

#include <PageExchange.h>
#include <ParamDlg.h>

#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

class FirmwareUpdatePage : public ParamDlg
{
    Q_OBJECT
public:
    // The package the device takes: the extended package where the device
    // says so, else a camera's or a recorder's.
    static int upgradeKind(quint32 capability, int deviceClass);

    explicit FirmwareUpdatePage(QWidget* parent);
    ~FirmwareUpdatePage() override;
    void OnInitDlg() override;
    // The page reads nothing and saves nothing: its upgrade runs from its
    // own buttons.
    void startQuery(Done done) override { done(PageResult::Done); }
    void startQueryDefault(Done done) override { done(PageResult::Done); }
    void startSave(Done done) override { done(PageResult::Failed); }

    // A transfer is held: it started and has not been stopped.
    bool transferring() const { return m_held; }
    QString filePath() const { return m_path; }

    QLineEdit* pathEdit;
    QPushButton* browseButton;
    QLineEdit* statusEdit;
    QProgressBar* progress;
    QPushButton* startButton;
    QPushButton* stopButton;

public slots:
    void showfiledialog();
    void clickedButtonStart();
    void clickedButtonStop();

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Transfer;

    void release();
    void showFinal(int text);

    QString m_path;
    // The transfer starting or held; null when none.
    std::shared_ptr<Transfer> m_transfer;
    bool m_held = false;
    // Where the transfer's stop runs: it waits for the transfer's task, and
    // the page may be gone by then.
    PageExchange::Detached m_ender;
};
