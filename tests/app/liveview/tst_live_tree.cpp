// The channel tree's menus: which entries are shown, enabled and ticked, as
// tables over the rules, and the menus a real tree pops up over a database's
// group tree; the drag payload of an item.
#include "LivePageFixture.h"

#include <MainViewTree.h>
#include <MainViewTreeRules.h>
#include <TQVideoScreen.h>

#include <CXmlLanguage.h>
#include <MimeData.h>

#include <QAction>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QtTest>

using MainViewTreeRules::StreamEntries;

Q_DECLARE_METATYPE(StreamEntries)

namespace {

// Puts each flag at a fixed place, so a failed comparison shows at once which entry differs. Sub
// and mobile set without main gives "-SO"; all three unset gives "---".
QString entries(const StreamEntries& e)
{
    return QStringLiteral("%1%2%3").arg(e.main ? 'M' : '-').arg(e.sub ? 'S' : '-').arg(e.mobile ? 'O' : '-');
}

} // namespace

// Qt Test runs each slot once per row of the _data slot of the same name. The menu slots feed
// plain numbers to MainViewTreeRules without a widget; the last three slots build a MainViewTree
// over a LivePageWorld.
class TestLiveTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void channelMenu_data();
    void channelMenu();
    void deviceMenuOpenAndClose_data();
    void deviceMenuOpenAndClose();
    void deviceMenuStreams_data();
    void deviceMenuStreams();
    void deviceMenuSubscriptionAndConfiguration_data();
    void deviceMenuSubscriptionAndConfiguration();
    void groupMenu_data();
    void groupMenu();

    void emptySpaceHasNoMenu();
    void menusOfARealTree();
    void dragCarriesThePressedItem();
};

void TestLiveTree::initTestCase()
{
    liveTestHome();
    // The language file is found through TQ_BUILD_DIR. With the variable unset the path starts at
    // /bin, so the test has to be run with the build directory in its environment.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
}

// The stream that already plays is the disabled one: stream 0 gives "-SO", 1 gives "M-O", 2 gives
// "MS-". Shown and enabled are separate answers, so a recorder's mobile entry is hidden and still
// expected as enabled.
void TestLiveTree::channelMenu_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("channelNo");
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("stream");
    QTest::addColumn<bool>("mobileShown");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("recorder, main") << 0 << 0 << 0 << 0 << false << "-SO";
    QTest::newRow("recorder, sub") << 0 << 0 << 0 << 1 << false << "M-O";
    QTest::newRow("camera class 3, mobile") << 3 << 0 << 0 << 2 << true << "MS-";
    QTest::newRow("camera class 4") << 4 << 0 << 0 << 1 << true << "M-O";
    // With 4 analog channels, numbers 0 to 3 are analog. Channel 3 is the last of them and gets no
    // mobile entry; channel 4 in the next row is the first that does.
    QTest::newRow("hybrid: analog channel") << 6 << 3 << 4 << 0 << false << "-SO";
    QTest::newRow("hybrid: first IP channel") << 6 << 4 << 4 << 0 << true << "-SO";
    // Channel 9 is beyond an analog count of 0, as an IP channel of the hybrid would be, but the
    // mobile entry stays hidden: for this class the comparison with the analog count does not
    // decide.
    QTest::newRow("NVR class 1") << 1 << 9 << 0 << 0 << false << "-SO";
}

void TestLiveTree::channelMenu()
{
    QFETCH(int, deviceClass);
    QFETCH(int, channelNo);
    QFETCH(int, analog);
    QFETCH(int, stream);
    QFETCH(bool, mobileShown);
    QFETCH(QString, enabled);
    // The braces fill the input by position and all four values are ints, so a changed field order
    // would still compile and only show up as failing rows.
    const auto menu = MainViewTreeRules::channelMenu({deviceClass, channelNo, analog, stream});
    QCOMPARE(menu.mobileShown, mobileShown);
    QCOMPARE(entries(menu.enabled), enabled);
}

// Opening needs the device online and a channel still closed; closing needs one open channel and
// ignores whether the device is online. That is why an offline device with 2 of 4 open offers
// closing alone.
void TestLiveTree::deviceMenuOpenAndClose_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("open");
    QTest::addColumn<bool>("openAll");
    QTest::addColumn<bool>("closeAll");
    QTest::newRow("none open, online") << true << 4 << 0 << true << false;
    QTest::newRow("none open, offline") << false << 4 << 0 << false << false;
    // Here the open count equals the channel count as well (0 and 0), yet opening is expected and
    // closing is not. The none-open case must therefore win over the all-open case.
    QTest::newRow("no channels, online") << true << 0 << 0 << true << false;
    QTest::newRow("all open") << true << 4 << 4 << false << true;
    QTest::newRow("all open, device gone") << false << 4 << 4 << false << true;
    QTest::newRow("some open") << true << 4 << 2 << true << true;
    QTest::newRow("some open, offline") << false << 4 << 2 << false << true;
}

