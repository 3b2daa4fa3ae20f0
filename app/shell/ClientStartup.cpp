#include "ClientStartup.h"
#include "SdkLifecycle.h"
#include "StartupLogin.h"
#include "TqProxyStyle.h"
#include "TqSplashScreen.h"
#include "UpdateMerge.h"
#include "Window_Main.h"

#include <AppStartup.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <Widget_ConfirmBox.h>
#include <CSingleApp.h>
#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDataBase.h>
#include <TQDevHubServices.h>
#include <TQDeviceTreeServices.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <TQLogCurrentUser.h>
#include <TQLogTimer.h>
#include <TQLogWriter.h>
#include <TQUser.h>
#include <TQUserServices.h>
#include <TQUsersModel.h>
#include <UrlOpener.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTranslator>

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

// Before another user replaces the current one: channels of groups open in
// live view or playback are closed, after the operator agreed. The log-off
// row comes before the switch, so it carries the previous user's id.
bool leaveCurrentUser()
{
    QList<TQGroup*> inUse;
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups(); groups && hub) {
        for (TQGroup* group : groups->toList())
            if (hub->groupIsInUse(group))
                inUse << group;
    }
    if (!inUse.isEmpty()) {
        Dialog_Base question(new Widget_ConfirmBox(LoadStringFromID(543), nullptr, false), LoadStringFromID(1630));
        question.activateWindow();
        if (question.exec() != ResultYes)
            return false;
    }
    TQLog::UserLogoff();
    for (TQGroup* group : inUse)
        hub->closeAllChannel(group);
    return true;
}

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
    UrlOpener::current()->openUrl(QUrl(settings.downloadedInstallerUrl));
}

void installServices()
{
    TQUserServices::install();
    TQDeviceTreeServices::install();
    TQDevHubServices::install();
    Model_ServiceLocator::Factories& f = Model_ServiceLocator::factories();
    f.logTimer = [](QObject* parent) { return new TQLogTimer(parent); };
    TQLogCurrentUser::install([] {
        TQLogCurrentUser who;
        if (const TQUser* user = Model_ServiceLocator::getCurUser()) {
            who.id = user->ID;
            who.superUser = user->Type == TQUser::SuperUser;
        }
        return who;
    });
    TQUsersModel::Hooks& hooks = TQUsersModel::hooks();
    hooks.userAdded = [] { TQLog::AddUserAccountOperation(); };
    hooks.userModified = [] { TQLog::ModifyUserAccountOperation(); };
    hooks.leaveCurrentUser = leaveCurrentUser;
}

int run(CSingleApp& app)
{
    app.setStyle(new TqProxyStyle);
    AppStartup::prepareProcess(app);
    AppStartup::initEdition();
    TQAppSettings* settings = Model_ServiceLocator::getSettings();

    const UpdateMerge::Result merge = UpdateMerge::run(backupFolder(), settings->fileName(),
                                                       TQDataBase::databasePath(), QCoreApplication::applicationDirPath());
    if (merge.outcome == UpdateMerge::Fatal) {
        tellOperator(UpdateMerge::noticeFor(merge));
        return -1;
    }

    QTranslator translator;
    AppStartup::loadLanguage(translator);
    SdkLifecycle::start();
    installServices();
    Model_ServiceLocator locator;
    locator.init();

    if (app.arguments().contains(QStringLiteral("--check"))) {
        const int rc = AppStartup::printCheck();
        UnInitXmlLanguage();
        return rc;
    }

    TQLog::delLogsAndSetLogTimer();
    app.setStyleSheet(AppStartup::styleSheet());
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
        return 0;
    }
    qCInfo(lcStartup) << "logged in, road" << login.road();

    auto* splash = new TqSplashScreen;
    locator.createServices();
    splash->setPixmap(QPixmap(QStringLiteral(":/icons/res/gray1/Start.png")));
    splash->show();

    auto window = std::make_unique<Window_Main>();
    locator.setModelAlarmWinMain(window.get());
    window->setObjectName(QStringLiteral("mainwindow"));
    window->setWindowIcon(QIcon(*GlobalArg::windowIconPath()));
    window->setWindowTitle(*GlobalArg::programName());
    window->show();
    app.activationWindow = window.get();
    qCInfo(lcStartup) << "main window shown";

    const TQUser* user = Model_ServiceLocator::getCurUser();
    if (user && user->Type == TQUser::SuperUser && user->LoginTimes == 1)
        window->showWizard();
    splash->finish(window.get());
    delete splash;

    const int rc = app.exec();
    app.activationWindow = nullptr;
    window.reset();

    if (rc == 0) {
        TQLog::UserLogoff();
        SdkLifecycle::release();
    }
    // Every queued log row, the log-off included, reaches the database.
    TQLogWriter::instance()->flushAndStop();
    UnInitXmlLanguage();
    handOverToInstaller(*settings);
    return rc;
}

} // namespace ClientStartup
