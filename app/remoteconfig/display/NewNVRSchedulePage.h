// The week-board schedule page of NVR-class devices, in one of two modes
// fixed when it is made:
//
//   record mode (0)  the record schedule (parameter type 520), page index 4:
//                    one 2268-byte record per channel whose half-hour cells
//                    lie at 348 (day d, half hour h at 348 + d * 48 + h; bit
//                    k: kind k on); every other byte belongs to the older
//                    recorders' page and travels back as received.
//   e-mail mode (1)  the e-mail schedule (parameter type 578), held by the
//                    e-mail page (index 10): a 1924-byte block whose bytes 4
//                    to 339 are the device-wide kind-2 schedule (1 = on),
//                    and one 392-byte record per channel, its cells at 8
//                    and an unshown eighth row at 344 that a copy carries.
//
// In e-mail mode kind 2 is the device's, not a channel's: a query spreads
// the block's kind 2 over every channel, leaving a channel spreads its kind
// 2 to the others, and a Save spreads the shown channel's before the block
// is filled from it, so that records and block never disagree.
//
// The board edits the page's own week, which goes into the shown channel's
// record when the channel is left or saved. A kind button shows exactly
// when the board draws its kind. Any other mode makes an inert page: its
// query and Save answer 1 without a request.
#pragma once

#include <RecordPage.h>
#include <ScheduleBoard.h>

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TqComboBox;

class NewNVRSchedulePage : public RecordPage
{
    Q_OBJECT
public:
    enum Mode { RecordMode = 0, EmailMode = 1 };
    static constexpr int Slots = 64;
    static constexpr int RecordSize = 2268;
    static constexpr int RecordWeekAt = 348;
    static constexpr int EmailRecordSize = 392;
    static constexpr int EmailWeekAt = 8;
    static constexpr int EmailBlockSize = 1924;
    static constexpr int EmailIndex = 10;

    // parent, mode, alarm inputs, the device's record (read before
    // SetServerInfo, for the kinds) and the variant byte (e-mail mode).
    NewNVRSchedulePage(QWidget* parent, int mode, int alarmInputs, _SERVER_INFO_* info, int variant);

    // The e-mail mode page a holder (the e-mail page) shows beside its own:
    // made with the holder's record, handle and channel count, marked as
    // the holder's index, set up, its back button shown for the holder to
    // connect. Null without a holder.
    static NewNVRSchedulePage* makeEmailSchedule(ParamDlg* holder);

    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void startSave(Done done) override;

    int mode() const { return m_mode; }

    // The kinds the board draws (bit k: kind k).
    static unsigned kindMask(int mode, int deviceClass, int alarmInputs, bool capability22, int variant);
    // A kind button's caption: kinds 0 to 2 by mode, 3 to 5 the same in
    // both; class-4 analysis devices (class 4 with capability bit 22) name
    // kinds 2 and 3 after their analysis.
    static QString kindCaption(int mode, int kind, bool class4Analysis, bool brelvane);
    // E-mail mode: bit 2 of every cell of each week set from the block's
    // kind-2 schedule (1 = on).
    static void spreadBlock(const QByteArray& block, QVector<unsigned char*> weeks);
    // E-mail mode: kind-2 bits of `from` into each of the other weeks.
    static void spreadKind2(const unsigned char* from, QVector<unsigned char*> weeks);
    // E-mail mode: the block as a Save writes it from a week's kind 2: size
    // word, the 336 cells (1 = on), the rest zeros.
    static QByteArray blockFrom(const unsigned char* week);

    TqComboBox* channels;
    QPushButton* copyButton;
    QRadioButton* kinds[6];
    QPushButton* backButton;
    NewNvrScheduleFrame* frame = nullptr;

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;
    void leavingChannel(int channel) override;
    void recordsStored() override;
    void saved(int result) override;

private:
    // The week of every record the device sent, but the shown channel's.
    QVector<unsigned char*> otherWeeks(int except);
    int weekAt() const { return m_mode == EmailMode ? EmailWeekAt : RecordWeekAt; }
    void rearm();

    const int m_mode;
    const int m_alarmInputs;
    const int m_variant;
    ParamRecords* m_records = nullptr;
    QGroupBox* m_group;
    std::array<unsigned char, ScheduleBoard::Bytes> m_week{};
    bool m_spreadOnShow = false;
};
