// Three devices of the device simulator, placed in the operator's groups:
// the devices model logs them in at start, and the group tree shows each
// placement and its channels online, repainting the rows as the status
// arrives; a device that goes away shows as connecting again.
#include "GroupTreeFixture.h"

#include <DevSim.h>
#include "SimulatorDevice.h"

#include <TQDevHubServices.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace treefix;

// Both tests rely on the event loop: logins, status changes and reconnects arrive from the
// simulator while a QTRY macro waits, so the first check after each trigger has to be a waiting
// one.
class TstGroupsDevsim : public QObject
{
    Q_OBJECT

    bool allOnline(TQGroupsModel* m) const
    {
        // An empty tree, and a placed device without channels, pass as online. The answer
        // therefore only means something once the placements are stored and loaded. ClosedOnline
        // is the state wanted because no preview is opened here.
        for (TQGroup* g : m->toList())
            for (TQGroupDevice* gd : g->devices()) {
                if (gd->devStatus() != TQDevice::DEV_ONLINE)
                    return false;
                for (TQGroupChannel* c : *gd->getChannels())
                    if (c->previewStatus() != TQGroupChannel::ClosedOnline)
                        return false;
            }
        return true;
    }

private slots:
    void threeDevicesComeOnlineInTheTree()
    {
        // Declared before the models so that it is destroyed after them; the devices stay
        // reachable until the sessions are gone.
        devsim::DevSim sim;
        for (int i = 0; i < 3; ++i)
            sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", 4));
        std::string error;
        QVERIFY2(sim.start(&error), error.c_str());

        // The rows must be stored before TreeServices is made, since the models show them straight
        // after construction.
        ModelTestDb db;
        const qint64 site = storeGroup(QStringLiteral("Site"), 0);
        const qint64 gate = storeGroup(QStringLiteral("Gate"), 1);
        // Site gets all three devices with four channels each, at rows 0 to 2. Device 0 is placed
        // a second time, in Gate with two channels, which makes four placements and 14 channels.
        for (int i = 0; i < 3; ++i) {
            TQDevice d(nullptr);
            d.Name = QStringLiteral("Sim %1").arg(i);
            storeSimulatorDevice(d, sim.device(size_t(i)).port(), 4);
            TQDeviceTable table;
            // Storing comes before placing because the placements refer to the device by d.ID.
            QCOMPARE(table.addDevice(&d), int(TQDeviceTable::Stored));
            placeDevice(d.Name, d.ID, site, ushort(i), 4);
            if (i == 0)
                placeDevice(QStringLiteral("Gate camera"), d.ID, gate, 0, 2);
        }

        TQDevHubServices hub;
        TQSeamPart<LocatorServices> hubPart(&hub);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QCOMPARE(services.devices()->rowCount(), 3);
        // Connected before the wait below runs the event loop, so the repaints caused by queued
        // status changes are recorded.
        QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
        QTRY_VERIFY_WITH_TIMEOUT(allOnline(m), 20000);
        // Qt requires both corners of a dataChanged range to have the same parent; a range across
        // two devices would break attached views.
        for (const QList<QVariant>& args : std::as_const(changed))
            QCOMPARE(args.at(0).value<QModelIndex>().parent(), args.at(1).value<QModelIndex>().parent());
        const QModelIndex sim0 = m->index(0, 0, m->index(0, 0));
        QCOMPARE(imageOf(sim0.data(Qt::DecorationRole)), iconImage("device"));
        QCOMPARE(imageOf(m->index(3, 0, sim0).data(TQGroupsModel::LiveDecorationRole)), iconImage("channel"));
        QCOMPARE(imageOf(services.devices()->index(2, 0).data(Qt::DecorationRole)), iconImage("device"));

        // The first device goes away: both its placements show connecting.
        QVERIFY(sim.device(0).setReachable(false));
        // Reachability is switched off first. Dropping the connections of a device that still
        // answers could let it log in again before the icon is checked.
        sim.device(0).dropConnections();
        const QModelIndex gateCamera = m->index(0, 0, m->index(1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(imageOf(gateCamera.data(Qt::DecorationRole)), iconImage("device-offline"), 20000);
        // Checked without another wait: once the Gate placement shows the change, the Site
        // placement must show it too.
        QCOMPARE(imageOf(sim0.data(Qt::DecorationRole)), iconImage("device-offline"));
        QCOMPARE(imageOf(m->index(0, 0, gateCamera).data(Qt::DecorationRole)), iconImage("channel-disconnect"));
        // The second device kept its connection, so its icon must not change.
        QCOMPARE(imageOf(m->index(1, 0, m->index(0, 0)).data(Qt::DecorationRole)), iconImage("device"));

        for (TQDevice* d : services.devices()->toDeviceList())
            d->logout(false);
        // No wait here either, so logout has to update the tree before it returns.
        QCOMPARE(imageOf(m->index(2, 0, m->index(0, 0)).data(Qt::DecorationRole)), iconImage("device-logout"));
    }

    // A recorder of 16 channels, placed in two groups, comes back with 8:
    // the channels past 8 leave both placements, the database and whatever
    // held them (a live tile lets go of a channel when it is destroyed).
    void fewerChannelsAfterReconnecting()
    {
        devsim::DevSim sim;
        sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", 16));
        std::string error;
        QVERIFY2(sim.start(&error), error.c_str());

        ModelTestDb db;
        TQDevice d(nullptr);
        d.Name = QStringLiteral("Recorder");
        storeSimulatorDevice(d, sim.device(0).port(), 16);
        {
            TQDeviceTable table;
            QCOMPARE(table.addDevice(&d), int(TQDeviceTable::Stored));
        }
        placeDevice(QStringLiteral("Hall"), d.ID, storeGroup(QStringLiteral("Site"), 0), 0, 16);
        placeDevice(QStringLiteral("Yard"), d.ID, storeGroup(QStringLiteral("Gate"), 1), 0, 16);

        TQDevHubServices hub;
        TQSeamPart<LocatorServices> hubPart(&hub);
        TreeServices services;
        TQGroupsModel* m = services.groups();
        QTRY_VERIFY_WITH_TIMEOUT(allOnline(m), 20000);
        // Channel 12 lies past the new count of 8. The QPointer turns null when the object is
        // destroyed, which tells more than a missing row would.
        QPointer<TQGroupChannel> shown(m->toList().at(0)->getDevice(0)->getChannel(12));

        devsim::DeviceProfile p = sim.device(0).profile();
        p.channels = 8;
        // The new profile has to be in place before the connections drop, or the device could log
        // in again and still report 16 channels.
        sim.device(0).setProfile(p);
        sim.device(0).dropConnections();
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 30000);
        // Only the first group's channel was waited for; the second group must already have shrunk
        // as well.
        for (const TQGroup* g : m->toList())
            QCOMPARE(g->getDevice(0)->m_channels.size(), 8);
        // Two placements with 8 channels each leave 16 rows, and numbering from 0 makes 7 the
        // highest number left.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TGroupChannel")).toInt(), 16);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(NO) FROM TGroupChannel")).toInt(), 7);
        QCOMPARE(services.devices()->getDevice(d.ID)->ChannelNum, 8u);
        for (TQDevice* device : services.devices()->toDeviceList())
            device->logout(false);
    }
};

QTEST_MAIN(TstGroupsDevsim)
#include "tst_groups_devsim.moc"
