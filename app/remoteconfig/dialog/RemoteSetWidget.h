// The body of a device's configuration dialog: the section tree with the page
// buttons the device gets on the left; on the right the stack of pages above
// a toolbar with the status line and Default, Refresh, Save All and Save.
//
// Pages are made when first shown, from the register of page classes, and
// query the device on their first showing; a page whose query failed queries
// again at its next showing. Save, Save All and Refresh act on the pages
// through ParamDlg's start forms; Save and Save All are the dialog's
// SaveQueue. The dialog's change state (DialogEdits) is handed to every
// page; their edits arrive as SaveEnableEvent.
// The pages know the dialog only as their PageHost.
//
// The widgets live on the GUI thread, but no page waits for its device
// there: the pages' exchanges run on the dialog's PageExchange. While one
// runs, the status line says what the dialog waits for, and the page
// buttons, the page and the toolbar's buttons take nothing (a second Save,
// Refresh or page change); the dialog can still be closed, and a late
// answer then reaches no page. Each action's steps after the device's
// answer run when it arrives.
#pragma once

#include "DialogEdits.h"
#include "PageHost.h"
#include "PageResult.h"
#include "RemoteDeviceFacts.h"
#include "RemotePageCatalog.h"
#include "RemoteTestDriver.h"
#include "SaveQueue.h"
#include "ServerInfo.h"

#include <Widget_DialogBase.h>

#include <TQDevice.h>
#include <TQDeviceAdapter.h>

#include <QPointer>
#include <QVector>

#include <functional>

class ListTreeWidget;
class PageExchange;
class ParamDlg;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TQAppSettings;

class RemoteSetWidget : public Widget_DialogBase, public PageHost, private SaveQueue::Dialog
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

    // Builds the section tree for the device.
    void listWidgetInit();
    // Makes and shows the page the dialog opens with.
    void openFirstPage();

    // Shows page index; does nothing for an index without a page, or while
    // the dialog waits for the device. A page held by another shows its
    // holder.
    void clickButton(int index);
    void pageWidgetInit(ParamDlg* page, int index);
    // A page that holds others (the stream tabs, the e-mail container) makes
    // each under its own index: registered there, prepared as the dialog
    // prepares its pages, but shown by the holder, not the page stack. Null
    // when the index already has a page or no registered class serves it.
    ParamDlg* createHeldPage(int index, const QString& pageClass, ParamDlg* holder) override;
    ParamDlg* holderOf(int index) const override;
    // A recorder with IP channels offers the page only when a connected
    // channel has the ability bits.
    bool CheckForAbility(int index, int bit, int bit2);
    // True when the users page must not be saved as entered.
    bool getCheckPasswordInfo(int index, ParamDlg* page);
    void setPushBotton(QPushButton* button, const QString& caption, QWidget* list, QVBoxLayout* layout);

    ParamDlg* page(int index) const override;
    // Whether the operator's edits are listened to and which pages have
    // edits not saved yet.
    DialogEdits& edits() override { return m_edits; }
    const DialogEdits& edits() const { return m_edits; }
    QPushButton* pageButton(int index) const;
    // The index of the page the operator sees (inside a holder: the held
    // page shown there); -1 for none.
    int currentIndex() const override;

    // What the pages ask of the dialog: Save, the status line, another page.
    void requestSave() override { paramSetSlot(); }
    void savePage(ParamDlg* page) override;
    void showStatus(const QString& text) override { setStatus(text); }
    void showPage(int index) override { clickButton(index); }
    // A page's exchange with the device runs, or an action waits for one.
    bool waiting() const override;
    PageExchange* exchange() const { return m_exchange; }
    bool needsQuery(int index) const override;
    ListTreeWidget* listTree() const { return m_listTree; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* refreshButton() const { return m_refreshButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* saveAllButton() const { return m_saveAllButton; }
    QPushButton* defaultButton() const { return m_defaultButton; }

public slots:
    void brush();
    void defaultParameter();
    void paramSetSlot();
    void allParamSetSlot();
    void pressListButton();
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
    void buildToolbar(QWidget* toolbar);
    // Runs a page's device operation as an action of the dialog: waitText
    // shows while the device is awaited; then runs with the result once it
    // came (never after the dialog went).
    enum class PageOp { Query, QueryDefault, Save };
    void runPageOp(ParamDlg* page, PageOp op, const QString& waitText, std::function<void(PageResult)> then);
    void opEnded();
    void onExchangeBusy(bool busy);
    void queryShown(int index, ParamDlg* shown);
    QString queryWaitText(int index) const;
    void updatePreviews(int index);
    void preparePage(ParamDlg* page, int index);
    // The creator of a page button: ability check, the page made once, shown.
    void createPage(int index, QPushButton* from);
    // Makes and prepares page index when it does not exist yet; false when
    // no registered class serves it.
    bool makePage(int index);
    void firstPagePath(int index);
    void openSection(int section);
    void showQueryResult(int index);
    void checkOnly(QPushButton* button);
    void setSaveButtons(bool save, bool saveAll) override;
    void setStatus(const QString& text) override;
    bool adminModeEdition() const;
    // What the save queue asks of the dialog besides.
    bool refusesSave(int index, ParamDlg* page) override;
    bool refusesSaveAll() override;
    void runSave(ParamDlg* page, const QString& waitText, std::function<void(PageResult)> then) override;
    TQRequestOutcome lastOutcome() const override { return m_lastOutcome; }

    TQAppSettings* m_settings;
    PageResult queryResult = PageResult::Failed;
    // The page was shown again without a query: queryResult was shown.
    bool queryShownAgain = false;
    SaveQueue* m_saves;
    RemoteTestDriver* m_tests;
    QScrollArea* m_listArea;
    ListTreeWidget* m_listTree;
    QStackedWidget* pageStack;
    QPushButton* pageButtons[PageCount] = {};
    QWidget* lastRefreshedPage = nullptr;
    ParamDlg* pageDlgs[PageCount] = {};
    bool needQuery[PageCount];
    bool needCreate[PageCount];
    QPointer<TQDevice> m_device;
    QLabel* m_statusLabel;
    QPushButton* m_refreshButton;
    QPushButton* m_saveButton;
    QPushButton* m_saveAllButton;
    QPushButton* m_defaultButton;
    QWidget* m_refreshBox;
    QWidget* m_saveBox;
    QWidget* m_saveAllBox;
    QWidget* m_defaultBox;
    _SERVER_INFO_* m_serverInfo;
    RemoteDeviceFacts m_facts;
    int deviceClass = 0;
    int channelCount = 0;
    // The page button whose click is being handled, for the check marks.
    QPushButton* m_clickSource = nullptr;
    PageExchange* m_exchange = nullptr;
    ParamDlg* m_holders[PageCount] = {};
    int m_ops = 0;                 // actions waiting for their page's answer
    QString m_waitText;            // what the status line says meanwhile
    QString m_statusBeforeWait;
    QString m_statusInWait;        // the text the wait put up
    bool m_reshowAfterWait = false; // the device logged in again meanwhile
    // What the device's exchange of the last action came to: why it failed.
    TQRequestOutcome m_lastOutcome;
    DialogEdits m_edits;
    // The action's failure as the status line says it.
    QString failureText(const QString& action, ParamDlg* page) const;
};
