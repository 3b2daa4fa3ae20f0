/*
 * Builds the main window's menu bar, control panel and bottom alarm dock, and turns menu entries
 * and control panel signals into pages or dialogs. Construction makes the widgets, restores the
 * saved layout and then connects the signals, in that order. Pages are addressed by object name,
 * while dialogs such as the picture viewer, the video player and the wizard get their content
 * through the ShellDialogs seam. The alarm dock sits outside any layout, so its geometry and the
 * page area's bottom margin are recomputed together. A software update runs in a worker thread and
 * talks to the window by signals; a finished download ends in the same closeEvent as an ordinary
 * close, which saves the layout, stops playback and recording and logs the devices out.
 */
#include "Window_Main.h"
#include "CAppUpdate.h"
#include "CAppUpdateProgress.h"
#include "MainWindowWorkers.h"
#include "PageCatalog.h"
#include "ShellFirmwareUpgrade.h"
#include "ShellRecorders.h"
#include "ShellDialogs.h"
#include "TabBar.h"
#include "TqDockWidget.h"
#include "Widget_ControlPanel.h"
#include "ShellAlarmList.h"
#include "Widget_StatusBar.h"
#include "Widget_StatusWidget.h"
#include "Widget_TabWidget.h"

#include "ShellQuestion.h"
#include "WindowLayoutRules.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQSeam.h>
#include <About.h>
#include <About_MUDREK.h>
#include <ContactUs.h>
#include <Model_MsgHelper.h>
#include <TQUserTable.h>
#include <TqItemDelegate.h>
#include <UrlOpener.h>
#include <VideoWindow.h>
#include <Widget_Account_Login.h>
#include <Widget_ConfirmBox.h>
#include <Widget_DialogBase.h>

#include <TQLogging.h>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace {

// One player frame is shared by the whole process, whichever window asks for it. The QPointer
// turns null when the frame is deleted, so localVideoPlayer can tell that it has to build a new
// one.
QPointer<Dialog_Base>& localVideoPlayerFrame()
{
    static QPointer<Dialog_Base> frame;
    return frame;
}

// Takes a pointer to one of the const offers... queries, so that a single helper serves the menu
// entries that depend on a dialog being available.
bool offersDialog(bool (ShellDialogs::*offers)() const)
{
    return TQSeam<ShellDialogs>::first([offers](ShellDialogs& d) { return (d.*offers)(); });
}

} // namespace

// The order matters: restore() needs the widgets that CreateWidget makes, and because
// CreateConnection comes last, signals sent by the control panel or status bar during the restore
// do not reach this window's slots. For the first main window the static mainwindow pointer is
// still null until all three steps are done, so code run by them must not rely on it.
Window_Main::Window_Main(QWidget* parent)
    : Window_Base(parent)
{
    // The picture viewer and the local video player are made when first
    // opened: nothing of them shows with the window.
    MainWindowWorkers::start(this);
    CreateWidget();
    m_layout.restore();
    CreateConnection();
    if (!mainwindow)
        mainwindow = this;
    // A further Window_Main leaves the registration alone, so dialogs keep referring to the first
    // one.
    if (mainwindow == this)
        Dialog_Base::setMainWindow(this);
}

Window_Main::~Window_Main()
{
    qCDebug(lcShell) << "~Window_Main";
    delete m_pictureDialog;
    // The player is shared, so a Window_Main that is not the registered one must leave it alive.
    // With no window registered, nobody else would delete it.
    if (mainwindow == this || !mainwindow)
        delete localVideoPlayerFrame().data();
    // The update worker ends with its thread: a transfer under way stops at
    // its next progress call.
    if (m_updater) {
        // The thread is fetched first because the worker is deleted when its thread finishes,
        // after which m_updater can no longer be asked. cancel() comes before quit(), since quit()
        // takes effect only once the worker has returned to its event loop; wait() then blocks
        // until the thread has really ended, as a running QThread must not be deleted.
        QThread* thread = m_updater->thread();
        m_updater->cancel();
        thread->quit();
        thread->wait();
        delete thread;
    }
}

void Window_Main::CheckForFtpUpgrade()
{
    TQSeam<ShellFirmwareUpgrade>::each([](ShellFirmwareUpgrade& p) { p.SetShowFlag(true); });
}

