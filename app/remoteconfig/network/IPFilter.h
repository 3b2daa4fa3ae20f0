// The IP filter page (page index 38, IP cameras): a mode and a table of
// addresses, each with its own switch (the IP filter record, read with the
// all-channels request). The table shows the entries up to the first whose
// address starts with 0, the device's end of the list; a Save writes one
// entry per row, and refuses a row whose address is not four decimal
// numbers 0 to 255 (an empty one would end the list at the next read and
// hide the rows after it).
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

    // An entry of the table's row `row`, from the one it was read as (empty
    // for an added row): the row's bit, the address and the switch set,
    // the other bytes as read.
    static QByteArray entryOf(const QByteArray& read, int row, const QByteArray& address, bool on);

public slots:
    void OnBtnAddClicked();
    void OnBtnDelClicked();

protected:
    bool offersDefaults() const override { return false; }
    PageResult checkBeforeSave() override;
    void recordsStored() override;

private:
    ParamRecords& m_filter;
    std::shared_ptr<RecordTable> m_entries;
};
