// The recording status page of a hybrid recorder: per channel its recording
// state, stream kind, frame rate, bit rate and picture size, read-only, one
// RecordInfoRecord per channel.
#pragma once

#include "RecordInfoRecord.h"
#include "StatusTablePage.h"

class RecordInfo : public StatusTablePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = RecordInfoRecord::Size;

    explicit RecordInfo(QWidget* parent);
    void OnInitDlg() override;

    // Columns 1 to 5 of the table.
    static Columns columns();
    static QStringList cells(int channel, int analog, const QByteArray& record);
};
