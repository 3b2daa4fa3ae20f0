// A list whose entries and choice the page's rules set from the record (a
// list another list's choice fills, a choice that depends on the device's
// mode): the row shows nothing. When the list shows another entry than
// after the record was shown (by position or by text, as a list filled
// again may hold other entries under the same position), the code the
// page's rule gives for the current entry is stored; a negative code, or
// none at all (a list the page writes itself at Save), stores nothing and
// the device's value stays.
#pragma once

#include "FieldCodec.h"

#include <functional>

class QComboBox;

class RuleChoiceCodec : public FieldCodec
{
public:
    // code: the value to store for the list's current entry; < 0 for none.
    using Code = std::function<qint64()>;

    RuleChoiceCodec(QComboBox* control, Code code);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    QComboBox* m_combo;
    Code m_code;
};
