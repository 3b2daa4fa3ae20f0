#include "AlarmKit.h"

#include "AlarmKitMain.h"
#include "AlarmKitRecord.h"
#include "AlarmKitSub1.h"
#include "AlarmKitSub2.h"
#include "AlarmKitSub3.h"
#include "SirenWeekCodec.h"

#include <RecScheduleBox.h>

#include <CXmlLanguage.h>
#include <TQLogging.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
using F = RecordBinder;

constexpr int kAlarmKitKept = 2000;   // the siren list's entry of a number no siren has
} // namespace

AlarmKit::AlarmKit(QWidget* parent)
    : RecordPage(parent),
      sensorTable(new AlarmKitMain(this)),
      typeNameEditor(new AlarmKitSub1(this)),
      scheduleEditor(new AlarmKitSub2(this)),
      actionEditor(new AlarmKitSub3(this)),
      exitButton(new QPushButton(LoadStringFromID(68), this)),
      m_kit(addRecords(ParamType::AlarmKit, ParamRecords::list(RecordSize)))
{
    m_kit.setRequest(ParamRecords::Request::None);
    infoLabel->setText(LoadStringFromID(1991));
    for (QWidget* editor : {static_cast<QWidget*>(typeNameEditor), static_cast<QWidget*>(scheduleEditor),
                            static_cast<QWidget*>(actionEditor)})
        editor->setFixedSize(600, 400);
    exitButton->setFixedSize(90, 23);

    auto* exitRow = new QHBoxLayout;
    exitRow->setContentsMargins(0, 0, 0, 0);
    exitRow->setSpacing(0);
    exitRow->addSpacing(450);
    exitRow->addWidget(exitButton);
    exitRow->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(20);
    page->addWidget(infoLabel);
    page->addSpacing(20);
    page->addWidget(sensorTable);
    page->addWidget(typeNameEditor);
    page->addWidget(scheduleEditor);
    page->addWidget(actionEditor);
    page->addLayout(exitRow);
    showEditor(Table);

    connect(exitButton, &QPushButton::clicked, this, [this] { ChangePage(Table, 0); });
    connect(sensorTable->table, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (row < 0 || column != AlarmKitMain::EditorColumn || !m_kit.holds(row))
            return;
        ChangePage(editorOf(kindOf(row)), row);
        // Opening an editor counts as an edit, as the device's own client
        // has it.
        postEdited();
    });
}

void AlarmKit::OnInitDlg()
{
    actionEditor->setChannels(std::max(channelCount, 0));

    using namespace AlarmKitRecord;
    binder().text(typeNameEditor->name, F::item(m_kit, Name));
    binder().text(actionEditor->name, F::item(m_kit, Name));
    binder().number(actionEditor->number, F::item(m_kit, ActionNumber));
    binder().choice(actionEditor->recordList, F::item(m_kit, RecordList));
    binder().check(actionEditor->box1997, F::item(m_kit, Box1997));
    // Channel buttons 0-31 are the set-up's channel word; bits of buttons
    // the device does not have keep their value.
    binder().mask(actionEditor->channels, F::item(m_kit, Channels));
    binder().check(actionEditor->box1475, F::item(m_kit, Box1475));
    binder().check(actionEditor->box1476, F::item(m_kit, Box1476));
    binder().check(actionEditor->group1469, F::item(m_kit, Group1469));
    binder().check(actionEditor->box1998, F::item(m_kit, Box1998));
    // The siren is found by its sensor number; a number no siren has gets
    // an entry of its own that carries it, so an untouched Save keeps it.
    // The list is the kit's sirens, filled as the sensor is shown.
    // A siren's own record holds week cells over the same bytes, so the row
    // is the page's own over the field, not a choice of one field.
    binder().custom(
        actionEditor->sirens, F::item(m_kit, SirenNumber),
        [this](const FieldBytes& f) {
            const quint32 kept = f.value();
            const QVector<AlarmKit::Siren> sirens = sirensOf(m_kit.items());
            ComboBox* list = actionEditor->sirens;
            list->clear();
            for (const AlarmKit::Siren& s : sirens)
                list->addItem(s.name, s.number);
            int entry = sirenEntry(sirens, kept);
            if (entry < 0) {
                list->addItem(LoadStringFromID(kAlarmKitKept), kept);
                entry = list->count() - 1;
            }
            list->setCurrentIndex(entry);
        },
        [this](FieldBytes& f) {
            if (actionEditor->sirens->currentIndex() >= 0)
                f.setValue(actionEditor->sirens->currentData().toUInt());
        });
    // A siren's week: the cells the editor holds, written while it is open;
    // bytes 336-383 of the set-up stay as read.
    binder()
        .bind(std::make_shared<SirenWeekCodec>(scheduleEditor), F::item(m_kit, KindAndWeek))
        .when([this] { return m_page == Schedule; });
}

AlarmKit::Editor AlarmKit::editorOf(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2: return Action;
    case 3: return TypeName;
    case 4: return Schedule;
    default: return Table;
    }
}

QVector<AlarmKit::Siren> AlarmKit::sirensOf(const QVector<QByteArray>& sensors)
{
    QVector<Siren> sirens;
    for (const QByteArray& r : sensors) {
        if (RecordBytes::u8(r, AlarmKitRecord::Kind) != AlarmKitRecord::SirenKind)
            continue;
        const QByteArray field = r.mid(AlarmKitRecord::Name.offset, AlarmKitRecord::Name.width);
        const int end = field.indexOf('\0');
        sirens.append({QString::fromUtf8(end >= 0 ? field.left(end) : field),
                       RecordBytes::u32(r, AlarmKitRecord::Number)});
    }
    return sirens;
}

int AlarmKit::sirenEntry(const QVector<Siren>& sirens, quint32 kept)
{
    for (int i = 0; i < sirens.size(); ++i)
        if (sirens[i].number == kept)
            return i;
    return -1;
}

int AlarmKit::kindOf(int sensor) const
{
    const QByteArray* r = m_kit.item(sensor);
    return r ? RecordBytes::u8(*r, AlarmKitRecord::Kind) : -1;
}

void AlarmKit::ChangePage(int page, int sensor)
{
    if (page < Table || page > Action)
        return;
    if (m_kit.holds(m_sensor))
        storeShown();
    m_sensor = sensor;
    m_page = page;
    showRow(sensor);
    showEditor(page);
}

void AlarmKit::showEditor(int page)
{
    sensorTable->setVisible(page == Table);
    typeNameEditor->setVisible(page == TypeName);
    scheduleEditor->setVisible(page == Schedule);
    actionEditor->setVisible(page == Action);
    exitButton->setVisible(page != Table);
}

void AlarmKit::recordsShown()
{
    sensorTable->setSensors(m_kit.items());
    // A refresh that no longer brings the open editor's sensor leaves
    // nothing to edit there: back to the table.
    if (m_page != Table && !m_kit.holds(m_sensor)) {
        qCDebug(lcRemoteConfig) << "alarm kit: sensor" << m_sensor << "is gone, back to the table";
        m_page = Table;
        m_sensor = 0;
        setShownRow(0);
        showEditor(Table);
    }
}
