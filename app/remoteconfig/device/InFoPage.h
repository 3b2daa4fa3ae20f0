// The device information page: one 552-byte record of parameter 502 shown as
// up to fifteen read-only rows. Which rows exist depends on the edition, the
// language and the device (DeviceInfoRows); the dialog offers no Save here,
// and the page never writes.
#pragma once

#include "DeviceInfoRecord.h"

#include <RecordPage.h>

#include <QVector>

class QFormLayout;
class QLabel;
class QLineEdit;

class InFoPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = DeviceInfoRecord::Size;

    explicit InFoPage(QWidget* parent);
    void OnInitDlg() override;

    // Row n (1 to 15): its label and its field; a removed row is hidden.
    QLabel* label(int row) const { return m_labels.value(row); }
    QLineEdit* field(int row) const { return m_fields.value(row); }
    bool rowShown(int row) const;

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;

private:
    void removeRow(int row);

    ParamRecords& m_info;
    QFormLayout* m_form;
    QVector<QLabel*> m_labels;    // index 1 to 15
    QVector<QLineEdit*> m_fields; // index 1 to 15
    QVector<bool> m_removed;
};
