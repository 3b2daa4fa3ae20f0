// The snapshot plan page of hybrid recorders (page index 50): a week of
// half-hour cells per channel in which up to three snapshot kinds are
// planned, edited on the analysis pages' week frame.
//
// Its record (parameter type 599), one 392-byte record per channel, no
// header: u32 size; bytes 4-7 kept; the week at 8, 7 rows of 48 cell bytes
// (bit k: kind k planned in that half hour; bits 3-7 kept); an eighth row at
// 344 that is never shown but travels with a copy.
//
// The frame edits the page's own week, which goes into the shown channel's
// record when the channel is left or saved: a write on its way to the device
// never shares bytes with a drag on the board.
#pragma once

#include <RecordPage.h>
#include <ScheduleBoard.h>

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TqComboBox;

class CapturePlan : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 392;
    static constexpr int Slots = 64;
    static constexpr int WeekAt = 8;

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
    void saved(int result) override;

private:
    void chooseKind(int kind);

    ParamRecords& m_plan;
    QGroupBox* m_group;
    QVBoxLayout* m_groupLayout;
    std::array<unsigned char, ScheduleBoard::Bytes> m_week{};
};
