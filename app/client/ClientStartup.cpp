#include "ClientStartup.h"

#include <AccountPages.h>
#include <AlarmPages.h>
#include <AlarmServices.h>
#include <AnalysisPages.h>
#include <AppStartup.h>
#include <CSingleApp.h>
#include <CXmlLanguage.h>
#include <DatabaseFileCheck.h>
#include <DesktopUrlOpener.h>
#include <DeviceExchanges.h>
#include <DevicePages.h>
#include <DevicesPages.h>
#include <DisplayPages.h>
#include <EmapServices.h>
#include <GlobalArg.h>
#include <LivePasswordGate.h>
#include <LiveAdapter.h>
#include <LiveViewPages.h>
#include <LocalFilesServices.h>
#include <LocalPlaybackPages.h>
#include <LocalRecordServices.h>
#include <LocalSettingsDialogs.h>
#include <LogPages.h>
#include <Model_ServiceLocator.h>
#include <PlaybackPages.h>
#include <PrivateFiles.h>
#include <QtSoundPlayer.h>
#include <RemoteConfigPages.h>
#include <RemoteNetworkPages.h>
#include <SdkLifecycle.h>
#include <SettingsFileCheck.h>
#include <ShellUserSwitch.h>
#include <StartupLogin.h>
#include <StreamPages.h>
#include <TQAppSettings.h>
#include <TQDataBase.h>
#include <TQDevHubServices.h>
#include <TQLog.h>
#include <TQLogServices.h>
#include <TQLogUserSource.h>
#include <TQLogWriter.h>
#include <TQModelServices.h>
#include <TqProxyStyle.h>
#include <TQSeam.h>
#include <TqSplashScreen.h>
#include <TQUser.h>
#include <UpdateMerge.h>
#include <Window_Main.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace {

QString backupFolder()
{
    return QDir::homePath() + "/" + *GlobalArg::programName() + "/backup";
}

// Before the language file is read there are no numbered texts; the notice
// is in English. Without a screen (offscreen, minimal) nobody could answer
// a message box, so only the log gets it.
void tellOperator(const QString& text)
{
    qWarning().noquote() << text;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QMessageBox::warning(nullptr, *GlobalArg::programName(), text);
}

// Tells when a shown window's first frame has gone to the screen: the window
// system's first expose of it (or the first update it asks for once
// exposed) paints and flushes the whole window in that one event, and the
// frame counts as painted at the next turn of the event loop, after it.
// Work given to then() runs from the event loop once the frame is painted.
// It hangs on the widget, not on its native window: should Qt make the
// native window anew (a window that takes an OpenGL surface once shown),
// it watches the new one and never touches the old.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget* window)
        : QObject(window), m_widget(window)
    {
        window->installEventFilter(this);
        watch(window->windowHandle());
    }

    void then(std::function<void()> work)
    {
        m_work = std::move(work);
        if (m_painted)
            QTimer::singleShot(0, this, [this] { runWork(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::WinIdChange) {
            watch(m_widget->windowHandle());
        } else if (watched == m_window && !m_seen &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) &&
                   m_window->isExposed()) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                m_painted = true;
                qCInfo(lcStartup) << "main window painted";
                runWork();
            });
        }
        return false;
    }

private:
    void watch(QWindow* window)
    {
        if (window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window)
            m_window->installEventFilter(this);
    }

    void runWork()
    {
        if (!m_work)
            return;
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        work();
    }

    QWidget* m_widget;
    QPointer<QWindow> m_window;
    bool m_seen = false;
    bool m_painted = false;
    std::function<void()> m_work;
};

} // namespace

namespace ClientStartup {

void handOverToInstaller(const TQAppSettings& settings)
{
    if (settings.downloadedInstallerUrl.isEmpty())
        return;
    const QDir backup(backupFolder());
    QDir().mkpath(backup.path());
    for (const QString& file : {*GlobalArg::settingConfigPath(), TQDataBase::databasePath()}) {
        if (!QFile::exists(file))
            continue;
        const QString target = backup.filePath(QFileInfo(file).fileName());
        QFile::remove(target);
        QFile::copy(file, target);
    }
    TQSeam<UrlOpener>::one().openUrl(QUrl(settings.downloadedInstallerUrl));
}

void wire()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;

