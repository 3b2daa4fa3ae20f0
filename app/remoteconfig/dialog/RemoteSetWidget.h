// The body of a device's configuration dialog: the section tree with the page
// buttons the device gets on the left (PageButtons); on the right the stack
// of pages (PageStack) above a toolbar with the status line and Default,
// Refresh, Save All and Save (DialogToolbar).
//
// Pages are made when first shown, from the register of page classes, and
// query the device on their first showing; a page whose query failed queries
// again at its next showing. Save, Save All and Refresh act on the pages
// through ParamDlg's start forms; Save and Save All are the dialog's
// SaveQueue, the pages' device-side tests its RemoteTestDriver. The dialog's
// change state (DialogEdits) is handed to every page; their edits arrive as
// SaveEnableEvent. The pages know the dialog only as their PageHost.
//
// The widgets live on the GUI thread, but no page waits for its device
// there: the pages' exchanges run on the dialog's PageExchange. While one
// runs (DeviceWait), the status line says what the dialog waits for, and the
// page buttons, the page and the toolbar's buttons take nothing (a second
// Save, Refresh or page change); the dialog can still be closed, and a late
// answer then reaches no page. Each action's steps after the device's
// answer run when it arrives.
#pragma once

#include "DeviceWait.h"
#include "DialogEdits.h"
#include "DialogQuestions.h"
#include "DialogToolbar.h"
#include "NotedQuestions.h"
#include "PageButtons.h"
#include "PageHost.h"
#include "PageResult.h"
#include "PageStack.h"
#include "RemoteDeviceFacts.h"
#include "RemotePageCatalog.h"
#include "RemoteTestDriver.h"
#include "SaveQueue.h"
#include "ServerInfo.h"

#include <Widget_DialogBase.h>

#include <TQDevice.h>
#include <TQDeviceAdapter.h>

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

class ListTreeWidget;
class PageExchange;
class ParamDlg;
class QLabel;
class QPushButton;
class TQAppSettings;

