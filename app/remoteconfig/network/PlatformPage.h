// The platform access page (page index 45, class-1 recorders): one
// PlatformRecord, read with the all-channels request.
#pragma once

#include "PlatformRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class PlatformPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = PlatformRecord::Size;

    explicit PlatformPage(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* enable;
    LineEdit* textA;
    LineEdit* number;
    ComboBox* platformType;
    ComboBox* transport;
    LineEdit* textB;

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;

private:
    ParamRecords& m_platform;
    TypedInput m_typed;
};
