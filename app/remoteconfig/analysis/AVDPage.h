// The abnormal video detection page: per channel whether the detection runs,
// its sensitivity (1-5), the abnormal conditions that raise an alarm and
// what an alarm sets off (the analysis pages' linkage: outputs, channels to
// record, further actions). No preview.
//
// Record (40 bytes per channel, at most 64 channels):
//   8      enable            9   sensitivity        10, 11  lists 1477, 1478
//   12-15  condition word: bits 0-7 one box each, bits 8-31 written as 0
//   16-19  one byte per output (at most four)      20-23  channels to record
//   24     check 1469        25  list 1470          26-28   checks 1475, 1476, 1472
//   4-7 and 29-39 go back as they came.
#pragma once

#include "AnalysisRecordHead.h"

#include <RecordPage.h>

#include <QVector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class Slider;

class AVDPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 40;
    static constexpr int Conditions = 8;
    // Older recorders detect the first four conditions only.
    static constexpr int RecorderConditions = 4;

    enum Offset {
        Enable = 8,
        Sensitivity = 9,
        ListA = 10,
        ListB = 11,
        ConditionWord = 12,
        Outputs = 16,
        RecordChannels = 20,
        Check1469 = 24,
        ListC = 25,
        Check1475 = 26,
        Check1476 = 27,
        Check1472 = 28
    };

    explicit AVDPage(QWidget* parent);
    void OnInitDlg() override;

    // The linkage's places in this record.
    static AnalysisRecordHead::Layout headLayout();
    // The condition boxes a device of the class shows: bits 0-3 on an older
    // recorder, all eight otherwise. Hidden boxes still carry their bits.
    static int shownConditions(int deviceClass);

    ComboBox* channels;
    QLabel* channelCaption;
    QPushButton* copyButton;
    Slider* sensitivity;
    QGroupBox* conditionGroup;
    // The condition boxes in bit order.
    QVector<CheckBox*> conditions;
    AnalysisRecordHead head;

protected:
    QVector<ChannelRow> channelRows() const override;
    // Default leaves this page as it is.
    bool offersDefaults() const override { return false; }

private:
    ParamRecords& m_records;
    QGridLayout* m_conditionGrid;
};
