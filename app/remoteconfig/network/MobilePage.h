// The mobile access page (page index 11): the user name, password and port
// of the device's mobile-client access, one MobileRecord. A Save needs a
// user name; a blank one will do.
#pragma once

#include "MobileRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

class MobilePage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = MobileRecord::Size;

    explicit MobilePage(QWidget* parent);
    void OnInitDlg() override;

    LineEdit* user;
    LineEdit* password;
    LineEdit* port;

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;

private:
    ParamRecords& m_mobile;
    TypedInput m_typed;
};
