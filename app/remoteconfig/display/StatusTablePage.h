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

#include <functional>

class QTableWidget;

class StatusTablePage : public RecordPage
{
    Q_OBJECT
public:
    // A column after the channel's: the fields it shows and its text, read
    // in the bytes they span, for the record of channel `channel` on a
    // device of `analog` analog channels.
    struct Column
    {
        QVector<RecordField> fields;
        std::function<QString(const FieldBytes& field, int channel, int analog)> text;
    };
    using Columns = QVector<Column>;

    // The first column of record i: "Channel" i + 1 below the analog count,
    // else "IP", "Channel" and i + 1 - analog count.
    static QString channelName(int channel, int analog);
    // Whether a record has a row, by its StatusRecord::Shown.
    static bool hasRow(const FieldBytes& shown);
    // The columns' texts for one record.
    static QStringList cells(const Columns& columns, int channel, int analog, const QByteArray& record);
    // The rows of the records: per shown record, its channel and cells.
    using Cells = QStringList (*)(int channel, int analog, const QByteArray& record);
    static QVector<QStringList> rows(const QVector<QByteArray>& records, int analog, Cells cells);

    QTableWidget* table;

protected:
    StatusTablePage(QWidget* parent, ParamType type, int recordSize, const Columns& columns);
    bool offersDefaults() const override { return false; }
};
