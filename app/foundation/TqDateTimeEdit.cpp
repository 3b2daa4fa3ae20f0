#include "TqDateTimeEdit.h"

#include "TqDateTimeEditPopup.h"

#include <QMouseEvent>

TqDateTimeEdit::TqDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
    , m_popup(std::make_unique<TqDateTimeEditPopup>())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(m_popup.get(), &TqDateTimeEditPopup::currentDateTimeChanged, this,
            &TqDateTimeEdit::currentDateTimeChanged);
}

TqDateTimeEdit::~TqDateTimeEdit() = default;

void TqDateTimeEdit::setClock(std::function<QDateTime()> clock)
{
    m_clock = clock;
    m_popup->setClock(std::move(clock));
}

void TqDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->position().x() <= width() - PopupZone - 1) {
        QDateTimeEdit::mousePressEvent(event);
        return;
    }
    // The press that closed the pop-up by clicking here must not open it again.
    const QDateTime hiddenAt = m_popup->hiddenAt();
    if (hiddenAt.isValid() && hiddenAt.msecsTo(m_clock()) <= ReopenGuardMs)
        return;
    m_popup->setGeometry(QRect(mapToGlobal(rect().bottomLeft()), QSize(323, 238)));
    m_popup->setCurrentDateTime(dateTime());
    m_popup->setTransientOwner(this);
    m_popup->show();
}

void TqDateTimeEdit::currentDateTimeChanged(const QDateTime& datetime)
{
    setDateTime(datetime);
    // The field's range may have clamped the choice (a day of a neighbouring
    // month shown beside the first allowed one): announce what it holds.
    emit dateChangeEvent(dateTime());
}
