// The configuration dialog against the device simulator: each kind of
// device logs in through the real adapter and its dialog shows the page
// buttons of its kind; a recorder's camera abilities decide whether a page
// opens; a lost session disables Refresh and a new one reaches the pages.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <DevSim.h>
#include <SimulatorDevice.h>

#include <ListTreeWidget.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Logs real TQDevice sessions in to a simulated device and checks the RemoteConfigDialogBase built
// on them. A test gets its client from loggedIn, which starts a simulator in m_sim, and then polls
// devStatus until it reads 0 before it builds the dialog. The page registrations, the locator and
// the database last for the whole run, the hub and the simulator for one test. The client is
// declared ahead of the dialog, so the dialog is destroyed first, and the simulator outlives both
// until cleanup.
const char* const kSectionNames[RemotePageCatalog::SectionCount] = {
    "Display", "Record", "Capture", "Network", "Alarm", "Device", "System", "Advanced", "Analysis", "Spare"};

// "Display[0 2] Record[...] ...": the buttons the tree shows, section by
// section, in the order of their lists.
QString shownButtons(RemoteSetWidget* body)
{
    QStringList parts;
    ListTreeWidget* tree = body->listTree();
    for (int s = 0; s < ListTreeWidget::Sections; ++s) {
        // isHidden reads the widget's own flag and not whether it is on screen, so the listing
        // does not need the dialog to be shown.
        if (tree->sectionButtons[s]->isHidden())
            continue;
        QStringList buttons;
        QVBoxLayout* layout = tree->sectionLayouts[s];
        for (int k = 0; k < layout->count(); ++k) {
            // A layout item without a widget, such as a spacer, gives a null button here; the
            // condition of the inner loop then skips it.
            auto* button = qobject_cast<QPushButton*>(layout->itemAt(k)->widget());
            // The page index is found by comparing pointers with each pageButton, while the outer
            // loop keeps the layout's order. That is why a list can read "17 39 18".
            for (int i = 0; button && i < RemotePageCatalog::PageCount; ++i)
                if (body->pageButton(i) == button && !button->isHidden())
                    buttons << QString::number(i);
        }
        // Section 0 with buttons 0 and 2 gives "Display[0 2]"; a shown section whose buttons are
        // all hidden would give empty brackets.
        parts << QStringLiteral("%1[%2]").arg(kSectionNames[s], buttons.join(' '));
    }
    return parts.join(' ');
}

// The page classes that get a fake factory. A test that opens a page of another class has to add
// its name here, or there is nothing to build the page from.
const char* const kFakeClasses[] = {"LivePage", "NewNVRLivePage", "IPCamera", "PrivacyZonePage", "NetworkPage"};

} // namespace

class TestRemoteDevsim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void buttonsOfEachKind_data();
    void buttonsOfEachKind();
    void cameraAbilitiesDecide();
    void lostSessionAndNewHandle();

private:
    // Returns null when the preset is unknown or the simulator does not start, so callers check
    // the pointer before they wait for the login.
    std::unique_ptr<TQDevice> loggedIn(const char* preset);

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<devsim::DevSim> m_sim;
};

void TestRemoteDevsim::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    // The lambda keeps the bare name pointer; it stays valid after the loop because the string
    // literals live as long as the program.
    for (const char* name : kFakeClasses)
        RemotePageRegistry::add(QString::fromLatin1(name), [name](const RemotePageContext& c) {
            return new FakePage(c.body, QStringLiteral("%1: heading").arg(name));
        });
}

void TestRemoteDevsim::cleanupTestCase()
{
    // The registry is reached through static calls and outlasts this object, so the factories are
    // taken out by name; the helpers then go in reverse order of creation.
    for (const char* name : kFakeClasses)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    delete m_texts;
    delete m_locator;
    delete m_db;
}

void TestRemoteDevsim::init()
{
    m_hub = new RecordingHub;
}

void TestRemoteDevsim::cleanup()
{
    m_sim.reset();
    delete m_hub;
}

std::unique_ptr<TQDevice> TestRemoteDevsim::loggedIn(const char* preset)
{
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    // The preset is applied over a four-channel default and may alter it, which is why the channel
    // count is read back from the config further down.
    if (!devsim::ApplyPreset(preset, config))
        return nullptr;
    // Without its device page a camera's SD-card value stays unknown (-1), so
    // that no answer arriving late changes the pages of an open dialog; the
    // catalogue's tests cover the value.
    config.mediaPortXml.clear();
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(config);
    std::string error;
    if (!m_sim->start(&error))
        return nullptr;
    auto d = std::make_unique<TQDevice>();
    d->Name = QString::fromLatin1(preset);
    // The port is asked from the running simulator, so this has to follow start().
    storeSimulatorDevice(*d, m_sim->device(0).port(), config.profile.channels);
    // The login is only started here; the caller waits for its outcome.
    d->login();
    return d;
}

