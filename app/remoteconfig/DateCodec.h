// A date kept in three fields of a record (year, month, day) in a date
// editor. The year field holds the year less `yearBase` (2000 for a year
// kept in one byte or as years since 2000). A date the record holds that is
// no calendar date leaves the editor as it was, and the bytes as they came
// until the operator picks a date; one the fields cannot hold is refused.
#pragma once

#include "FieldCodec.h"

class QDateEdit;

class DateCodec : public FieldCodec
{
public:
    struct Parts
    {
        RecordField year;
        RecordField month;
        RecordField day;
        int yearBase = 0;
    };

    DateCodec(QDateEdit* control, Parts parts);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;

    // The date the fields hold; invalid when they hold none.
    static QDate read(const FieldBytes& field, const Parts& parts);
    const Parts& parts() const { return m_parts; }

private:
    QDateEdit* m_edit;
    Parts m_parts;
};
