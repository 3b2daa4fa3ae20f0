// The device log page of recorders with IP channels and of cameras other
// than the 0406 family: Search writes a log type and a span as the search
// condition (parameter 580), then reads the result area (parameter 324)
// into the table and says in the status line what was found. The result the
// page reads as it opens is the device's last one, said so above it. A span
// whose start lies after its end is refused and empties the table; Save All
// writes the condition as a Save would.
#pragma once

#include <ChangeControls.h>
#include <RecordPage.h>

class PageHost;
class QLabel;
class QPushButton;
class QTableWidget;

class DevLog : public RecordPage
{
    Q_OBJECT
public:
    DevLog(QWidget* parent, PageHost* host);
    void OnInitDlg() override;

    ComboBox* logType;
    DateEdit* startDate;
    TimeEdit* startTime;
    DateEdit* endDate;
    TimeEdit* endTime;
    QPushButton* searchButton;
    QTableWidget* table;

public slots:
    void OnBtnSearchClicked();

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    void recordsStored() override;
    void saved(PageResult result) override;

private:
    void InitTableWidget();
    void showStatus(const QString& text);

    PageHost* m_host;
    // Says that the rows are the device's own last result, not a search of
    // the span the page shows: the page reads the result when it opens.
    QLabel* m_heldNote;
    ParamRecords& m_condition;
    ParamRecords& m_result;
};