void Window_Main::CheckSoftwareUpdate()
{
    CheckSoftwareUpdate(CAppUpdate::GetInstance());
}

// Takes over the worker and starts it in a thread of its own. Once m_updater is set, further calls
// return at once and leave the worker they were given untouched. The worker must have no parent,
// because Qt refuses to move a child object to another thread.
void Window_Main::CheckSoftwareUpdate(CAppUpdate* worker)
{
    if (m_updater)
        return;
    m_updater = worker;
    // These are automatic connections, which Qt resolves when the signal is sent. After the move
    // to the thread they become queued, so the two response slots run in the window's thread and
    // may open dialogs.
    connect(worker, &CAppUpdate::updateCommandRequest, this, &Window_Main::updateCommandResponse);
    connect(worker, &CAppUpdate::downloadAppFinishRequest, this, &Window_Main::downloadAppFinishResponse);
    connect(this, &Window_Main::updateOrNotRequest, worker, &CAppUpdate::updateOrNotResponse);

    const TQAppSettings* settings = TQAppSettings::instance();
    // The update descriptor lies beside the settings file: settings in /home/u/cms/app.ini give
    // /home/u/cms/CMSUpdateCfg.ini.
    const QString descriptor = QFileInfo(settings->fileName()).absolutePath() + QStringLiteral("/CMSUpdateCfg.ini");
    // Called before the move and the start, so the worker has its server data before StartUpdate
    // can run.
    worker->SetUpdateInfo(settings->updateServer.value(), settings->updateUser.value(), settings->updatePassword.value(),
                          settings->version, descriptor, quint16(settings->updatePort.value()));

    auto* thread = new QThread;
    connect(thread, &QThread::started, worker, &CAppUpdate::StartUpdate);
    // The worker goes with its thread: Qt still carries out this deferred deletion while the
    // thread finishes, so nobody deletes the worker directly.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    worker->moveToThread(thread);
    thread->start();
}

// Serves two purposes: -1 asks whether to update, and any other number is a progress value for the
// open progress dialog. Progress that arrives while no dialog is open is dropped.
void Window_Main::updateCommandResponse(int n)
{
    if (n != -1) {
        // The static_cast holds because m_updateProgress is set only below, to a dialog built
        // around a CAppUpdateProgress.
        if (m_updateProgress)
            static_cast<CAppUpdateProgress*>(m_updateProgress->getMainWidget())->SetProgressValue(n);
        return;
    }
    const QString message = QStringLiteral("%1<br>%2</br><br><font color=red>%3</font></br>")
                                .arg(LoadStringFromID(1354), LoadStringFromID(1355), LoadStringFromID(1356));
    // The inner block destroys the question dialog before the answer goes to the worker. An answer
    // of 0 means yes, hence the comparison when the signal is sent.
    int answer;
    {
        Dialog_Base question(new Widget_ConfirmBox(message, nullptr, false), LoadStringFromID(1353));
        answer = question.exec();
    }
    emit updateOrNotRequest(answer == 0);
    if (answer != 0)
        return;
    // Made on the heap because the dialog is shown without blocking and must outlive this slot;
    // WA_DeleteOnClose frees it. Closing it by hand counts as giving up the update.
    auto* progress = new Dialog_Base(new CAppUpdateProgress, LoadStringFromID(1666));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    connect(progress, &Dialog_Base::sendCloseReq, this, &Window_Main::closeUpdateResponse);
    m_updateProgress = progress;
    progress->show();
}

// Runs in the window's thread when the installer is on disk. Unless the operator has cancelled, it
// records the installer's location and closes the program.
void Window_Main::downloadAppFinishResponse(const QString& path)
{
    if (m_updateCancelled) {
        // Finished after the operator gave up: nothing is handed over.
        QFile::remove(path);
        // rmdir removes a directory only when it is empty, so a download folder that holds other
        // files stays.
        QDir().rmdir(QFileInfo(path).absolutePath());
        return;
    }
    if (Dialog_Base* progress = m_updateProgress) {
        // The member is cleared and the signal disconnected before close(), because a close
        // request reaching closeUpdateResponse would mark the finished download as cancelled.
        m_updateProgress = nullptr;
        disconnect(progress, &Dialog_Base::sendCloseReq, this, &Window_Main::closeUpdateResponse);
        progress->hide();
        progress->close();
    }
    setAskBeforeClose(false);
    TQAppSettings::instance()->downloadedInstallerUrl = QUrl::fromLocalFile(path).toString();
    close();
}

