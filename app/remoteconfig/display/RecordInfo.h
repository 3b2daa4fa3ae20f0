// The recording status page of a hybrid recorder: per channel its recording
// state, stream kind, two numbers and picture size, read-only. Type 702, one
// 32-byte record per channel:
//
//   u32 size; u32 at 4 (0: no row); u8 state at 8; u8 stream kind at 9;
//   u8 at 10; u32 at 12; u16 width at 16, u16 height at 18.
#pragma once

#include "StatusTablePage.h"

class RecordInfo : public StatusTablePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 32;

    explicit RecordInfo(QWidget* parent);
    void OnInitDlg() override;

    // Columns 1 to 5 of a record.
    static QStringList cells(int channel, int analog, const QByteArray& record);
};
