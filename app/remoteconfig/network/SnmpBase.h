// The SNMP page (page index 40, IP cameras other than sub-type 6): one
// 136-byte record (parameter type 1001), read with a blank record of its
// own as the request:
//   4 u8 versions (bit 0 v1, bit 1 v2c, the rest as read); 5 and 21 the
//   agent's two texts, 38 the trap text (16 bytes each); 37 u8 trap on;
//   54 the trap receiver's address; 58, 59 u8 trap options; 60 reserved.
// The agent rows show while a version is on, the trap rows while traps are.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <QHash>

class QLabel;

class SnmpBase : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 136;

    explicit SnmpBase(QWidget* parent);
    void OnInitDlg() override;

    CheckBox* v1;
    CheckBox* v2c;
    CheckBox* trap;
    LineEdit* agent1;
    LineEdit* agent2;
    LineEdit* trapText;
    LineEdit* trapAddress;
    CheckBox* option1;
    CheckBox* option2;

public slots:
    void OnSNMPV1Clicked();
    void OnSNMPV2CClicked();
    void OnSNMPTrapClicked();

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;

private:
    void versionChanged();
    void showRow(QWidget* control, bool shown);

    ParamRecords& m_snmp;
    QHash<QWidget*, QLabel*> m_labels;
    TypedInput m_typed;
};
