// The process's main window: a Window_Base that holds the control panel as
// a tab and opens every application page on request, in the window the page
// lives in. It keeps the page register, starts the log writer's thread,
// installs the windows' side of the device message hub, rebuilds the saved
// windows and pages at start (on the first start only the control panel,
// centred at 1024 x 768), and at its close asks, saves the layout and stops
// everything in order.
#pragma once

#include "PageCatalog.h"
#include "Window_Base.h"

#include <Dialog_Base.h>
#include <WindowStatus.h>

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>

class CAppUpdate;
class Widget_ControlPanel;

class Window_Main : public Window_Base
{
    Q_OBJECT
public:
    explicit Window_Main(QWidget* parent = nullptr);
    ~Window_Main() override;

    Widget_ControlPanel* controlPanel() const { return m_controlPanel; }

    // Shows the local video player; a non-empty file is loaded and played
    // from time (microseconds since 1970).
    static void openVideo(QString file, quint64 time);
    // The local video player's frame, shared by every caller and made at the
    // first use; null when no subsystem offers a player.
    static Dialog_Base* localVideoPlayer();
    // Opens or shows the page of that object name as its kind says (one
    // page, up to n pages, or one per main window); the page, or null when
    // no subsystem offers it.
    QWidget* openPage(const QString& objectName);

    // Writes every window and page, with the alarm subscriptions, to the
    // layout file; hides every window that holds a page.
    void saveWindowsStatus();
    // Cleared by the self-update once its installer is downloaded: the
    // close then asks nothing.
    void setAskBeforeClose(bool ask) { m_askBeforeClose = ask; }
    bool askBeforeClose() const { return m_askBeforeClose; }
    bool liveViewRestored() const { return m_liveViewRestored; }

    // Start-up hooks, after the window shows: the device firmware upgrade
    // window may open by itself from now on; the self-update looks for a
    // newer client on the update server (the editions that offer it).
    void CheckForFtpUpgrade();
    void CheckSoftwareUpdate();
    // As above with a worker of the caller's, which moves to a thread of
    // its own.
    void CheckSoftwareUpdate(CAppUpdate* worker);
    // The self-update's download dialog while it is open.
    Dialog_Base* updateProgress() const { return m_updateProgress; }

signals:
    // Stops the workers; each has run its stop slot when the emit returns.
    void quitSig();
    void recordStop();
    void updateOrNotRequest(bool);

public slots:
    void mainviewResponse();
    void playbackResponse();
    void importResponse();
    void logResponse();
    void accountResponse();
    void deviceResponse();
    void fileResponse();
    void eMapResponse();
    void localplayBackResponse();
    void localRecordSchedule();
    void AlarmConfigResponse();
    void DevInfoResponse();
    void controlpanelResponse();
    void systemResponse();
    void systemConfigureationResponse();
    void showWizard();
    void configChangedResponse(QString key, QVariant value);
    void closeResponse();
    // The self-update's side on this thread: its question and progress, the
    // downloaded installer, the operator closing the download.
    void updateCommandResponse(int n);
    void downloadAppFinishResponse(const QString& path);
    void closeUpdateResponse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Init();
    void CreateWidget();
    void restoreWindowsStatus();
    void CreateConnection();
    void runLocalSettings(int titleText);
    QWidget* createPage(const PageCatalog::Entry& kind);
    void showPage(QWidget* page, const PageCatalog::Entry& kind);
    // A saved page rebuilt in window (its host), as a tab or in the overflow
    // menu; null for a view type no subsystem offers.
    QWidget* restorePage(const ViewStatus& view, Window_Base* window, int maxTabIndex);
    void restoreAlarmSubscriptions(bool firstStart);

    Widget_ControlPanel* m_controlPanel = nullptr;
    bool m_askBeforeClose = true;
    bool m_liveViewRestored = false;
    // The single-instance pages by object name; a pointer is not cleared when
    // its tab closes, so the register is asked first.
    QHash<QString, QPointer<QWidget>> m_singlePages;
    QPointer<CAppUpdate> m_updater;
    QPointer<Dialog_Base> m_updateProgress;
    bool m_updateCancelled = false;
};
