/*
 * Builds a fixed-size month calendar and fills its 42 day cells from three pieces of shared state:
 * the shown month, the selected dates and the optional range. Clicks, navigation, drags and the
 * setters change that state and then go through calenderShow(), which dates and styles the cells,
 * applies the range and emits dateChanged(). Construction has a fixed order, because the layout
 * pass needs the labels, the grid and the buttons to exist. Record marks are not part of that
 * state: they live in the buttons and are set from outside after a layout.
 */
#include "TqCalendar.h"

#include "CXmlLanguage.h"
#include "MiladiToShamsi.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"
#include "TqCalendarButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Six weeks are enough for any month: at most 7 leading days plus 31 days fill 38 cells.
constexpr int Cells = 42;
// The navigation stops at these years.
constexpr int FirstYear = 2000;
constexpr int LastYear = 2036;

// The geometry is absolute within the parent: the title bar has no layout, so nothing moves the
// button later.
QToolButton* navButton(QWidget* parent, const QString& name, const QRect& geometry, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    QFont f = b->font();
    f.setPointSize(8);
    b->setFont(f);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(20, 20));
    return b;
}

QLabel* headerLabel(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    QFont f(QStringLiteral("微软雅黑"), 9);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The year counts too, so March 2023 and March 2024 are different months.
bool sameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace

// CreateWidget() has to run first: Init() uses the navigation buttons, the labels and m_grid, and
// InitText() the weekday headers. Init() already lays out a month, but its dateChanged() reaches
// nobody, as no one can connect before the constructor returns.
TqCalendar::TqCalendar(const QDate& date, bool singleSelect, bool secondFlag, QWidget* parent)
    : QFrame(parent)
    , m_currentDate(date)
    , m_selectDates({date})
    , m_singleSelect(singleSelect)
    , m_secondFlag(secondFlag)
{
    CreateWidget();
    Init();
    InitText();
    m_solarDate->setVisible(Model_ServiceLocator::getSettings()->bool_support_company_FOZMAR);
}

TqCalendar::~TqCalendar() = default;

void TqCalendar::CreateWidget()
{
    if (objectName().isEmpty())
        setObjectName("TqCalendar");
    resize(183, 200);
    setMinimumSize(183, 200);
    setMaximumSize(183, 200);
    QFont f = font();
    f.setFamily("System");
    setFont(f);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_4");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* title = new QWidget(this);
    title->setObjectName("title");
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title->setFixedHeight(28);
    m_prevMonth = navButton(title, "toolButton_monB_2", {5, 5, 20, 20}, ":/icons/res/gray/mainview_ptz_13.png");
    m_monthLabel = headerLabel(title, "label_mon_2", {20, 5, 35, 20});
    m_nextMonth = navButton(title, "toolButton_monT_3", {55, 5, 20, 20}, ":/icons/res/gray/mainview_ptz_16.png");
    m_prevYear = navButton(title, "toolButton_yearB_2", {100, 5, 20, 20}, ":/icons/res/gray/mainview_ptz_13.png");
    m_yearLabel = headerLabel(title, "label_year_2", {120, 5, 35, 20});
    m_nextYear = navButton(title, "toolButton_yearT_2", {155, 5, 20, 20}, ":/icons/res/gray/mainview_ptz_16.png");
    outer->addWidget(title);

    auto* body = new QVBoxLayout;
    body->setObjectName("verticalLayout_3");
    body->setContentsMargins(3, 0, 3, 0);
    m_solarDate = new QLabel(this);
    m_solarDate->setObjectName("bosiTime");
    m_solarDate->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_solarDate->setFixedHeight(20);
    m_solarDate->setAlignment(Qt::AlignCenter);
    body->addWidget(m_solarDate);

    auto* header = new QFrame(this);
    header->setObjectName("frame");
    header->setFixedHeight(25);
    header->setFrameShape(QFrame::StyledPanel);
    header->setFrameShadow(QFrame::Raised);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setObjectName("horizontalLayout_3");
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(header);
        l->setObjectName(QString("label_%1").arg(8 + i));
        l->setFont(QFont("Arial"));
        l->setAlignment(Qt::AlignCenter);
        // The first column's header is always read as rich text, so markup in its string is
        // rendered; the others keep the label's default format.
        if (i == 0)
            l->setTextFormat(Qt::RichText);
        headerRow->addWidget(l);
        m_weekdayHeaders << l;
    }
    body->addWidget(header);

    m_grid = new QGridLayout;
    m_grid->setObjectName("gridLayout");
    body->addLayout(m_grid);
    outer->addLayout(body);
}

