// The privacy zone blocks of a record (PrivacyCoverRecord::Zones) in the
// page's zone editor. The blocks are written only when the operator drew or
// cleared a zone, or switched the masking (the switch's own row shows it
// first): a record as the device sent it (later blocks behind a disabled
// one, sizes of its own) goes back as it came. A row without a control, as
// the editor is drawn on the preview.
#pragma once

#include "PrivacyZoneEditor.h"

#include <FieldCodec.h>

#include <QAbstractButton>

class PrivacyZonesCodec : public FieldCodec
{
public:
    PrivacyZonesCodec(PrivacyZoneEditor* editor, QAbstractButton* maskSwitch) : m_editor(editor), m_switch(maskSwitch)
    {
    }

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override
    {
        m_editor->load(field);
        m_switchShown = m_switch->isChecked();
    }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override
    {
        if (m_editor->changed() || m_switch->isChecked() != m_switchShown)
            m_editor->store(field, m_switch->isChecked());
    }

private:
    PrivacyZoneEditor* m_editor;
    QAbstractButton* m_switch;
    bool m_switchShown = false;
};
