// The RTSP page (page index 13): the device's RTSP service, one RtspRecord.
// The credentials are never written to the log. IP cameras show the switch
// and the port.
#pragma once

#include "RtspRecord.h"
#include "RtspRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class QLabel;

class RTSPPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = RtspRecord::Size;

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
