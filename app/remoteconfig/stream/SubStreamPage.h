// The sub stream of each channel of an older recorder (parameter type 526,
// 24 bytes per channel): the switch at 12, frame-rate code at 14, audio at
// 15 and the bitrate code u32 at 8. The rules of its lists, the
// one-fast-channel rule and the frame budget are SubStreamChoices.
#pragma once

#include "StreamDeviceFacts.h"
#include "StreamRecordPage.h"
#include "SubStreamChoices.h"

#include <ChangeControls.h>

class QFormLayout;
class QLabel;
class QPushButton;

class SubStreamPage : public StreamRecordPage
{
    Q_OBJECT
public:
    // At most this many records: the devices' table of sub streams.
    static constexpr int MaxRecords = 64;

    explicit SubStreamPage(QWidget* parent);
    void OnInitDlg() override;

    const StreamDeviceFacts& device() const { return m_d; }
    int maxFrameRate() const { return m_maxFps; }

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* switchBox;
    ComboBox* resolution;
    ComboBox* frameRate;
    ComboBox* bitrate;
    ComboBox* audio;

protected:
    void recordsShown() override;
    PageResult checkBeforeSave() override;

private:
    void onFrameRateChosen();
    void fillBitrates(const SubStreamChoices::Bitrates& b);
    void showAudioRow(int channel);
    void copyTo(const QVector<int>& targets) override;
    QVector<int> frameRateCodes() const;

    ParamRecords& m_sub;
    StreamDeviceFacts m_d;
    SubStreamChoices::Bitrates m_bitrates; // what the bitrate list shows
    int m_maxFps = 0;
    QFormLayout* m_form;
};
