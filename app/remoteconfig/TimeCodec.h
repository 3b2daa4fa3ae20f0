// A time of day kept in fields of a record (hour, minute and, when the
// record has one, second) in a time editor. A time the record holds that is
// no time of day leaves the editor as it was, and the bytes as they came
// until the operator sets one.
#pragma once

#include "FieldCodec.h"

class QTimeEdit;

class TimeCodec : public FieldCodec
{
public:
    struct Parts
    {
        RecordField hour;
        RecordField minute;
        RecordField second; // width 0: the record keeps no seconds
    };

    TimeCodec(QTimeEdit* control, Parts parts);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

    static QTime read(const FieldBytes& field, const Parts& parts);
    const Parts& parts() const { return m_parts; }

private:
    QTimeEdit* m_edit;
    Parts m_parts;
};