void TqCalendar::Init()
{
    // This shared name replaces the individual ones given in CreateWidget(), so a lookup or style
    // rule by object name has to use it.
    for (QToolButton* b : {m_prevMonth, m_nextMonth, m_prevYear, m_nextYear})
        b->setObjectName("toolbutton");
    // Fills m_buttons, which the connections and the first calenderShow() below depend on.
    initCalender();
    connect(m_prevMonth, &QToolButton::clicked, this, &TqCalendar::backTOLastMonth);
    connect(m_nextMonth, &QToolButton::clicked, this, &TqCalendar::forwordToMonth);
    connect(m_prevYear, &QToolButton::clicked, this, &TqCalendar::backTolastyear);
    connect(m_nextYear, &QToolButton::clicked, this, &TqCalendar::forwordToyear);
    for (TqCalendarButton* b : std::as_const(m_buttons))
        connect(b, &QPushButton::clicked, this, &TqCalendar::currentDateChanged);
    calenderShow(m_currentDate);
}

void TqCalendar::InitText()
{
    const QStringList weekdays = {LoadStringFromID(1539), LoadStringFromID(1540), LoadStringFromID(1541),
                                  LoadStringFromID(1542), LoadStringFromID(1543), LoadStringFromID(1544),
                                  LoadStringFromID(1545)};
    for (int i = 0; i < 7; ++i)
        m_weekdayHeaders[i]->setText(weekdays[i]);
}

void TqCalendar::initCalender()
{
    m_monthNames = {LoadStringFromID(1553), LoadStringFromID(1554), LoadStringFromID(1555),
                    LoadStringFromID(1556), LoadStringFromID(1557), LoadStringFromID(1558),
                    LoadStringFromID(1559), LoadStringFromID(1560), LoadStringFromID(1561),
                    LoadStringFromID(1562), LoadStringFromID(1563), LoadStringFromID(1564)};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            // The index equals the button's position in m_buttons, which the drag selection relies
            // on when it walks from one index to another. The parent must be the calendar itself,
            // since the button casts it to find where to report presses.
            auto* b = new TqCalendarButton(row * 7 + column, this);
            b->setIconSize(QSize(16, 16));
            b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
            m_grid->addWidget(b, row, column);
            m_buttons << b;
        }
    }
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
}

// Gives a cell its date and look and marks it as taken, so the later passes of calenderShow() skip
// it. The status must be a ButtonStatus value.
void TqCalendar::place(TqCalendarButton* button, const QDate& date, int status)
{
    button->setDate(date.year(), date.month(), date.day());
    button->select(static_cast<ButtonStatus>(status));
    button->placed = true;
}

