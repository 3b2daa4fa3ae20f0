// Fixture of the local settings tests: a settings file and a real database
// in a temporary folder used as the program's own, the English texts, the
// service locator with the log timer and the device message hub, a
// logged-in user, a sound player that plays nothing, and the local playback
// tree.
#pragma once

#include "ModelTestDb.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_ServiceLocator.h>
#include <SilentSoundPlayer.h>
#include <TQAppSettings.h>
#include <TQDevHubServices.h>
#include <TQLogServices.h>
#include <TQLogTimer.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <Widget_Popup.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

class LocalSettingsEnv
{
public:
    LocalSettingsEnv()
    {
        qputenv("HOME", m_db.dir().toUtf8());
        *GlobalArg::programName() = QStringLiteral("TQCMS");
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
        TQAppSettings::instance()->InitCampany(QStringLiteral("acme"), QStringLiteral("1.0.0"), false);
        m_locator = new Model_ServiceLocator;
        m_locator->init();
        m_locator->createServices();
        // Stored, so that ticking "Log in automatically" can issue its token.
        auto* user = new TQUser;
        user->Name = QStringLiteral("operator");
        user->Type = TQUser::SuperUser;
        user->setPlainPassword(QStringLiteral("operator-pass1"));
        const bool stored = TQUserTable().addUser(user) == TQUserTable::Inserted;
        Q_ASSERT(stored);
        Q_UNUSED(stored);
        Model_ServiceLocator::setCurUser(user);
    }

    TQAppSettings* settings() const { return TQAppSettings::instance(); }
    const ModelTestDb& db() const { return m_db; }

    // Forgets every stored setting and the edition, as on a fresh install.
    void resetSettings()
    {
        TQAppSettingItemBase::settings()->clear();
        TQAppSettingItemBase::settings()->sync();
        TQAppSettings* s = settings();
        s->bool_support_company_MUDREK = false;
        s->bool_support_company_VUPO = false;
        s->bool_support_company_QJ = false;
        player = SilentSoundPlayer();
        tree()->localPlaybackOpen = false;
        closeToasts();
    }

    // The settings file as stored on disk.
    QByteArray fileDigest() const
    {
        TQAppSettingItemBase::settings()->sync();
        QFile f(settings()->fileName());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // A key as another reader of the file sees it.
    QVariant stored(const QString& key) const
    {
        TQAppSettingItemBase::settings()->sync();
        return QSettings(settings()->fileName(), QSettings::IniFormat).value(key);
    }

    static QStringList toasts()
    {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<Widget_Popup*>(w))
                texts << popup->text();
        return texts;
    }

    static void closeToasts()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Widget_Popup*>(w))
                delete w;
    }

    static TQTreeModel* tree() { return TQTreeModel::getInstance(); }

    SilentSoundPlayer player;

private:
    ModelTestDb m_db;
    TQSeamPart<SoundPlayer> m_playerPart{&player};
    TQLogServices m_logs;
    TQSeamPart<LocatorServices> m_logsPart{&m_logs};
    TQDevHubServices m_hub;
    TQSeamPart<LocatorServices> m_hubPart{&m_hub};
    Model_ServiceLocator* m_locator = nullptr;
};
