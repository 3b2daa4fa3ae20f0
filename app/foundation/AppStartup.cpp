/*
 * These steps build on one another through GlobalArg, the shared settings object and the text
 * table. prepareProcess fills the paths in GlobalArg, initEdition settles the edition in the
 * settings, and loadLanguage passes those settings on to choose the language file. The style is a
 * separate path: the text from styleSheet is what palette searches for its colours. printCheck
 * reports the state the earlier steps left behind, so it belongs after them.
 */
#include "AppStartup.h"

#include <QHash>
#include <QPalette>
#include <QRegularExpression>

#include "CXmlLanguage.h"
#include "GlobalArg.h"
#include "LanguageFile.h"
#include "Model_ServiceLocator.h"
#include "PrivateFiles.h"
#include "TQAppSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace {

// Kept by loadLanguage for printCheck to print; empty until a language has been loaded.
QString s_languagePath;

} // namespace

namespace AppStartup {

void prepareProcess(QApplication& app)
{
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + "/plugins");
    // A peer closing a socket must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Has to come before the loop below, which takes its paths and the program name from
    // GlobalArg.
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
    // The edition switch runs here, so the pekro flag is tested after it.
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
    // From here on LoadStringFromID returns texts; before this call it gives empty ones.
    InitXmlLanguage(s_languagePath);
    if (!chosen.qm.isEmpty())
        (void)translator.load(appDir + chosen.qm, QString(), QString(), QString());
    // Qt keeps a pointer to the translator, so the caller's object must live as long as it is
    // installed. If no Qt translation was loaded it is empty and translates nothing.
    QCoreApplication::installTranslator(&translator);
    return s_languagePath;
}

QString styleSheet()
{
    QFile file(":/qss/res/gray1/Quorbel_gray1.qss");
    // An unreadable resource gives an empty text, in which palette finds no block, so the default
    // palette results.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QPalette palette(const QString& styleSheet)
{
    static const QHash<QString, QPalette::ColorRole> roles = {
        {QStringLiteral("window"), QPalette::Window},
        {QStringLiteral("window-text"), QPalette::WindowText},
        {QStringLiteral("base"), QPalette::Base},
        {QStringLiteral("alternate-base"), QPalette::AlternateBase},
        {QStringLiteral("text"), QPalette::Text},
        {QStringLiteral("placeholder-text"), QPalette::PlaceholderText},
        {QStringLiteral("button"), QPalette::Button},
        {QStringLiteral("button-text"), QPalette::ButtonText},
        {QStringLiteral("bright-text"), QPalette::BrightText},
        {QStringLiteral("tooltip-base"), QPalette::ToolTipBase},
        {QStringLiteral("tooltip-text"), QPalette::ToolTipText},
        {QStringLiteral("highlight"), QPalette::Highlight},
        {QStringLiteral("highlighted-text"), QPalette::HighlightedText},
        {QStringLiteral("link"), QPalette::Link},
        {QStringLiteral("light"), QPalette::Light},
        {QStringLiteral("midlight"), QPalette::Midlight},
        {QStringLiteral("mid"), QPalette::Mid},
        {QStringLiteral("dark"), QPalette::Dark},
        {QStringLiteral("shadow"), QPalette::Shadow},
    };
    QPalette result;
    // The selector must stand at the start or after white space or a closing brace, so a longer
    // name ending in the same letters does not match. The block ends at the first closing brace,
    // and the first block found is the one used.
    static const QRegularExpression block(QStringLiteral("(?:^|\\s|\\})TqPalette\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch found = block.match(styleSheet);
    if (!found.hasMatch())
        return result;
    // The colour must be written as rgb() with three whole numbers. "disabled-text: rgb(120, 120,
    // 120)" yields the name "disabled-text" and 120 three times; an entry with a hex colour or a
    // colour name is passed over.
    static const QRegularExpression entry(
        QStringLiteral("([a-z-]+)\\s*:\\s*rgb\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"));
    auto it = entry.globalMatch(found.captured(1));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(1);
        const bool disabled = name.startsWith(QLatin1String("disabled-"));
        // The prefix "disabled-" has 9 characters, so "disabled-text" becomes "text" and is looked
        // up in the same table as the enabled roles.
        if (disabled)
            name = name.mid(9);
        const auto role = roles.constFind(name);
        // An unknown role is skipped without a message, and the entries after it still count.
        if (role == roles.constEnd())
            continue;
        const QColor colour(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (disabled) {
            result.setColor(QPalette::Disabled, *role, colour);
        } else {
            // Active and Inactive get the same colour, so widgets do not change their look when
            // their window loses the focus.
            result.setColor(QPalette::Active, *role, colour);
            result.setColor(QPalette::Inactive, *role, colour);
            // Until the disabled look is named, it is the enabled one.
            if (!result.isBrushSet(QPalette::Disabled, *role))
                result.setColor(QPalette::Disabled, *role, colour);
        }
    }
    return result;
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
    // The result serves as an exit code: 0 needs both an existing settings file and at least one
    // loaded text, whichever language it came from.
    return QFile::exists(settings->fileName()) && LoadedStringCount() > 0 ? 0 : 1;
}

} // namespace AppStartup
