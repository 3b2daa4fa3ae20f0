// Prepares the folder the client runs from for a first look: every device
// of the simulator's configuration (tools/devsim/demo.conf) that the
// folder's database lacks is stored, with its channels, in one group,
// through the application's own table gateways, so the password is sealed
// with this user's key exactly as the client would store it. Devices the
// database already holds (by address and port) are left as they are, so a
// folder prepared before the demo grew gets only the new ones. The
// database, when it is created here, is the owner's alone, as the client
// keeps it.
//
//   tq_run_prepare --app-dir DIR --config FILE [--group G]
//
// Each device logs in with the first account of its configuration; the
// password stays in that file, off the command line.
#include <ConfigLoader.h>
#include <GlobalArg.h>
#include <PrivateFiles.h>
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

#include <cstdio>
#include <memory>

namespace {

int fail(const QString& what)
{
    std::fprintf(stderr, "tq_run_prepare: %s\n", qPrintable(what));
    return 1;
}

// The group the devices go in: the one of that name, else a new one.
std::unique_ptr<TQGroup> groupNamed(const QString& name)
{
    TQGroupTable table;
    std::unique_ptr<TQGroup> found;
    const QList<TQGroup*> groups = table.getGroups();
    for (TQGroup* g : groups)
        if (!found && g->Name == name)
            found = std::make_unique<TQGroup>(g, nullptr);
    qDeleteAll(groups);
    if (found)
        return found;
    auto made = std::make_unique<TQGroup>(name, 0, nullptr);
    return table.addGroup(made.get()) ? std::move(made) : nullptr;
}

bool place(const TQDevice& device, int channels, TQGroup& group)
{
    TQGroupDevice placed(nullptr);
    placed.Name = device.Name;
    placed.DeviceID = device.ID;
    placed.GroupID = group.ID;
    if (!TQGroupDeviceTable().addGroupDevice(&placed))
        return false;
    TQGroupChannelTable channelTable;
    for (int i = 0; i < channels; ++i) {
        TQGroupChannel channel(QStringLiteral("%1 %2").arg(device.Name).arg(i + 1), ushort(i), placed.ID, ushort(i),
                               nullptr);
        // Watched on the sub stream until the operator picks another; the
        // channel's default (mobile) is a stream the demo devices lack.
        channel.StreamType = 1;
        if (!channelTable.addGroupChannel(&channel))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // What this creates in the folder is the user's alone, as the client's
    // own files are.
    PrivateFiles::restrictProcess();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption appDir("app-dir", "The folder the client runs from.", "dir");
    const QCommandLineOption config("config", "The simulator configuration naming the devices.", "file");
    const QCommandLineOption group("group", "The group holding their channels.", "group", "Demo");
    parser.addOptions({appDir, config, group});
    parser.process(app);
    if (!parser.isSet(appDir) || !parser.isSet(config))
        return fail(QStringLiteral("--app-dir and --config are required"));

    devsim::SimFile demo;
    std::string error;
    if (!devsim::ConfigLoader::loadFile(parser.value(config).toStdString(), demo, &error))
        return fail(QString::fromStdString(error));

    // The same files the client uses when it runs from that folder.
    GlobalArg::initFromExecutable(parser.value(appDir) + QStringLiteral("/TQCMS"));
    TQDataBase db;
    db.ResetPath(TQDataBase::databasePath());
    // A folder an older version prepared holds a database others may read.
    PrivateFiles::restrictExisting(TQDataBase::databasePath());

    TQDeviceTable devices;
    std::unique_ptr<TQGroup> placedIn;
    int added = 0;
    for (const devsim::DeviceConfig& d : demo.devices) {
        TQDevice device(nullptr);
        device.Name = QString::fromStdString(d.profile.name);
        device.Address = d.host == "0.0.0.0" ? QStringLiteral("127.0.0.1") : QString::fromStdString(d.host);
        device.Port = d.port;
        device.User = QString::fromStdString(d.accounts.front().user);
        device.Password = QString::fromStdString(d.accounts.front().password);
        device.ChannelNum = d.profile.channels;
        if (d.port == 0)
            return fail(device.Name + QStringLiteral(" has no fixed port"));
        const int stored = devices.addDevice(&device);
        if (stored == TQDeviceTable::Duplicate)
            continue;
        if (stored != TQDeviceTable::Stored)
            return fail(QStringLiteral("\"%1\" could not be stored").arg(device.Name));
        if (!placedIn && !(placedIn = groupNamed(parser.value(group))))
            return fail(QStringLiteral("the group could not be stored"));
        if (!place(device, int(device.ChannelNum), *placedIn))
            return fail(QStringLiteral("\"%1\" could not be placed in the group").arg(device.Name));
        std::printf("tq_run_prepare: stored \"%s\" at %s:%u with %u %s in group \"%s\"\n",
                    qPrintable(device.Name), qPrintable(device.Address), unsigned(device.Port),
                    unsigned(device.ChannelNum), device.ChannelNum == 1 ? "channel" : "channels",
                    qPrintable(placedIn->Name));
        ++added;
    }
    if (!added)
        std::printf("tq_run_prepare: %s already holds every demo device\n", qPrintable(TQDataBase::databasePath()));
    return 0;
}
