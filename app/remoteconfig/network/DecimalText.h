// Numbers the network pages show as decimal text in a line edit: a port, an
// ID, a platform number, shown unsigned as the device sent them. The page
// refuses any other text before a Save (TypedInput), so a store never turns
// text into a number: what is not a whole number that fits the field keeps
// the device's bytes.
#pragma once

#include <FieldCodec.h>
#include <RecordBinder.h>

#include <QString>

#include <optional>

class QLineEdit;

class DecimalText : public FieldCodec
{
public:
    explicit DecimalText(QLineEdit* field) : m_field(field) {}

    // The value a text stores in width bytes; none when it is not a whole
    // number or does not fit them.
    static std::optional<quint32> value(const QString& text, int width = 4);

    // Binds a line edit to width bytes (1, 2 or 4): shown unsigned; a
    // changed field stores value().
    static RecordBinder::Binding& bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    QLineEdit* m_field;
};
