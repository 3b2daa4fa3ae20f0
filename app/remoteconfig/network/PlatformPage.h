// The platform access page (page index 45, class-1 recorders): one 88-byte
// record (parameter type 529), read with the all-channels request:
//   4 device ID text (36 bytes); 40 server address text (36 bytes); 76 u32
//   device number; 80 u8 platform type; 81 u8 switch; 82 u8 transport
//   (0 UDP, 1 TCP); 83 reserved.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class PlatformPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 88;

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
