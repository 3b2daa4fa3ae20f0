// The snapshot settings page of a hybrid recorder: five choices per channel,
// each byte the index of its entry: one CaptureSetRecord per channel, no
// header; the bytes it does not name are kept.
//
// Copy takes the five choices to the checked channels; a default query builds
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