    // Doors to the platform.
    static DesktopUrlOpener urls;
    TQSeam<UrlOpener>::add(&urls);
    // Owned by the application object: its sound effects must go before the
    // multimedia back end does.
    auto* sounds = new QtSoundPlayer(QCoreApplication::instance());
    TQSeam<SoundPlayer>::add(sounds, sounds);

    // The services the locator makes, each by the subsystem that owns it.
    static TQModelServices model;
    static TQDevHubServices hub;
    static TQLogServices logs;
    TQSeam<LocatorServices>::add(&model);
    TQSeam<LocatorServices>::add(&hub);
    TQSeam<LocatorServices>::add(&logs);

    // Upward calls of the data model and the logs.
    static TQLogUserSource logUser;
    TQSeam<TQLogCurrentUser::Source>::add(&logUser);
    static ShellUserSwitch userSwitch;
    TQSeam<TQUserSwitchHooks>::add(&userSwitch);

    // The e-map model, made after the group tree whose channels it marks.
    EmapServices::install();

    // Local recording and local storage: the tree's strategies and
    // playback marks, the schedule lock, the index of recorded files, the
    // status table at the main window's start.
    LocalRecordServices::install();
    // The file-management page, the picture viewer and the local player.
    LocalFilesServices::install();
    // The alarm list and its linkage: made by the locator, fed by the hub.
    AlarmServices::install();

    // Pages and the windows' parts of the message hub.
    LiveViewPages::install();
    PlaybackPages::install();
    LocalPlaybackPages::install();
    LogPages::install();
    AccountPages::install();
    LocalSettingsDialogs::install();
    DevicesPages::install();
    DeviceExchanges::install();
    LivePasswordGate::setDialog(&DeviceExchanges::changePasswordAndStore);
    // The configuration dialog of a device, opened from the device trees.
    RemoteConfigPages::install();
    // Its pages, family by family.
    DisplayPages::install();
    StreamPages::install();
    RemoteNetworkPages::install();
    DevicePages::install();
    AlarmPages::install();
    AnalysisPages::install();
}

struct Client::Parts
{
    CSingleApp* app = nullptr;
    TQAppSettings* settings = nullptr;
    QTranslator translator;
    Model_ServiceLocator locator;
    std::unique_ptr<Window_Main> window;
};

Client::Client(std::unique_ptr<Parts> parts)
    : m_parts(std::move(parts))
{
}

Client::~Client() = default;

Window_Main* Client::window() const
{
    return m_parts->window.get();
}

int run(CSingleApp& app)
{
    int rc = 0;
    std::unique_ptr<Client> client = start(app, rc);
    if (!client)
        return rc;
    return finish(std::move(client), app.exec());
}

