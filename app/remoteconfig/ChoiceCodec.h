// A combo box's entry as a field's value, in one of three ways:
//   Position  the entry's position is the value;
//   Data      the entry's item data is the value (a list whose entries are
//             not in code order, or that leaves codes out);
//   Rule      a pair of functions maps the stored code to a position and a
//             position to the code (a list a rule fills from the device).
// A value no entry stands for shows no entry (index -1) and is kept as it
// came until the operator chooses one. What the box shows, for telling an
// edit, is the code it would store, so a list a rule fills again counts as
// changed exactly when the code under its entry changed.
#pragma once

#include "FieldCodec.h"

#include <functional>

class QComboBox;

class ChoiceCodec : public FieldCodec
{
public:
    enum class Form { Position, Data, Rule };
    struct Rule
    {
        std::function<int(quint32 code)> position; // -1: no entry
        std::function<qint64(int position)> code;   // < 0: the position stands for no code
    };

    ChoiceCodec(QComboBox* control, Form form);
    ChoiceCodec(QComboBox* control, Rule rule);

    QWidget* control() const override;
    void bound(const RecordField& field) override { m_fieldTop = field.top(); }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;

    Form form() const { return m_form; }
    QComboBox* combo() const { return m_combo; }
    // The code of a position, as this codec stores it; < 0 for none.
    qint64 codeAt(int position) const;

private:
    QComboBox* m_combo;
    Form m_form;
    Rule m_rule;
    quint32 m_fieldTop = 0xFFFFFFFFu;
};
