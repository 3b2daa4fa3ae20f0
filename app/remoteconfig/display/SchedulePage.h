// The record schedule page of older recorders (page index 4 of recorders
// that do not get the week board): per channel and weekday up to three rows
// of 24 hours, one per schedule kind, and on channels that offer it a second
// mode with two rows and two values per weekday.
//
// Its record is a ScheduleRecord per channel, no header: hour masks with
// bit h for hour h; bytes it does not name are kept.
//
// The mode is the page's: a channel that offers the choice brings its own,
// one that does not keeps the mode shown. A byte outside a choice's list
// shows no choice (or mode 0) and stays as it came unless the operator
// changes that choice.
#pragma once

#include "ScheduleRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>

class QLabel;
class QPushButton;
class RecScheduleBox;
class TqComboBox;

class SchedulePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = ScheduleRecord::Size;
    static constexpr int Slots = 64;

    explicit SchedulePage(QWidget* parent);
    void OnInitDlg() override;

    enum Row { Green, Yellow, Red };
    // Where a row's hour mask of weekday w lies in mode m; -1 where the mode
    // has no such row.
    static int maskAt(int mode, Row row, int weekday);
    // The mode a record shows: its own (byte 137) when it offers the choice
    // (byte 136 = 1), 0 for a byte 137 outside the choice; else the page's.
    static int modeShown(const QByteArray& record, int pageMode);
    static int modeShown(quint32 offered, quint32 mode, int pageMode);
    // The weekday copy: in the given mode, weekday `from`'s rows (and in
    // mode 1 its two values) go to each weekday of `to`.
    static void copyWeekday(QByteArray& record, int mode, int from, const QVector<int>& to);

    ComboBox* mode;
    TqComboBox* channels;
    QPushButton* copyButton;
    TqComboBox* weekday;
    QPushButton* weekCopyButton;
    RecScheduleBox* rows[3];
    ComboBox* valueA;
    ComboBox* valueB;
    int pageMode() const { return m_mode; }
    PageCopy& weekCopyDialog() { return m_weekCopy; }

protected:
    QVector<ChannelRow> channelRows() const override;
    void recordsShown() override;

private:
    void showMode();
    void modeChosen(int m);
    void weekdayChosen(int w);
    void copyWeekdays(const QVector<int>& days);

    ParamRecords& m_schedule;
    PageCopy m_weekCopy;
    QLabel* m_modeLabel;
    QWidget* m_legends[3];
    QLabel* m_valueLabels[2];
    int m_mode = 0;
    int m_weekday = 0;
    bool m_keepMode = false;
    int m_shownMasks[3] = {};
    int m_modeOffered = 0;
};