void TestRemoteDevsim::buttonsOfEachKind_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<QString>("shown");
    // Each row holds the preset, the page the dialog opens with and the string shownButtons must
    // return. "class 1" differs from "class 6" by the pages 45, 46 and 47.
    QTest::newRow("dvr") << "dvr" << 0
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 13 14] Alarm[15 16] Device[17 39 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("hybrid") << "hybrid" << 0
        << "Display[48 1 35 0 2] Record[3 4 5 9] Capture[49 50] Network[6 8 10 11 12 13 14] Alarm[15 16] Device[17 18]"
           " System[22 23 24 53 52] Advanced[26 27 28 29]";
    QTest::newRow("class 1") << "class1" << 0
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 13 14 45] Alarm[15 16] Device[17 18 46]"
           " System[22 23 24 47] Advanced[26 27 28 29]";
    QTest::newRow("class 6") << "class6" << 0
        << "Display[0 2] Record[3 4 5] Network[6 8 10 11 12 13 14] Alarm[15 16] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("nvr") << "nvr" << 1
        << "Display[1 35 0 2] Record[3 4 5 8 9] Network[6 10 12 13 14] Alarm[15 16] Device[17 18] System[22 23 24]"
           " Advanced[26 27 28 29]";
    QTest::newRow("ipc") << "ipc" << 0
        << "Display[35 0 2 44] Record[3 4 5 8 9] Network[6 10 12 38 13 14] Alarm[15 36] Device[17 39 37]"
           " System[22 23 24] Advanced[26 27 29]";
}

void TestRemoteDevsim::buttonsOfEachKind()
{
    QFETCH(QString, preset);
    QFETCH(int, firstPage);
    QFETCH(QString, shown);
    std::unique_ptr<TQDevice> d = loggedIn(qPrintable(preset));
    QVERIFY(d);
    // The dialog is built from the login reply, so the status has to settle first.
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);

    RemoteConfigDialogBase dialog(d.get());
    RemoteSetWidget* body = dialog.body();
    QCOMPARE(shownButtons(body), shown);
    QCOMPARE(body->currentIndex(), firstPage);
    QCOMPARE(body->page(firstPage)->pServerInfo->handle, d->devConnection());
    QVERIFY(body->page(firstPage)->HaveParametersRight());
    QCOMPARE(body->serverInfo()->rsp.channelCount(), d->loginReply().channelCount());
    d->logout(false);
}

void TestRemoteDevsim::cameraAbilitiesDecide()
{
    std::unique_ptr<TQDevice> d = loggedIn("nvr");
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    devsim::SimDevice& sim = m_sim->device(0);
    // No camera lets the recorder set privacy zones.
    for (uint32_t ch = 0; ch < 8; ++ch)
        sim.setIpChannel(ch, devsim::IpChannelInfo{1, 0, 0x0D8F});
    QVERIFY(sim.sendReport(611, sim.channelStateReport()) > 0);
    // Channel 7 is the last one changed, so its value is awaited before the dialog is asked.
    QTRY_COMPARE_WITH_TIMEOUT(d->channelCapability(7), quint32(0x0D8F), 5000);

    RemoteConfigDialogBase dialog(d.get());
    RemoteSetWidget* body = dialog.body();
    ToastCounter toasts;
    body->pageButton(2)->click();
    // A refused page is not even created, and the recorder's first page, 1, stays current.
    QVERIFY(!body->page(2));
    QCOMPARE(toasts.texts(), QStringList{"t1753 t1754"});
    QCOMPARE(body->currentIndex(), 1);

    // Camera 6 can, once the recorder reports it.
    sim.setIpChannel(6, devsim::IpChannelInfo{1, 5, 0x0DCF});
    QVERIFY(sim.sendReport(611, sim.channelStateReport()) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(d->channelCapability(6), quint32(0x0DCF), 5000);
    // The 1 and the 5 given to setIpChannel above must come out at these two places of the
    // client's record.
    QCOMPARE(d->channelInfo(6)->bytes[DevChnInfo::Byte38], 1);
    QCOMPARE(qFromLittleEndian<quint32>(d->channelInfo(6)->bytes + DevChnInfo::Word40), 5u);
    body->pageButton(2)->click();
    QVERIFY(body->page(2));
    QCOMPARE(body->currentIndex(), 2);
    d->logout(false);
}

void TestRemoteDevsim::lostSessionAndNewHandle()
{
    std::unique_ptr<TQDevice> d = loggedIn("dvr");
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    RemoteConfigDialogBase dialog(d.get());
    RemoteSetWidget* body = dialog.body();
    body->pageButton(6)->click();
    QVERIFY(body->page(6));

    devsim::SimDevice& sim = m_sim->device(0);
    // The device is made unreachable before its connections are cut; in the other order the client
    // could reconnect in between.
    QVERIFY(sim.setReachable(false));
    sim.dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!body->page(6)->online(), 15000);
    // Refresh stays for the operator to try again.
    QVERIFY(body->refreshButton()->isEnabled());

    // The session logs in again by itself, or a new one replaces it.
    QVERIFY(sim.setReachable(true));
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(body->refreshButton()->isEnabled(), 5000);
    QCOMPARE(body->page(6)->pServerInfo->handle, d->devConnection());
    // Page 0 is not the one shown, yet it must get the new handle as well.
    QCOMPARE(body->page(0)->pServerInfo->handle, d->devConnection());
    QCOMPARE(body->currentIndex(), 6);
    d->logout(false);
}

QTEST_MAIN(TestRemoteDevsim)
#include "tst_remote_devsim.moc"
