// A page's own show and store for a field no other codec fits, given as two
// functions over the field's bytes (never the record around it). With a
// control, store runs when what the control shows changed (a combo box by
// its position and its entry's text, so that a list rebuilt from another
// control's choice counts as changed); without one, the row is a rule that
// runs on every store (a byte normalised, bits the page does not own
// cleared).
#pragma once

#include "FieldCodec.h"

#include <functional>

class FunctionCodec : public FieldCodec
{
public:
    using Show = std::function<void(const FieldBytes& field)>;
    using Store = std::function<void(FieldBytes& field)>;

    FunctionCodec(QWidget* control, Show show, Store store);

    QWidget* control() const override { return m_control; }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

    // What a control shows, whatever its kind; invalid for a kind not
    // known here.
    static QVariant plainValue(const QWidget* control);

private:
    QWidget* m_control;
    Show m_show;
    Store m_store;
};
