// A box of a request the page sends (what to restore, what to clear): its
// tick goes into its field on every store, 1 ticked and 0 not, whatever the
// record held; the record never sets the box, which holds what the operator
// asks for. A row without a control of the binder's.
#pragma once

#include "FieldCodec.h"

class QAbstractButton;

class SentCheckCodec : public FieldCodec
{
public:
    explicit SentCheckCodec(QAbstractButton* box) : m_box(box) {}

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { Q_UNUSED(field); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override;

private:
    QAbstractButton* m_box;
};
