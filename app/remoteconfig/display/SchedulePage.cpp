#include "SchedulePage.h"

#include "CapturePlan.h"

#include <CXmlLanguage.h>
#include <CopiedBytesCodec.h>
#include <RecScheduleBox.h>
#include <TqComboBox.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using ScheduleF = RecordBinder;
constexpr quint32 kScheduleHours = 0xFFFFFF;

QLabel* scheduleSized(QLabel* label, int width)
{
    label->setFixedSize(width, 23);
    return label;
}

// A legend: a swatch of the row's colour and its caption.
QWidget* scheduleLegend(QWidget* parent, const QColor& colour, int text)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* swatch = new QLabel(box);
    swatch->setFixedSize(35, 20);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
    row->addSpacing(8);
    row->addWidget(swatch);
    row->addSpacing(4);
    row->addWidget(new QLabel(LoadStringFromID(text), box));
    row->addStretch();
    return box;
}
} // namespace

SchedulePage::SchedulePage(QWidget* parent)
    : RecordPage(parent),
      mode(new ComboBox(this)),
      channels(new TqComboBox(this)),
      copyButton(new QPushButton(LoadStringFromID(1490), this)),
      weekday(new TqComboBox(this)),
      weekCopyButton(new QPushButton(LoadStringFromID(1490), this)),
      valueA(new ComboBox(this)),
      valueB(new ComboBox(this)),
      m_schedule(addRecords(ParamType::RecordSchedule, ParamRecords::fixed(RecordSize, Slots)))
{
    infoLabel->setText(LoadStringFromID(677));
    m_modeLabel = scheduleSized(new QLabel(LoadStringFromID(678), this), 100);
    for (QWidget* w : {static_cast<QWidget*>(mode), static_cast<QWidget*>(channels), static_cast<QWidget*>(weekday),
                       static_cast<QWidget*>(valueA), static_cast<QWidget*>(valueB)})
        w->setFixedSize(140, 23);
    copyButton->setFixedSize(180, 23);
    weekCopyButton->setFixedSize(180, 23);

    auto* group = new QGroupBox(LoadStringFromID(679), this);
    const QColor colours[3] = {QColor(0, 170, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
    const int legendTexts[3] = {681, 683, 684};
    // Each chosen hour's digits in the colour that reads on its ground.
    const char* sheets[3] = {":checked {background-color: green; color: white;}",
                             ":checked {background-color: rgb(255, 255, 0); color: black;}",
                             ":checked {background-color: rgb(255, 0, 0); color: black;}"};
    for (int r = 0; r < 3; ++r) {
        m_legends[r] = scheduleLegend(group, colours[r], legendTexts[r]);
        rows[r] = new RecScheduleBox(group, 1, false);
        rows[r]->setDragButtonCount(24);
        rows[r]->setStartIndex(0);
        rows[r]->setDragButtonSize(24, 23);
        rows[r]->setFirstButtonText(LoadStringFromID(682));
        rows[r]->setFirstButtonWidth(35);
        rows[r]->setStyleSheet(QString::fromLatin1(sheets[r]));
    }
    m_valueLabels[0] = new QLabel(LoadStringFromID(685), group);
    m_valueLabels[1] = new QLabel(LoadStringFromID(686), group);

    auto row = [](std::initializer_list<std::pair<int, QWidget*>> items) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        for (const auto& item : items) {
            if (item.first > 0)
                line->addSpacing(item.first);
            if (item.second)
                line->addWidget(item.second);
        }
        line->addStretch();
        return line;
    };
    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    inside->addSpacing(20);
    inside->addLayout(row({{45, scheduleSized(new QLabel(LoadStringFromID(680), group), 100)}, {0, weekday}, {40, weekCopyButton}}));
    for (int r = 0; r < 3; ++r) {
        inside->addSpacing(20);
        inside->addWidget(m_legends[r]);
        inside->addSpacing(3);
        inside->addWidget(rows[r]);
    }
    auto* values = new QGridLayout;
    values->setVerticalSpacing(10);
    values->setHorizontalSpacing(30);
    values->addWidget(m_valueLabels[0], 0, 0);
    values->addWidget(valueA, 0, 1);
    values->addWidget(m_valueLabels[1], 1, 0);
    values->addWidget(valueB, 1, 1);
    auto* valueRow = new QHBoxLayout;
    valueRow->addSpacing(10);
    valueRow->addLayout(values);
    valueRow->addStretch();
    inside->addSpacing(10);
    inside->addLayout(valueRow);
    inside->addSpacing(8);
    inside->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(0);
    page->addSpacing(6);
    page->addWidget(infoLabel);
    page->addSpacing(30);
    page->addLayout(row({{48, m_modeLabel}, {0, mode}}));
    page->addSpacing(10);
    page->addLayout(row({{48, scheduleSized(new QLabel(LoadStringFromID(1489), this), 100)}, {0, channels}, {40, copyButton}}));
    page->addSpacing(10);
    page->addWidget(group);
    page->addStretch();

    // The binding table. The mode comes first: the rows and values below
    // show the mode it leaves.
    binder().custom(
        mode, ScheduleF::item(m_schedule, 137),
        [this](const QByteArray& r) {
            if (!m_keepMode)
                m_mode = modeShown(r, m_mode);
            mode->setCurrentIndex(m_mode);
        },
        [this](QByteArray& r) { RecordBytes::write(r, 137, 1, quint32(mode->currentIndex())); });
    // The rows of the mode and weekday shown; a row goes back only when the
    // operator changed it, with hours 24 to 31 clear.
    binder().custom(
        ScheduleF::item(m_schedule, RecordField::bytes(8, 212)),
        [this](const FieldBytes& f) {
            for (int k = 0; k < 3; ++k) {
                const int at = maskAt(m_mode, Row(k), m_weekday);
                m_shownMasks[k] = at < 0 ? 0 : int(f.value(RecordField::u32(at)) & kScheduleHours);
                rows[k]->setData(m_shownMasks[k]);
            }
        },
        [this](FieldBytes& f) {
            for (int k = 0; k < 3; ++k) {
                const int at = maskAt(m_mode, Row(k), m_weekday);
                const int now = int(quint32(rows[k]->getData()[0]) & kScheduleHours);
                if (at >= 0 && now != m_shownMasks[k])
                    f.setValue(RecordField::u32(at), quint32(now));
            }
        });
    // The weekday's values of mode 1: A as its index + 1, B as its index.
    constexpr RecordArray valuesA{RecordField::u8(140), 1, 7};
    constexpr RecordArray valuesB{RecordField::u8(148), 1, 7};
    binder().custom(
        valueA, ScheduleF::item(m_schedule, RecordField::bytes(valuesA.first.offset, 8)),
        [this, valuesA](const FieldBytes& f) {
            const int v = int(f.value(valuesA[m_weekday]));
            valueA->setCurrentIndex(v >= 1 && v <= valueA->count() ? v - 1 : -1);
        },
        [this, valuesA](FieldBytes& f) {
            if (valueA->currentIndex() >= 0)
                f.setValue(valuesA[m_weekday], quint32(valueA->currentIndex() + 1));
        });
    binder().custom(
        valueB, ScheduleF::item(m_schedule, RecordField::bytes(valuesB.first.offset, 8)),
        [this, valuesB](const FieldBytes& f) {
            const int v = int(f.value(valuesB[m_weekday]));
            valueB->setCurrentIndex(v < valueB->count() ? v : -1);
        },
        [this, valuesB](FieldBytes& f) {
            if (valueB->currentIndex() >= 0)
                f.setValue(valuesB[m_weekday], quint32(valueB->currentIndex()));
        });
    // A copy to channels takes everything but the record's head: both
    // modes, every weekday and the week board's cells.
    binder()
        .bind(std::make_shared<CopiedBytesCodec>(), ScheduleF::item(m_schedule, RecordField::bytes(8, RecordSize - 8)))
        .copied();

    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, ChannelRows::Options{true, false});
    connect(mode, qOverload<int>(&QComboBox::activated), this, &SchedulePage::modeChosen);
    connect(weekday, qOverload<int>(&QComboBox::currentIndexChanged), this, &SchedulePage::weekdayChosen);
    connect(copyButton, &QPushButton::clicked, this, [this] { openCopy(copyButton, PageCopy::Corner::BottomLeft); });
    connect(weekCopyButton, &QPushButton::clicked, this, [this] {
        m_weekCopy.openWeekdays(weekCopyButton, PageCopy::Corner::BottomLeft, -1,
                                [this](const QVector<int>& days) { copyWeekdays(days); });
    });
}

