// The IP channel page of a recorder: its channels as a table (state,
// address, netmask, port, protocol and the camera's texts), a camera added
// to a free channel by hand, edited or taken out by the row icons, checked
// rows taken out by Delete, and cameras the recorder finds added by Quick
// add. Every change is one write of parameter 530 (the changed channels'
// 448-byte records) followed by a fresh read; the dialog offers no Save, so
// what a removal came to is said in the dialog's status line.
#pragma once

#include "IpcDialogForm.h"

#include <RecordPage.h>

#include <QVector>

class QPushButton;
class QTableWidget;

class IPCamera : public RecordPage
{
    Q_OBJECT
public:
    enum OPERATION_FLAG { Add = 0, Delete = 1, Edit = 2 };
    Q_ENUM(OPERATION_FLAG)

    explicit IPCamera(QWidget* parent);
    void OnInitDlg() override;

    // The list entry row r stands for, -1 for a row without one.
    int entryOfRow(int row) const;
    // Rows with a camera, by row.
    const QVector<bool>& configured() const { return m_configured; }
    // An exchange of the page's own (an operation's reads and write) is
    // under way.
    bool busy() const { return m_busy; }

    QTableWidget* table;
    QPushButton* deleteButton;
    QPushButton* quickAddButton;

signals:
    void tableRequest(IPCamera::OPERATION_FLAG flag, int row);
    // An operation ended: its write's result, or Failed when it wrote
    // nothing.
    void operationEnded(PageResult result);
    // What a removal came to, for the dialog's status line.
    void statusReport(const QString& text);

public slots:
    void OnCellClicked(int row, int column);
    void OnCellChanged(int row, int column);
    void tableReponse(IPCamera::OPERATION_FLAG flag, int row);
    void OnDeleteClicked();
    void OnQuickAddClicked();

protected:
    void recordsShown() override;
    bool offersDefaults() const override { return false; }

private:
    // Widens the text columns to what they show.
    void fitColumns();
    int configuredCount() const;
    // Reads the analog channels (their enable bytes) and then runs next with
    // the number in use; a failed read counts none.
    void readAnalog(std::function<void(int enabled)> next);
    // Reads the custom protocols and then runs next with their names (none
    // when the read fails).
    void readProtocols(std::function<void(const QStringList& names)> next);
    void edit(int row);
    void add(int row);
    void remove(int row);
    // Writes the records and reads the list again when the device took them;
    // then reported (when given) hears the write's result.
    void writeRecords(const QVector<QByteArray>& records, std::function<void(PageResult result)> reported = {});
    // The status line's word on a removal's write.
    void reportRemoval(PageResult result);
    void end(PageResult result);
    bool locked(int row) const;
    // The channels a dialog's typed address is held against.
    IpcDialogForm::Channels channelsFor(int ownEntry) const;

    ParamRecords& m_list;
    ParamRecords& m_write;
    ParamRecords& m_customProtocols;
    ParamRecords& m_analog;
    QVector<bool> m_configured;
    int m_offset = 0;
    int m_poe = 0;
    int m_analogCount = 0;
    int m_row = -1;
    OPERATION_FLAG m_operation = Add;
    bool m_busy = false;
};
