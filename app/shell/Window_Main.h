// The process's main window: a Window_Base that holds the control panel as
// a tab, the menus and the status dock, and opens every application page on
// request (MainWindowPages). It starts the workers that live with it
// (MainWindowWorkers), rebuilds the saved windows and pages at start and
// saves them at its close (MainWindowLayout), and at its close asks, then
// stops everything in order.
#pragma once

#include "MainWindowLayout.h"
#include "MainWindowPages.h"
#include "PageCatalog.h"
#include "Window_Base.h"

#include <Dialog_Base.h>
#include <WindowStatus.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class CAppUpdate;
class QAction;
class QMenu;
class QMenuBar;
class TqDockWidget;
class Widget_ControlPanel;
class Widget_StatusBar;
class Widget_StatusWidget;

class Window_Main : public Window_Base
{
    Q_OBJECT
public:
    explicit Window_Main(QWidget* parent = nullptr);
    ~Window_Main() override;

    Widget_ControlPanel* controlPanel() const { return m_controlPanel; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // Files, system, view, management, help.
    QList<QMenu*> menus() const { return m_menus; }
    TqDockWidget* alarmDock() const { return m_alarmDock; }
    Widget_StatusBar* statusBar() const { return m_statusBar; }
    Widget_StatusWidget* statusWidget() const { return m_statusWidget; }
    // The picture viewer's frame, made at the first use (null when no
    // subsystem offers a viewer).
    Dialog_Base* pictureDialog();

    // Shows the local video player; a non-empty file is loaded and played
    // from time (microseconds since 1970).
    static void openVideo(QString file, quint64 time);
    // The local video player's frame, shared by every caller and made at the
    // first use; null when no subsystem offers a player.
    static Dialog_Base* localVideoPlayer();
    // The user manual for the edition: the PDF beside the executable; an
    // empty URL for the edition that ships none.
    static QUrl manualUrl(const QString& company, bool tavol, const QString& applicationFilePath);

    // The status dock leaves its tab and goes back to the bottom band.
    void redockAlarm();
    // Opens or shows the page of that object name as its kind says (one
    // page, up to n pages, or one per main window); the page, or null when
    // no subsystem offers it.
    QWidget* openPage(const QString& objectName) { return m_pages.open(objectName); }

    // Writes every window and page, with the alarm subscriptions, to the
    // layout file; hides every window that holds a page.
    void saveWindowsStatus() { m_layout.save(); }
    // Cleared by the self-update once its installer is downloaded: the
    // close then asks nothing.
    void setAskBeforeClose(bool ask) { m_askBeforeClose = ask; }
    bool askBeforeClose() const { return m_askBeforeClose; }
    bool liveViewRestored() const { return m_layout.liveViewRestored(); }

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

    // The status dock's buttons.
    void btnAlarmClicked();
    void btnEventClicked();
    void btnClearClicked();
    void btnAutoHideClicked(bool status);
    void btnMaxClicked();
    void btnHideClicked(bool status);
    void btnAlarmSoundClicked(bool bopen);

    // The menus' commands.
    void openPictureResponse();
    void openVideoResponse();
    void openLogFileResponse();
    void switchUserResponse();
    void openwizardResponse();
    void openmanualResponse();
    void openaboutResponse();
    void openContactUsResponse();
    void importConfigurationResponse();
    void ExportConfigurationResponse();
    // Toasts the workers ask for.
    void ShowMessage(QString text);
    void addLocalRecordSavepathRes();
    // The self-update's side on this thread: its question and progress, the
    // downloaded installer, the operator closing the download.
    void updateCommandResponse(int n);
    void downloadAppFinishResponse(const QString& path);
    void closeUpdateResponse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateWidget();
    void CreateConnection();
    void CreateMenuBar();
    void refreshMenuAvailability();
    void runConfigurationFile(int filterText, int titleText);
    void runLocalSettings(int titleText);

    QMenuBar* m_menuBar = nullptr;
    QList<QMenu*> m_menus;
    // The entries whose content another subsystem provides, by what they
    // need: a page's object name, or a dialog's offer.
    QList<QPair<QAction*, std::function<bool()>>> m_offeredEntries;
    QAction* m_wizardAction = nullptr;
    Widget_ControlPanel* m_controlPanel = nullptr;
    TqDockWidget* m_alarmDock = nullptr;
    Widget_StatusBar* m_statusBar = nullptr;
    Widget_StatusWidget* m_statusWidget = nullptr;
    bool m_statusAutoHide = false;
    bool m_statusCollapsed = true;
    Dialog_Base* m_pictureDialog = nullptr;
    bool m_pictureDialogAsked = false;
    bool m_askBeforeClose = true;
    MainWindowPages m_pages{this};
    MainWindowLayout m_layout{*this, m_pages};
    QPointer<CAppUpdate> m_updater;
    QPointer<Dialog_Base> m_updateProgress;
    bool m_updateCancelled = false;
};
