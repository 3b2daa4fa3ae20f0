/*
 * Shows one channel's hour masks for one weekday and writes back what the operator changed. The
 * constructor builds the widgets and the binding table; OnInitDlg fills the choices, sizes the
 * record set and lists the channels. m_mode and m_weekday decide which bytes the rows and values
 * stand for, so the handlers that change them store the shown record under the old setting,
 * switch, and show it again. showMode fits what is visible and enabled to the mode, the record and
 * the device's alarm inputs. The static functions hold the byte rules and need no page.
 */
#include "SchedulePage.h"

#include "CapturePlan.h"
#include "ScheduleRecord.h"

#include <CXmlLanguage.h>
#include <ChosenPartCodec.h>
#include <FilledChoiceCodec.h>
#include <HeldValueCodec.h>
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
// Bits 0 to 23, one per hour of the day; the upper eight bits of a mask word are left out of
// showing and comparing.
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
    // A plain label does not fill its own background; without this the Window colour set below
    // would not show.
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
    // The order of this and the next two arrays is that of Row (green, yellow, red), since the
    // same index reaches m_legends, rows and Mode0Rows.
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
    // show the mode it leaves. The list shows the page's mode, which a
    // record that offers the mode (its byte held as it came) sets from its
    // own, unless the operator has just chosen one.
    using namespace ScheduleRecord;
    // recordMode below reads m_modeOffered, so byte 136 has to be taken in before byte 137 is
    // shown.
    binder().bind(std::make_shared<HeldValueCodec>(&m_modeOffered), ScheduleF::item(m_schedule, ModeOffered));
    ChoiceCodec::Rule shownMode;
    shownMode.position = [this](quint32) { return m_mode; };
    shownMode.code = [](int position) { return qint64(position); };
    // m_keepMode is set while modeChosen or weekdayChosen shows the record again; without it the
    // stored byte could put the old mode back over the one just chosen.
    const auto recordMode = [this](quint32 stored) {
        if (!m_keepMode)
            m_mode = modeShown(quint32(m_modeOffered), stored, m_mode);
    };
    binder().bind(std::make_shared<FilledChoiceCodec>(mode, shownMode, recordMode), ScheduleF::item(m_schedule, Mode));
    // The rows of the mode and weekday shown; a row goes back only when the
    // operator changed it, with hours 24 to 31 clear. One row of the table
    // for the three, whose words move with the mode and the weekday.
    binder().custom(
        ScheduleF::item(m_schedule, Masks),
        [this](const FieldBytes& f) {
            for (int k = 0; k < 3; ++k) {
                // A row the mode lacks shows an empty mask. What is shown is remembered in
                // m_shownMasks as the base the store step compares with.
                const int at = maskAt(m_mode, Row(k), m_weekday);
                m_shownMasks[k] = at < 0 ? 0 : int(f.value(RecordField::u32(at)) & kScheduleHours);
                rows[k]->setData(m_shownMasks[k]);
            }
        },
        [this](FieldBytes& f) {
            for (int k = 0; k < 3; ++k) {
                const int at = maskAt(m_mode, Row(k), m_weekday);
                // Both sides of the comparison are cut to 24 bits, so the bits above do not count
                // as a change. A stored 0xFF000001 shows as 1 and stays whole if untouched; with
                // hour 1 added, the word becomes 3.
                const int now = int(quint32(rows[k]->getData()[0]) & kScheduleHours);
                if (at >= 0 && now != m_shownMasks[k])
                    f.setValue(RecordField::u32(at), quint32(now));
            }
        });
    // The weekday's values of mode 1.
    ChoiceCodec::Rule fromOne;
    // Bytes 1 and 2 show entries 0 and 1; 0 or 3 gives -1, no choice. The count is read at the
    // time of showing, as OnInitDlg fills valueA after this rule is made.
    fromOne.position = [this](quint32 v) { return v >= 1 && int(v) <= valueA->count() ? int(v) - 1 : -1; };
    fromOne.code = [](int position) { return qint64(position) + 1; };
    // The part is picked by a function because m_weekday changes after binding: weekday 3 means
    // byte 143 of the record.
    binder().bind(std::make_shared<ChosenPartCodec>(std::make_shared<ChoiceCodec>(valueA, fromOne),
                                                    [this] { return ValuesA[m_weekday]; }),
                  ScheduleF::item(m_schedule, RecordField::bytes(ValuesA.first.offset, 8)));
    binder().bind(std::make_shared<ChosenPartCodec>(
                      std::make_shared<ChoiceCodec>(valueB, ChoiceCodec::Form::Position),
                      [this] { return ValuesB[m_weekday]; }),
                  ScheduleF::item(m_schedule, RecordField::bytes(ValuesB.first.offset, 8)));
    // A copy to channels takes everything but the record's head.
    binder().bind(std::make_shared<CopiedBytesCodec>(), ScheduleF::item(m_schedule, Copied)).copied();

    setChannelChoice(channels, ChannelRows::Form::Numbered, 0, ChannelRows::Options{true, false});
    // The activated signal fires for the operator's choice and not when code sets the index, so
    // showing a record does not come back as a mode change.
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
        // The first item added to an empty combo box moves its index from -1 to 0 and emits
        // currentIndexChanged; blocked, the filling does not reach weekdayChosen.
        QSignalBlocker block(weekday);
        for (int d = 0; d < 7; ++d)
            weekday->addItem(LoadStringFromID(1532 + d));
        weekday->setCurrentIndex(0);
    }
    // The same limit of 64 that channelRows puts on the list: with 80 channels the capacity stays
    // 64.
    m_schedule.setCapacity(std::min(channelCount, int(Slots)));
    m_schedule.setRequest(CapturePlan::requestFor(channelCount));
    rebuildChannelRows();
    showMode();
}