void TestLiveTree::deviceMenuOpenAndClose()
{
    QFETCH(bool, online);
    QFETCH(int, channels);
    QFETCH(int, open);
    QFETCH(bool, openAll);
    QFETCH(bool, closeAll);
    MainViewTreeRules::DeviceInputs in;
    in.online = online;
    in.hasDevice = true;
    in.channels = channels;
    in.open = open;
    const auto menu = MainViewTreeRules::deviceMenu(in);
    QCOMPARE(menu.openAllEnabled, openAll);
    QCOMPARE(menu.closeAllEnabled, closeAll);
}

// The rows give main and sub counts; the remaining channels are on the mobile stream. In the mixed
// camera row that is 3 - 1 - 1 = 1, so no stream covers all the channels and all three entries are
// enabled.
void TestLiveTree::deviceMenuStreams_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("subs");
    QTest::addColumn<bool>("mobileShown");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("recorder, all main") << 0 << 4 << 4 << 0 << false << "-S-";
    QTest::newRow("recorder, some main") << 0 << 4 << 1 << 3 << false << "MS-";
    QTest::newRow("recorder, none main") << 0 << 4 << 0 << 4 << false << "M--";
    // Zero mains of zero channels counts as all on main, so main is disabled. Zero subs would
    // match in the same way, but sub stays enabled: the main check comes first.
    QTest::newRow("recorder without channels") << 0 << 0 << 0 << 0 << false << "-S-";
    QTest::newRow("camera, all main") << 3 << 2 << 2 << 0 << true << "-SO";
    QTest::newRow("camera, all sub") << 3 << 2 << 0 << 2 << true << "M-O";
    QTest::newRow("camera, mixed") << 3 << 3 << 1 << 1 << true << "MSO";
    QTest::newRow("camera, all mobile") << 3 << 2 << 0 << 0 << true << "MS-";
    // A single channel of class 4 has the mobile entry, the device menu of class 4 does not. With
    // no channel on main the device is treated as all on sub, giving "M--", where class 3 with the
    // same counts gives "MS-".
    QTest::newRow("class 4 is no class 3 here") << 4 << 2 << 0 << 0 << false << "M--";
}

void TestLiveTree::deviceMenuStreams()
{
    QFETCH(int, deviceClass);
    QFETCH(int, channels);
    QFETCH(int, mains);
    QFETCH(int, subs);
    QFETCH(bool, mobileShown);
    QFETCH(QString, enabled);
    MainViewTreeRules::DeviceInputs in;
    in.online = true;
    in.hasDevice = true;
    in.deviceClass = deviceClass;
    in.channels = channels;
    in.mainStreams = mains;
    in.subStreams = subs;
    const auto menu = MainViewTreeRules::deviceMenu(in);
    QCOMPARE(menu.mobileShown, mobileShown);
    QCOMPARE(entries(menu.enabled), enabled);
}

// Subscribing depends on the device being online. Remote configuration needs four things together:
// online, not virtual, the configuration right and the operation right. Each row after the first
// breaks one of them.
void TestLiveTree::deviceMenuSubscriptionAndConfiguration_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("isVirtual");
    QTest::addColumn<bool>("config");
    QTest::addColumn<bool>("operation");
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<bool>("subscribeEnabled");
    QTest::addColumn<bool>("configEnabled");
    QTest::newRow("online with both rights") << true << false << true << true << true << true << true;
    QTest::newRow("offline") << false << false << true << true << false << false << false;
    QTest::newRow("virtual device") << true << true << true << true << true << true << false;
    QTest::newRow("no configuration right") << true << false << false << true << true << true << false;
    QTest::newRow("no operation right") << true << false << true << false << false << true << false;
}

void TestLiveTree::deviceMenuSubscriptionAndConfiguration()
{
    QFETCH(bool, online);
    QFETCH(bool, isVirtual);
    QFETCH(bool, config);
    QFETCH(bool, operation);
    QFETCH(bool, subscribed);
    QFETCH(bool, subscribeEnabled);
    QFETCH(bool, configEnabled);
    MainViewTreeRules::DeviceInputs in;
    in.online = online;
    in.hasDevice = true;
    in.isVirtual = isVirtual;
    in.userDevConfig = config;
    in.userDevOperation = operation;
    in.subscribed = subscribed;
    const auto menu = MainViewTreeRules::deviceMenu(in);
    // The tick is compared with the input itself, since the rule has to hand the subscription
    // state through whatever the rights are.
    QCOMPARE(menu.subscribeChecked, subscribed);
    QCOMPARE(menu.subscribeEnabled, subscribeEnabled);
    QCOMPARE(menu.remoteConfigEnabled, configEnabled);
}

// Main is disabled when all channels are on main, sub when none is on main and there are channels.
// An empty group falls under the first case, as an empty device does. There is no mobile answer
// for a group.
void TestLiveTree::groupMenu_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("subs");
    QTest::addColumn<bool>("mainEnabled");
    QTest::addColumn<bool>("subEnabled");
    QTest::newRow("all main") << 8 << 8 << 0 << false << true;
    QTest::newRow("all sub: only main is offered") << 8 << 0 << 8 << true << false;
    QTest::newRow("mixed") << 8 << 3 << 3 << true << true;
    QTest::newRow("no channels at all") << 0 << 0 << 0 << false << true;
}

