/*
 * Converts between a field's four bytes and the dotted text of a table cell, leaving format and
 * parsing to AddressText.
 */
#include "AddressCell.h"

#include <QTableWidgetItem>

void AddressCell::show(QTableWidgetItem* cell, const FieldBytes& field, const RowPlace&)
{
    // Part of an address is none: what did not come is not shown as zeros.
    if (!field.whole()) {
        cell->setText(QString());
        return;
    }
    AddressText::Octets o{};
    const QByteArray came = field.bytes();
    for (int i = 0; i < 4 && i < came.size(); ++i)
        o[size_t(i)] = quint8(came[i]);
    cell->setText(AddressText::show(o, m_form));
}

void AddressCell::showNew(QTableWidgetItem* cell, const FieldBytes&, const RowPlace&)
{
    cell->setText(QString());
}

QVariant AddressCell::value(const QTableWidgetItem* cell) const
{
    return cell->text();
}

// A text that does not parse, a new item's blank one included, leaves the field's bytes as they
// were.
void AddressCell::store(const QTableWidgetItem* cell, FieldBytes& field)
{
    AddressText::Octets o{};
    if (AddressText::parse(cell->text(), &o))
        field.setBytes(QByteArray(reinterpret_cast<const char*>(o.data()), 4));
}

// A field of width 4 at offset 8 gives single bytes at 8, 9, 10 and 11.
QVector<RecordField> AddressCell::parts(const RecordField& field) const
{
    QVector<RecordField> octets;
    for (int i = 0; i < field.width; ++i)
        octets.append(RecordField::u8(field.offset + i));
    return octets;
}
