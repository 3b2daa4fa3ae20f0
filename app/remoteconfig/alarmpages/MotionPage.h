// The motion detection page (page index 15): one 344-byte record of
// parameter type 516 per channel, all read and written together, with the
// region drawn over the channel's live picture (MotionRegion); the record's
// fields are MotionRecord's.
#pragma once

#include "Editions.h"
#include "MotionRecord.h"

#include <ChangeControls.h>
#include <ChannelPreview.h>
#include <RecordPage.h>

class AlarmRecordChannels;
class MotionRegion;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class RecScheduleBox;
class TqComboBox;

class MotionPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = MotionRecord::Size;
    static constexpr int Slots = 64;

    explicit MotionPage(QWidget* parent);
    ~MotionPage() override;
    void OnInitDlg() override;

    // The delay list (byte 55) is coded the variant way in edition JUQ, and
    // in edition Tavol on a device of any class but 3.
    static bool variantCoding(const Editions& e, int deviceClass);
    static QVector<int> recordEntries(const Editions& e, int classNibble);
    // The channel choice's form: connected channels with the motion ability
    // on class 3, analog then connected IP channels on hybrid recorders.
    static ChannelRows::Form rowsForm(int deviceClass, int hybrid);

    bool hasPreview() const override { return !m_editorRemoved; }
    bool previewRunning() const override { return m_preview.running(); }
    void startPreview() override;
    void stopPreview() override;

    MotionRegion* region() const { return m_region; }

    TqComboBox* channels;
    QPushButton* copyButton;
    GroupBox* enable;
    ComboBox* sensitivity;
    ComboBox* areaLevels[4];
    GroupBox* recordGroup;
    ComboBox* recordList;
    CheckBox* allChannels;
    QGroupBox* channelGroup;
    QVector<CheckBox*> channelBoxes;
    ComboBox* list1472;
    CheckBox* box1472;
    ComboBox* list1473;
    RecScheduleBox* outputRow;
    ComboBox* delay;    // text 1478
    ComboBox* duration; // text 1477
    CheckBox* box1475;
    CheckBox* box1476;
    CheckBox* pushBox;
    PushButton* selectAllButton;
    PushButton* clearButton;

protected:
    void recordsShown() override;
    void copiedTo(int target) override;

private:
    void applyGridSize(const QByteArray* record);
    void followSwitches();
    bool editorSupported(int channel) const;

    ParamRecords& m_motion;
    AlarmRecordChannels* m_recordChannels = nullptr;
    MotionRegion* m_region;
    ChannelPreview m_preview;
    QGridLayout* m_linkage;
    QWidget* m_editorColumn;
    QLabel* m_sensitivityLabel;
    QLabel* m_areaLabels[4];
    QLabel* m_label1472;
    QLabel* m_label1473;
    QLabel* m_label1474;
    QLabel* m_label1477;
    Editions m_editions;
    int m_channels = 0;
    int m_outputs = 0;
    bool m_gridFromRecords = false;
    bool m_editorRemoved = false;
    int m_lastShown = -1;
};
