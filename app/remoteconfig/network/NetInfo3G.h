// The 3G status page (page index 47, class-1 recorders): read only, one
// 56-byte record (parameter type 533, NetInfo3GRecord.h): the signal value,
// the operator and the address. Save and Default succeed without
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
