// The base of the two read-only status pages (recording status, channel
// status): one record per channel of a list type without a header, shown as
// a table of one row per record whose StatusRecord::Shown is non-zero; a record
// left out keeps the channels after it their own numbers. The pages write
// nothing and have no defaults; a failed query keeps the rows of the last
// one.
#pragma once

#include <RecordPage.h>

#include <QStringList>
#include <QVector>

class QTableWidget;

class StatusTablePage : public RecordPage
{
    Q_OBJECT
public:
    // The first column of record i: "Channel" i + 1 below the analog count,
    // else "IP", "Channel" and i + 1 - analog count.
    static QString channelName(int channel, int analog);
    // The rows of the records: per shown record, its channel and cells.
    using Cells = QStringList (*)(int channel, int analog, const QByteArray& record);
    static QVector<QStringList> rows(const QVector<QByteArray>& records, int analog, Cells cells);

    QTableWidget* table;

protected:
    StatusTablePage(QWidget* parent, ParamType type, int recordSize, int columns, Cells cells);
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    ParamRecords& m_records;
    Cells m_cells;
};
