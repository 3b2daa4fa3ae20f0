#include "IPFilter.h"

#include "AddressCell.h"
#include "AddressText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIpFilterNumber = 0, kIpFilterAddress = 1, kIpFilterOn = 2;
} // namespace

IPFilter::IPFilter(QWidget* parent)
    : RecordPage(parent),
      mode(new ComboBox(this)),
      addButton(new QPushButton(this)),
      deleteButton(new QPushButton(this)),
      table(new QTableWidget(this)),
      m_filter(addRecords(ParamType::IpFilter, ParamRecords::list(EntrySize, HeaderSize)))
{
    infoLabel->setText(LoadStringFromID(1938));
    mode->setFixedSize(250, 23);
    addButton->setText(LoadStringFromID(1627));
    deleteButton->setText(LoadStringFromID(1629));
    addButton->setFixedSize(80, 23);
    deleteButton->setFixedSize(80, 23);
    table->setFixedHeight(450);

    auto* modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(0);
    modeRow->addSpacing(10);
    modeRow->addWidget(NetPageKit::label(this, 1939, 80, 23));
    modeRow->addSpacing(30);
    modeRow->addWidget(mode);
    modeRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addSpacing(100);
    buttons->addWidget(addButton);
    buttons->addSpacing(200);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 20, 10, 10);
    page->addLayout(modeRow);
    page->addSpacing(10);
    page->addLayout(buttons);
    page->addSpacing(10);
    page->addWidget(table);
    page->addStretch();

    binder().choice(mode, RecordBinder::block(m_filter, IpFilterRecord::Mode));
    // The rows' numbers stay as they were given when a row above goes.
    m_entries = std::make_shared<RecordTable>(table, m_filter);
    m_entries->place(kIpFilterNumber, [](const RowPlace& p) { return QString::number(p.row + 1); })
        .cell(kIpFilterAddress, IpFilterEntry::Address, std::make_shared<AddressCell>(AddressText::Form::Padded))
        .check(kIpFilterOn, IpFilterEntry::On)
        .rowsUntil(IpFilterEntry::FirstOctet, [](const FieldBytes& f) { return f.value() == 0; })
        .aligned(Qt::AlignCenter);
    binder().table(m_entries);
    connect(addButton, &QPushButton::clicked, this, &IPFilter::OnBtnAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &IPFilter::OnBtnDelClicked);
}

void IPFilter::OnInitDlg()
{
    mode->addItems({LoadStringFromID(1940), LoadStringFromID(1941), LoadStringFromID(1942)});
    mode->setCurrentIndex(0);
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({LoadStringFromID(164), LoadStringFromID(355), LoadStringFromID(1494)});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setVisible(true);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
}

QByteArray IPFilter::entryOf(const QByteArray& read, int row, const QByteArray& address, bool on)
{
    QByteArray entry = read.size() == EntrySize ? read : ParamRecords::emptyRecord(EntrySize);
    namespace E = IpFilterEntry;
    RecordBytes::write(entry, EveryRecord::SizeWord, EntrySize);
    RecordBytes::write(entry, E::RowBit, 1u << (row % 32));
    const int width = E::Address.width;
    entry.replace(E::Address.offset, width, address.left(width).leftJustified(width, '\0'));
    RecordBytes::write(entry, E::On, on ? 1 : 0);
    return entry;
}

void IPFilter::OnBtnAddClicked()
{
    m_entries->addRow();
}

void IPFilter::OnBtnDelClicked()
{
    m_entries->removeRow(table->currentRow());
}

PageResult IPFilter::checkBeforeSave()
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* text = table->item(row, kIpFilterAddress);
        if (!AddressText::parse(text ? text->text() : QString(), nullptr)) {
            table->setCurrentCell(row, kIpFilterAddress);
            NetPageKit::refuse(questions(), 371, 1632);
            return PageResult::Failed;
        }
    }
    return PageResult::Done;
}

void IPFilter::recordsStored()
{
    // Every entry goes back at the layout's size, with its row's bit and its
    // switch as 0 or 1.
    QVector<QByteArray> entries;
    for (int row = 0; row < m_filter.count(); ++row) {
        QByteArray& e = *m_filter.item(row);
        const FieldBytes address(&e, IpFilterEntry::Address, int(e.size()));
        entries.append(entryOf(e, row, address.bytes(), RecordBytes::u8(e, IpFilterEntry::On) != 0));
    }
    m_filter.clearItems();
    for (const QByteArray& e : std::as_const(entries))
        *m_filter.append() = e;
}
