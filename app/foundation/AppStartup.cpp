#include "AppStartup.h"

#include "CXmlLanguage.h"
#include "GlobalArg.h"
#include "LanguageFile.h"
#include "Model_ServiceLocator.h"
#include "PrivateFiles.h"
#include "TQAppSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace {

QString s_languagePath;

} // namespace

namespace AppStartup {

void prepareProcess(QApplication& app)
{
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins");
    // A peer closing a socket must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    GlobalArg::initFromExecutable(app.applicationFilePath());
    // Earlier versions left these readable by every local user.
    for (const QString& path : {*GlobalArg::settingConfigPath(), *GlobalArg::statusConfigPath(),
                                QDir::homePath() + "/" + *GlobalArg::programName()})
        PrivateFiles::restrictExisting(path);
}

void initEdition()
{
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    *GlobalArg::companyName() = settings->companyName.value();
    settings->InitCampany(*GlobalArg::companyName(), settings->editionVersion.value(), settings->alarmSound.value());
    if (settings->bool_support_company_pekro)
        *GlobalArg::supportPlayBackWnd() = 16;
}

QString loadLanguage(QTranslator& translator)
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    const QString appDir = QCoreApplication::applicationDirPath();
    const LanguageFile chosen = LanguageFile::choose(settings->languageCurrent.value(), *settings);
    s_languagePath = LanguageFile::resolve(appDir, chosen);
    InitXmlLanguage(s_languagePath);
    if (!chosen.qm.isEmpty())
        (void)translator.load(appDir + chosen.qm, QString(), QString(), QString());
    QCoreApplication::installTranslator(&translator);
    return s_languagePath;
}

QString styleSheet()
{
    QFile file(":/qss/res/gray1/Quorbel_gray1.qss");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

int printCheck()
{
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    settings->sync();
    QTextStream out(stdout);
    out << "program: " << *GlobalArg::programName() << '\n'
        << "settings: " << settings->fileName() << '\n'
        << "status: " << *GlobalArg::statusConfigPath() << '\n'
        << "edition: " << settings->company << (settings->bool_support_company_neutral ? " (neutral)" : "")
        << '\n'
        << "version: " << settings->version << '\n'
        << "playback windows: " << *GlobalArg::supportPlayBackWnd() << '\n'
        << "language: " << s_languagePath << '\n'
        << "texts: " << LoadedStringCount() << '\n'
        << "text 1498: " << LoadStringFromID(1498) << '\n';
    out.flush();
    return QFile::exists(settings->fileName()) && LoadedStringCount() > 0 ? 0 : 1;
}

} // namespace AppStartup
