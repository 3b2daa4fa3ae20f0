// The quick add dialog: the cameras a recorder finds on its own network
// (message 310), listed; the checked ones are added to free channels with
// one user and password in one write of parameter 530. The search and the
// write run on the dialog's exchange with the device, off the GUI thread; a
// search that finds nothing says so under the list.
#pragma once

#include <Widget_DialogBase.h>

#include <QByteArray>
#include <QTimer>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct _SERVER_INFO_;

class IPCAddQuick : public Widget_DialogBase
{
    Q_OBJECT
public:
    IPCAddQuick(QWidget* parent, _SERVER_INFO_* info);

    // The page's rows in use (one flag per row), its row count, the PoE
    // channel count and the analog channel count.
    void getAvailableChMask(const QVector<bool>& configured, int rows, int poeChannels, int analog);

    // The cameras of the last search, in the device's order.
    const QVector<QByteArray>& results() const { return m_results; }
    // The search or the write is under way.
    bool busy() const { return m_busy; }

    QTableWidget* IPCtableView;
    QLineEdit* m_pEditUserName;
    QLineEdit* m_pEditPassword;
    QPushButton* m_pSearchBtn;
    QPushButton* m_pAddBtn;
    QPushButton* m_pCancelBtn;

signals:
    // A search ended with the device's result (0 done).
    void searched(int result);

public slots:
    void Refresh();
    void OnAddClicked();
    void OnCancelClicked();
    void OnCellClicked(int row, int column);
    void OnCellChanged(int row, int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDlg();
    void InitTableWidget();
    void writeChecked(int enabledAnalog);

    QLabel* m_nothingFound;
    _SERVER_INFO_* m_info;
    QVector<QByteArray> m_results;
    QVector<bool> m_configured;
    int m_rows = 0;
    int m_poe = 0;
    int m_analog = 0;
    bool m_busy = false;
    QTimer m_firstSearch;
};
