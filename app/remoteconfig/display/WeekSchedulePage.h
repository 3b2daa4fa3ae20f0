// The week-board schedule pages of NVR-class devices: a week of 7 days by 48
// half-hour cells per channel on the week board, one bit per schedule kind in
// each cell byte. Two pages share this base: the record schedule
// (NewNVRSchedulePage, page index 4) and the e-mail schedule the e-mail page
// shows beside its own (NewNVREmailSchedulePage). Each names its parameter
// type, its record and where the week lies in it; the base builds the channel
// list, the kind buttons, the board and the copy.
//
// The board edits the page's own week, which goes into the shown channel's
// record when the channel is left or saved. A kind button shows exactly
// when the board draws its kind.
#pragma once

#include <RecordPage.h>
#include <ScheduleBoard.h>

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TqComboBox;

class WeekSchedulePage : public RecordPage
{
    Q_OBJECT
public:
    enum Mode { RecordMode = 0, EmailMode = 1 };
    static constexpr int Slots = 64;

    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;

    Mode mode() const { return m_mode; }

    // The kinds the board draws (bit k: kind k).
    static unsigned kindMask(int mode, int deviceClass, int alarmInputs, bool capability22, int variant);
    // A kind button's caption: kinds 0 to 2 by mode, 3 to 5 the same in
    // both; class-4 analysis devices (class 4 with capability bit 22) name
    // kinds 2 and 3 after their analysis.
    static QString kindCaption(int mode, int kind, bool class4Analysis, bool brelvane);

    TqComboBox* channels;
    QPushButton* copyButton;
    QRadioButton* kinds[6];
    QPushButton* backButton;
    NewNvrScheduleFrame* frame = nullptr;

protected:
    // parent, mode, alarm inputs, the device's record (read before
    // SetServerInfo, for the kinds), the variant byte; the type, its record
    // size (a block of blockSize before the records), the week's field in a
    // record and the bytes a copy to other channels takes.
    WeekSchedulePage(QWidget* parent, Mode mode, int alarmInputs, _SERVER_INFO_* info, int variant, ParamType type,
                     int recordSize, int blockSize, RecordField week, RecordField copied);

    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void saved(PageResult result) override;

    // Before the board is pointed at the shown week: held, the device sent
    // the shown channel's record.
    virtual void weekShown(bool held) { Q_UNUSED(held); }

    ParamRecords& records() { return m_records; }
    // The week the board edits, and the week of every record the device
    // sent but `except`'s (whole weeks only).
    unsigned char* shownWeek() { return m_week.data(); }
    QVector<unsigned char*> otherWeeks(int except);
    int weekAt() const { return m_weekAt; }

private:
    void rearm();

    const Mode m_mode;
    const int m_weekAt;
    ParamRecords& m_records;
    QGroupBox* m_group;
    std::array<unsigned char, ScheduleBoard::Bytes> m_week{};
};
