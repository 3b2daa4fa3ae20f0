#include "TqDateTimeEdit.h"

#include "TqDateTimeEditPopup.h"
#include "TQClock.h"
#include "TQSeam.h"

#include <QMouseEvent>

TqDateTimeEdit::TqDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
    , m_popup(std::make_unique<TqDateTimeEditPopup>())
{
    connect(m_popup.get(), &TqDateTimeEditPopup::currentDateTimeChanged, this,
            &TqDateTimeEdit::currentDateTimeChanged);
}

TqDateTimeEdit::~TqDateTimeEdit() = default;

void TqDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->position().x() <= width() - PopupZone - 1) {
        QDateTimeEdit::mousePressEvent(event);
        return;
    }
    // The press that closed the pop-up by clicking here must not open it again.
    const QDateTime hiddenAt = m_popup->hiddenAt();
    if (hiddenAt.isValid() && hiddenAt.msecsTo(TQSeam<TQClock>::one().now()) <= ReopenGuardMs)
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
