/*
 * Lets the user pick a day and a time in a pop-up frame and sends the pair out as one signal. The
 * opener fills it with setCurrentDateTime() before showing it; a change of row in the time list
 * writes into the time edit, and the confirm button reads the calendar and the time edit. Each
 * hide is stamped, which lets the field tell the click that closed the pop-up from a fresh one.
 */
#include "TqDateTimeEditPopup.h"

#include "CXmlLanguage.h"
#include "TqCalendar.h"
#include "TQClock.h"
#include "TQSeam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWindow>

TqDateTimeEditPopup::TqDateTimeEditPopup(QWidget* parent)
    : QFrame(parent)
{
    // Builds the widgets first: the connections below need the pointers it sets.
    CreateWidget();
    connect(m_timeList, &QListWidget::currentItemChanged, this, &TqDateTimeEditPopup::currentItemChanged);
    connect(m_confirm, &QPushButton::clicked, this, &TqDateTimeEditPopup::yesResponse);
}

TqDateTimeEditPopup::~TqDateTimeEditPopup() = default;

void TqDateTimeEditPopup::CreateWidget()
{
    setObjectName("TqDateTimeEditPopup");
    setWindowFlags(Qt::Popup);
    // TqDateTimeEdit places the pop-up with this same size, so change both together.
    setFixedSize(323, 238);

    m_calendar = new TqCalendar(QDate::currentDate(), true, false, this);

    auto* frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFixedHeight(200);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(3, 1, 3, 3);
    m_title = new QLabel(LoadStringFromID(676), frame);
    m_title->setObjectName("title");
    m_title->setFixedHeight(28);
    m_timeList = new QListWidget(frame);
    m_timeList->setFocusPolicy(Qt::NoFocus);
    // Step 19 gives 19 / 2 = 9 hours and 19 % 2 * 30 = 30 minutes, so "09:30"; step 47 ends the
    // list at "23:30".
    for (int halfHours = 0; halfHours < 48; ++halfHours)
        m_timeList->addItem(QTime(halfHours / 2, halfHours % 2 * 30).toString("hh:mm"));
    m_timeEdit = new QTimeEdit(frame);
    // The seconds matter: a half-hour step keeps them.
    m_timeEdit->setDisplayFormat("HH:mm:ss");
    frameLayout->addWidget(m_title);
    frameLayout->addWidget(m_timeList);
    frameLayout->addWidget(m_timeEdit);

    m_confirm = new QPushButton(LoadStringFromID(1498), this);
    m_confirm->setObjectName("pushbutton");
    m_confirm->setFixedHeight(25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(m_calendar);
    top->addWidget(frame);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_confirm);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void TqDateTimeEditPopup::setCurrentDateTime(const QDateTime& dateTime)
{
    m_timeEdit->setTime(dateTime.time());
    m_calendar->setSelectDate(dateTime.date());
}

void TqDateTimeEditPopup::setTransientOwner(QWidget* owner)
{
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    if (!ownerWindow || !ownerWindow->windowHandle())
        return;
    // Forces the native window into being, as windowHandle() is null until then.
    create();
    if (QWindow* popup = windowHandle())
        popup->setTransientParent(ownerWindow->windowHandle());
}

void TqDateTimeEditPopup::currentItemChanged(QListWidgetItem* current, QListWidgetItem*)
{
    if (!current)
        return;
    // With 45 seconds in the edit, picking "14:30" gives "14:30:45"; 5 seconds give "14:30:5",
    // hence the single s in the format.
    const QString text = current->text() + ":" + QString::number(m_timeEdit->time().second());
    m_timeEdit->setTime(QTime::fromString(text, "H:mm:s"));
}

void TqDateTimeEditPopup::yesResponse()
{
    const QDate day = m_calendar->getSelectDate();
    // Without a valid day nothing is sent and the pop-up just hides.
    if (day.isValid()) {
        const QString text = day.toString("yyyy-M-d") + " " + m_timeEdit->time().toString("H:mm:ss");
        emit currentDateTimeChanged(QDateTime::fromString(text, "yyyy-M-d H:mm:ss"));
    }
    hide();
}

void TqDateTimeEditPopup::hideEvent(QHideEvent* event)
{
    // Runs for a confirm and for a click outside alike, on the clock the field compares with.
    m_hiddenAt = TQSeam<TQClock>::one().now();
    QFrame::hideEvent(event);
}
