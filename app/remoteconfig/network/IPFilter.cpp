#include "IPFilter.h"

#include "AddressCell.h"
#include "AddressText.h"
#include "NetPageKit.h"

#include <CXmlLanguage.h>
#include <PageQuestions.h>
#include <TypedInput.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kIpFilterNumber = 0, kIpFilterAddress = 1, kIpFilterOn = 2;
// "%1: an address starting with 0 ends the device's list ..."
constexpr int kEndsTheList = 4930;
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
        // Only an address that came tells the list's end: an entry cut short
        // before it (an older firmware's) is a row kept as it came.
        .rowsUntil(IpFilterEntry::FirstOctet, [](const FieldBytes& f) { return f.whole() && f.value() == 0; })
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
        const QTableWidgetItem* cell = table->item(row, kIpFilterAddress);
        // An entry that came without its whole address goes back as it came.
        if (cell && !(cell->flags() & Qt::ItemIsEnabled))
            continue;
        const QString why = refusal(cell ? cell->text() : QString(), addressName(row));
        if (why.isEmpty())
            continue;
        table->setCurrentCell(row, kIpFilterAddress);
        questions().tell(why, LoadStringFromID(1632));
        return PageResult::Failed;
    }
    return PageResult::Done;
}

QString IPFilter::addressName(int row) const
{
    const QTableWidgetItem* header = table->horizontalHeaderItem(kIpFilterAddress);
    return QStringLiteral("%1 %2").arg(TypedInput::fieldName(header ? header->text() : QString())).arg(row + 1);
}

QString IPFilter::refusal(const QString& typed, const QString& name)
{
    AddressText::Octets o{};
    if (!AddressText::parse(typed, &o))
        return TypedInput::notAnAddress(name);
    // The device reads its list up to the first entry starting with 0: such
    // an entry would hide itself and every entry after it.
    if (o[0] == 0)
        return LoadStringFromID(kEndsTheList).arg(TypedInput::fieldName(name));
    return QString();
}

void IPFilter::recordsStored()
{
    // Each entry carries its row's bit and its switch as 0 or 1; one that
    // came without them goes back byte for byte.
    for (int row = 0; row < m_filter.count(); ++row) {
        const int came = m_filter.itemCame(row);
        if (came < IpFilterEntry::On.end())
            continue;
        QByteArray* entry = m_filter.item(row);
        RecordBytes::write(*entry, IpFilterEntry::RowBit, 1u << (row % 32));
        RecordBytes::write(*entry, IpFilterEntry::On, RecordBytes::u8(*entry, IpFilterEntry::On) != 0 ? 1 : 0);
    }
}
