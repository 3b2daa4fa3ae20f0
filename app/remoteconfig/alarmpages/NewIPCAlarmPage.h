// The alarm input page of IP cameras (page index 16 of class 4): the first
// 72-byte alarm input record of parameter type 531, in the alarm input
// record's layout.
//
//   8   text-1989 list (text 7, 8, 1492)   18  text-1476 box
//   9   text-1473 box                      20  text-1990 list, never shown
//   10  text-1478 list                     36  record box; the record list
//   16  record list                            shows while it is checked
// IPC info 0 hides the record box; its byte then goes back as read. The
// page has no factory values.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class QLabel;

class NewIPCAlarmPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 72;

    explicit NewIPCAlarmPage(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* list1989;
    ComboBox* list1990;
    ComboBox* list1478;
    CheckBox* box1476;
    CheckBox* box1473;
    CheckBox* recordBox;
    QLabel* recordLabel;
    ComboBox* recordList;

protected:
    bool offersDefaults() const override { return false; }

private:
    ParamRecords& m_alarm;
    QLabel* m_label1990;
};
