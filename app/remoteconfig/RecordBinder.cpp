#include "RecordBinder.h"

#include "ParamRecords.h"
#include "RecScheduleBox.h"
#include "Status.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstring>

namespace {

// Held clear while the controls are set, so that no control reports the
// values of a record as an edit.
class QuietControls
{
public:
    QuietControls() : m_was(Status::btnIsEnable) { Status::btnIsEnable = false; }
    ~QuietControls() { Status::btnIsEnable = m_was; }

private:
    bool m_was;
};

int dataIndex(const QComboBox* combo, quint32 value)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        bool ok = false;
        const qlonglong v = data.toLongLong(&ok);
        if (ok && v == qlonglong(value))
            return i;
    }
    return -1;
}

quint32 widthMask(int width)
{
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
}

} // namespace

QString RecordBytes::text(const QByteArray& record, int offset, int width)
{
    if (offset < 0 || offset + width > record.size())
        return {};
    const char* start = record.constData() + offset;
    const void* end = std::memchr(start, 0, size_t(width));
    const int length = end ? int(static_cast<const char*>(end) - start) : width;
    return QString::fromUtf8(start, length);
}

void RecordBytes::writeText(QByteArray& record, int offset, int width, const QString& text)
{
    if (offset < 0 || width < 1 || offset + width > record.size())
        return;
    QByteArray utf8 = text.toUtf8();
    // Room for the NUL; a character the limit would split goes whole.
    int cut = width - 1;
    if (utf8.size() > cut) {
        while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    char* field = record.data() + offset;
    std::memset(field, 0, size_t(width));
    std::memcpy(field, utf8.constData(), size_t(utf8.size()));
}

RecordBinder::Binding& RecordBinder::add(Encoding encoding, QWidget* control, Field field)
{
    m_bindings.emplace_back();
    Binding& b = m_bindings.back();
    b.encoding = encoding;
    b.control = control;
    b.field = field;
    return b;
}

RecordBinder::Binding& RecordBinder::choice(QComboBox* control, Field field)
{
    return add(Encoding::Choice, control, field);
}

RecordBinder::Binding& RecordBinder::choiceData(QComboBox* control, Field field)
{
    return add(Encoding::ChoiceData, control, field);
}

RecordBinder::Binding& RecordBinder::check(QAbstractButton* control, Field field)
{
    return add(Encoding::Check, control, field);
}

RecordBinder::Binding& RecordBinder::check(QGroupBox* control, Field field)
{
    return add(Encoding::Check, control, field);
}

RecordBinder::Binding& RecordBinder::text(QLineEdit* control, Field field)
{
    return add(Encoding::Text, control, field);
}

RecordBinder::Binding& RecordBinder::number(QSpinBox* control, Field field)
{
    return add(Encoding::Number, control, field);
}

RecordBinder::Binding& RecordBinder::number(QAbstractSlider* control, Field field)
{
    return add(Encoding::Number, control, field);
}

RecordBinder::Binding& RecordBinder::number(QLineEdit* control, Field field)
{
    return add(Encoding::Number, control, field);
}

RecordBinder::Binding& RecordBinder::mask(const QVector<QAbstractButton*>& bits, Field field)
{
    Binding& b = add(Encoding::Mask, nullptr, field);
    b.bits = bits;
    return b;
}

RecordBinder::Binding& RecordBinder::mask(RecScheduleBox* cells, Field field)
{
    Binding& b = add(Encoding::Mask, cells, field);
    b.cells = cells;
    return b;
}

RecordBinder::Binding& RecordBinder::custom(Field field, Show show, Store store)
{
    return custom(nullptr, field, std::move(show), std::move(store));
}

RecordBinder::Binding& RecordBinder::custom(QWidget* control, Field field, Show show, Store store)
{
    Binding& b = add(Encoding::Custom, control, field);
    b.show = std::move(show);
    b.store = std::move(store);
    return b;
}

QByteArray* RecordBinder::bytes(const Binding& b, int row) const
{
    ParamRecords* r = b.field.records;
    if (!r)
        return nullptr;
    if (b.field.part == Part::Block)
        return r->hasBlock() ? &r->block() : nullptr;
    return r->item(b.field.item >= 0 ? b.field.item : row);
}

void RecordBinder::show(int row)
{
    setControls(row);
    snapshot();
}

void RecordBinder::setControls(int row)
{
    QuietControls quiet;
    for (Binding& b : m_bindings) {
        const QByteArray* record = bytes(b, row);
        if (!record)
            continue;
        const Field& f = b.field;
        const quint32 v = RecordBytes::read(*record, f.offset, f.width);
        switch (b.encoding) {
        case Encoding::Choice: {
            auto* combo = static_cast<QComboBox*>(b.control);
            combo->setCurrentIndex(v < quint32(combo->count()) ? int(v) : -1);
            break;
        }
        case Encoding::ChoiceData: {
            auto* combo = static_cast<QComboBox*>(b.control);
            combo->setCurrentIndex(dataIndex(combo, v));
            break;
        }
        case Encoding::Check:
            if (auto* box = qobject_cast<QGroupBox*>(b.control))
                box->setChecked(v != 0);
            else
                static_cast<QAbstractButton*>(b.control)->setChecked(v != 0);
            break;
        case Encoding::Text:
            static_cast<QLineEdit*>(b.control)->setText(RecordBytes::text(*record, f.offset, f.width));
            break;
        case Encoding::Number:
            if (auto* spin = qobject_cast<QSpinBox*>(b.control))
                spin->setValue(int(v));
            else if (auto* slider = qobject_cast<QAbstractSlider*>(b.control))
                slider->setValue(int(v));
            else
                static_cast<QLineEdit*>(b.control)->setText(QString::number(v));
            break;
        case Encoding::Mask:
            if (b.cells) {
                b.cells->setData(int(v));
            } else {
                for (int k = 0; k < b.bits.size() && k < 32; ++k)
                    if (b.bits[k])
                        b.bits[k]->setChecked((v >> k) & 1u);
            }
            break;
        case Encoding::Custom:
            if (b.show)
                b.show(*record);
            break;
        }
    }
}

namespace {

// What a control shows, whatever its kind; invalid for a kind not known here.
QVariant plainValue(const QWidget* control)
{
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
        const int* data = const_cast<RecScheduleBox*>(cells)->getData();
        QVariantList words;
        for (int w = 0; w < 8; ++w)
            words.append(data[w]);
        return words;
    }
    return {};
}

} // namespace

