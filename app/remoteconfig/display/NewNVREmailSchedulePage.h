// The e-mail schedule of NVR-class devices on the week board, which the
// e-mail page (index 10) shows beside its own settings: a block with the
// device-wide kind-2 schedule, and one record per channel with its week and
// an unshown eighth row that a copy carries (NvrEmailScheduleRecord).
//
// Kind 2 is the device's, not a channel's: a query spreads the block's kind
// 2 over every channel, leaving a channel spreads its kind 2 to the others,
// and a Save spreads the shown channel's before the block is filled from it,
// so that records and block never disagree.
#pragma once

#include "NvrEmailScheduleRecord.h"
#include "WeekSchedulePage.h"

class NewNVREmailSchedulePage : public WeekSchedulePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = NvrEmailScheduleRecord::Size;
    static constexpr int WeekAt = NvrEmailScheduleRecord::Week.offset;
    static constexpr int BlockSize = NvrEmailScheduleRecord::BlockSize;
    static constexpr int EmailIndex = 10;

    // parent, alarm inputs, the device's record (for the kinds), variant byte.
    NewNVREmailSchedulePage(QWidget* parent, int alarmInputs, _SERVER_INFO_* info, int variant);

    // The page a holder (the e-mail page) shows beside its own: made with
    // the holder's record, handle and channel count, marked as the holder's
    // index, set up, its back button shown for the holder to connect. Null
    // without a holder.
    static NewNVREmailSchedulePage* make(ParamDlg* holder);

    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;

    // Bit 2 of every cell of each week set from the block's kind-2 schedule
    // (1 = on).
    static void spreadBlock(const QByteArray& block, QVector<unsigned char*> weeks);
    // Kind-2 bits of `from` into each of the other weeks.
    static void spreadKind2(const unsigned char* from, QVector<unsigned char*> weeks);
    // The block as a Save writes it from a week's kind 2: size word, the 336
    // cells (1 = on), the rest zeros.
    static QByteArray blockFrom(const unsigned char* week);

protected:
    void weekShown(bool held) override;
    void leavingChannel(int channel) override;
    void recordsStored() override;

private:
    bool m_spreadOnShow = false;
};
