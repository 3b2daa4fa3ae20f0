/*
 * Shows each served analog channel's name and state in a read-only table and lets a row of boxes
 * change the states. The constructor binds a box to every slot before the device's channel count
 * is known; OnInitDlg then sets the served count, which limits the query capacity, the visible
 * boxes and the table rows. The table is filled from the records in recordsShown, while the boxes
 * get their values through the binder.
 */
#include "AnalogCh.h"

#include <CXmlLanguage.h>

#include <QLabel>
#include <QGridLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

AnalogCh::AnalogCh(QWidget* parent)
    : RecordPage(parent),
      table(new QTableWidget(0, 3, this)),
      allChannels(new CheckBox(this)),
      m_slots(addRecords(ParamType::AnalogChannel, ParamRecords::fixed(RecordSize, Slots)))
{
    infoLabel->setText(LoadStringFromID(2116));
    setDisabledOnFailedQuery(false);
    allChannels->setText(LoadStringFromID(2116));

    table->verticalHeader()->hide();
    table->horizontalHeader()->show();
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFixedSize(600, 300);

    auto* grid = new QGridLayout;
    grid->addWidget(allChannels, 0, 0);
    for (int i = 0; i < Slots; ++i) {
        auto* box = new CheckBox(this);
        box->setText(LoadStringFromID(1487) + QString::number(i + 1));
        box->hide();
        // Row 0 belongs to the box for all channels, so box 5 stands in row 2, column 1.
        grid->addWidget(box, i / 4 + 1, i % 4);
        boxes.append(box);
        binder().check(box, RecordBinder::slot(m_slots, i, AnalogChannelRecord::State));
    }
    auto* page = new QVBoxLayout(this);
    // The heading stands where every page's does.
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(20);
    page->addWidget(table);
    page->addSpacing(20);
    page->addLayout(grid);
    page->addStretch();
    connect(allChannels, &QCheckBox::clicked, this, &AnalogCh::onAllClicked);
}

void AnalogCh::OnInitDlg()
{
    m_served = served(facts().analog);
    // The count must be known before this: it limits the slots here, and below the boxes shown,
    // which stay hidden from the constructor on.
    m_slots.setCapacity(m_served);
    table->setHorizontalHeaderLabels({LoadStringFromID(1489), LoadStringFromID(1489) + LoadStringFromID(1463),
                                      LoadStringFromID(1131)});
    for (int i = 0; i < m_served; ++i)
        boxes[i]->show();
}

int AnalogCh::served(int analogChannels)
{
    // A count of 80 gives 64 and a negative one gives 0, so the loops over m_served never run past
    // the boxes.
    return std::clamp(analogChannels, 0, int(Slots));
}

QStringList AnalogCh::tableRow(int channel, const QByteArray& record, const QString& channelWord,
                               const QString& offText, const QString& onText)
{
    // For a slot without a record the caller passes an empty array, so the fields are read from
    // bytes that may be missing.
    const QString name = RecordBytes::text(record, AnalogChannelRecord::Name);
    return {channelWord + QString::number(channel + 1), name,
            RecordBytes::u8(record, AnalogChannelRecord::State) ? onText : offText};
}

void AnalogCh::recordsShown()
{
    const QSignalBlocker block(table);
    // Rows follow the served count, not the records received; setItem below deletes the item it
    // replaces, so a repeated query piles up nothing.
    table->setRowCount(m_served);
    for (int i = 0; i < m_served; ++i) {
        const QByteArray* record = m_slots.holds(i) ? m_slots.item(i) : nullptr;
        const QStringList cells = tableRow(i, record ? *record : QByteArray(), LoadStringFromID(1487),
                                           LoadStringFromID(1493), LoadStringFromID(1494));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(i, c, item);
        }
        // A channel the device sent no record for has nothing to switch.
        boxes[i]->setEnabled(m_slots.holds(i));
    }
}

// Hangs on clicked, which setChecked does not emit, so only the operator's own click switches the
// channels. Boxes disabled for want of a record keep their state, and so do the hidden ones beyond
// m_served.
void AnalogCh::onAllClicked()
{
    const bool on = allChannels->isChecked();
    for (int i = 0; i < m_served; ++i)
        if (boxes[i]->isEnabled())
            boxes[i]->setChecked(on);
}