class RemoteSetWidget : public Widget_DialogBase,
                        public PageHost,
                        private SaveQueue::Dialog,
                        private DeviceWait::Dialog
{
    Q_OBJECT
public:
    static constexpr int PageCount = RemotePageCatalog::PageCount;
    static_assert(PageCount == DialogEdits::PageCount, "one edit mark per page");

    explicit RemoteSetWidget(QWidget* parent = nullptr);
    ~RemoteSetWidget() override;

    // The device and its record, before listWidgetInit(): the record's
    // handle, login reply and login user come from the device.
    void setDevice(TQDevice* device);
    TQDevice* device() const { return m_device; }
    _SERVER_INFO_* serverInfo() const { return m_serverInfo; }
    const RemoteDeviceFacts& facts() const override { return m_facts; }
    // The questions the dialog and its pages put to the operator: the
    // dialog's boxes, unless a test put its own in their place before the
    // pages that ask were made (null puts the boxes back).
    PageQuestions& questions() override { return m_questions; }
    void setQuestions(PageQuestions* questions) { m_questions.setAnswering(questions ? questions : &m_boxes); }

    // Builds the section tree for the device.
    void listWidgetInit();
    // Makes and shows the page the dialog opens with.
    void openFirstPage();

    // Shows page index; does nothing for an index without a page, or while
    // the dialog waits for the device. A page held by another shows its
    // holder.
    void clickButton(int index);
    // Prepares a page made elsewhere as the dialog's own and puts it on the
    // page stack.
    void pageWidgetInit(ParamDlg* page, int index) { m_pages->insert(page, index); }
    // A page that holds others (the stream tabs, the e-mail container) makes
    // each under its own index: registered there, prepared as the dialog
    // prepares its pages, but shown by the holder, not the page stack. Null
    // when the index already has a page or no registered class serves it.
    ParamDlg* createHeldPage(int index, const QString& pageClass, ParamDlg* holder) override
    {
        return m_pages->makeHeld(index, pageClass, holder);
    }
    ParamDlg* holderOf(int index) const override { return m_pages->holderOf(index); }
    // True when the users page must not be saved as entered.
    bool getCheckPasswordInfo(int index, ParamDlg* page);

    ParamDlg* page(int index) const override { return m_pages->page(index); }
    // Whether the operator's edits are listened to and which pages have
    // edits not saved yet.
    DialogEdits& edits() override { return m_edits; }
    const DialogEdits& edits() const { return m_edits; }
    QPushButton* pageButton(int index) const { return m_buttons->button(index); }
    // The index of the page the operator sees (inside a holder: the held
    // page shown there); -1 for none.
    int currentIndex() const override { return m_pages->currentIndex(); }

    // What the pages ask of the dialog: Save, the status line, another page.
    void requestSave() override { paramSetSlot(); }
    void savePage(ParamDlg* page) override;
    void showStatus(const QString& text) override { setStatus(text); }
    void showPage(int index) override { clickButton(index); }
    // A page's exchange with the device runs, or an action waits for one.
    bool waiting() const override { return m_wait->waiting(); }
    PageExchange* exchange() const { return m_exchange; }
    bool needsQuery(int index) const override { return m_pages->needsQuery(index); }
    ListTreeWidget* listTree() const { return m_buttons->tree(); }
    QLabel* statusLabel() const { return m_toolbar->statusLabel(); }
    QPushButton* refreshButton() const { return m_toolbar->refreshButton(); }
    QPushButton* saveButton() const { return m_toolbar->saveButton(); }
    QPushButton* saveAllButton() const { return m_toolbar->saveAllButton(); }
    QPushButton* defaultButton() const { return m_toolbar->defaultButton(); }

public slots:
    void brush();
    void defaultParameter();
    void paramSetSlot();
    void allParamSetSlot();
    void stackIPCameraWidgetInit();
    void stackLiveWidgetInit();
    void stackProtocolWidgetInit();
    void deviceConnectStatus(bool online);
    void stopPreview();

public:
    // Stops every device-side test still running, each once, so that no late
    // answer goes to a page about to be destroyed.
    void stopTest() { m_tests->stopAll(); }

protected:
    void customEvent(QEvent* event) override;

private:
    void queryShown(int index, ParamDlg* shown);
    QString queryWaitText(int index) const;
    // The creator of a page button: ability check, the page made once, shown.
    void createPage(int index, QPushButton* from);
    void firstPagePath(int index);
    void showQueryResult(int index);
    void setSaveButtons(bool save, bool saveAll) override;
    void setStatus(const QString& text) override;
    bool adminModeEdition() const;
    // What the save queue asks of the dialog besides.
    bool refusesSave(int index, ParamDlg* page) override;
    bool refusesSaveAll() override;
    void runSave(ParamDlg* page, const QString& waitText, std::function<void(PageResult)> then) override;
    TQRequestOutcome lastOutcome() const override { return m_wait->lastOutcome(); }
    int toldCount() const override { return m_questions.count(); }
    QString lastTold() const override { return m_questions.last(); }
    // What the wait asks of the dialog besides.
    void setBusy(bool busy) override;
    QString statusText() const override;
    void showAgain() override { clickButton(std::max(currentIndex(), 0)); }
    // The action's failure as the status line says it.
    QString failureText(const QString& action, ParamDlg* page) const;
    // What the status line says of a read that succeeded: `done`, or what
    // the page has to say of what it read.
    QString withNotice(const QString& done, const ParamDlg* read) const;

    TQAppSettings* m_settings;
    DialogQuestions m_boxes;
    NotedQuestions m_questions{&m_boxes};
    _SERVER_INFO_* m_serverInfo;
    DialogEdits m_edits;
    SaveQueue* m_saves;
    RemoteTestDriver* m_tests;
    DeviceWait* m_wait;
    PageButtons* m_buttons;
    std::unique_ptr<PageStack> m_pages;
    DialogToolbar* m_toolbar;
    PageResult queryResult = PageResult::Failed;
    // The page was shown again without a query: queryResult was shown.
    bool queryShownAgain = false;
    QWidget* lastRefreshedPage = nullptr;
    QPointer<TQDevice> m_device;
    RemoteDeviceFacts m_facts;
    // The page button whose click is being handled, for the check marks.
    QPushButton* m_clickSource = nullptr;
    PageExchange* m_exchange = nullptr;
};