// The flag is needed besides cancel(), because a finish signal may already be queued from the
// worker thread; downloadAppFinishResponse then sees the flag and discards the file.
void Window_Main::closeUpdateResponse()
{
    m_updateProgress = nullptr;
    m_updateCancelled = true;
    if (m_updater)
        m_updater->cancel();
    emit updateOrNotRequest(false);
}

// Builds the viewer on first use and returns null when none is provided. The provider is asked
// once: m_pictureDialogAsked remembers even an empty result, so later calls return null without
// asking again.
Dialog_Base* Window_Main::pictureDialog()
{
    if (m_pictureDialog || m_pictureDialogAsked)
        return m_pictureDialog;
    m_pictureDialogAsked = true;
    Widget_DialogBase* viewer = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makePictureViewer(); });
    if (viewer) {
        m_pictureDialog = new Dialog_Base(viewer, LoadStringFromID(1317));
        fixFrameSize(m_pictureDialog, QSize(800, 600));
        m_pictureDialog->hide();
    }
    return m_pictureDialog;
}

// Returns the shared player frame, building it when there is none. Callers must handle null.
// Unlike pictureDialog, a failed attempt is not remembered, so the next call tries again.
Dialog_Base* Window_Main::localVideoPlayer()
{
    QPointer<Dialog_Base>& frame = localVideoPlayerFrame();
    if (frame)
        return frame;
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeVideoPlayer(); });
    // The content must also be a LocalVideoPlayer, or openVideo could not hand it a file. Content
    // of another type is deleted here, and deleting a null result does nothing.
    auto* player = dynamic_cast<LocalVideoPlayer*>(content);
    if (!player) {
        delete content;
        return nullptr;
    }
    frame = new Dialog_Base(content, LoadStringFromID(1318));
    VideoWindow::prepare(frame);
    // The content is the context object of the connection, so Qt drops it when the content is
    // destroyed and the lambda never uses a dangling player pointer.
    QObject::connect(frame, &Dialog_Base::sendCloseReq, content, [player] { player->closeRsp(); });
    return frame;
}

// With an empty file name the player is only brought to the front and keeps what it has loaded;
// this is how the menu entry opens it. The time is used only together with a file.
void Window_Main::openVideo(QString file, quint64 time)
{
    Dialog_Base* frame = localVideoPlayer();
    if (!frame)
        return;
    frame->showInFront(mainwindow);
    if (file.isEmpty())
        return;
    if (auto* player = dynamic_cast<LocalVideoPlayer*>(frame->getMainWidget()))
        player->setFileName(file, time);
}

// The status bar doubles as the title bar of the alarm dock, so it must exist before the dock is
// put together.
void Window_Main::CreateWidget()
{
    CreateMenuBar();
    m_controlPanel = new Widget_ControlPanel(this);
    m_controlPanel->setObjectName("controlpanel");
    m_statusBar = new Widget_StatusBar(m_statusAutoHide, m_statusCollapsed);
    m_statusWidget = new Widget_StatusWidget(this);
    m_statusWidget->setColumnWidth();
    m_alarmDock = new TqDockWidget(this);
    m_alarmDock->setObjectName("alarm");
    m_alarmDock->setTitleBarWidget(m_statusBar);
    m_alarmDock->setWidget(m_statusWidget);
    // The dock lies over the bottom band that the page area leaves free; the
    // window places it itself (btnHideClicked), so it stays out of the
    // layout, which would move it back.
    m_alarmDock->raise();
}

