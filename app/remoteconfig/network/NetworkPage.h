// The network page (page index 6): addressing mode, IPv4 addresses, ports,
// the PPPoE and dial-up credentials and two switches, one NetworkRecord.
#pragma once

#include "NetworkRecord.h"
#include "NetworkRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <array>

// Declares the page that edits the network record. Its controls are public and can also be reached
// by row number, while the row tables and offered modes worked out in OnInitDlg stay private and
// drive what each mode shows.
class QLabel;

class NetworkPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = NetworkRecord::Size;

    explicit NetworkPage(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* modeList;
    // Rows 0 to 15 in the order of NetworkRules.
    LineEdit* mediaPort;
    LineEdit* webPort;
    LineEdit* extraNumber;
    LineEdit* pppoeUser;
    LineEdit* pppoePassword;
    LineEdit* dialString1;
    LineEdit* dialString2;
    LineEdit* dialUser;
    LineEdit* dialPassword;
    LineEdit* address;
    LineEdit* mask;
    LineEdit* gateway;
    LineEdit* dns1;
    LineEdit* dns2;
    ComboBox* switch1;
    ComboBox* switch2;

    // No range check: row must be 0 to 15, here and in rowLabel.
    QWidget* rowControl(int row) const { return m_controls[size_t(row)]; }
    QLabel* rowLabel(int row) const { return m_labels[size_t(row)]; }
    const QVector<int>& modesOffered() const { return m_modes; }

public slots:
    void doChannelComboBoxMode();

protected:
    void recordsShown() override;
    PageResult checkBeforeSave() override;

private:
    NetworkRules::Device device() const;

    ParamRecords& m_network;
    std::array<QWidget*, NetworkRules::Rows> m_controls{};
    std::array<QLabel*, NetworkRules::Rows> m_labels{};
    // All false until OnInitDlg fills it, as m_modes is empty until then; the mode slot must not
    // be relied on earlier.
    NetworkRules::Tables m_tables;
    QVector<int> m_modes;
    TypedInput m_typed;
    bool m_tivok = false;
};
