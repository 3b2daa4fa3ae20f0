// A field of which the controls show one part at a time: the part the
// page's own choice points at (a weekday's hours, the entry of the channel
// and weekday shown, a weekday's value). An inner codec shows and stores
// that part as its field; with no part chosen it shows a field that did not
// come (0) and stores nothing. The part is asked for at every show and
// store, so a page stores before it moves its choice and shows after. The
// row declares the field of every part, so it is a function codec over
// all of them (the parts are fields of their own).
#pragma once

#include "FunctionCodec.h"

#include <functional>
#include <memory>

class ChosenPartCodec : public FunctionCodec
{
public:
    // The part chosen now, within the binding's field as the record lays it
    // out; an offset below 0: none.
    using Part = std::function<RecordField()>;

    ChosenPartCodec(std::shared_ptr<FieldCodec> inner, Part part);

    QVector<QWidget*> controls() const override { return m_inner->controls(); }
    void bound(const RecordField& field) override { m_field = field; }
    void show(const FieldBytes& field) override;
    QVariant value() const override { return m_inner->value(); }
    bool fits(const QString& name, QString* why) const override { return m_inner->fits(name, why); }
    void store(FieldBytes& field) override;

    // No part: none chosen, or one outside the binding's field.
    static constexpr RecordField None = {-1, 1, 0, 0};

private:
    // The part chosen, or None.
    RecordField chosen() const;

    std::shared_ptr<FieldCodec> m_inner;
    Part m_part;
    RecordField m_field;
};
