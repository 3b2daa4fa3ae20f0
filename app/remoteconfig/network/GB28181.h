// The GB28181 platform page (page index 42, IP cameras whose languages
// include CHS): one 396-byte record (parameter type 1002, GbRecord.h), read
// with the record itself as the request: the switch, the device's, alarm
// input's and SIP server's IDs, the server's address as dotted text, its
// port and the password. The reserved bytes go back as read: the device may
// keep settings there.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <array>

class QLabel;

class GB28181 : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 396;

    explicit GB28181(QWidget* parent);
    void OnInitDlg() override;

    CheckBox* enable;
    LineEdit* deviceId;
    LineEdit* alarmId;
    LineEdit* serverId;
    LineEdit* serverAddress;
    LineEdit* serverPort;
    LineEdit* password;

    // The address field: the stored address in the mask's three-digit
    // groups ("192.168.001.010"), other text as stored. What it stores: four
    // dotted numbers in their plain form ("010.001.002.003" and "10.1.2.3"
    // alike), an empty text for a field left blank; anything else is
    // refused at Save (addressAccepted).
    static QString addressShown(const QString& stored);
    static QString addressStored(const QString& shown);
    static bool addressAccepted(const QString& shown);

public slots:
    void OnEnableChanged();

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }

private:
    static bool isBlank(const QString& shown);

    ParamRecords& m_gb;
    TypedInput m_typed;
    std::array<QLabel*, 6> m_labels{};
};
