#include "DecimalText.h"

#include <ParamRecords.h>

#include <QLineEdit>

quint32 DecimalText::value(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < -2147483648LL || v > 4294967295LL)
        return 0;
    return quint32(v);
}

RecordBinder::Binding& DecimalText::bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes)
{
    const int offset = bytes.offset;
    const int width = bytes.width;
    return binder.custom(
        field, bytes,
        [field, offset, width](const QByteArray& r) { field->setText(QString::number(RecordBytes::read(r, offset, width))); },
        [field, offset, width](QByteArray& r) {
            const quint32 mask = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
            RecordBytes::write(r, offset, width, value(field->text()) & mask);
        });
}
