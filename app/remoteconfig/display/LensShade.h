// The lens shading page of a camera: the OD switch and, enabled only while
// it is on, an option and a level. One device-wide LensShadeRecord, read
// and written as a list of one item; the level is stored as 6 - level (0 is
// level 6, 5 is level 1), and the bytes the record does not name are kept.
//
// It has no defaults.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class LensShade : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 72;

    explicit LensShade(QWidget* parent);
    void OnInitDlg() override;

    // The option and the level are offered while OD is on; an OD value
    // outside the list counts as on.
    static bool optionsOffered(int odIndex) { return odIndex != 0; }

    ComboBox* od;     // text 1970
    ComboBox* option; // text 1971
    ComboBox* level;  // text 348

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    void applyOd();

    ParamRecords& m_record;
};
