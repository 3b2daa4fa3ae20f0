// The analysis schedule page (index 33, offered with the analysis bit on
// devices of variant 2): per channel a week of half-hour cells on the week
// board, in which each of three analyses is on (bit 0 tripwire and
// perimeter, 1 abnormal video, 2 object left and removed; bits 3-7 stay).
// Records of type 585, 392 bytes per channel: the week at 8 (day d, half
// hour h at 8 + 48 d + h) and an unshown eighth row at 344 that a copy
// carries; at most 64 channels.
#pragma once

#include <RecordPage.h>
#include <ScheduleBoard.h>

#include <array>

class QPushButton;
class QRadioButton;
class TqComboBox;

class NewDVRSchedulePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 392;
    static constexpr int WeekAt = 8;
    static constexpr int Slots = 64;

    // The dialog passes 0 and 0, which the page does not use.
    NewDVRSchedulePage(QWidget* parent, int, int);

    void OnInitDlg() override;

    TqComboBox* channels;
    QPushButton* copyButton;
    QRadioButton* kinds[3];
    NewDVRScheduleFrame* frame;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void saved(PageResult result) override;

private:
    ParamRecords& m_records;
    std::array<unsigned char, ScheduleBoard::Bytes> m_week{};
};