std::unique_ptr<Client> start(CSingleApp& app, int& rc)
{
    wire();
    app.setStyle(new TqProxyStyle);
    AppStartup::prepareProcess(app);
    // A damaged settings file would read as defaults and be written over
    // with them at the first change.
    const QString settingsPath = *GlobalArg::settingConfigPath();
    if (const SettingsFileCheck::Problem p = SettingsFileCheck::check(settingsPath); p != SettingsFileCheck::None) {
        tellOperator(SettingsFileCheck::noticeFor(settingsPath, p));
        rc = -1;
        return nullptr;
    }
    AppStartup::initEdition();
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    PrivateFiles::restrictExisting(TQDataBase::databasePath());

    const UpdateMerge::Result merge = UpdateMerge::run(backupFolder(), settings->fileName(),
                                                       TQDataBase::databasePath(), QCoreApplication::applicationDirPath());
    if (merge.outcome == UpdateMerge::Fatal) {
        tellOperator(UpdateMerge::noticeFor(merge));
        rc = -1;
        return nullptr;
    }

    auto parts = std::make_unique<Client::Parts>();
    parts->app = &app;
    parts->settings = settings;
    AppStartup::loadLanguage(parts->translator);
    // Before anything opens the database: an empty or foreign file would get
    // the program's tables and the program would start with nothing.
    if (const DatabaseFileCheck::Result db = DatabaseFileCheck::check(TQDataBase::databasePath());
        db.problem != DatabaseFileCheck::None) {
        tellOperator(DatabaseFileCheck::noticeFor(TQDataBase::databasePath(), db));
        UnInitXmlLanguage();
        rc = -1;
        return nullptr;
    }
    SdkLifecycle::start();
    Model_ServiceLocator& locator = parts->locator;
    locator.init();

    if (app.arguments().contains(QStringLiteral("--check"))) {
        rc = AppStartup::printCheck();
        UnInitXmlLanguage();
        return nullptr;
    }

    TQLog::delLogsAndSetLogTimer();
    // One theme: the style sheet's rules, and its palette for every widget
    // that no rule names.
    const QString sheet = AppStartup::styleSheet();
    QApplication::setPalette(AppStartup::palette(sheet));
    app.setStyleSheet(sheet);
    if (merge.outcome == UpdateMerge::DefaultInstalled)
        tellOperator(UpdateMerge::noticeFor(merge));

    // The login may wait for the operator as long as it takes: what the
    // start-up wrote to the settings so far is on disk before, so that a
    // second instance started meanwhile, or a process ended at the dialog,
    // finds it there.
    settings->sync();
    StartupLogin login(*Model_ServiceLocator::getUsers(), *settings, StartupLogin::realDialogs());
    if (!login.run()) {
        qCInfo(lcStartup) << "login given up";
        UnInitXmlLanguage();
        rc = 0;
        return nullptr;
    }
    qCInfo(lcStartup) << "logged in, road" << login.road();

    auto* splash = new TqSplashScreen;
    locator.createServices();
    splash->setPixmap(QPixmap(QStringLiteral(":/icons/res/gray1/Start.png")));
    splash->show();

    parts->window = std::make_unique<Window_Main>();
    Window_Main* window = parts->window.get();
    locator.setModelAlarmWinMain(window);
    window->setObjectName(QStringLiteral("mainwindow"));
    window->setWindowIcon(QIcon(*GlobalArg::windowIconPath()));
    window->setWindowTitle(*GlobalArg::programName());
    window->show();
    auto* firstFrame = new FirstFrame(window);
    app.activationWindow = window;
    qCInfo(lcStartup) << "main window shown";
    // The splash goes once the window has painted its first frame, from the
    // event loop: no loop of events runs inside the start-up while the
    // wall's tiles may already open.
    // What the first window does not show waits for its first frame too:
    // the firmware-upgrade pop-up's switch, the self-update check and the
    // first-run wizard (a dialog of its own over the window).
    firstFrame->then([window, settings, splash] {
        splash->close();
        splash->deleteLater();
        window->CheckForFtpUpgrade();
        if (settings->bool_support_company_Qelu || settings->bool_support_company_Tivok)
            window->CheckSoftwareUpdate();
        const TQUser* user = Model_ServiceLocator::getCurUser();
        if (user && user->Type == TQUser::SuperUser && user->LoginTimes == 1)
            window->showWizard();
    });
    return std::make_unique<Client>(std::move(parts));
}

int finish(std::unique_ptr<Client> client, int rc)
{
    Client::Parts& parts = client->parts();
    parts.app->activationWindow = nullptr;
    parts.window.reset();

    if (rc == 0) {
        TQLog::UserLogoff();
        // The closed wall handed its streams' stops to workers.
        LiveAdapter::waitForBlockingJobs();
        SdkLifecycle::release();
    }
    // Every queued log row, the log-off included, reaches the database.
    TQLogWriter::instance()->flushAndStop();
    UnInitXmlLanguage();
    handOverToInstaller(*parts.settings);
    return rc;
}

} // namespace ClientStartup
