// The 3G status page (page index 47, class-1 recorders): read only, one
// 56-byte record (parameter type 533): 4 u32 signal value, 8 operator text
// (32 bytes), 40 address text (16 bytes). Save and Default succeed without
// a word to the device; a failed read leaves the page as it was.
#pragma once

#include <RecordPage.h>

class QLineEdit;

class NetInfo3G : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 56;

    explicit NetInfo3G(QWidget* parent);

    QLineEdit* value;
    QLineEdit* text1;
    QLineEdit* text2;

protected:
    bool offersDefaults() const override { return false; }

private:
    ParamRecords& m_info;
};
