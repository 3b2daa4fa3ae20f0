// The mobile recorder page (page index 46, class-1 recorders): one
// MvrRecord, read with the all-channels request.
#pragma once

#include "MvrRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <array>

class MvrPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = MvrRecord::Size;

    explicit MvrPage(QWidget* parent);
    void OnInitDlg() override;

    std::array<ComboBox*, 3> switches;
    ComboBox* source;
    LineEdit* text;
    ComboBox* step;
    LineEdit* number;

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override { return m_typed.refused(binder()) ? PageResult::Failed : PageResult::Done; }

private:
    ParamRecords& m_mvr;
    TypedInput m_typed;
};
