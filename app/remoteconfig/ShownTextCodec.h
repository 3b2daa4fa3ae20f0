// A fact the device reports and the page only shows (a device number, a
// yes/no flag, a name): the field's value in the page's words, or its text
// up to its NUL, in a read-only line edit. Nothing is ever stored. The row
// has no control of the binder's: a record that does not reach the field
// shows what the words make of 0 (or an empty text) and disables nothing,
// and the edit takes no part in telling edits.
#pragma once

#include "FieldCodec.h"

#include <functional>

class QLineEdit;

class ShownTextCodec : public FieldCodec
{
public:
    using Words = std::function<QString(quint32 value)>;

    // The field's value in the page's words.
    ShownTextCodec(QLineEdit* edit, Words words);
    // The field's text as it is.
    explicit ShownTextCodec(QLineEdit* edit);

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override;
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override { Q_UNUSED(field); }

private:
    QLineEdit* m_edit;
    Words m_words;
};