// Works in passes over the shown, previous and next month, and in each one places the selected
// days before filling the remaining cells. An invalid date leaves everything as it was and emits
// nothing.
void TqCalendar::calenderShow(const QDate& date)
{
    if (!date.isValid())
        return;
    m_yearLabel->setText(QString::number(date.year()));
    m_monthLabel->setText(m_monthNames.value(date.month() - 1));
    // The label shows the day passed in, so after navigation it stands for the first of the month.
    if (Model_ServiceLocator::getSettings()->bool_support_company_FOZMAR) {
        int month = date.month();
        int day = date.day();
        int year = date.year();
        MiladiToShamsi(month, day, year);
        m_solarDate->setText(QString("%1-%2-%3").arg(year).arg(month).arg(day));
    }
    // Both flags are left over from the last layout. Without clearing placed, the passes below
    // would skip every cell and keep the old dates.
    for (TqCalendarButton* b : std::as_const(m_buttons)) {
        b->setEnabled(true);
        b->placed = false;
    }

    const QDate first(date.year(), date.month(), 1);
    // Columns run from Sunday, and weekday 7 (Sunday) lands on cell 7: at
    // least one day of the previous month always leads the grid.
    const int w = first.dayOfWeek();
    // Day d goes to cell w + d - 1. March 2024 begins on a Friday, so w = 5 and n = 31: the 1st
    // lands on cell 5 and the 31st on cell 35.
    const int n = first.daysInMonth();
    m_firstWeekday = w;

    // Selected days first, so the passes below leave them as they are.
    for (const QDate& s : std::as_const(m_selectDates)) {
        if (sameMonth(s, first))
            place(m_buttons[w + s.day() - 1], s, StatusSelected);
    }
    for (int d = 1; d <= n; ++d) {
        TqCalendarButton* b = m_buttons[w + d - 1];
        if (b->placed)
            continue;
        // A mark belongs to the date the cell showed before, so marks have to be set again after a
        // layout.
        b->setHasRecord(false);
        const QDate day(first.year(), first.month(), d);
        place(b, day, day.dayOfWeek() >= 6 ? StatusWeekend : StatusWeekday);
    }

    // Starting from day 1, the month step can't be clipped to a shorter month's end.
    const QDate previous = first.addMonths(-1);
    const int p = previous.daysInMonth();
    for (const QDate& s : std::as_const(m_selectDates)) {
        // p - s.day() counts back from the month's last day, and only w cells are free. With w = 5
        // and p = 29 (February 2024), the 27th gives 2 and lands on cell 2, while the 24th gives 5
        // and has no cell.
        if (sameMonth(s, previous) && p - s.day() < w)
            place(m_buttons[w - 1 - (p - s.day())], s, StatusSelected);
    }
    for (int cell = w - 1, d = p; cell >= 0; --cell, --d) {
        TqCalendarButton* b = m_buttons[cell];
        if (b->placed)
            continue;
        b->setHasRecord(false);
        place(b, QDate(previous.year(), previous.month(), d), StatusOtherMonth);
    }

    const QDate next = first.addMonths(1);
    // e is the first cell after the month and b the number of cells left. For March 2024, e = 36
    // and b = 6, so 1 to 6 April fill cells 36 to 41.
    const int e = w + n;
    const int b = Cells - e;
    for (const QDate& s : std::as_const(m_selectDates)) {
        if (sameMonth(s, next) && s.day() <= b)
            place(m_buttons[e - 1 + s.day()], s, StatusSelected);
    }
    for (int cell = e, d = 1; cell < Cells; ++cell, ++d) {
        TqCalendarButton* button = m_buttons[cell];
        if (button->placed)
            continue;
        button->setHasRecord(false);
        place(button, QDate(next.year(), next.month(), d), StatusOtherMonth);
    }

    // Assigned only now because date may be a reference to m_currentDate itself. Keeping day 1
    // also lets month and year steps land on the same day number.
    m_currentDate = first;

    // Has to follow the passes above, as it compares the cells' new dates. It applies only when
    // both ends are set; a range wholly outside the grid leaves every cell disabled.
    if (!m_rangeStart.isNull() && !m_rangeEnd.isNull()) {
        for (TqCalendarButton* button : std::as_const(m_buttons))
            button->setEnabled(false);
        const QDate gridFirst = m_buttons.first()->getDate();
        const QDate gridLast = m_buttons.last()->getDate();
        if (m_rangeEnd >= gridFirst && m_rangeStart <= gridLast) {
            // Clips the range to the grid: 10 March to 30 April 2024, seen in the March grid (25
            // February to 6 April), enables 10 March to 6 April.
            const QDate from = std::max(m_rangeStart, gridFirst);
            const QDate to = std::min(m_rangeEnd, gridLast);
            for (TqCalendarButton* button : std::as_const(m_buttons)) {
                if (button->getDate() >= from && button->getDate() <= to)
                    button->setEnabled(true);
            }
        }
    }
    emit dateChanged();
}

// After a drag this is the earliest selected day, whichever way the pointer went, because the
// dates are collected in cell order.
QDate TqCalendar::getSelectDate() const
{
    return m_selectDates.isEmpty() ? QDate() : m_selectDates.first();
}

void TqCalendar::setSelectDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_selectDates = {date};
    calenderShow(date);
}

