#include "IPFilter.h"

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
    connect(addButton, &QPushButton::clicked, this, &IPFilter::OnBtnAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &IPFilter::OnBtnDelClicked);
    connect(table, &QTableWidget::itemChanged, this, &IPFilter::cellChanged);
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

int IPFilter::shownEntries(const QVector<QByteArray>& entries)
{
    int n = 0;
    while (n < entries.size() && RecordBytes::u8(entries[n], IpFilterEntry::FirstOctet) != 0)
        ++n;
    return n;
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

void IPFilter::addRow(const QString& address, bool on, int source)
{
    const int row = table->rowCount();
    m_filling = true;
    table->setRowCount(row + 1);
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    number->setTextAlignment(Qt::AlignCenter);
    auto* text = new QTableWidgetItem(address);
    text->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    text->setTextAlignment(Qt::AlignCenter);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    check->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    table->setItem(row, kIpFilterNumber, number);
    table->setItem(row, kIpFilterAddress, text);
    table->setItem(row, kIpFilterOn, check);
    m_filling = false;
    m_sources.append(source);
}

void IPFilter::recordsShown()
{
    table->setRowCount(0);
    m_sources.clear();
    const int shown = shownEntries(m_filter.items());
    for (int i = 0; i < shown; ++i) {
        const QByteArray& e = m_filter.items()[i];
        addRow(AddressText::show(e, IpFilterEntry::Address.offset, AddressText::Form::Padded),
               RecordBytes::u8(e, IpFilterEntry::On) != 0, i);
    }
}

void IPFilter::OnBtnAddClicked()
{
    addRow(QString(), false, -1);
    postEdited();
}

void IPFilter::OnBtnDelClicked()
{
    const int row = table->currentRow();
    if (row < 0 || row >= table->rowCount())
        return;
    table->removeRow(row);
    m_sources.removeAt(row);
    postEdited();
}

void IPFilter::cellChanged(QTableWidgetItem* item)
{
    if (m_filling || !item || item->column() == kIpFilterNumber || !listensToEdits())
        return;
    postEdited();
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
    const QVector<QByteArray> read = m_filter.items();
    m_filter.clearItems();
    for (int row = 0; row < table->rowCount(); ++row) {
        AddressText::Octets o{};
        AddressText::parse(table->item(row, kIpFilterAddress)->text(), &o);
        const QByteArray address(reinterpret_cast<const char*>(o.data()), 4);
        const int source = row < m_sources.size() ? m_sources[row] : -1;
        const bool on = table->item(row, kIpFilterOn)->checkState() == Qt::Checked;
        *m_filter.append() = entryOf(source >= 0 ? read.value(source) : QByteArray(), row, address, on);
        m_sources[row] = row;
    }
}
