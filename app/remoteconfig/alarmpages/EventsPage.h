// The exception events page (page index 28): three event kinds, each one
// 32-byte record of parameter type 517, read and written together. The
// selector lists text 71, 72 and 73, which are records 2, 1 and 0 on the
// wire.
//
// Record:
//   8   event on (the group box)      12  the single output (one output)
//   9   text-1477 list                13  text-1478 list, coded
//   10  text-1475 box                 16  one byte per output (two or more
//   11  text-1476 box                     outputs; with one, a copy of 12)
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class QGridLayout;
class QLabel;
class RecScheduleBox;
class TqComboBox;

class EventsPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 32;
    static constexpr int Kinds = 3;
    static constexpr int OutputBytes = 16;

    explicit EventsPage(QWidget* parent);
    void OnInitDlg() override;

    // The text-1478 list is coded the variant way in edition Tavol on a
    // device of any class but 3.
    static bool variantCoding(bool tavol, int deviceClass);
    // The record of the selector's entry (text 71 first): 2, 1, 0.
    static int recordOfEntry(int entry);

    TqComboBox* events;
    GroupBox* enable;
    QLabel* outputLabel;
    ComboBox* output; // one output: text 1492 / 1491
    RecScheduleBox* outputRow;
    QLabel* delayLabel;
    ComboBox* delay; // text 1478
    QLabel* durationLabel;
    ComboBox* duration; // text 1477
    CheckBox* box1475;
    CheckBox* box1476;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;

private:
    void followSwitches();

    ParamRecords& m_events;
    QGridLayout* m_grid = nullptr;
    int m_outputs = 0;
};