// Looks only at the dates of the current layout, so call it after calenderShow(), which clears
// marks as it refills cells.
void TqCalendar::setRecordFlag(QDate date)
{
    for (TqCalendarButton* b : std::as_const(m_buttons)) {
        if (b->getDate() == date) {
            b->setHasRecord(true);
            return;
        }
    }
}

void TqCalendar::clearRecordFlag()
{
    for (TqCalendarButton* b : std::as_const(m_buttons))
        b->setHasRecord(false);
}

// The new layout emits dateChanged(), so a handler of that signal must not call this
// unconditionally, or the two would call each other without end.
void TqCalendar::setDateRange(const QDate& start, const QDate& end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    calenderShow(m_currentDate);
}

// Takes calendar coordinates, the same as the buttons' geometry; a point in the gaps between cells
// gives null.
TqCalendarButton* TqCalendar::itemAt(const QPoint& point) const
{
    for (TqCalendarButton* b : m_buttons) {
        if (b->geometry().contains(point))
            return b;
    }
    return nullptr;
}

// Works only as a slot of a day button, since the date comes from sender(). Clicking a day of a
// neighbouring month also switches to that month.
void TqCalendar::currentDateChanged()
{
    auto* b = qobject_cast<TqCalendarButton*>(sender());
    if (!b)
        return;
    const QDate date = b->getDate();
    m_selectDates = {date};
    calenderShow(date);
}

// Leaves m_selectDates alone, so a selection scrolled out of view shows again on return to its
// month.
void TqCalendar::showMonthOf(const QDate& firstDay)
{
    m_currentDate = firstDay;
    m_monthLabel->setText(m_monthNames.value(firstDay.month() - 1));
    m_yearLabel->setText(QString("%1").arg(firstDay.year()));
    calenderShow(firstDay);
}

void TqCalendar::backTOLastMonth()
{
    if (m_currentDate.year() == FirstYear && m_currentDate.month() == 1)
        return;
    showMonthOf(m_currentDate.addMonths(-1));
}

void TqCalendar::forwordToMonth()
{
    if (m_currentDate.year() == LastYear && m_currentDate.month() == 12)
        return;
    showMonthOf(m_currentDate.addMonths(1));
}

void TqCalendar::backTolastyear()
{
    if (m_currentDate.year() == FirstYear)
        return;
    showMonthOf(m_currentDate.addYears(-1));
}

void TqCalendar::forwordToyear()
{
    if (m_currentDate.year() == LastYear)
        return;
    showMonthOf(m_currentDate.addYears(1));
}

void TqCalendar::startDrag(const QPoint& pos, TqCalendarButton* button)
{
    m_dragStart = pos;
    m_dragStartButton = button;
}

void TqCalendar::endDrag()
{
    // (0, 0) is QPoint's null value and means no drag here. A press on a day cell can't produce
    // it, as the cells lie below the title bar.
    m_dragStart = QPoint(0, 0);
}

void TqCalendar::mouseReleaseEvent(QMouseEvent* event)
{
    endDrag();
    QFrame::mouseReleaseEvent(event);
}

// Extends the selection from the pressed cell to the one under the pointer, and only within one
// month.
void TqCalendar::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (m_singleSelect || !(event->buttons() & Qt::LeftButton) || m_dragStart.isNull() || !m_dragStartButton)
        return;
    TqCalendarButton* b = itemAt(event->position().toPoint());
    // Comparing with m_lastButton avoids a new layout for each pixel moved inside the same cell.
    if (b && b != m_lastButton && sameMonth(b->getDate(), m_dragStartButton->getDate())) {
        // The drag may run backwards: from 10 March 2024 (cell 14) to the 7th (cell 11), cells 11
        // to 14 are selected. Both ends share a month, so every cell between them does too.
        const int from = std::min(b->index(), m_dragStartButton->index());
        const int to = std::max(b->index(), m_dragStartButton->index());
        m_dragButtons.clear();
        m_selectDates.clear();
        for (int i = from; i <= to; ++i) {
            m_dragButtons << m_buttons[i];
            m_selectDates << m_buttons[i]->getDate();
        }
        calenderShow(m_currentDate);
    }
    m_lastButton = b;
}
