// The alarm block page of IP cameras (page index 41): one 60-byte block of
// parameter type 582, which the query also sends as its request block.
//
//   9  text-1935 box     16  record list (text 1505, 1507, 1508, 1509)
//   10 text-1936 box     17  record box; the list shows while it is checked
//                        18  text-1473 box
// A camera whose IPC info is 0 hides the text-1473 and record boxes; their
// bytes then go back as read. The page has no factory values.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class QLabel;

class AlarmBlock : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 60;

    explicit AlarmBlock(QWidget* parent);
    void OnInitDlg() override;

    CheckBox* box1935;
    CheckBox* box1936;
    CheckBox* box1473;
    CheckBox* recordBox;
    QLabel* recordLabel;
    ComboBox* recordList;

protected:
    bool offersDefaults() const override { return false; }

private:
    ParamRecords& m_block;
};
