// The device log query page of older recorders and of the 0406 cameras:
// a main type (on cameras also a sub type) and a span, searched with one
// log query on a connection of its own; the answer fills the table and is
// written to a new report file in the report folder, which the status line
// names.
#pragma once

#include <ChangeControls.h>
#include <ParamDlg.h>
#include <RemoteTestRole.h>

class QPushButton;
class QTableWidget;
class PageHost;

class NewIPCDevLog : public ParamDlg, public RemoteTestPage
{
    Q_OBJECT
public:
    NewIPCDevLog(QWidget* parent, PageHost* body);
    ~NewIPCDevLog() override;
    void OnInitDlg() override;
    // Nothing is read or saved: the dialog shows no read result for OnRequest.
    // The log is read by its search button: the page reads nothing when
    // shown, and has nothing to save.
    void startQuery(Done done) override { done(PageResult::OnRequest); }
    void startQueryDefault(Done done) override { done(PageResult::Done); }
    void startSave(Done done) override { done(PageResult::Done); }

    QVector<RemoteTestRole*> remoteTests() override;

    // -1 the span was refused; 0 the query was handed to the worker.
    int OnBtnSearchClicked();
    void OnBtnLogClicked();
    // The report file the last answer wrote, empty when none.
    QString lastReport() const { return m_lastReport; }

    ComboBox* mainType;
    QLabel* subLabel;
    ComboBox* subType;
    DateEdit* startDate;
    TimeEdit* startTime;
    DateEdit* endDate;
    TimeEdit* endTime;
    QPushButton* searchButton;
    QPushButton* folderButton;
    QTableWidget* table;

public slots:
    void OnMainTypeChanged(int index);

protected:
    void customEvent(QEvent* event) override;

private:
    class Action;

    void InitTableWidget(const QByteArray* answer);
    QString reportFolder() const;

    PageHost* m_body;
    Action* m_search;
    Action* m_toFile;
    RemoteTestAnswer m_answer;
    QString m_lastReport;
};
