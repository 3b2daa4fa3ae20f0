// A list whose entries, or what follows from its entry, the page's rules
// make as a record is shown: `fill` runs before the entry is chosen (entries
// that depend on the channel shown, one that carries a value no other entry
// has, so that an untouched Save keeps it, or the page's state its rule
// chooses by); `follow` runs after, with the list's signals held while its
// entry was chosen, so that the rule that makes other controls' entries
// from it runs once, also when the entry stayed. Both are given the field's
// value. Otherwise a choice as ChoiceCodec shows and stores it.
#pragma once

#include "ChoiceCodec.h"

#include <functional>

class FilledChoiceCodec : public ChoiceCodec
{
public:
    using Step = std::function<void(quint32 value)>;

    FilledChoiceCodec(QComboBox* control, Form form, Step fill, Step follow = {});
    FilledChoiceCodec(QComboBox* control, Rule rule, Step fill, Step follow = {});

    void show(const FieldBytes& field) override;

private:
    Step m_fill;
    Step m_follow;
};
