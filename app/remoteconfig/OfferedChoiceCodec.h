// A choice by entry position whose field holds one value that is no entry
// but says the device offers no such choice: that value leaves the list
// showing what it showed, and stays in the record until the operator picks
// an entry. Any other value shows its entry (none when the list has no
// such entry) and a pick stores its position.
#pragma once

#include "ChoiceCodec.h"

class OfferedChoiceCodec : public ChoiceCodec
{
public:
    OfferedChoiceCodec(QComboBox* control, quint32 notOffered);

    void show(const FieldBytes& field) override;

private:
    quint32 m_notOffered;
};