void Window_Main::CreateMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName("mainmenubar");
    // The order of these text numbers fixes the indices used just below; inserting a menu in the
    // middle means renumbering them.
    for (int text : {1312, 1320, 1321, 1322, 1323})
        m_menus << new QMenu(LoadStringFromID(text), this);
    QMenu* files = m_menus[0];
    QMenu* system = m_menus[1];
    QMenu* view = m_menus[2];
    QMenu* management = m_menus[3];
    QMenu* help = m_menus[4];
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();

    // Adds one entry and connects it. An entry with an offered predicate is also listed in
    // m_offeredEntries, so refreshMenuAvailability can grey it out; without one it stays enabled.
    // The action is returned so that callers can hide or keep it.
    auto entry = [this](QMenu* menu, int text, const char* icon, auto slot, std::function<bool()> offered = {}) {
        auto* action = new QAction(LoadStringFromID(text), this);
        if (icon)
            action->setIcon(QIcon(Model_IconProvider::GetByName(icon)));
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        if (offered)
            m_offeredEntries.append({action, offered});
        return action;
    };
    // Returns a predicate rather than a result: the catalog is searched again at each refresh, so
    // a page that appears in it later enables its entry.
    auto page = [](const char* name) {
        const QString objectName = QString::fromLatin1(name);
        return [objectName] { return PageCatalog::find(objectName) != nullptr; };
    };

    entry(files, 1324, "openpicture", &Window_Main::openPictureResponse,
          [] { return offersDialog(&ShellDialogs::offersPictureViewer); });
    entry(files, 1325, "openvideo", &Window_Main::openVideoResponse,
          [] { return offersDialog(&ShellDialogs::offersVideoPlayer); });
    entry(files, 1326, "openlog", &Window_Main::openLogFileResponse,
          [] { return offersDialog(&ShellDialogs::offersOpenLog); })
        ->setVisible(false);
    entry(files, 1327, "exit", &Window_Base::CloseButtonClicked);

    entry(system, 1328, "lockmenu", &Window_Base::LockButtonClicked);
    entry(system, 1329, "switchuser", &Window_Main::switchUserResponse);
    system->addSeparator();
    entry(system, 1330, "system", &Window_Main::systemConfigureationResponse,
          [] { return offersDialog(&ShellDialogs::offersLocalSettings); });
    system->addSeparator();
    entry(system, 1331, "mainwindow-import-out", &Window_Main::importConfigurationResponse)->setVisible(false);
    entry(system, 1332, "mainwindow-import-in", &Window_Main::ExportConfigurationResponse)->setVisible(false);
    entry(system, 1333, "alarm-config", &Window_Main::AlarmConfigResponse, page("alarmconfig"))->setVisible(false);

    view->addAction(action1024768());
    view->addAction(action12801024());
    view->addAction(fullScreenAction());
    // Only marks the size in the menu. Full screen takes precedence over a saved size, and a saved
    // size other than 1280 x 1024 is shown as 1024 x 768.
    if (settings->mainWindowFullScreen.value())
        setActionChecked(fullScreenAction());
    else if (settings->mainWindowSize.value() == QSize(1280, 1024))
        setActionChecked(action12801024());
    else
        setActionChecked(action1024768());
    view->addSeparator();
    entry(view, 1319, "controlpanel", &Window_Main::controlpanelResponse);
    entry(view, 1305, "mainview", &Window_Main::mainviewResponse, page("mainview"));
    entry(view, 1307, "playback", &Window_Main::playbackResponse, page("playback"));
    // With one of these three flags set the entries are not created at all, as opposed to the
    // hidden ones above, whose actions exist.
    if (!settings->bool_support_company_Qelu && !settings->bool_support_company_Tivok
        && !settings->bool_support_company_Brelvane) {
        entry(view, 1315, "local_record_schedule", &Window_Main::localRecordSchedule, page("localrecordschedule"));
        entry(view, 1314, "local_playback", &Window_Main::localplayBackResponse, page("localplayback"));
        entry(view, 1335, "emap-manager", &Window_Main::eMapResponse, page("emap"));
    }

    entry(management, 1336, "account", &Window_Main::accountResponse, page("account"));
    entry(management, 1337, "importgroup", &Window_Main::importResponse, page("import"));

    m_wizardAction = entry(help, 1338, "openwizard", &Window_Main::openwizardResponse,
                           [] { return offersDialog(&ShellDialogs::offersWizard); });
    if (settings->bool_support_company_Qelu || settings->bool_support_company_Tavol)
        entry(help, 1339, "openmanual", &Window_Main::openmanualResponse);
    entry(help, 1340, "about", &Window_Main::openaboutResponse);
    if (settings->bool_support_company_KQ)
        entry(help, 2093, nullptr, &Window_Main::openContactUsResponse);

    for (QMenu* menu : m_menus) {
        m_menuBar->addMenu(menu);
        // Opening one menu refreshes the entries of all of them, which keeps a single list
        // sufficient.
        connect(menu, &QMenu::aboutToShow, this, &Window_Main::refreshMenuAvailability);
    }
    refreshMenuAvailability();
    addMenuBar(m_menuBar);
}

