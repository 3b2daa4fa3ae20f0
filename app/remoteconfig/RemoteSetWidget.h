// The body of a device's configuration dialog: the section tree with the page
// buttons the device gets on the left; on the right the stack of pages above
// a toolbar with the status line and Default, Refresh, Save All and Save.
//
// Pages are made when first shown, from the register of page classes, and
// query the device on their first showing; a page whose query failed queries
// again at its next showing. Save, Save All and Refresh act on the pages
// through ParamDlg; their edits arrive as SaveEnableEvent. Everything runs on
// the GUI thread; page queries and saves block it until the device answers
// or the adapter's time-out passes.
#pragma once

#include "RemoteDeviceFacts.h"
#include "RemotePageCatalog.h"
#include "RemoteTestRole.h"
#include "ServerInfo.h"

#include <Widget_DialogBase.h>

#include <QPointer>

class ListTreeWidget;
class ParamDlg;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class TQAppSettings;
class TQDevice;

class RemoteSetWidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int PageCount = RemotePageCatalog::PageCount;
    static constexpr int SaveTimerMs = 2000;

    explicit RemoteSetWidget(QWidget* parent = nullptr);
    ~RemoteSetWidget() override;

    // The device and its record, before listWidgetInit(): the record's
    // handle, login reply and login user come from the device.
    void setDevice(TQDevice* device);
    TQDevice* device() const { return m_device; }
    _SERVER_INFO_* serverInfo() const { return m_serverInfo; }
    const RemoteDeviceFacts& facts() const { return m_facts; }

    // Builds the section tree for the device.
    void listWidgetInit();
    // Makes and shows the page the dialog opens with.
    void openFirstPage();

    // Shows page index; does nothing for an index without a page.
    void clickButton(int index);
    void pageWidgetInit(ParamDlg* page, int index);
    // A recorder with IP channels offers the page only when a connected
    // channel has the ability bits.
    bool CheckForAbility(int index, int bit, int bit2);
    // True when the users page must not be saved as entered.
    bool getCheckPasswordInfo(int index, ParamDlg* page);
    void setPushBotton(QPushButton* button, const QString& caption, QWidget* list, QVBoxLayout* layout);

    ParamDlg* page(int index) const;
    QPushButton* pageButton(int index) const;
    int currentIndex() const;
    bool needsQuery(int index) const;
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
    void stopTest();
    // The page's test of that kind; null while its page is not made or does
    // not offer it.
    RemoteTestRole* remoteTest(RemoteTestKind kind) const;
    static int remoteTestPageIndex(RemoteTestKind kind);

protected:
    void customEvent(QEvent* event) override;

private slots:
    void saveTimeGet();
    void saveAllTimeGet();

    // The pages' test buttons.
    void email_testing();
    void email_cancel();
    void DDNS_testing();
    void DDNS_GetID();
    void FTP_testing();
    void OnBtnClickedButtonCloudActivate();
    void OnBtnClickedButtonCloudEmailTest();
    void OnBtnClickedUpgradeCheck();
    void Instant_Reboot();
    void Instant_RebootIPC();
    void Format_HDD();
    void IPCQueryDevLog();
    void DevLogToFile();

    // The answers, shown by customEvent when the page is the one shown.
    void email_testStatus();
    void DDNS_testStatus();
    void DDNS_GetIDStatus();
    void CloudActivateStatus();
    void CloudEmailStatus();
    void FTP_testStatus();
    void FormatHDD_Status();

private:
    void buildToolbar(QWidget* toolbar);
    // The creator of a page button: ability check, the page made once, shown.
    void createPage(int index, QPushButton* from);
    // Makes and prepares page index when it does not exist yet; false when
    // no registered class serves it.
    bool makePage(int index);
    void firstPagePath(int index);
    void openSection(int section);
    void showQueryResult(int index);
    void checkOnly(QPushButton* button);
    void setSaveButtons(bool save, bool saveAll);
    void setStatus(const QString& text);
    bool adminModeEdition() const;

    void connectRemoteTests(int index);
    // Announces a test, starts it and reports a refusal at once.
    void startTest(RemoteTestKind kind, int startText, int refusalText);
    // A reboot or format: the page asks first, then the outcome is shown.
    void startDeviceAction(RemoteTestKind kind, int sentText, int refusedText, int declinedText);
    void showTestAnswers();
    void showMailAnswer(RemoteTestKind kind);
    void showRebootAnswer();
    RemoteTestRole* rebootTest() const;

    TQAppSettings* m_settings;
    int queryResult = 1;
    bool saveDone = false;
    int saveResult = 1;
    QString pageName;
    QTimer* saveTimer;
    QTimer* saveAllTimer;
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
};
