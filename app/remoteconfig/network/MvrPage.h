// The mobile recorder page (page index 46, class-1 recorders): one 60-byte
// record (parameter type 538), read with the all-channels request:
//   4, 5, 6 u8 switches; 7 u8 speed source (0 GPS, 1 sensor); 8 vehicle
//   text (36 bytes); 44 u32 number; 48 u8 step (0-8); 49 reserved.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <array>

class MvrPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 60;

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