// Mode 0, red, weekday 3 lies at 72 + 4 * 3 = 84; mode 1, green, weekday 3 at 156 + 12 = 168.
// Yellow has no place in mode 1 and gives -1, which a caller must test for before using the result
// as an offset.
int SchedulePage::maskAt(int mode, Row row, int weekday)
{
    if (weekday < 0 || weekday > 6)
        return -1;
    using namespace ScheduleRecord;
    if (mode == 1) {
        switch (row) {
        case Green: return Mode1Green[weekday].offset;
        case Red: return Mode1Red[weekday].offset;
        case Yellow: return -1;
        }
        return -1;
    }
    return Mode0Rows[int(row)][weekday].offset;
}

int SchedulePage::modeShown(const QByteArray& record, int pageMode)
{
    return modeShown(RecordBytes::u8(record, ScheduleRecord::ModeOffered),
                     RecordBytes::u8(record, ScheduleRecord::Mode), pageMode);
}

int SchedulePage::modeShown(quint32 offered, quint32 mode, int pageMode)
{
    // With offered 0 the page's mode stands whatever the record's mode byte says; with offered 1 a
    // mode byte of 5 shows mode 0.
    if (offered != 1)
        return pageMode;
    return mode == 1 ? 1 : 0;
}

// The source weekday must lie in 0 to 6, as mode 1's values are read with it directly; in the
// target list, days outside the week and the source itself are skipped.
void SchedulePage::copyWeekday(QByteArray& record, int mode, int from, const QVector<int>& to)
{
    for (int d : to) {
        if (d < 0 || d > 6 || d == from)
            continue;
        for (int k = 0; k < 3; ++k) {
            // A row exists on all weekdays of a mode or on none, so this check covers the target's
            // offset too. The whole 32-bit word is copied, the bits above hour 23 included.
            const int source = maskAt(mode, Row(k), from);
            if (source >= 0)
                RecordBytes::write(record, maskAt(mode, Row(k), d), 4, RecordBytes::u32(record, source));
        }
        if (mode == 1) {
            using namespace ScheduleRecord;
            RecordBytes::write(record, ValuesA[d], RecordBytes::read(record, ValuesA[from]));
            RecordBytes::write(record, ValuesB[d], RecordBytes::read(record, ValuesB[from]));
        }
    }
}

QVector<ChannelRow> SchedulePage::channelRows() const
{
    return RecordPage::channelRows().mid(0, Slots);
}

void SchedulePage::recordsShown()
{
    // Showing a record can change m_mode through recordMode, so the visible rows are fitted to it
    // again.
    showMode();
}

void SchedulePage::showMode()
{
    const QByteArray* record = m_schedule.item(shownChannel());
    const bool offered =
        record && m_schedule.holds(shownChannel()) && RecordBytes::u8(*record, ScheduleRecord::ModeOffered) == 1;
    m_modeLabel->setVisible(offered);
    mode->setVisible(offered);
    // The rows have no binding of their own to disable on a channel the
    // device sent no record for.
    const bool held = record && m_schedule.holds(shownChannel());
    for (RecScheduleBox* box : rows)
        box->setEnabled(held);
    // Yellow belongs to mode 0 and the two values to mode 1; the red row depends on the device
    // having alarm inputs, in both modes.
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
    // Holds the new mode through showRecords and is cleared right after, so that the next
    // channel's record can bring its own mode again.
    m_keepMode = true;
    showRecords();
    m_keepMode = false;
}

void SchedulePage::weekdayChosen(int w)
{
    if (w == m_weekday)
        return;
    // maskAt and the value bindings read m_weekday, so edits must be stored before it moves, or
    // they would land in the new day's bytes.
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
    // Edits still on the screen go into the record first, so that the copied weekday includes
    // them. copyWeekday skips the shown weekday as a target, so the controls need no reload.
    storeShown();
    copyWeekday(*record, m_mode, m_weekday, days);
    postEdited();
}
