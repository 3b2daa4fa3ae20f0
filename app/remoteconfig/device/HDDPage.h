// The disk page: the device's disks (parameter 503: a 528-byte header and a
// 48-byte record per disk) with the overwrite mode, written back as a fresh
// header, and in editions ZUBRAVENK and QIXOLAVEN the format of picked disks
// (device-side test 309) with the device's progress.
#pragma once

#include "HddRules.h"

#include <ChangeControls.h>
#include <RecordPage.h>
#include <RemoteTestRole.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class HDDPage : public RecordPage, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int FormatType = 309;
    static constexpr unsigned FormatTimeoutMs = 30000;

    explicit HDDPage(QWidget* parent);
    ~HDDPage() override;
    void OnInitDlg() override;

    QVector<RemoteTestRole*> remoteTests() override;
    RemoteTestAnswer& answer() { return m_answer; }

    // started: 0 the format went out, 1 it could not, 2 declined or nothing
    // picked.
    void OnBtnFormatHDD(RemoteTestRole::Started started);
    void stopTest();
    // Disks numbered by their place in the table, as the header says.
    bool numberingMode() const;
    // The disk numbers picked, by table row.
    QVector<int> pickedDisks() const;

    QLabel* overwriteLabel;
    ComboBox* overwrite;
    QLabel* progressLabel;
    QProgressBar* progress;
    QPushButton* formatButton;
    QTableWidget* table;

public slots:
    void OnCellClicked(int row, int column);
    void OnCellChanged(int row, int column);

protected:
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void recordsShown() override;
    void recordsStored() override;
    void customEvent(QEvent* event) override;

private:
    class Format;

    void clearTable();
    void setPicked(int row, bool picked);

    ParamRecords& m_disks;
    ParamRecords& m_header;
    RemoteTestAnswer m_answer;
    Format* m_format;
    QVector<int> m_picked; // per row: the picked disk's number, else 0
    bool m_requested = false;
};