void SchedulePage::OnInitDlg()
{
    mode->addItems({LoadStringFromID(687), LoadStringFromID(688)});
    valueA->addItems({LoadStringFromID(689), LoadStringFromID(690)});
    valueB->addItems({LoadStringFromID(691), LoadStringFromID(689)});
    {
        QSignalBlocker block(weekday);
        for (int d = 0; d < 7; ++d)
            weekday->addItem(LoadStringFromID(1532 + d));
        weekday->setCurrentIndex(0);
    }
    m_schedule.setCapacity(std::min(channelCount, int(Slots)));
    m_schedule.setRequest(CapturePlan::requestFor(channelCount));
    rebuildChannelRows();
    showMode();
}

int SchedulePage::maskAt(int mode, Row row, int weekday)
{
    if (weekday < 0 || weekday > 6)
        return -1;
    if (mode == 1) {
        switch (row) {
        case Green: return 156 + 4 * weekday;
        case Red: return 188 + 4 * weekday;
        case Yellow: return -1;
        }
        return -1;
    }
    return 8 + 32 * int(row) + 4 * weekday;
}

int SchedulePage::modeShown(const QByteArray& record, int pageMode)
{
    if (RecordBytes::u8(record, 136) != 1)
        return pageMode;
    return RecordBytes::u8(record, 137) == 1 ? 1 : 0;
}

