// The stream tabs page of older recorders: the main, sub and mobile stream
// pages behind three buttons. The pages stay the dialog's own under their
// indices (5, 8, 9), so that its query on first show, status line, Save,
// Save All and Refresh treat them as ordinary pages; this page only chooses
// which one is shown, and passes its own Query and Save to that one.
//
// A page the dialog made before this page (through its own entry) is not
// taken into the tabs: its button shows it where the dialog keeps it.
#pragma once

#include <ParamDlg.h>

class PageHost;
class QFrame;
class QPushButton;
class QStackedWidget;

class VideoStreamSet : public ParamDlg
{
    Q_OBJECT
public:
    static constexpr int MainIndex = 5;
    static constexpr int SubIndex = 8;
    static constexpr int MobileIndex = 9;

    // body: the configuration dialog's body (none: the page does nothing).
    VideoStreamSet(QWidget* parent, PageHost* body);

    void OnInitDlg() override;
    // The tabs' pages are on the toolkit: they answer only through the
    // start forms, which this page passes on; its plain forms do nothing.
    void startQuery(Done done) override;
    // The tabs have no factory defaults of their own.
    void startQueryDefault(Done done) override { done(PageResult::Done); }
    void startSave(Done done) override;
    int shownPageIndex() const override;
    // What the tab shown, which the operations run on, had to say.
    QString notice() const override;
    bool lastSaveWrote() const override;

    // The page the tab stack shows: its index, -1 for none.
    int currentTab() const;

    QPushButton* mainButton;
    QPushButton* subButton;
    QPushButton* mobileButton;
    QStackedWidget* stack;

public slots:
    void ShowMainStreamPage();
    void ShowSubStreamPage();
    void ShowMobileStreamPage();

private:
    void CreateWidget();
    void showTab(int index, int caption);
    ParamDlg* currentPage() const;
    // Runs op on the shown tab's page: 1 without one, -1 without a dialog.
    void forward(Done done, void (ParamDlg::*op)(Done));

    PageHost* m_body;
    QFrame* m_frame;
};
