// The devices model over a real database: loading and logging in, the
// five-column table, lookups and duplicate tests, and the refreshes it
// passes on.
#include "DeviceTestSupport.h"
#include "GroupTreeFixture.h"

#include <TQSecretBox.h>
#include <TQVirtualChannel.h>
#include <Widget_Popup.h>
#include <TQVirtualChannelTable.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace treefix;

// Checks TQDevicesModel against stored devices, with a new environment for each test. Devices are
// stored before the model is built, because its constructor reads the rows and starts the logins.
// The tests then reach the loaded devices by id, row, address or connection, and read the table
// through the usual item model calls. Changes also travel the other way: a device's signal or a
// direct call makes the model emit dataChanged for the row and its own refresh signal. The
// numbered texts last for the whole run and make each expected text a "t" followed by its number.
class TstDevicesModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TreeTestEnv> m_env;
    std::unique_ptr<NumberedTexts> m_texts;

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant values, so the index type must be known to
        // the meta-type system before dataChanged is spied on.
        qRegisterMetaType<QModelIndex>();
        m_texts = std::make_unique<NumberedTexts>();
    }
    void cleanupTestCase() { m_texts.reset(); }
    void init() { m_env = std::make_unique<TreeTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void emptyTableHasTitlesOnly()
    {
        TQDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);
        // The titles are consecutive texts: column 0 shows t447 and column 4 shows t451.
        for (int s = 0; s < 5; ++s)
            QCOMPARE(model.headerData(s, Qt::Horizontal).toString(), QStringLiteral("t%1").arg(447 + s));
        QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // The qint64 argument selects the lookup by device id; a plain int is taken as a row.
        QVERIFY(!model.getDevice(qint64(1)));
        QVERIFY(model.getLastError().isEmpty());
    }

    // Sealed passwords that cannot be read (the key file is gone) are told
    // to the operator as the devices load, by a toast and the log.
    void lostKeyIsToldOnLoad()
    {
        storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 4);
        // The devices are stored first, while the key still exists, so their passwords are sealed
        // with a key that is then lost.
        QVERIFY(QFile::remove(TQSecretBox::keyFolder() + "/device.key"));
        TQSecretBox::setKeyFolder(TQSecretBox::keyFolder()); // forget the key read before
        Model_ServiceLocator locator;
        locator.init();
        // One warning is expected per device, then a summary with the count. They must be
        // announced before the model is built, since loading emits them, and an announced message
        // that never arrives fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read on this installation"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read on this installation"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^2 stored device passwords cannot be read"));
        TQDevicesModel model;
        QCOMPARE(model.rowCount(), 2);
        QStringList toasts;
        // The toast is a top-level window of its own, so it is searched for among the
        // application's windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<Widget_Popup*>(w))
                toasts << popup->text();
        QVERIFY2(toasts.contains(QStringLiteral("t2307")), qPrintable(toasts.join('|')));
    }

    // Every stored device loads in table order; real devices start their
    // login, virtual ones do not, and a virtual device's members point at
    // the loaded real devices.
    void loadsAndLogsIn()
    {
        const qint64 a = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        const qint64 b = storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 6000, 8);
        const qint64 v = storeDevice(QStringLiteral("V"), QString(), 0, 0, true);
        TQVirtualChannel member;
        member.VirtualDeviceID = v;
        // The row holds only the real device's id. The model has to turn it into a pointer to its
        // own object for B, which is checked below.
        member.RealDeviceID = b;
        member.ChannelNo = 3;
        member.RowNo = 0;
        TQVirtualChannelTable members;
        QVERIFY(members.addVirtualChannel(&member));

        TQDevicesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(m_env->adapter.starts, 2);
        TQDevice* devA = model.getDevice(a);
        TQDevice* devB = model.getDevice(b);
        TQDevice* devV = model.getDevice(v);
        // A plain int is a row number, so this finds the first device loaded, not one with id 0.
        QCOMPARE(model.getDevice(0), devA);
        // 2 is connecting and 1 is offline. The real device has begun its login but no answer has
        // come yet.
        QCOMPARE(int(devA->devStatus()), 2);
        QCOMPARE(int(devV->devStatus()), 1);
        QCOMPARE(devV->GetVirtualChsList().size(), 1);
        QCOMPARE(devV->GetVirtualChsList().first()->RealDevice, devB);
        // The password is stored sealed, and loading has to give back its plain form.
        QCOMPARE(devB->Password, QString("device-pass"));

        QCOMPARE(model.index(1, 1).data().toString(), QString("B"));
        QCOMPARE(model.index(1, 2).data().toString(), QString("10.0.0.2"));
        QCOMPARE(model.index(1, 3).data(), QVariant(6000));
        QCOMPARE(model.index(1, 4).data().toUInt(), 8u);
        // Column 0 carries only the status icon, so it has no text, while the text columns have no
        // icon.
        QVERIFY(!model.index(1, 0).data().isValid());
        QVERIFY(!model.index(1, 1).data(Qt::DecorationRole).isValid());
        // The table is flat: asking for a child of a valid index gives an invalid one.
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
        // The column does not matter, since the device is found from the row.
        QCOMPARE(model.devFromIndex(model.index(2, 3)), devV);
        QVERIFY(!model.devFromIndex(QModelIndex()));
        QCOMPARE(model.toDeviceList(), (QList<TQDevice*>{devA, devB, devV}));

        TQDevice copy;
        QModelIndex row = model.index(1, 0);
        // The values go into a separate device owned by the caller, id included. An invalid index
        // returns false.
        QVERIFY(model.devFromIndexFormodify(row, copy));
        QCOMPARE(copy.Name, QString("B"));
        QCOMPARE(copy.ID, b);
        QModelIndex none;
        QVERIFY(!model.devFromIndexFormodify(none, copy));
    }

    // The status column's icon by device status; the hover row's
    // background.
    void statusIconsAndHover_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("icon");
        QTest::newRow("online") << 0 << "device";
        QTest::newRow("connecting") << 2 << "device-offline";
        QTest::newRow("offline") << 1 << "device-logout";
    }
    void statusIconsAndHover()
    {
        QFETCH(int, status);
        QFETCH(QString, icon);
        storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        TQDevicesModel model;
        // Loading leaves the device connecting, so each status is forced here to test its icon
        // alone.
        model.getDevice(0)->setDevStatus(TQDevice::STATUS(status));
        QCOMPARE(imageOf(model.index(0, 0).data(Qt::DecorationRole)), iconImage(icon));
        QVERIFY(!model.index(0, 2).data(Qt::BackgroundRole).isValid());
        // data() reads hoverRow when asked, so setting the field is enough, and the colour applies
        // to all five columns.
        model.hoverRow = 0;
        for (int c = 0; c < 5; ++c)
            QCOMPARE(model.index(0, c).data(Qt::BackgroundRole).value<QBrush>(), QBrush(QColor(251, 251, 194)));
    }

    void lookupsAndDuplicateTests()
    {
        const qint64 a = storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        // Both devices share an address and differ only in port, which the address lookup and the
        // duplicate tests below depend on.
        const qint64 b = storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.1"), 5001, 4);
        TQDevicesModel model;
        TQDevice* devA = model.getDevice(a);
        QString address = QStringLiteral("10.0.0.1");
        // The lookup by address ignores the port and returns the first match in row order.
        QCOMPARE(model.getDevice(address), devA);
        QString unknown = QStringLiteral("10.9.9.9");
        QVERIFY(!model.getDevice(unknown));
        QVERIFY(devA->devConnection());
        QCOMPARE(model.getDevice(devA->devConnection()), devA);
        QVERIFY(!model.getDevice(static_cast<void*>(nullptr)));
        model.getDevice(b)->logout(false);
        QVERIFY(!model.getDevice(b)->devConnection());
        // B is logged out and its connection is now null, so a plain comparison of pointers would
        // match it. A null connection must still find nothing.
        QVERIFY(!model.getDevice(static_cast<void*>(nullptr)));

        // A result of 1 means a duplicate and 0 none. The flag selects the name when true, and
        // address with port when false; the device with the same id is skipped.
        QCOMPARE(model.checkDevice(devA, true), 0);  // itself
        QCOMPARE(model.checkDevice(devA, false), 0);
        TQDevice probe;
        // No stored device has this id, so none is skipped in the comparison.
        probe.ID = -1;
        probe.Name = QStringLiteral("B");
        probe.Address = QStringLiteral("10.0.0.1");
        probe.Port = 5000;
        // The name clashes with B, while address and port 5000 clash with A, so both tests report
        // a duplicate.
        QCOMPARE(model.checkDevice(&probe, true), 1);
        QCOMPARE(model.checkDevice(&probe, false), 1);
        probe.Port = 5002;
        QCOMPARE(model.checkDevice(&probe, false), 0);
        // Here the first argument is the id to leave out: B's name is taken as seen from A, but
        // free for B itself.
        QCOMPARE(model.checkDevice(a, QStringLiteral("B"), true), 1);
        QCOMPARE(model.checkDevice(b, QStringLiteral("B"), true), 0);
        model.getDevice(b)->DeviceID = QStringLiteral("ID-9");
        // In the overload taking an id and a text, false compares DeviceID instead of the address.
        QCOMPARE(model.checkDevice(a, QStringLiteral("ID-9"), false), 1);
        QCOMPARE(model.checkDevice(b, QStringLiteral("ID-9"), false), 0);
        // A number as the third argument selects the test on address and port; 5001 belongs to B.
        QCOMPARE(model.checkDevice(a, QStringLiteral("10.0.0.1"), 5001), 1);
        QCOMPARE(model.checkDevice(b, QStringLiteral("10.0.0.1"), 5001), 0);
    }

    void refreshesPassedOn()
    {
        storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        storeDevice(QStringLiteral("B"), QStringLiteral("10.0.0.2"), 5000, 4);
        TQDevicesModel model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy refresh(&model, &TQDevicesModel::refresh);
        TQDevice* b = model.getDevice(1);

        // A device that the model does not hold must cause neither signal.
        TQDevice stranger;
        model.updataDevState(&stranger);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(refresh.size(), 0);

        model.updataDevState(b);
        QCOMPARE(changed.size(), 1);
        // A status change affects only the icon, so the changed range is the single cell in column
        // 0.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(1, 0));
        QCOMPARE(refresh.at(0).at(0).value<QList<TQDevice*>>(), QList<TQDevice*>{b});
        QCOMPARE(refresh.at(0).at(1).toInt(), -2);

        // A device whose stored channel count changed repaints its row.
        emit b->updataChannelNum(-2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).value<QModelIndex>(), model.index(1, 0));
        // A channel count change covers columns 0 to 4, the whole row, unlike the status change
        // above.
        QCOMPARE(changed.at(1).at(1).value<QModelIndex>(), model.index(1, 4));
        QCOMPARE(refresh.size(), 2);
        QCOMPARE(refresh.at(1).at(1).toInt(), -2);
        // The signal's number is handed on unchanged as the second argument of refresh.
        emit b->updataChannelNum(2);
        QCOMPARE(refresh.at(2).at(1).toInt(), 2);
    }

    void registeredWithTheServiceLocator()
    {
        storeDevice(QStringLiteral("A"), QStringLiteral("10.0.0.1"), 5000, 4);
        TreeServices services;
        QVERIFY(services.devices());
        QVERIFY(services.groups());
        // Both models are children of the locator, so resetting it destroys them. The static
        // getters must then return null rather than stale pointers.
        QCOMPARE(services.devices()->parent(), services.locator.get());
        QCOMPARE(services.groups()->parent(), services.locator.get());
        QCOMPARE(services.devices()->rowCount(), 1);
        services.locator.reset();
        QVERIFY(!Model_ServiceLocator::getDevices());
        QVERIFY(!Model_ServiceLocator::getGroups());
    }
};

QTEST_MAIN(TstDevicesModel)
#include "tst_devicesmodel.moc"
