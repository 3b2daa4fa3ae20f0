// The network page (page index 6): addressing mode, IPv4 addresses, ports,
// the PPPoE and dial-up credentials and two switches, one 272-byte record
// (parameter type 511):
//   4 address, 8 mask, 12 gateway (four octets each); 16 u32 media port;
//   20 u32 web port; 24 u8 mode; 25 u8 switch 1; 26 u16 extra number;
//   28 and 32 DNS servers; 36, 72 PPPoE user and password; 108, 144 the
//   dial-up texts; 180, 216 dial-up user and password (36 bytes each);
//   252 u8 switch 2 (edition Tavol only); 253 reserved.
#pragma once

#include "NetworkRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <array>

class QLabel;

class NetworkPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 272;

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
    NetworkRules::Tables m_tables;
    QVector<int> m_modes;
    TypedInput m_typed;
    bool m_tivok = false;
};
