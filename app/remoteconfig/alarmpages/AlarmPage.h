// The alarm input page of recorders (page index 16 of every class but 4):
// one 72-byte record of parameter type 518 per alarm input, read and
// written together, one shown at a time through the input selector.
//
// Record:
//   8   text-5 list                  19  text-1472 box (plain coding) or
//   9   single output (read on           text-1472 list (variant coding)
//       classes other than 3)        20  one byte per output; with fewer
//   10  text-1478 list, coded            than two, the single output (read
//   11  text-1477 list                   on class 3)
//   12  u32, record channels 1-32    36  record box
//   16  record list                  37  kept as read
//   17  text-1475 box                40  u32, record channels 33-64
//   18  text-1476 box
// The device sends one record per channel or per input; the page asks for
// and writes the larger count (at most 64), so that inputs past the channel
// count have records.
#pragma once

#include "Editions.h"

#include <ChangeControls.h>
#include <RecordPage.h>

class AlarmRecordChannels;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class RecScheduleBox;
class TqComboBox;

class AlarmPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 72;
    static constexpr int Slots = 64;

    explicit AlarmPage(QWidget* parent);
    void OnInitDlg() override;

    // The delay list and byte 19 are coded the variant way in edition JUQ,
    // and in edition Tavol on a device of any class but 3.
    static bool variantCoding(const Editions& e, int deviceClass);
    // The record list's texts, by the class nibble (6 stays 6) and edition.
    static QVector<int> recordEntries(const Editions& e, int classNibble);
    // Records exchanged: one per channel or per input, whichever is more,
    // at most the 64 slots.
    static int recordsExchanged(int channels, int inputs);

    QPushButton* copyButton;
    TqComboBox* inputs;
    ComboBox* alarmType; // text 5
    ComboBox* delay;     // text 1478
    ComboBox* duration;  // text 1477
    CheckBox* box1475;
    CheckBox* box1476;
    CheckBox* box1472;
    QLabel* label1472;
    ComboBox* list1472;
    CheckBox* singleOutput;
    QLabel* outputLabel;
    RecScheduleBox* outputRow;
    CheckBox* recordBox;
    ComboBox* recordList;
    CheckBox* allChannels;
    QGroupBox* channelGroup;
    QVector<CheckBox*> channelBoxes;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void copiedTo(int target) override;

private:
    void followRecordBox();

    ParamRecords& m_alarm;
    AlarmRecordChannels* m_recordChannels = nullptr;
    QGridLayout* m_settings;
    int m_channels = 0;
    int m_inputs = 0;
    int m_outputs = 0;
};
