// The SNMP page (page index 40, IP cameras other than sub-type 6): one
// SnmpRecord, read with a blank record of its own as the request. The agent
// rows show while a version is on, the trap rows while traps are.
#pragma once

#include "SnmpRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <TypedInput.h>

#include <QHash>

class QLabel;

class SnmpBase : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = SnmpRecord::Size;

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
