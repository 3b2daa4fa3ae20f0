// A field's bytes alone in a record of their own, at their place: zero
// before the field and past what came. For what reads and writes a record
// by the layout's offsets (a rule editor over its slots, a part of a field
// chosen by the page) but must see only its field: it cannot read the bytes
// around it, and what it writes outside the field is dropped on the way
// back.
#pragma once

#include "FieldBytes.h"

struct PlacedBytes
{
    // The record: the field's offset plus its width.
    static QByteArray of(const FieldBytes& field)
    {
        const RecordField& f = field.field();
        QByteArray placed(f.end(), '\0');
        const QByteArray came = field.bytes();
        placed.replace(f.offset, came.size(), came);
        return placed;
    }
    // How much of the record counts as sent: up to the field's last byte
    // that came.
    static int came(const FieldBytes& field) { return field.field().offset + int(field.bytes().size()); }
    // Writes the field's bytes of `placed` back, as far as they came.
    static void back(FieldBytes& field, const QByteArray& placed)
    {
        const RecordField& f = field.field();
        field.setBytes(placed.mid(f.offset, field.bytes().size()));
    }
};