void SchedulePage::copyWeekday(QByteArray& record, int mode, int from, const QVector<int>& to)
{
    for (int d : to) {
        if (d < 0 || d > 6 || d == from)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int source = maskAt(mode, Row(k), from);
            if (source >= 0)
                RecordBytes::write(record, maskAt(mode, Row(k), d), 4, RecordBytes::u32(record, source));
        }
        if (mode == 1) {
            RecordBytes::write(record, 140 + d, 1, RecordBytes::u8(record, 140 + from));
            RecordBytes::write(record, 148 + d, 1, RecordBytes::u8(record, 148 + from));
        }
    }
}

QVector<ChannelRow> SchedulePage::channelRows() const
{
    return RecordPage::channelRows().mid(0, Slots);
}

void SchedulePage::recordsShown()
{
    showMode();
}

void SchedulePage::showMode()
{
    const QByteArray* record = m_schedule.item(shownChannel());
    const bool offered = record && m_schedule.holds(shownChannel()) && RecordBytes::u8(*record, 136) == 1;
    m_modeLabel->setVisible(offered);
    mode->setVisible(offered);
    // The rows have no binding of their own to disable on a channel the
    // device sent no record for.
    const bool held = record && m_schedule.holds(shownChannel());
    for (RecScheduleBox* box : rows)
        box->setEnabled(held);
    const bool alarms = facts().alarmInputs != 0;
    m_legends[Yellow]->setVisible(m_mode == 0);
    rows[Yellow]->setVisible(m_mode == 0);
    m_legends[Red]->setVisible(alarms);
    rows[Red]->setVisible(alarms);
    for (QWidget* w : {static_cast<QWidget*>(m_valueLabels[0]), static_cast<QWidget*>(m_valueLabels[1]),
                       static_cast<QWidget*>(valueA), static_cast<QWidget*>(valueB)})
        w->setVisible(m_mode == 1);
}

void SchedulePage::modeChosen(int m)
{
    if (m < 0 || m == m_mode)
        return;
    // The rows shown belong to the mode left: stored under it first.
    storeShown();
    m_mode = m;
    m_keepMode = true;
    showRecords();
    m_keepMode = false;
}

void SchedulePage::weekdayChosen(int w)
{
    if (w == m_weekday)
        return;
    storeShown();
    m_weekday = w;
    m_keepMode = true;
    showRecords();
    m_keepMode = false;
}

void SchedulePage::copyWeekdays(const QVector<int>& days)
{
    QByteArray* record = m_schedule.holds(shownChannel()) ? m_schedule.item(shownChannel()) : nullptr;
    if (!record || days.isEmpty())
        return;
    storeShown();
    copyWeekday(*record, m_mode, m_weekday, days);
    postEdited();
}
