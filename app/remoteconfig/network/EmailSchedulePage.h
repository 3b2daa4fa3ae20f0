// The older e-mail schedule page, held by Email_And_EmailSchedulePage in
// place of the e-mail settings: one 3112-byte record (parameter type 528)
// of hour masks per weekday for three kinds of mail, kinds 0 and 1 per
// channel (at most 32) and kind 2 for the whole device (EmailScheduleRules).
// A channel list and a weekday list choose the entries the three hour rows
// show; leaving either stores the rows first, and bytes of entries nobody
// edited go back as read.
#pragma once

#include <RecordPage.h>

class QLabel;
class QPushButton;
class RecScheduleBox;
class TqComboBox;

class EmailSchedulePage : public RecordPage
{
    Q_OBJECT
public:
    explicit EmailSchedulePage(QWidget* parent);
    void OnInitDlg() override;

    int shownWeekday() const { return m_weekday; }
    // Channels the record has entries for: at most 32.
    int listedChannels() const;

    TqComboBox* channels;
    QPushButton* copyChannelsButton;
    TqComboBox* weekdays;
    QPushButton* copyWeekdaysButton;
    RecScheduleBox* rows[3];
    QLabel* legends[3];
    QLabel* swatches[3];
    QPushButton* returnButton;

public slots:
    void OnCbnSelchangeComboChooseweekday(int index);
    void copyWindows();
    void weekCopy();

protected:
    QVector<ChannelRow> channelRows() const override;
    // A read shows the first channel, whichever was shown before.
    int rowAfterRebuild(const QVector<ChannelRow>& rows) const override { return rows.isEmpty() ? -1 : 0; }

private:
    // The entry of a kind for the shown channel and weekday; -1 for none.
    int shownEntry(int kind) const;

    ParamRecords& m_schedule;
    int m_weekday = 0;
};
