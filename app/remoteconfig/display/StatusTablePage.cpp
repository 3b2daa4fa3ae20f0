/*
 * Fills a read-only table with one line per channel record that has something to show. The
 * constructor registers the records, lays out the page and hands the binder a RecordTable whose
 * callbacks use channelName, hasRow and the column texts. The static cells and rows produce the
 * same texts from plain record bytes, without a widget.
 */
#include "StatusTablePage.h"

#include "StatusRecord.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

StatusTablePage::StatusTablePage(QWidget* parent, ParamType type, int recordSize, const Columns& columns)
    : RecordPage(parent), table(new QTableWidget(0, 1 + columns.size(), this))
{
    ParamRecords& records = addRecords(type, ParamRecords::list(recordSize));
    records.setWritten(false);
    table->setFixedHeight(400);
    table->horizontalHeader()->show();
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFixedSize(650, 300);
    auto* page = new QVBoxLayout(this);
    // The heading stands where every page's does.
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(20);
    page->addWidget(table);
    page->addStretch();

    auto rows = std::make_shared<RecordTable>(table, records);
    rows->place(0, [this](const RowPlace& p) { return channelName(p.item, facts().analog); })
        .rowsWhere(StatusRecord::Shown, &StatusTablePage::hasRow)
        .aligned(Qt::AlignCenter);
    // Table column 0 is the channel name, so columns[k] goes to k + 1. The text function is
    // captured by copy because columns is only a reference parameter, and facts() is asked when a
    // cell's text is made, not here.
    for (int k = 0; k < columns.size(); ++k)
        rows->shown(k + 1, columns[k].fields, [this, text = columns[k].text](const FieldBytes& f, const RowPlace& p) {
            return text(f, p.item, facts().analog);
        });
    binder().table(rows);
}

// With analog 4, channel 3 gets number 4, and channel 4 gets the IP form with 4 + 1 - 4 = 1.
QString StatusTablePage::channelName(int channel, int analog)
{
    if (channel < analog)
        return LoadStringFromID(1487) + QString::number(channel + 1);
    return QStringLiteral("IP") + LoadStringFromID(1487) + QString::number(channel + 1 - analog);
}

bool StatusTablePage::hasRow(const FieldBytes& shown)
{
    return shown.value() != 0;
}

QStringList StatusTablePage::cells(const Columns& columns, int channel, int analog, const QByteArray& record)
{
    // FieldBytes takes a pointer to the bytes, so the const record is copied first.
    QByteArray r = record;
    QStringList out;
    for (const Column& c : columns)
        out << c.text(FieldBytes(&r, RecordTable::span(c.fields), int(r.size())), channel, analog);
    return out;
}

QVector<QStringList> StatusTablePage::rows(const QVector<QByteArray>& records, int analog, Cells cells)
{
    QVector<QStringList> out;
    for (int i = 0; i < records.size(); ++i) {
        QByteArray r = records[i];
        // The index i is passed on, not the row count: if the second of three records is empty,
        // the two rows still name channels 0 and 2.
        if (hasRow(FieldBytes(&r, StatusRecord::Shown, int(r.size()))))
            out.append(QStringList{channelName(i, analog)} + cells(i, analog, records[i]));
    }
    return out;
}