// Changes only whether an entry can be chosen, not whether it is visible, so entries hidden by
// CreateMenuBar stay hidden.
void Window_Main::refreshMenuAvailability()
{
    for (const auto& [action, offered] : m_offeredEntries)
        action->setEnabled(offered());
}

// Needs the widgets from CreateWidget. Menu entries and control panel buttons share the same
// slots, so a page opens the same way from either.
void Window_Main::CreateConnection()
{
    connect(this, &Window_Base::closeWindowRequest, this, &Window_Main::closeResponse);
    connect(m_controlPanel, &Widget_ControlPanel::mainviewRequest, this, &Window_Main::mainviewResponse);
    connect(m_controlPanel, &Widget_ControlPanel::playbackRequest, this, &Window_Main::playbackResponse);
    connect(m_controlPanel, &Widget_ControlPanel::logRequest, this, &Window_Main::logResponse);
    connect(m_controlPanel, &Widget_ControlPanel::accountRequest, this, &Window_Main::accountResponse);
    connect(m_controlPanel, &Widget_ControlPanel::deviceRequest, this, &Window_Main::deviceResponse);
    connect(m_controlPanel, &Widget_ControlPanel::systemRequest, this, &Window_Main::systemResponse);
    connect(m_controlPanel, &Widget_ControlPanel::importRequest, this, &Window_Main::importResponse);
    connect(m_controlPanel, &Widget_ControlPanel::fileRequest, this, &Window_Main::fileResponse);
    connect(m_controlPanel, &Widget_ControlPanel::eMapRequest, this, &Window_Main::eMapResponse);
    connect(m_controlPanel, &Widget_ControlPanel::localRecordScheduleReq, this, &Window_Main::localRecordSchedule);
    connect(m_controlPanel, &Widget_ControlPanel::localPlayBackRequest, this, &Window_Main::localplayBackResponse);
    connect(m_controlPanel, &Widget_ControlPanel::AlarmConfigReq, this, &Window_Main::AlarmConfigResponse);
    connect(m_controlPanel, &Widget_ControlPanel::GetDevInfoReq, this, &Window_Main::DevInfoResponse);

    connect(m_statusBar, &Widget_StatusBar::AlarmClicked, this, &Window_Main::btnAlarmClicked);
    connect(m_statusBar, &Widget_StatusBar::EventClicked, this, &Window_Main::btnEventClicked);
    connect(m_statusBar, &Widget_StatusBar::ClearClicked, this, &Window_Main::btnClearClicked);
    connect(m_statusBar, &Widget_StatusBar::AutoHideClicked, this, &Window_Main::btnAutoHideClicked);
    connect(m_statusBar, &Widget_StatusBar::MaxClicked, this, &Window_Main::btnMaxClicked);
    connect(m_statusBar, &Widget_StatusBar::HideClicked, this, &Window_Main::btnHideClicked);
    connect(m_statusBar, &Widget_StatusBar::AlarmSoundClicked, this, &Window_Main::btnAlarmSoundClicked);
    connect(m_alarmDock, &TqDockWidget::hide, m_statusBar, &Widget_StatusBar::setAutoHide);
    // By name: the alarm is an opaque type on this layer.
    connect(m_statusWidget, SIGNAL(alarmInserted(Model_Alarm*)), m_statusBar, SLOT(doAlarmInserted(Model_Alarm*)));
}

