// Prepares the folder the client runs from for a first look: when the
// folder's database holds no device yet, it stores one device (a recorder at
// the given address) and a group holding every channel of it, through the
// application's own table gateways, so the password is sealed with this
// user's key exactly as the client would store it. A folder that already
// holds devices is left as it is.
//
//   tq_run_prepare --app-dir DIR [--address A] [--port P] [--user U]
//                  [--password-file F] [--channels N] [--name NAME] [--group G]
//
// The password is read from a file (or standard input with "-"), not from
// the command line, so it does not show in the process list.
#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupChannelTable.h>
#include <TQGroupDevice.h>
#include <TQGroupDeviceTable.h>
#include <TQGroupTable.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

QString readPassword(const QString& source)
{
    QFile file;
    bool open = false;
    if (source == QLatin1String("-"))
        open = file.open(stdin, QIODevice::ReadOnly);
    else {
        file.setFileName(source);
        open = file.open(QIODevice::ReadOnly);
    }
    if (!open)
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

int fail(const char* what)
{
    std::fprintf(stderr, "tq_run_prepare: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption appDir("app-dir", "The folder the client runs from.", "dir");
    const QCommandLineOption address("address", "The device's address.", "address", "127.0.0.1");
    const QCommandLineOption port("port", "The device's port.", "port", "6001");
    const QCommandLineOption user("user", "The device user.", "user", "admin");
    const QCommandLineOption passwordFile("password-file", "A file whose first line is the password.", "file");
    const QCommandLineOption channels("channels", "The device's channel count.", "n", "4");
    const QCommandLineOption name("name", "The device's name.", "name", "Demo DVR");
    const QCommandLineOption group("group", "The group holding its channels.", "group", "Demo");
    parser.addOptions({appDir, address, port, user, passwordFile, channels, name, group});
    parser.process(app);
    if (!parser.isSet(appDir))
        return fail("--app-dir is required");
    bool ok = false;
    const int portNumber = parser.value(port).toInt(&ok);
    if (!ok || portNumber <= 0 || portNumber > 65535)
        return fail("--port must be 1 to 65535");
    const int channelCount = parser.value(channels).toInt(&ok);
    if (!ok || channelCount <= 0 || channelCount > 256)
        return fail("--channels must be 1 to 256");
    const QString password = parser.isSet(passwordFile) ? readPassword(parser.value(passwordFile)) : QString();

    // The same files the client uses when it runs from that folder.
    GlobalArg::initFromExecutable(parser.value(appDir) + QStringLiteral("/TQCMS"));
    TQDataBase db;
    db.ResetPath(TQDataBase::databasePath());

    TQDeviceTable devices;
    const QList<TQDevice*> existing = devices.getDevices();
    const bool prepared = !existing.isEmpty();
    qDeleteAll(existing);
    if (prepared) {
        std::printf("tq_run_prepare: %s already holds devices; left as it is\n",
                    qPrintable(TQDataBase::databasePath()));
        return 0;
    }

    TQDevice device(nullptr);
    device.Name = parser.value(name);
    device.Address = parser.value(address);
    device.Port = quint16(portNumber);
    device.User = parser.value(user);
    device.Password = password;
    device.ChannelNum = quint32(channelCount);
    if (devices.addDevice(&device) != TQDeviceTable::Stored)
        return fail("the device could not be stored");

    TQGroup placedIn(parser.value(group), 0, nullptr);
    if (!TQGroupTable().addGroup(&placedIn))
        return fail("the group could not be stored");
    TQGroupDevice placed(nullptr);
    placed.Name = device.Name;
    placed.DeviceID = device.ID;
    placed.GroupID = placedIn.ID;
    if (!TQGroupDeviceTable().addGroupDevice(&placed))
        return fail("the device could not be placed in the group");
    TQGroupChannelTable channelTable;
    for (int i = 0; i < channelCount; ++i) {
        TQGroupChannel channel(QStringLiteral("%1 %2").arg(device.Name).arg(i + 1), ushort(i), placed.ID,
                               ushort(i), nullptr);
        // A recorder's channel is watched on its sub stream until the
        // operator picks another; the channel's default (mobile) is an
        // IP camera's.
        channel.StreamType = 1;
        if (!channelTable.addGroupChannel(&channel))
            return fail("a channel could not be stored");
    }
    std::printf("tq_run_prepare: stored \"%s\" at %s:%d with %d channels in group \"%s\"\n",
                qPrintable(device.Name), qPrintable(device.Address), portNumber, channelCount,
                qPrintable(placedIn.Name));
    return 0;
}
