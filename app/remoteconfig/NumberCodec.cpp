/*
 * Shows a stored number plus m_base in one of three kinds of control and takes m_base off again on
 * store. Each constructor sets just one of m_spin, m_slider and m_edit, and the methods fall
 * through to the line edit when the first two are null. bound() supplies the field's top value,
 * which range() and fits() use, so it belongs before them.
 */
#include "NumberCodec.h"

#include <CXmlLanguage.h>

#include <QAbstractSlider>
#include <algorithm>
#include <climits>
#include <QLineEdit>
#include <QSpinBox>

NumberCodec::NumberCodec(QSpinBox* control, Range range, qint64 base)
    : m_control(control), m_spin(control), m_range(range), m_base(base)
{
}

NumberCodec::NumberCodec(QAbstractSlider* control, Range range, qint64 base)
    : m_control(control), m_slider(control), m_range(range), m_base(base)
{
}

NumberCodec::NumberCodec(QLineEdit* control, Range range, qint64 base)
    : m_control(control), m_edit(control), m_range(range), m_base(base)
{
}

NumberCodec::Range NumberCodec::range() const
{
    if (m_range.set())
        return m_range;
    if (m_spin)
        return {m_spin->minimum(), m_spin->maximum()};
    if (m_slider)
        return {m_slider->minimum(), m_slider->maximum()};
    // A field top of 255 with base 2000 gives 2000 to 2255.
    return {m_base, qint64(m_fieldTop) + m_base};
}

void NumberCodec::show(const FieldBytes& field)
{
    const qint64 v = qint64(field.value()) + m_base;
    // A stored value can exceed what int holds, and a plain cast could turn it negative; clamped,
    // it stays at the near end.
    if (m_spin)
        m_spin->setValue(int(std::clamp<qint64>(v, INT_MIN, INT_MAX)));
    else if (m_slider)
        m_slider->setValue(int(std::clamp<qint64>(v, INT_MIN, INT_MAX)));
    else
        m_edit->setText(QString::number(v));
}

QVariant NumberCodec::value() const
{
    if (m_spin)
        return m_spin->value();
    if (m_slider)
        return m_slider->value();
    return m_edit->text();
}

bool NumberCodec::shownNumber(qint64* number) const
{
    if (m_spin) {
        *number = m_spin->value();
        return true;
    }
    if (m_slider) {
        *number = m_slider->value();
        return true;
    }
    const QString text = m_edit->text().trimmed();
    // Decimal digits with an optional sign, nothing else: "1e3", "0x10" or
    // " 12 3" are no numbers here.
    bool ok = !text.isEmpty();
    // isDigit() also accepts digits of other scripts, hence the test for ASCII. A sign alone gets
    // through this loop, but toLongLong() then refuses it, as it does a number too large for 64
    // bits.
    for (int i = 0; ok && i < text.size(); ++i)
        ok = text[i].isDigit() ? text[i].unicode() < 128 : (i == 0 && (text[i] == '-' || text[i] == '+'));
    if (!ok)
        return false;
    *number = text.toLongLong(&ok, 10);
    return ok;
}

bool NumberCodec::fits(const QString& name, QString* why) const
{
    const Range r = range();
    qint64 v = 0;
    // Both the range and the field must hold the number: with range 1 to 300, base 0 and top 255,
    // 256 is refused and the message names 1 to 255.
    const qint64 storedLow = m_base, storedHigh = qint64(m_fieldTop) + m_base;
    if (shownNumber(&v) && v >= r.low && v <= r.high && v >= storedLow && v <= storedHigh)
        return true;
    if (why)
        *why = LoadStringFromID(4850).arg(name, QString::number(qMax(r.low, storedLow)),
                                          QString::number(qMin(r.high, storedHigh)));
    return false;
}

void NumberCodec::store(FieldBytes& field)
{
    // Text that is no number, or one outside the field, leaves the field's bytes as they were.
    qint64 v = 0;
    if (!shownNumber(&v))
        return;
    v -= m_base;
    if (v < 0 || v > qint64(field.field().top()))
        return;
    field.setValue(quint32(v));
}