// The strings are page object names and must match those used elsewhere: CreateMenuBar looks
// several of them up in PageCatalog, and closeEvent recognises mainview, playback and
// localplayback by them.
void Window_Main::mainviewResponse() { openPage(QStringLiteral("mainview")); }
void Window_Main::playbackResponse() { openPage(QStringLiteral("playback")); }
void Window_Main::importResponse() { openPage(QStringLiteral("import")); }
void Window_Main::logResponse() { openPage(QStringLiteral("log")); }
void Window_Main::accountResponse() { openPage(QStringLiteral("account")); }
void Window_Main::deviceResponse() { openPage(QStringLiteral("device")); }
void Window_Main::fileResponse() { openPage(QStringLiteral("file")); }
void Window_Main::eMapResponse() { openPage(QStringLiteral("emap")); }
void Window_Main::localplayBackResponse() { openPage(QStringLiteral("localplayback")); }
void Window_Main::localRecordSchedule() { openPage(QStringLiteral("localrecordschedule")); }
void Window_Main::AlarmConfigResponse() { openPage(QStringLiteral("alarmconfig")); }
void Window_Main::DevInfoResponse() { openPage(QStringLiteral("deviceinfo")); }

// The panel is a single widget made in CreateWidget, so it is handed to addTab directly instead of
// going through openPage.
void Window_Main::controlpanelResponse()
{
    addTab(m_controlPanel, QIcon(Model_IconProvider::GetByName("controlpanel")), LoadStringFromID(1319));
}

// Runs the local settings as a modal dialog and does nothing when no content is provided. The
// control panel and the system menu both end here and differ only in the title.
void Window_Main::runLocalSettings(int titleText)
{
    Widget_DialogBase* content =
        TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeLocalSettings(); });
    if (!content)
        return;
    Dialog_Base dialog(content, LoadStringFromID(titleText));
    dialog.exec();
}

void Window_Main::systemResponse()
{
    runLocalSettings(1352);
}

void Window_Main::systemConfigureationResponse()
{
    runLocalSettings(1330);
}

// Reacts only to full screen being switched on; a change to false is ignored. Triggering the
// action takes the same path as choosing it in the menu.
void Window_Main::configChangedResponse(QString key, QVariant value)
{
    if (key == QLatin1String("mainwindow/fullscreen") && value.toBool())
        fullScreenAction()->trigger();
}

void Window_Main::closeResponse()
{
    close();
}

// The page area gets the full window height and so reaches under the alarm dock; the bottom margin
// set in btnHideClicked keeps the pages clear of it. Resizes can arrive before CreateWidget has
// made the status bar, hence the null check.
void Window_Main::resizeEvent(QResizeEvent* event)
{
    Window_Base::resizeEvent(event);
    pageArea()->setFixedHeight(height());
    if (m_statusBar)
        btnHideClicked(m_statusBar->isHide());
}

// Places the dock along the bottom edge: true collapses it to its bar, false opens the list. While
// the dock lives in a tab this returns at once, because the tab then decides its geometry.
void Window_Main::btnHideClicked(bool status)
{
    if (m_statusBar->inTab())
        return;
    const int w = width();
    const int h = height();
    if (status) {
        // A QRect made from two points includes both corners. At a height of 768 the collapsed
        // dock covers rows 737 to 766, 30 pixels, and the opened one rows 538 to 767, 230 pixels,
        // which is the margin used below for an opened list.
        m_alarmDock->setGeometry(QRect(QPoint(0, h - 31), QPoint(w - 1, h - 2)));
        m_statusWidget->hide();
    } else {
        m_alarmDock->setGeometry(QRect(QPoint(0, h - 230), QPoint(w - 1, h - 1)));
        m_statusWidget->show();
    }
    // The pages end above an alarm list the operator opened: over a page it
    // would hide its lowest controls (the local record page's Start and
    // Stop). The list that auto-hide opens under the pointer lies over the
    // page for that while.
    const bool opened = !status && !m_statusBar->isAutoHide();
    pageArea()->layout()->setContentsMargins(0, 0, 0, opened ? 230 : 29);
    m_alarmDock->raise();
}

void Window_Main::btnAlarmClicked()
{
    m_statusWidget->setCurrentIndex(0);
}

void Window_Main::btnEventClicked()
{
    m_statusWidget->setCurrentIndex(1);
}

void Window_Main::btnClearClicked()
{
    TQSeam<ShellAlarmList>::one().clearList();
    m_statusWidget->setColumnWidth();
}

// The argument is not used: the placement follows the status bar's own isHide() state.
void Window_Main::btnAutoHideClicked(bool)
{
    btnHideClicked(m_statusBar->isHide());
}

