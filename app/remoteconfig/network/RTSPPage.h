// The RTSP page (page index 13): the device's RTSP service, one 84-byte
// record (parameter type 548): 4 u32 port; 8 u32 authentication switch;
// 12 u32 service switch; 16 user name and 48 password (32 bytes each);
// 80 a check flag and 81 reserved, written back as read. The credentials
// are never written to the log. IP cameras show the switch and the port.
#pragma once

#include "RtspRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class QLabel;

class RTSPPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 84;

    explicit RTSPPage(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* service;
    ComboBox* authentication;
    LineEdit* port;
    LineEdit* user;
    LineEdit* password;
    QLabel* hint;

    QLabel* rowLabel(int row) const { return m_labels[row]; }

public slots:
    void OnCurrentIndexChanged(int index);

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    PageResult checkBeforeSave() override;

private:
    RtspRules::Device device() const;

    ParamRecords& m_rtsp;
    QLabel* m_labels[5] = {};
    TypedInput m_typed;
};