QVariant RecordBinder::controlValue(const Binding& b) const
{
    switch (b.encoding) {
    case Encoding::Choice:
        return static_cast<QComboBox*>(b.control)->currentIndex();
    case Encoding::ChoiceData: {
        auto* combo = static_cast<QComboBox*>(b.control);
        return combo->currentIndex() < 0 ? QVariant() : QVariant(combo->currentData().toLongLong());
    }
    case Encoding::Check:
        if (auto* box = qobject_cast<QGroupBox*>(b.control))
            return box->isChecked();
        return static_cast<QAbstractButton*>(b.control)->isChecked();
    case Encoding::Text:
        return static_cast<QLineEdit*>(b.control)->text();
    case Encoding::Number:
        if (auto* spin = qobject_cast<QSpinBox*>(b.control))
            return spin->value();
        if (auto* slider = qobject_cast<QAbstractSlider*>(b.control))
            return slider->value();
        return static_cast<QLineEdit*>(b.control)->text();
    case Encoding::Mask: {
        quint32 bits = 0;
        if (b.cells) {
            bits = quint32(b.cells->getData()[0]);
        } else {
            for (int k = 0; k < b.bits.size() && k < 32; ++k)
                if (b.bits[k] && b.bits[k]->isChecked())
                    bits |= 1u << k;
        }
        return bits;
    }
    case Encoding::Custom:
        return plainValue(b.control);
    }
    return {};
}

void RecordBinder::snapshot()
{
    for (Binding& b : m_bindings)
        b.shown = controlValue(b);
}

void RecordBinder::store(int row)
{
    for (Binding& b : m_bindings) {
        QByteArray* record = bytes(b, row);
        if (!record)
            continue;
        const Field& f = b.field;
        const QVariant now = controlValue(b);
        if (b.encoding == Encoding::Custom) {
            if (b.store && (!b.control || now != b.shown))
                b.store(*record);
            continue;
        }
        if (now == b.shown)
            continue;
        switch (b.encoding) {
        case Encoding::Choice:
        case Encoding::ChoiceData: {
            auto* combo = static_cast<QComboBox*>(b.control);
            if (combo->currentIndex() < 0)
                break; // nothing chosen: the value read stays
            const quint32 v = b.encoding == Encoding::Choice ? quint32(combo->currentIndex())
                                                             : quint32(combo->currentData().toLongLong());
            RecordBytes::write(*record, f.offset, f.width, v);
            break;
        }
        case Encoding::Check:
            RecordBytes::write(*record, f.offset, f.width, now.toBool() ? 1 : 0);
            break;
        case Encoding::Text:
            RecordBytes::writeText(*record, f.offset, f.width, now.toString());
            break;
        case Encoding::Number: {
            bool ok = true;
            const qlonglong v = now.typeId() == QMetaType::QString ? now.toString().toLongLong(&ok) : now.toLongLong();
            if (ok && v >= 0)
                RecordBytes::write(*record, f.offset, f.width, quint32(v) & widthMask(f.width));
            break;
        }
        case Encoding::Mask: {
            const int controls = b.cells ? b.cells->count() : b.bits.size();
            quint32 bound = 0;
            for (int k = 0; k < controls && k < 32; ++k)
                if (b.cells || b.bits[k])
                    bound |= 1u << k;
            const quint32 old = RecordBytes::read(*record, f.offset, f.width);
            const quint32 v = (old & ~bound) | (now.toUInt() & bound);
            RecordBytes::write(*record, f.offset, f.width, v & widthMask(f.width));
            break;
        }
        case Encoding::Custom:
            break;
        }
    }
}

void RecordBinder::copy(int from, int to) const
{
    if (from == to)
        return;
    for (const Binding& b : m_bindings) {
        if (!b.copies || b.field.part != Part::Item || b.field.item >= 0 || !b.field.records)
            continue;
        const QByteArray* source = b.field.records->item(from);
        QByteArray* target = b.field.records->item(to);
        const int end = b.field.offset + b.field.width;
        if (!source || !target || b.field.offset < 0 || end > source->size() || end > target->size())
            continue;
        std::memcpy(target->data() + b.field.offset, source->constData() + b.field.offset, size_t(b.field.width));
    }
}

namespace {

bool covers(const RecordBinder::Binding& b, const QWidget* control)
{
    return (b.control && b.control == control) || std::find(b.bits.begin(), b.bits.end(), control) != b.bits.end();
}

} // namespace

bool RecordBinder::changed(const QWidget* control) const
{
    for (const Binding& b : m_bindings)
        if (covers(b, control) && controlValue(b) != b.shown)
            return true;
    return false;
}

QVector<RecordBinder::Range> RecordBinder::rangesOf(const QWidget* control) const
{
    QVector<Range> ranges;
    for (const Binding& b : m_bindings)
        if (covers(b, control))
            ranges.append({b.field.records, b.field.part, b.field.offset, b.field.width, b.field.item});
    return ranges;
}
