// A text field of the record (UTF-8 with its NUL) in a line edit: shown up
// to the first NUL; a text that with its NUL does not fit the field is
// refused, named, never cut. A text the operator did not edit is not stored,
// so names that are not UTF-8 go back byte for byte; a stored one zero-fills
// the rest of the field.
#pragma once

#include "FieldCodec.h"

class QLineEdit;

class TextCodec : public FieldCodec
{
public:
    explicit TextCodec(QLineEdit* control);

    QWidget* control() const override;
    void bound(const RecordField& field) override { m_width = field.width; }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;

    // The bytes the field holds for text, its NUL left out.
    int room() const { return m_width - 1; }
    QLineEdit* lineEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
    int m_width = 0;
};
