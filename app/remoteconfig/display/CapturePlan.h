// The snapshot plan page of hybrid recorders (page index 50): a week of
// half-hour cells per channel in which up to three snapshot kinds are
// planned (CapturePlanRecord), edited on the analysis pages' week frame.
// The frame paints on its binding's own copy of the shown channel's week,
// which goes into the record when the channel is left or saved: a write on
// its way to the device never shares bytes with a drag on the board.
#pragma once

#include "CapturePlanRecord.h"

#include <RecordPage.h>
#include <ScheduleBoard.h>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TqComboBox;

class CapturePlan : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = CapturePlanRecord::Size;
    static constexpr int Slots = 64;

    explicit CapturePlan(QWidget* parent);
    void OnInitDlg() override;

    // The kinds the frame offers (bit k: kind k): the alarm kind only on a
    // device of 1 to 16 alarm inputs.
    static unsigned kindMask(int alarmInputs);
    // The query's request block: the channels below the device's count, at
    // most the slots.
    static QByteArray requestFor(int channels);

    TqComboBox* channels;
    QPushButton* copyButton;
    QRadioButton* kinds[3];
    NewDVRScheduleFrame* frame = nullptr;

protected:
    // The rows of the channels the records have room for.
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void saved(PageResult result) override;

private:
    void chooseKind(int kind);

    ParamRecords& m_plan;
    QGroupBox* m_group;
    QVBoxLayout* m_groupLayout;
};
