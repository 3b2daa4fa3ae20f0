// A siren's week in the alarm kit's schedule editor, over the sensor's kind
// and the week: the editor shows the week's bytes as they came; a store
// writes its cells back only into a siren's record (other kinds lay their
// action set-up over the same bytes). A row without a control, as the
// editor keeps its own copy of the cells.
#pragma once

#include "AlarmKitRecord.h"
#include "AlarmKitSub2.h"

#include <FieldCodec.h>

class SirenWeekCodec : public FieldCodec
{
public:
    explicit SirenWeekCodec(AlarmKitSub2* editor) : m_editor(editor) {}

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { m_editor->SetScheduleData(field.bytes(AlarmKitRecord::Week)); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override
    {
        if (field.value(AlarmKitRecord::Kind) == AlarmKitRecord::SirenKind)
            field.setBytes(AlarmKitRecord::Week, m_editor->cells());
    }

private:
    AlarmKitSub2* m_editor;
};
