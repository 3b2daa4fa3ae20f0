// The mobile stream of each channel of an older recorder (parameter type
// 545, 24 bytes per channel): bitrate code u32 at 8, frame-rate code at 14,
// audio at 15 (shown, never edited). The sub stream page's twin; its rules
// are in SubStreamChoices. The device keeps no factory records of it.
#pragma once

#include "StreamDeviceFacts.h"
#include "StreamRecordPage.h"
#include "SubStreamChoices.h"

#include <ChangeControls.h>

class QFormLayout;
class QPushButton;

class MobileStreamPage : public StreamRecordPage
{
    Q_OBJECT
public:
    static constexpr int MaxRecords = 64;

    explicit MobileStreamPage(QWidget* parent);
    void OnInitDlg() override;

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* resolution;
    ComboBox* frameRate;
    ComboBox* bitrate;
    ComboBox* audio;

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    void onFrameRateChosen();
    void copyTo(const QVector<int>& targets) override;
    QVector<int> frameRateCodes() const;

    ParamRecords& m_mobile;
    StreamDeviceFacts m_d;
    QFormLayout* m_form;
};
