// The channel status page of a hybrid recorder: per channel its text, state
// and up to three streams, read-only. Type 701, one 96-byte record per
// channel:
//
//   u32 size; u32 at 4 (0: no row); u8 state at 8; u8 flags at 9 (bits 0, 1);
//   u8 streams present at 10 (bits 0-2); text at 12 up to 47; u16 widths at
//   48, 50, 52; u16 heights at 56, 58, 60; u32 bit rates (kbit/s) at 64,
//   68, 72; u8 frame rates at 80, 81, 82.
#pragma once

#include "StatusTablePage.h"

class ChannelInfo : public StatusTablePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 96;
    static constexpr int TextAt = 12;
    static constexpr int TextEnd = 48;

    explicit ChannelInfo(QWidget* parent);
    void OnInitDlg() override;

    // Columns 1 to 7 of the record of channel on a device of analog analog
    // channels.
    static QStringList cells(int channel, int analog, const QByteArray& record);
};
