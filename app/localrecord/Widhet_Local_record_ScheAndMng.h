// The local record tab: the management half (loop settings, save paths,
// status table) and the schedule half (strategies and week boards), one
// shown at a time by the two buttons on top; both keep their state while
// hidden.
#pragma once

#include <PageKind.h>

#include <QFrame>

class QPushButton;
class Widget_local_record_RunningInfo;
class Widget_local_record_schedule;

class Widhet_Local_record_ScheAndMng : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widhet_Local_record_ScheAndMng(QWidget* host = nullptr);
    ~Widhet_Local_record_ScheAndMng() override;

    void setParent1(QWidget* host) { setHostWindow(host); }
    QWidget* getParent1() const { return hostWindow(); }

    Widget_local_record_RunningInfo* managementPage() const { return m_manage; }
    Widget_local_record_schedule* schedulePage() const { return m_schedule; }
    QPushButton* managementButton() const { return m_recordMngShow; }
    QPushButton* scheduleButton() const { return m_recordScheShow; }

public slots:
    void RecoedmanagerShow();
    void ReocrdSCheduleShow();

private:
    QPushButton* m_recordMngShow = nullptr;
    QPushButton* m_recordScheShow = nullptr;
    Widget_local_record_RunningInfo* m_manage = nullptr;
    Widget_local_record_schedule* m_schedule = nullptr;
};
