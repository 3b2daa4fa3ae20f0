/*
 * Lets a page supply show and store as functions, while the codec itself reports what the control
 * shows. That report comes from plainValue, which tries the known control kinds in turn and gives
 * a value that can be compared with an earlier one. Either function may be empty, and the step
 * then does nothing.
 */
#include "FunctionCodec.h"

#include "RecScheduleBox.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>

FunctionCodec::FunctionCodec(QWidget* control, Show show, Store store)
    : m_control(control), m_show(std::move(show)), m_store(std::move(store))
{
}

void FunctionCodec::show(const FieldBytes& field)
{
    if (m_show)
        m_show(field);
}

QVariant FunctionCodec::value() const
{
    // Without a control this is an invalid QVariant both times, so a change can never be seen from
    // it.
    return plainValue(m_control);
}

void FunctionCodec::store(FieldBytes& field)
{
    if (m_store)
        m_store(field);
}

QVariant FunctionCodec::plainValue(const QWidget* control)
{
    if (!control)
        return {};
    // A list that a rule fills again (from another control's choice) may
    // hold other entries under the same position: its entry's text counts.
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return QStringList{QString::number(combo->currentIndex()), combo->currentText()};
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return box->isChecked();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return slider->value();
    if (auto* edit = qobject_cast<const QDateTimeEdit*>(control))
        return edit->dateTime();
    if (auto* cells = qobject_cast<const RecScheduleBox*>(control)) {
        // The const is cast away just to call getData; the cells are only read here.
        const int* data = const_cast<RecScheduleBox*>(cells)->getData();
        QVariantList words;
        // The eight words are copied into the list, since keeping the pointer would make an
        // earlier value change along with the board.
        for (int w = 0; w < 8; ++w)
            words.append(data[w]);
        return words;
    }
    // A control kind missing above ends here and its edits go unnoticed, so a new kind needs its
    // own branch.
    return {};
}