void TestLiveTree::groupMenu()
{
    QFETCH(int, channels);
    QFETCH(int, mains);
    QFETCH(int, subs);
    QFETCH(bool, mainEnabled);
    QFETCH(bool, subEnabled);
    const auto menu = MainViewTreeRules::groupMenu(channels, mains, subs);
    QCOMPARE(menu.mainEnabled, mainEnabled);
    QCOMPARE(menu.subEnabled, subEnabled);
}

void TestLiveTree::emptySpaceHasNoMenu()
{
    LivePageWorld world(2);
    MainViewTree tree;
    tree.setModel(world.groups());
    tree.resize(200, 400);
    // An item below a collapsed parent has no visual rectangle, so the tree must be expanded
    // before the last channel's row can be measured.
    tree.expandAll();
    const QRect last = tree.visualRect(world.indexOf(world.channel(1)));
    // A point 40 pixels below the last row hits no item, so indexAt gives an invalid index. Both
    // prepareMenu and dragData must answer that with null.
    QVERIFY(!tree.prepareMenu(tree.indexAt(QPoint(10, last.bottom() + 40))));
    QVERIFY(!tree.dragData(QPoint(10, last.bottom() + 40)));
}

void TestLiveTree::menusOfARealTree()
{
    LivePageWorld world(3);
    for (TQGroupChannel* ch : *world.groupDevice()->getChannels())
        ch->StreamType = 1;
    // One of three channels is open and all three are on stream 1. This makes the device menu
    // offer both opening and closing, and the group menu offer main but not sub.
    world.channel(0)->setPreviewStatus(TQGroupChannel::OpenOnline, false);
    MainViewTree tree;
    tree.setModel(world.groups());

    // prepareMenu picks the menu by the kind of item and sets its actions on the way. The action
    // checks that follow are valid for the item prepared last, so the call has to come first.
    QCOMPARE(tree.prepareMenu(world.indexOf(world.group())), tree.groupMenu());
    QVERIFY(tree.mainStreamAllAction()->isEnabled());
    QVERIFY(!tree.subStreamAllAction()->isEnabled());
    QVERIFY(!tree.devTimeAction()->isVisible()); // one edition's entry

    QCOMPARE(tree.prepareMenu(world.indexOf(world.groupDevice())), tree.deviceMenu());
    QVERIFY(tree.openAllAction()->isEnabled());
    QVERIFY(tree.closeAllAction()->isEnabled());
    QVERIFY(!tree.deviceMobileAction()->isVisible());
    QVERIFY(tree.subscribeAction()->isEnabled());

    world.setOnline(false);
    world.rights.devConfig = false;
    // The device state and the right have changed since the last call, so the menu is prepared
    // again to take them up. Remote configuration is now refused on two counts: offline and
    // without the right.
    tree.prepareMenu(world.indexOf(world.groupDevice()));
    QVERIFY(!tree.openAllAction()->isEnabled());
    QVERIFY(!tree.subscribeAction()->isEnabled());
    QVERIFY(!tree.remoteConfigAction()->isEnabled());

    // The channel menu follows the channel's stream, not the connection: with the device offline,
    // main is still enabled and sub is disabled because the channel is on stream 1.
    QCOMPARE(tree.prepareMenu(world.indexOf(world.channel(2))), tree.channelMenu());
    QVERIFY(tree.channelMainAction()->isEnabled());
    QVERIFY(!tree.channelSubAction()->isEnabled());
}

void TestLiveTree::dragCarriesThePressedItem()
{
    LivePageWorld world(2);
    MainViewTree tree;
    tree.setModel(world.groups());
    tree.resize(200, 400);
    tree.expandAll();
    const QModelIndex index = world.indexOf(world.channel(1));
    // No QDrag is started here that would take over the data, so the test owns it and frees it.
    std::unique_ptr<QMimeData> mime(tree.dragData(tree.visualRect(index).center()));
    QVERIFY(mime);
    const QString type = QString::fromLatin1(TQVideoScreen::TreeDragMimeType);
    QVERIFY(mime->hasFormat(type));
    // The index travels as a typed object inside the mime data. from() has to recognise that type,
    // and the pointer it gives stays valid no longer than the mime object.
    const auto* payload = MimeData<QPersistentModelIndex>::from(mime.get());
    QVERIFY(payload);
    QCOMPARE(QModelIndex(*payload->data(type)), index);
    // The bytes name the process only: nothing of the index is in them.
    QCOMPARE(mime->data(type), QByteArray::number(QCoreApplication::applicationPid()));
}

// The class has Q_OBJECT in a .cpp file, so its moc output must be included after the class
// definition. Without it the test would not link.
QTEST_MAIN(TestLiveTree)
#include "tst_live_tree.moc"
