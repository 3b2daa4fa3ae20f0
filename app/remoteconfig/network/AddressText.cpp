#include "AddressText.h"

#include <ParamRecords.h>
#include <TypedInput.h>

#include <QLineEdit>

QString AddressText::show(const Octets& o, Form form)
{
    if (form == Form::Padded)
        return QString::asprintf("%03d.%03d.%03d.%03d", o[0], o[1], o[2], o[3]);
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

QString AddressText::show(const QByteArray& record, int offset, Form form)
{
    Octets o{};
    for (int i = 0; i < 4; ++i)
        o[size_t(i)] = RecordBytes::u8(record, offset + i);
    return show(o, form);
}

bool AddressText::parse(const QString& text, Octets* octets)
{
    const std::optional<Octets> o = TypedInput::addressOctets(text);
    if (o && octets)
        *octets = *o;
    return o.has_value();
}

RecordBinder::Binding& AddressText::bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes, Form form)
{
    const int offset = bytes.offset;
    bytes.width = 4;
    return binder.custom(
        field, bytes, [field, offset, form](const QByteArray& r) { field->setText(show(r, offset, form)); },
        [field, offset](QByteArray& r) {
            Octets o{};
            if (!parse(field->text(), &o))
                return;
            for (int i = 0; i < 4; ++i)
                RecordBytes::write(r, offset + i, 1, o[size_t(i)]);
        });
}
