#include "DecimalText.h"

#include <ParamRecords.h>
#include <TypedInput.h>

#include <QLineEdit>

std::optional<quint32> DecimalText::value(const QString& text, int width)
{
    const std::optional<qint64> v = TypedInput::wholeNumber(text);
    const qint64 most = width >= 4 ? 0xFFFFFFFFLL : (1LL << (8 * width)) - 1;
    if (!v || *v > most)
        return std::nullopt;
    return quint32(*v);
}

RecordBinder::Binding& DecimalText::bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes)
{
    const int offset = bytes.offset;
    const int width = bytes.width;
    return binder.custom(
        field, bytes,
        [field, offset, width](const QByteArray& r) { field->setText(QString::number(RecordBytes::read(r, offset, width))); },
        [field, offset, width](QByteArray& r) {
            if (const std::optional<quint32> v = value(field->text(), width))
                RecordBytes::write(r, offset, width, *v);
        });
}
