// The channel status page of a hybrid recorder: per channel its text, state
// and up to three streams, read-only, one ChannelInfoRecord per channel.
#pragma once

#include "ChannelInfoRecord.h"
#include "StatusTablePage.h"

class ChannelInfo : public StatusTablePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = ChannelInfoRecord::Size;

    explicit ChannelInfo(QWidget* parent);
    void OnInitDlg() override;

    // Columns 1 to 7 of the table.
    static Columns columns();
    static QStringList cells(int channel, int analog, const QByteArray& record);
};
