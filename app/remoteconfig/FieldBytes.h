// One field of one record, as the binding table hands it to a codec: the
// codec reads and writes the field's value (or parts of it, a date's month),
// never the record around it. Only the bytes the device sent are there to
// read and write: a field the record does not reach reads 0 and takes no
// write, and whole() says so beforehand.
#pragma once

#include "RecordField.h"

#include <QByteArray>
#include <QString>

class FieldBytes
{
public:
    // `came`: the bytes of the record the device sent (its size when it
    // sent the record whole, or the page made it).
    FieldBytes(QByteArray* record, RecordField field, int came);

    const RecordField& field() const { return m_field; }
    // The device sent every byte of the field.
    bool whole() const;

    // The field's value: its bits shifted down, for a bit field.
    quint32 value() const { return value(m_field); }
    // Writes the field's bits only; a value beyond them is cut to them
    // (callers check a value's range before: see FieldCodec::fits).
    void setValue(quint32 value) { setValue(m_field, value); }
    // A part of the field (the day byte of a date), given where the record
    // lays it out; a part outside the field reads 0 and takes no write.
    quint32 value(const RecordField& part) const;
    void setValue(const RecordField& part, quint32 value);
    // A 64-bit value the record lays out as two words, the low one first
    // (a disk's size): read as value() reads each word.
    quint64 wideValue(const RecordArray& words) const
    {
        return quint64(value(words[0])) | quint64(value(words[1])) << 32;
    }

    // The field's bytes as far as they came.
    QByteArray bytes() const { return bytes(m_field); }
    QByteArray bytes(const RecordField& part) const;
    // Writes bytes over the field from its start, at most its width and
    // never past what came.
    void setBytes(const QByteArray& bytes) { setBytes(m_field, bytes); }
    void setBytes(const RecordField& part, const QByteArray& bytes);

    // A text with its NUL: up to the first NUL, never past the field.
    QString text() const;
    // Stores UTF-8 and zero-fills the rest of the field; false (and nothing
    // written) when the text with its NUL does not fit.
    bool setText(const QString& text);
    // The bytes of a text as the field stores them.
    static QByteArray encoded(const QString& text) { return text.toUtf8(); }

private:
    bool reaches(const RecordField& part) const;

    QByteArray* m_record;
    RecordField m_field;
    int m_came;
};
