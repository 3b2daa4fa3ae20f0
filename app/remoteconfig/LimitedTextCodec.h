// A name the device keeps in a text field but takes only up to a byte limit
// shorter than the field: shown up to the first NUL; a store zero-fills the
// field and writes the text's UTF-8 cut to the limit, never inside a
// character. The control holds the operator to the limit as he types, so a
// cut only meets a text set some other way; the device's older pages cut it
// the same way instead of refusing it. A name the operator did not edit is
// not stored, so one that is not UTF-8 goes back byte for byte.
#pragma once

#include "FieldCodec.h"

class QLineEdit;

class LimitedTextCodec : public FieldCodec
{
public:
    // limit: the most bytes of text stored; the field's width at most.
    LimitedTextCodec(QLineEdit* control, int limit);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

    // The text's UTF-8 cut to `limit` bytes before a character's first byte.
    static QByteArray cut(const QString& text, int limit);

private:
    QLineEdit* m_edit;
    int m_limit;
};
