#include "AddressText.h"

#include <ParamRecords.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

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
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    Octets o{};
    for (int i = 0; i < 4; ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        const int v = part.toInt(nullptr, 10);
        if (v > 255)
            return false;
        o[size_t(i)] = quint8(v);
    }
    if (octets)
        *octets = o;
    return true;
}

QValidator* AddressText::validator(QObject* parent, Form form)
{
    const QString octet = form == Form::Padded ? QStringLiteral("(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])")
                                               : QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])");
    const QRegularExpression pattern(QStringLiteral("(%1\\.){3}%1").arg(octet));
    return new QRegularExpressionValidator(pattern, parent);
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

bool AddressText::complete(const QLineEdit* field)
{
    return parse(field->text(), nullptr);
}
