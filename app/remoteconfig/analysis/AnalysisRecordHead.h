// The alarm linkage that heads every analysis record (bytes 8 to 24 of the
// 328-byte records of the perimeter, stationary object, line crossing and
// tripwire pages): the enable box, three linkage lists, the alarm outputs as
// a list (fewer than two outputs) or a row of buttons, the channels to
// record, four check boxes and the rule switch mask. It builds the controls,
// binds them to their bytes and holds the Save rule of the enable byte; the
// page places them and adds its own fields. The abnormal video record keeps
// the same linkage at other offsets: its Layout says where.
#pragma once

#include <ChangeControls.h>

#include <QByteArray>
#include <QVector>

class ParamRecords;
class QLabel;
class RecScheduleBox;
class RecordBinder;
struct RemoteDeviceFacts;

class AnalysisRecordHead
{
public:
    static constexpr int RecordSize = 328;
    // The records a page holds: one per channel, at most 64.
    static constexpr int MaxChannels = 64;
    // Output bytes 12 to 15: a fifth output would run into the channel word.
    static constexpr int MaxOutputs = 4;
    // The channel row's one word.
    static constexpr int MaxRowChannels = 32;

    enum Offset {
        Enable = 8,
        List1477 = 9,
        List1478 = 10,
        List1470 = 11,
        Outputs = 12,
        RecordChannels = 16,
        Check1469 = 20,
        Check1475 = 21,
        Check1476 = 22,
        Check1472 = 23,
        RuleSwitches = 24
    };

    // Where a record keeps the head's fields, and how its page shows them.
    struct Layout
    {
        int enable = Enable;
        int list1477 = List1477;
        int list1478 = List1478;
        int list1470 = List1470;
        int outputs = Outputs;
        int recordChannels = RecordChannels;
        int check1469 = Check1469;
        int check1475 = Check1475;
        int check1476 = Check1476;
        int check1472 = Check1472;
        // The box shows whether the device analyses any channel (the rule
        // pages, whose Save keeps one); else the shown channel's byte.
        bool enableOfAnyChannel = true;
        // On a camera the lists name other entries and what names other
        // channels goes.
        bool cameraForm = true;
        // The entries (texts) of lists 1478 and 1470 on every device; empty:
        // those of the device's form.
        QVector<int> list1478Items;
        QVector<int> list1470Items;
        int channelCellWidth = 30;
        int channelCellHeight = 20;
    };

    // The controls, children of `parent`; the enable box holds whatever the
    // page puts in it.
    explicit AnalysisRecordHead(QWidget* parent);
    AnalysisRecordHead(QWidget* parent, const Layout& layout);

    // Fills the lists and sizes the rows for the device: outputs (at most
    // four buttons), the dialog's channels (at most 32 buttons), class 4.
    void init(const RemoteDeviceFacts& facts, int deviceClass, int channelCount);
    // Binds bytes 8 to 23; the page binds byte 24 with its rule lists.
    void bind(RecordBinder& binder, ParamRecords& records);

    // Outputs as a list (fewer than two) or a row.
    bool outputsAsRow() const { return m_outputs >= 2; }
    int outputCount() const { return m_outputs; }

    // The channels the analysis pages offer: channels / divisor (0 as 1), at
    // most 64.
    static int analysisChannels(int channels, int divisor);
    // The output row's word from the output bytes at `at` (count bytes, at
    // most four), and back; bytes past the count are not touched.
    static int outputWord(const QByteArray& record, int count, int at = Outputs);
    static void storeOutputs(QByteArray& record, int count, int word, int at = Outputs);
    // Save: the shown channel's enable byte from the box, every other
    // channel's (of `count`) off — the device analyses one channel.
    static void keepOneEnabled(ParamRecords& records, int shown, bool on, int count);

    GroupBox* enable;
    ComboBox* list1478;
    ComboBox* list1477;
    ComboBox* list1470;
    ComboBox* outputList;
    RecScheduleBox* outputRow;
    RecScheduleBox* channelRow;
    CheckBox* check1475;
    CheckBox* check1476;
    CheckBox* check1472;
    CheckBox* check1469;
    QLabel* caption1478;
    QLabel* caption1477;
    QLabel* caption1470;
    QLabel* caption1473;

private:
    Layout m_layout;
    int m_outputs = 0;
    bool m_camera = false;
    ParamRecords* m_records = nullptr;
};
