// The auto-upgrade page (edition Brelvane, recorders offering FTP
// upgrades): the device's automatic upgrade switch and its check-for-update
// box (parameter 556, 88 bytes, sent back changed), and Detect, which asks
// the device whether a new firmware waits; the device session hands the
// answer to the page, and an accepted offer lists the device in the FTP
// firmware upgrade window.
#pragma once

#include <ChangeControls.h>
#include <Dialog_Base.h>
#include <RecordPage.h>
#include <TQFtpUpgradeDialog.h>

#include <QPointer>

class QPushButton;
class TQDevice;

class AutoUpgrade : public RecordPage, public TQFtpUpgradeDialog
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 88;
    static constexpr int FirmwareCheckType = 890;
    static constexpr int FirmwareCheckSubtype = 610;

    AutoUpgrade(QWidget* parent, TQDevice* device);
    ~AutoUpgrade() override;
    void OnInitDlg() override;

    // The device's answer to a firmware check: 1 offered, 2 upgrading,
    // anything else up to date.
    void updateDialog(int answer) override;
    // The question or notice of the last answer while it is open.
    Dialog_Base* informBox() const { return m_inform; }

    ComboBox* upgradeSwitch;
    CheckBox* checkForUpdate;
    QPushButton* detectButton;

public slots:
    void OnDetectBtnClicked();

protected:
    void recordsStored() override;

private:
    ParamRecords& m_record;
    QPointer<TQDevice> m_device;
    QPointer<Dialog_Base> m_inform;
};