// Moves the alarm dock into a tab of its own; redockAlarm is the way back. setInTab(true) comes
// before addTab, so a resize caused by the move finds btnHideClicked switched off and cannot pull
// the dock back to the bottom edge.
void Window_Main::btnMaxClicked()
{
    m_statusBar->setButtonVisiable(false);
    m_statusBar->setInTab(true);
    m_statusWidget->show();
    pageArea()->layout()->setContentsMargins(0, 0, 0, 0);
    addTab(m_alarmDock, QIcon(Model_IconProvider::GetByName("mainview")), LoadStringFromID(1346));
}

// setInTab(false) must come before btnHideClicked, which would otherwise return without placing
// the dock. The final show() is needed because setParent hides a widget.
void Window_Main::redockAlarm()
{
    m_alarmDock->setParent(this);
    m_statusBar->setButtonVisiable(true);
    m_statusBar->setInTab(false);
    btnHideClicked(m_statusBar->isHide());
    m_alarmDock->show();
}

void Window_Main::btnAlarmSoundClicked(bool bopen)
{
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->alarmSoundControl(bopen);
}

void Window_Main::openPictureResponse()
{
    if (Dialog_Base* viewer = pictureDialog())
        viewer->showInFront(this);
}

void Window_Main::openVideoResponse()
{
    openVideo(QString(), 0);
}

void Window_Main::openLogFileResponse()
{
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeOpenLog(); });
    if (!content)
        return;
    Dialog_Base dialog(content, LoadStringFromID(1343));
    dialog.exec();
}

// Switching needs at least two accounts: with none or one, a message appears instead of the login
// dialog.
void Window_Main::switchUserResponse()
{
    if (TQUserTable().allUserCount() <= 1) {
        Msg() << LoadStringFromID(1344);
        return;
    }
    auto* login = new Widget_Account_Login;
    Dialog_Base dialog(login, LoadStringFromID(1329));
    dialog.raise();
    dialog.activateWindow();
    login->setDefaultFouce();
    dialog.setWindowStaysOnTopHint(true);
    dialog.exec();
}

// Goes through the menu action, so the wizard starts exactly as if chosen from the help menu.
// Before the menu exists the call does nothing.
void Window_Main::showWizard()
{
    if (m_wizardAction)
        m_wizardAction->trigger();
}

void Window_Main::openwizardResponse()
{
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeWizard(); });
    if (!content)
        return;
    // This variant shows the wizard without blocking, so the dialog lives on the heap and deletes
    // itself on close. The window flags are set before show(), since changing them hides a visible
    // window. Otherwise the wizard runs modally from the stack.
    if (Model_ServiceLocator::getSettings()->bool_support_company_Brelvane) {
        auto* dialog = new Dialog_Base(content, LoadStringFromID(1345));
        dialog->setWindowStaysOnTopHint(false);
        dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->activateWindow();
        return;
    }
    Dialog_Base dialog(content, LoadStringFromID(1345));
    dialog.exec();
}

// Builds the address of the manual beside the program: /opt/cms/client gives
// /opt/cms/USER_MANUAL_EN.pdf. The given path must use forward slashes, as Qt delivers it, because
// the directory is cut off at the last one before backslashes are converted. An empty URL means
// there is no manual, and openmanualResponse then opens nothing.
QUrl Window_Main::manualUrl(const QString& company, bool tavol, const QString& applicationFilePath)
{
    if (company == QLatin1String("Quenlot"))
        return {};
    QString path = applicationFilePath.left(applicationFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    path += tavol ? QStringLiteral("ZX_CMS-Surveillance_client.pdf") : QStringLiteral("USER_MANUAL_EN.pdf");
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl::fromLocalFile(path);
}

void Window_Main::openmanualResponse()
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    const QUrl url = manualUrl(settings->company, settings->bool_support_company_Tavol,
                               QCoreApplication::applicationFilePath());
    if (!url.isEmpty())
        TQSeam<UrlOpener>::one().openUrl(url);
}

