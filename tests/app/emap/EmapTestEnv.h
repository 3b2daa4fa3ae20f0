// Fixture of the e-map tests: one settings folder for the process (the
// settings object keeps the first path it is given), a fresh database file
// and an empty e-map folder for every test, numbered texts ("t<n>"), and
// the toasts shown since the fixture was made.
#pragma once

#include "DeviceTestSupport.h"

#include <EmapPictureFiles.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDataBase.h>
#include <TQEmap.h>
#include <TQEmapObject.h>
#include <TQEmapObjectTable.h>
#include <TQEmapTable.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <TQUser.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

class EmapTestEnv
{
public:
    EmapTestEnv()
    {
        static QTemporaryDir home;
        *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("tqcms.ini"));
        Model_ServiceLocator::getSettings();
        QDir(EmapPictureFiles::folder()).removeRecursively();
        // Only the application's own database file gets its tables: start
        // each test with a new one at that path.
        TQDataBase db;
        db.ResetPath(m_dbDir.filePath(QStringLiteral("parked.db")));
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(TQDataBase::databasePath() + QLatin1String(suffix));
        db.ResetPath(TQDataBase::databasePath());
        locator = std::make_unique<Model_ServiceLocator>();
        locator->init();
    }

    // Logs a user of that type in (TQUser::SuperUser, Operator, ...); an
    // operator holds no e-map right. The model's part stays for the test.
    // Once the locator's users model lists the user, it is not replaced.
    void logIn(quint8 type)
    {
        if (!m_modelPart)
            m_modelPart = std::make_unique<TQSeamPart<LocatorServices>>(&m_modelServices);
        auto* user = new TQUser;
        user->ID = 1;
        user->Type = type;
        Model_ServiceLocator::setCurUser(user);
    }

    // Beside the settings file, outside the e-map folder.
    static QString settingsFolder() { return EmapPictureFiles::settingsFolder(); }
    static QString emapFolder() { return EmapPictureFiles::folder(); }
    QString scratch(const QString& name) const { return m_scratch.filePath(name); }

    // A picture file of a colour, in a scratch folder.
    QString picture(const QString& name, QColor colour = Qt::red) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = scratch(name);
        const QString format = QFileInfo(name).suffix().isEmpty() ? QStringLiteral("PNG") : QFileInfo(name).suffix();
        image.save(path, format.toUpper() == QLatin1String("JPG") ? "JPEG" : format.toUpper().toLatin1().constData());
        return path;
    }

    // "red", "green" or "blue" for a picture of that colour (JPEG shifts
    // the values a little); empty when unreadable or none of them.
    static QString colourOf(const QString& path)
    {
        const QImage image(path);
        if (image.isNull())
            return QString();
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        auto strong = [](int v) { return v > 200; };
        auto weak = [](int v) { return v < 60; };
        if (strong(c.red()) && weak(c.green()) && weak(c.blue()))
            return QStringLiteral("red");
        if (weak(c.red()) && strong(c.green()) && weak(c.blue()))
            return QStringLiteral("green");
        if (weak(c.red()) && weak(c.green()) && strong(c.blue()))
            return QStringLiteral("blue");
        return QString();
    }

    // Stores a map row directly; its ID.
    static quint64 storeMap(const QString& name, const QString& path)
    {
        TQEmap map(name, path);
        return TQEmapTable().addEmap(&map) ? map.ID : 0;
    }

    static quint64 storeObject(quint64 mapId, quint8 type, quint64 target, const QString& name = QStringLiteral("o"))
    {
        TQEmapObject o;
        o.EmapID = mapId;
        o.Type = type;
        (type == TQEmapObject::Hotspot ? o.ChannelID : o.LinkMapID) = target;
        o.Name = name;
        return TQEmapObjectTable().addEmapObject(&o) ? o.ID : 0;
    }

    // In no particular order: toasts are separate windows.
    QStringList toasts() const
    {
        QStringList t = m_toasts.texts();
        t.sort();
        return t;
    }

private:
    QTemporaryDir m_dbDir;
    QTemporaryDir m_scratch;
    // The colour names the canvas compares stored colours with.
    NumberedTexts m_texts{{{1618, QStringLiteral("green")},
                           {1619, QStringLiteral("white")},
                           {1620, QStringLiteral("red")},
                           {1621, QStringLiteral("yellow")},
                           {1622, QStringLiteral("gray")},
                           {1623, QStringLiteral("blue")},
                           {1624, QStringLiteral("black")}}};
    TQModelServices m_modelServices;
    std::unique_ptr<TQSeamPart<LocatorServices>> m_modelPart;
    ToastCounter m_toasts;

public:
    // The toast service, and the services a test adds parts for; it goes
    // first, while the database is still there.
    std::unique_ptr<Model_ServiceLocator> locator;
};
