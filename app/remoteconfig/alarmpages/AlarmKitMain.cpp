/*
 * Builds the kit's sensor table and the two lists above it, and refills them from raw records. The
 * constructor sets up columns, icons and list entries once; setSensors() then drops the old cells
 * and writes one row per record, in record order, so a row number is also the sensor's index in
 * the list passed in. The alarm kit page relies on that when it turns a clicked row into a sensor.
 */
#include "AlarmKitMain.h"

#include "AlarmKitRecord.h"

#include <ParamRecords.h>

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The returned row has no parent yet; the page layout takes it over in addLayout(). The label and
// list belong to the given parent widget.
QHBoxLayout* alarmKitMainRow(QWidget* parent, int text, QWidget* list)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(100, 23);
    list->setFixedSize(150, 23);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label);
    row->addSpacing(10);
    row->addWidget(list);
    row->addStretch();
    return row;
}

// The name ends at the first NUL; a field with no NUL is taken at its full 24 bytes. Cutting
// before decoding keeps leftover bytes after the NUL out of the text.
QString alarmKitName(const QByteArray& record)
{
    const QByteArray field = record.mid(AlarmKitRecord::Name.offset, AlarmKitRecord::Name.width);
    const int end = field.indexOf('\0');
    return QString::fromUtf8(end >= 0 ? field.left(end) : field);
}
} // namespace

AlarmKitMain::AlarmKitMain(QWidget* parent)
    : QWidget(parent), list1131(new ComboBox(this)), list1992(new ComboBox(this)), table(new QTableWidget(this))
{
    list1131->addItems({LoadStringFromID(1994), LoadStringFromID(1995)});
    list1992->addItems({QStringLiteral("0"), LoadStringFromID(1507), LoadStringFromID(1508), LoadStringFromID(1510),
                        LoadStringFromID(1511)});
    // The order is the sensor kind's: kind 0 takes the door icon, kind 4 the siren icon, so
    // setSensors() can index m_icons by the kind byte.
    const char* icons[] = {"sensor_door", "sensor_pir", "sensor_remote", "sensor_shock", "sensor_siren"};
    for (int k = 0; k < 5; ++k)
        m_icons[k] = QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icons[k])));

    table->setColumnCount(5);
    table->setFixedHeight(400);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Items made without explicit flags, such as the icons in column 1, are editable by default;
    // this keeps a click from opening a text editor on them.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(0);
    page->addSpacing(20);
    page->addLayout(alarmKitMainRow(this, 1131, list1131));
    page->addSpacing(20);
    page->addLayout(alarmKitMainRow(this, 1992, list1992));
    page->addSpacing(20);
    page->addWidget(table);
    page->addStretch();
}

void AlarmKitMain::setSensors(const QVector<QByteArray>& sensors)
{
    // Filling the cells would otherwise emit the table's change signals for every item set.
    const QSignalBlocker quiet(table);
    table->clearContents();
    table->setRowCount(sensors.size());
    for (int i = 0; i < sensors.size(); ++i) {
        const QByteArray& r = sensors[i];
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        check->setCheckState(RecordBytes::u8(r, AlarmKitRecord::Ticked) != 0 ? Qt::Checked : Qt::Unchecked);
        table->setItem(i, 0, check);
        const int kind = RecordBytes::u8(r, AlarmKitRecord::Kind);
        // m_icons has five entries, so a kind past 4 must not index it; its icon cell stays empty
        // and the rest of the row is still filled.
        if (kind <= 4)
            table->setItem(i, 1, new QTableWidgetItem(m_icons[kind], QString()));
        const QString texts[] = {alarmKitName(r), QString::number(RecordBytes::u32(r, AlarmKitRecord::Number)),
                                 LoadStringFromID(1993)};
        // Columns 2 to 4 take texts[0] to texts[2]: name, number and the text that opens the
        // editor. Only that last one is selectable.
        for (int c = 2; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c - 2]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(c == EditorColumn ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
            table->setItem(i, c, item);
        }
    }
    // When several sensors disagree, the last one decides what the lists show; with no sensors an
    // empty record stands in. The byte is used as the entry index: an entry delay of 2 picks text
    // 1508.
    const QByteArray last = sensors.isEmpty() ? QByteArray() : sensors.back();
    list1131->setCurrentIndex(RecordBytes::u8(last, AlarmKitRecord::Armed));
    list1992->setCurrentIndex(RecordBytes::u8(last, AlarmKitRecord::EntryDelay));
}
