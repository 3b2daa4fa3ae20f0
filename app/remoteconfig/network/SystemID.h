// The system ID page (page index 25, with capability bit 0x2000): the
// device's system ID of its SystemIdRecord, 0 to 999 as typed. A stored
// value above 999 shows as it is and goes back unchanged unless edited.
#pragma once

#include "SystemIdRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class SystemID : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = SystemIdRecord::Size;

    explicit SystemID(QWidget* parent);

    LineEdit* id;

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }

private:
    ParamRecords& m_id;
    TypedInput m_typed;
};
