// The e-mail page (page index 10): the SMTP settings (EmailPage) and, on
// devices that keep e-mail schedules, a schedule page in the same place,
// the older EmailSchedulePage or, on the newer families, the week board in
// e-mail mode; a button on each swaps them. Both inner pages carry index
// 10, so their edits mark this page. A read runs the schedule's read and
// then the settings'; a Save writes the settings, and the schedule only
// once the operator has seen it.
#pragma once

#include <ParamDlg.h>
#include <RemoteTestRole.h>

class EmailPage;
class RecordPage;

class Email_And_EmailSchedulePage : public ParamDlg, public RemoteTestPage
{
    Q_OBJECT
public:
    static constexpr int Index = 10;

    explicit Email_And_EmailSchedulePage(QWidget* parent);

    void OnInitDlg() override;
    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void startSave(Done done) override;

    QVector<RemoteTestRole*> remoteTests() override;

    EmailPage* emailPage() const { return m_email; }
    // None without schedules; an EmailSchedulePage or the week board.
    RecordPage* schedulePage() const { return m_schedule; }
    bool scheduleOpened() const { return m_opened; }

public slots:
    void emailPageSwitchEmailSchedule();

private:
    EmailPage* m_email;
    RecordPage* m_schedule = nullptr;
    bool m_opened = false;
};