void Window_Main::openaboutResponse()
{
    const bool mudrek = Model_ServiceLocator::getSettings()->bool_support_company_MUDREK;
    // The cast gives both branches of the conditional the common type QWidget*, as two unrelated
    // pointer types would not compile.
    QWidget* content = mudrek ? static_cast<QWidget*>(new About_MUDREK) : new About;
    Dialog_Base dialog(content, LoadStringFromID(1340));
    if (mudrek)
        dialog.setStyleSheet(QStringLiteral("color:white"));
    dialog.activateWindow();
    dialog.exec();
}

void Window_Main::openContactUsResponse()
{
    Dialog_Base dialog(new ContactUs, LoadStringFromID(2093));
    dialog.activateWindow();
    dialog.exec();
}

void Window_Main::runConfigurationFile(int filterText, int titleText)
{
    // Shown only for the look: the chosen file is neither read nor written.
    auto* chooser = new QFileDialog(nullptr, QString(), QString(), QString());
    // A native file dialog cannot be embedded, so Qt's own is used, and the Qt::Widget flag turns
    // it from a top-level window into plain content for the frame.
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    chooser->setNameFilter(LoadStringFromID(filterText));
    chooser->setItemDelegate(new TqItemDelegate(chooser));
    Dialog_Base dialog(chooser, LoadStringFromID(titleText));
    // When the chooser finishes it closes only itself; passing its result to done() ends the
    // surrounding frame and lets exec() return.
    connect(chooser, &QDialog::finished, &dialog, [&dialog](int r) { dialog.done(r); });
    dialog.exec();
}

void Window_Main::importConfigurationResponse()
{
    runConfigurationFile(1348, 1349);
}

void Window_Main::ExportConfigurationResponse()
{
    runConfigurationFile(1350, 1351);
}

void Window_Main::ShowMessage(QString)
{
    Msg() << LoadStringFromID(1341);
}

void Window_Main::addLocalRecordSavepathRes()
{
    Msg() << LoadStringFromID(1342);
}

// Decides whether the program may end and, if so, shuts it down in order: save the layout, stop
// the pages, stop the recorders, log out the devices, announce the end. A refusal leaves all of
// these steps undone.
void Window_Main::closeEvent(QCloseEvent* event)
{
    // Several mainview pages can be busy at once, so they are collected in a list; for the two
    // playback kinds a single pointer is kept, the last one found in the register.
    QList<QWidget*> previewing;
    QWidget* playback = nullptr;
    QWidget* localPlayback = nullptr;
    for (QWidget* page : pageRegister()) {
        const QString name = page->objectName();
        if (name == QLatin1String("mainview")) {
            if (PageCatalog::isBusy(page))
                previewing << page;
        } else if (name == QLatin1String("playback")) {
            playback = page;
        } else if (name == QLatin1String("localplayback")) {
            localPlayback = page;
        }
        // Windows a page opened outside the tabs close, asked or not.
        PageCatalog::beforeClose(page);
    }
    // The busy states are taken before the question, and the same values decide afterwards which
    // pages are stopped.
    const bool playing = playback && PageCatalog::isBusy(playback);
    const bool localPlaying = localPlayback && PageCatalog::isBusy(localPlayback);
    if (m_askBeforeClose) {
        // The three states select the text of the question, so the operator learns what would be
        // interrupted. Any answer other than 0 keeps the window open. After a downloaded update
        // this block is skipped.
        const int question = WindowLayoutRules::closeQuestion(!previewing.isEmpty(), playing, localPlaying);
        if (ShellQuestion::ask(LoadStringFromID(question)) != 0) {
            event->ignore();
            return;
        }
    }

    // Saving hides every window that holds a page, so that this close ends
    // the event loop.
    saveWindowsStatus();
    for (QWidget* page : previewing)
        PageCatalog::stopBusy(page);
    if (playing)
        PageCatalog::stopBusy(playback);
    if (localPlaying)
        PageCatalog::stopBusy(localPlayback);
    emit recordStop();
    TQSeam<ShellRecorders>::each([](ShellRecorders& c) { c.stopRecordings(); });
    // Logout comes after the pages and recorders have been stopped, so no device loses its session
    // while they are still using it.
    if (TQDevicesModel* devices = Model_ServiceLocator::getDevices()) {
        for (TQDevice* device : devices->toDeviceList())
            device->logout(false);
    }
    emit quitSig();
    event->accept();
}
