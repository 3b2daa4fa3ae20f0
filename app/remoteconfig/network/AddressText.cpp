/*
 * Converts IPv4 addresses between four octets and dotted text, and ties such a field to a line
 * edit. The static functions do the conversion, with parse as the one gate for typed or stored
 * text. The codec's show and store build on them and branch on the storage kind.
 */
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
    // octets may be null when only the validity matters, and is left untouched when the text is
    // refused.
    if (o && octets)
        *octets = *o;
    return o.has_value();
}

QString AddressText::shownText(const QString& stored, Form form)
{
    Octets o{};
    return parse(stored, &o) ? show(o, form) : stored;
}

QString AddressText::storedText(const QString& shown)
{
    Octets o{};
    return parse(shown, &o) ? show(o, Form::Plain) : QString();
}

RecordBinder::Binding& AddressText::bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes, Form form)
{
    // Whatever width or bit range the caller's field has, the binding covers four whole bytes.
    bytes.width = 4;
    bytes.shift = 0;
    bytes.bits = 0;
    return binder.bind(std::make_shared<AddressText>(field, form), bytes);
}

// The base gets empty functions because show and store are overridden here.
AddressText::AddressText(QLineEdit* field, Form form, Storage storage)
    : FunctionCodec(field, Show(), Store()), m_field(field), m_form(form), m_storage(storage)
{
}

void AddressText::show(const FieldBytes& field)
{
    if (m_storage == Storage::Text) {
        m_field->setText(shownText(field.text(), m_form));
        return;
    }
    Octets o{};
    const QByteArray came = field.bytes();
    for (int i = 0; i < 4 && i < came.size(); ++i)
        o[size_t(i)] = quint8(came[i]);
    m_field->setText(show(o, m_form));
}

void AddressText::store(FieldBytes& field)
{
    if (m_storage == Storage::Text) {
        field.setText(storedText(m_field->text()));
        return;
    }
    Octets o{};
    // A text that does not parse leaves the stored octets unchanged.
    if (parse(m_field->text(), &o))
        field.setBytes(QByteArray(reinterpret_cast<const char*>(o.data()), 4));
}
