// The snapshot settings page of a hybrid recorder: five choices per channel,
// each byte the index of its entry. Type 598, one 16-byte record per
// channel, no header:
//
//   u32 size; u8 at 8 (off, on; text 2120); u8 at 9 (off, on; text 2124);
//   u8 stream at 10 (main, sub; text 2121); u8 steps at 11 and 12 (one of
//   seven; texts 2122, 2123); bytes 4-7 and 13-15 kept.
//
// Copy takes bytes 8 to 12 to the checked channels; a default query builds
// the channel rows again, as a query does.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class QPushButton;

class CaptureSet : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 16;

    explicit CaptureSet(QWidget* parent);
    void OnInitDlg() override;

    // The seven steps of texts 2122 and 2123, by stored value.
    static QVector<int> stepTexts();

    TqComboBox* channels;
    QPushButton* copyButton;
    ComboBox* first;   // text 2120
    ComboBox* stream;  // text 2121
    ComboBox* step;    // text 2122
    ComboBox* step2;   // text 2123
    ComboBox* second;  // text 2124

private:
    ParamRecords& m_records;
};
