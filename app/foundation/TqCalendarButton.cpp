/*
 * Gives a day cell its style sheet by status, paints the record mark and passes left presses and
 * releases on to the calendar, which runs the drag selection. The calendar sets date, status and
 * mark on each layout; the button itself decides nothing about selection.
 */
#include "TqCalendarButton.h"

#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"
#include "TqCalendar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

const QString GrayBorder = "border-color:rgb(135,135,135);border-radius:4px;";
const QString GrayBackground =
    "background:qlineargradient(spread:pad,x1:0,y1:1,x2:0,y2:0,stop:0 rgba(179,176,176,255),"
    "stop:0.48 rgba(173,170,170,255),stop:0.5 rgba(191,187,187,255),stop:1 rgba(230,230,230,255));";
const QString GrayHover = "QPushButton:hover{background:qlineargradient(spread:pad,x1:0,y1:1,x2:0,y2:0,"
                          "stop:0 rgba(211,180,6,255),stop:1 rgba(253,255,65,255));}";
const QString GreenBorder = "border-color:rgb(255,255,255);border-radius:1px;";
const QString Dim = "rgb(129,120,137)";

// Joins the parts into one sheet. look must end with a semicolon, as the colour follows it
// directly, while hover is a complete rule of its own or empty for no hover effect.
QString style(const QString& look, const QString& color, const QString& hover, const QString& disabledColor)
{
    return "QPushButton{" + look + "color:" + color + ";}" + hover + "QPushButton:disabled{color:" + disabledColor +
           ";}";
}

QString styleFor(ButtonStatus status, bool green)
{
    // In this scheme weekends look like weekdays, and only selected days and those of other months
    // differ.
    if (green) {
        const QString day = GreenBorder + "background:rgb(0,174,151);";
        switch (status) {
        case StatusWeekday:
        case StatusWeekend:
            return style(day, "white", "QPushButton:hover{background:rgb(255,128,0);}", "white");
        case StatusSelected:
            return style(GreenBorder + "background:rgb(255,128,0);", Dim, QString(), Dim);
        case StatusOtherMonth:
            return style(day, Dim, QString(), Dim);
        case StatusNone:
            break;
        }
        return QString();
    }
    switch (status) {
    case StatusWeekday:
        return style(GrayBorder + GrayBackground, "black", GrayHover, Dim);
    case StatusWeekend:
        return style(GrayBorder + GrayBackground, "red", GrayHover, Dim);
    case StatusSelected:
        return style(GrayBorder +
                         "background:qlineargradient(spread:pad,x1:0,y1:1,x2:0,y2:0,"
                         "stop:0 rgba(113,113,113,255),stop:1 rgba(80,80,80,255));",
                     "black", QString(), "rgb(0,0,0)");
    case StatusOtherMonth:
        return style(GrayBorder + GrayBackground, Dim, QString(), Dim);
    case StatusNone:
        break;
    }
    // An empty sheet removes the button's own styling.
    return QString();
}

} // namespace

// The cast already works while the calendar's constructor body runs. With any other parent
// m_calendar is null, and the mouse handlers then skip the drag calls.
TqCalendarButton::TqCalendarButton(int index, QWidget* parent)
    : QPushButton(parent)
    , m_index(index)
    , m_calendar(qobject_cast<TqCalendar*>(parent))
{
}

void TqCalendarButton::setDate(int year, int month, int day)
{
    m_date = QDate(year, month, day);
    setText(QString::number(day));
}

void TqCalendarButton::setHasRecord(bool hasRecord)
{
    m_hasRecord = hasRecord;
    update();
}

void TqCalendarButton::select(ButtonStatus status)
{
    // Setting a style sheet is costly, and each layout calls this for all cells. A new button
    // starts at StatusNone, so its first real status always gets styled.
    if (status == m_status)
        return;
    const bool green = Model_ServiceLocator::getSettings()->bool_support_company_MUDREK;
    setStyleSheet(styleFor(status, green));
    m_status = status;
}

void TqCalendarButton::mousePressEvent(QMouseEvent* event)
{
    // The calendar compares positions in its own coordinates: a press at (4, 6) in a button at
    // (50, 90) is reported as (54, 96).
    if (event->button() == Qt::LeftButton && m_calendar)
        m_calendar->startDrag(mapTo(m_calendar, event->position().toPoint()), this);
    QPushButton::mousePressEvent(event);
}

void TqCalendarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the drag before the base class can emit clicked(), whose slot lays out the calendar
    // again. A release outside the pressed button emits no click, so a dragged selection stays.
    if (event->button() == Qt::LeftButton && m_calendar)
        m_calendar->endDrag();
    QPushButton::mouseReleaseEvent(event);
}

void TqCalendarButton::paintEvent(QPaintEvent* event)
{
    // The base class paints first, or its background would cover the mark.
    QPushButton::paintEvent(event);
    if (!m_hasRecord)
        return;
    const int w = width();
    const int h = height();
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 85, 0));
    // A triangle in the bottom right corner, a third of each side long: at 18 x 15 its points are
    // (18, 15), (12, 15) and (18, 10).
    p.drawPolygon(QPolygon({QPoint(w, h), QPoint(w - w / 3, h), QPoint(w, h - h / 3)}));
}
