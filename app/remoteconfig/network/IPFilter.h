// The IP filter page (page index 38, IP cameras): a mode and a table of
// addresses, each with its own switch (the IP filter record, read with the
// all-channels request). The table shows the entries up to the first whose
// address starts with 0, the device's end of the list; a Save writes one
// entry per row, and refuses a row whose address is not four decimal
// numbers 0 to 255 or starts with 0 (either would end the list at the next
// read and hide the rows after it). An entry the device sent without its
// whole address and switch (an older firmware's shorter one) is a row whose
// cells take no edit, and goes back as it came.
#pragma once

#include "IpFilterRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>

class QPushButton;
class QTableWidget;

class IPFilter : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int HeaderSize = IpFilterRecord::HeaderSize;
    static constexpr int EntrySize = IpFilterEntry::Size;

    explicit IPFilter(QWidget* parent);
    void OnInitDlg() override;

    ComboBox* mode;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QTableWidget* table;

    // Why a typed address cannot be an entry of the list, naming the field
    // `name`; "" when it can.
    static QString refusal(const QString& typed, const QString& name);

public slots:
    void OnBtnAddClicked();
    void OnBtnDelClicked();

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;
    void recordsStored() override;

private:
    // The address cell of the row as a refusal names it ("IP Address 2").
    QString addressName(int row) const;

    ParamRecords& m_filter;
    std::shared_ptr<RecordTable> m_entries;
};
