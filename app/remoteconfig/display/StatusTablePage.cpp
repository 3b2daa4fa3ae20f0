#include "StatusTablePage.h"

#include "StatusRecord.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

StatusTablePage::StatusTablePage(QWidget* parent, ParamType type, int recordSize, int columns, Cells cells)
    : RecordPage(parent),
      table(new QTableWidget(0, columns, this)),
      m_records(addRecords(type, ParamRecords::list(recordSize))),
      m_cells(cells)
{
    m_records.setWritten(false);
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
}

QString StatusTablePage::channelName(int channel, int analog)
{
    if (channel < analog)
        return LoadStringFromID(1487) + QString::number(channel + 1);
    return QStringLiteral("IP") + LoadStringFromID(1487) + QString::number(channel + 1 - analog);
}

QVector<QStringList> StatusTablePage::rows(const QVector<QByteArray>& records, int analog, Cells cells)
{
    QVector<QStringList> out;
    for (int i = 0; i < records.size(); ++i)
        if (RecordBytes::u32(records[i], StatusRecord::Shown) != 0)
            out.append(QStringList{channelName(i, analog)} + cells(i, analog, records[i]));
    return out;
}

void StatusTablePage::recordsShown()
{
    const QVector<QStringList> shown = rows(m_records.items(), facts().analog, m_cells);
    const QSignalBlocker block(table);
    table->clearContents();
    table->setRowCount(shown.size());
    for (int r = 0; r < shown.size(); ++r)
        for (int c = 0; c < shown[r].size() && c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(shown[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(r, c, item);
        }
}
