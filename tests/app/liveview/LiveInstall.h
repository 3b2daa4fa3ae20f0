// One installation of the real client for tests and benchmarks that run the
// program itself: the executable and its language file copied into a folder
// of their own (its settings, database and window layout land beside it),
// $HOME, the runtime folder and the data folder (with the device-password
// key) pointed at further folders of the installation. The database, the
// settings and "statusConfig.ini" are prepared through the application's own
// gateways before the program starts.
#pragma once

#include <GlobalArg.h>
#include <TQAutoLoginToken.h>
#include <TQDataBase.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>
#include <TQSecretBox.h>
#include <TQUser.h>
#include <TQUserTable.h>
#include <Widget_Status.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class LiveInstall
{
public:
    LiveInstall()
    {
        const QString bin = qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin");
        QDir().mkpath(app(QStringLiteral("Language")));
        QDir().mkpath(m_root.filePath(QStringLiteral("home/.local/share")));
        QDir().mkpath(m_root.filePath(QStringLiteral("run")));
        QFile(m_root.filePath(QStringLiteral("run")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_copied = QFile::copy(bin + QStringLiteral("/TQCMS"), app(QStringLiteral("TQCMS")))
                   && QFile::copy(bin + QStringLiteral("/Language/ENU.xml"), app(QStringLiteral("Language/ENU.xml")))
                   && QFile::copy(bin + QStringLiteral("/default.db"), app(QStringLiteral("default.db")))
                   && QFile::copy(bin + QStringLiteral("/window.png"), app(QStringLiteral("window.png")));
    }
    ~LiveInstall() { stop(); }

    bool copied() const { return m_copied; }
    QString app(const QString& name) const { return m_root.filePath(QStringLiteral("app/") + name); }
    QString ini() const { return app(QStringLiteral("tqcms.ini")); }

    // A super user who logs in by itself (its token issued), one device at 127.0.0.1:port with
    // its channels placed in one group, each channel on the stream type
    // given; returns the channels' ids in channel order.
    QList<qint64> prepare(int port, const QString& user, const QString& password, const QList<int>& streamTypes)
    {
        usePaths();
        QList<qint64> ids;
        {
            TQDataBase db;
            db.ResetPath(TQDataBase::databasePath());
            TQUser admin;
            admin.Name = QStringLiteral("admin");
            admin.Type = TQUser::SuperUser;
            admin.setPlainPassword(QStringLiteral("admin-pass1"));
            TQUserTable().addUser(&admin);
            TQAutoLoginToken::issue(admin.ID);

            TQDevice device(nullptr);
            device.Name = QStringLiteral("sim");
            device.Address = QStringLiteral("127.0.0.1");
            device.Port = quint16(port);
            device.User = user;
            device.Password = password;
            device.ChannelNum = quint32(streamTypes.size());
            TQDeviceTable().addDevice(&device);
            TQGroup group(QStringLiteral("wall"), 0, nullptr);
            TQGroupTable().addGroup(&group);
            TQGroupDevice placed(nullptr);
            placed.Name = device.Name;
            placed.DeviceID = device.ID;
            placed.GroupID = group.ID;
            TQGroupDeviceTable().addGroupDevice(&placed);
            TQGroupChannelTable channels;
            for (int i = 0; i < streamTypes.size(); ++i) {
                TQGroupChannel channel(QStringLiteral("ch%1").arg(i + 1), ushort(i), placed.ID, ushort(i), nullptr);
                channel.StreamType = ushort(streamTypes.at(i));
                channels.addGroupChannel(&channel);
                ids.append(channel.ID);
            }
            db.ResetPath(m_root.filePath(QStringLiteral("elsewhere.db")));
        }
        setting(QStringLiteral("autoLogin/username"), QStringLiteral("admin"));
        return ids;
    }

    void setting(const QString& key, const QVariant& value)
    {
        QSettings s(ini(), QSettings::IniFormat);
        s.setValue(key, value);
    }

    // The main window at 1024 x 768 with one live view: layout index
    // layout, channel ids[k] in cell cells[k].
    void saveWall(int layout, const QList<qint64>& ids, const QList<int>& cells)
    {
        usePaths();
        MainViewStatus wall;
        wall.screenIndex = layout;
        for (int k = 0; k < ids.size(); ++k)
            wall.stream_status.append(StreamStatus{ids.at(k), cells.at(k), k == 0 ? 1 : 0, 0});
        ViewStatus panel;
        panel.viewType = 0;
        ViewStatus live;
        live.viewType = 1;
        live.order = 1;
        live.isCurView = true;
        live.mainview_status = {wall};
        WindowStatus window;
        window.windowGeometry = QRect(0, 0, 1024, 768);
        window.isMainWindow = true;
        window.maxTabIndex = 1;
        window.view_status = {panel, live};
        QList<WindowStatus> windows{window};
        Widget_Status().saveWidgetsStatus(windows);
    }

    // withLog: the start-up steps ("tq.startup") are read from the
    // process's error output instead of passing through. A wrapper (a
    // profiler and its arguments) runs the program in its place.
    QProcess* start(bool withLog = false, const QStringList& wrapper = {})
    {
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/.local/share")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (withLog)
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tq.startup.info=true"));
        m_process->setProcessEnvironment(env);
        if (wrapper.isEmpty()) {
            m_process->setProgram(app(QStringLiteral("TQCMS")));
        } else {
            m_process->setProgram(wrapper.first());
            m_process->setArguments(wrapper.mid(1) << app(QStringLiteral("TQCMS")));
        }
        m_process->setProcessChannelMode(withLog ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        m_process->start();
        return m_process.get();
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(5000);
        m_process.reset();
    }

private:
    // The paths the client computes for itself, in this process.
    void usePaths()
    {
        *GlobalArg::settingConfigPath() = ini();
        *GlobalArg::statusConfigPath() = app(QStringLiteral("statusConfig.ini"));
        TQSecretBox::setKeyFolder(m_root.filePath(QStringLiteral("home/.local/share/TQCMS")));
    }

    QTemporaryDir m_root;
    bool m_copied = false;
    std::unique_ptr<QProcess> m_process;
};
