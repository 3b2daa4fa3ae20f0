// The factory defaults page: which boxes a device gets and the camera mask
// as tables; against simulated devices, the record written whole from the
// boxes (select-all with its hidden category) once the operator confirmed
// the categories named, nothing sent when declined, the ticks cleared after
// a restore and on Refresh, Save All not offered for them, the IP camera
// restore on a recorder of edition Tavol with its right check, and the
// restore withdrawn when the page goes.
#include <AnsweringQuestions.h>
#include <DevicePages.h>
#include <LoadDefaultPage.h>
#include <LoadDefaultRules.h>
#include <PageRoundTrip.h>

#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageCatalog.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The number the dialog knows the page by: pageButton() opens it and page() returns it.
constexpr int kDefaults = 27;
// An upper bound on each wait, not a delay: qWaitFor returns as soon as its condition holds and
// gives false only when these 30 seconds run out.
constexpr int kAnswerMs = 30000;

QByteArray toBytes(const devsim::Bytes& b)
{
    // This constructor copies the bytes, so the result stays valid after b is gone.
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// The record a restore of the given categories should send. Categories count from 1 and category c
// has the byte at 3 + c, so {1, 5} sets bytes 4 and 8, and category 8 sets byte 11. The other
// bytes stay as emptyRecord leaves them.
QByteArray categories(std::initializer_list<int> on)
{
    QByteArray r = ParamRecords::emptyRecord(LoadDefaultPage::RecordSize);
    for (int c : on)
        r[3 + c] = 1;
    return r;
}

// Camera restores the simulator logged, by their masks.
QList<quint32> restoreMasks(devsim::SimDevice& sim)
{
    // One mask per logged request, in the log's order, so that a comparison with a one-element
    // list also proves that no second restore was sent.
    QList<quint32> masks;
    for (const Json::Value& e : sim.log().find(devsim::RequestLog::ofType(LoadDefaultPage::RestoreTestType)))
        masks << e["fields"]["cameraMask"].asUInt();
    return masks;
}

} // namespace

// The rule tests call LoadDefaultRules directly and need no device. The others call open() for a
// fresh session, tick boxes on the page it returns, let save() drive the dialog, and then compare
// what the simulator received with the record that categories() builds.
class TestDeviceDefaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void categoriesShownByDevice_data();
    void categoriesShownByDevice();
    void channelBoxesEnabled_data();
    void channelBoxesEnabled();
    void cameraMaskHasNoBitPastChannel32();

    void recordWrittenWholeFromTheBoxes_data();
    void recordWrittenWholeFromTheBoxes();
    void sevenVisibleTicksLeaveSelectAllClear();
    void declinedRestoreSendsNothing();
    void ticksOfferNoSaveAllAndGoOnRefresh();
    void cameraBoxHidesOnIpcInfo0();
    void recorderRestoresTheTickedCameras();
    void restoreNeedsTheParameterRight();
    void restoreIsWithdrawnWhenThePageGoes();

private:
    // Starts a session with a simulated device and opens the page in it. configure changes the
    // device's setup before the session starts; before runs on the connected device, ahead of the
    // page. Returns null when the session does not start, the page's wait does not end or the page
    // has another type, so callers check the result first.
    LoadDefaultPage* open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {},
                          std::function<void(TQDevice&)> before = {});
    // Presses Save; a ticked category brings the question, answered with
    // `answer` (0 Yes, 1 Cancel), its text in asked. Waits for the status
    // line's last word on the Save.
    bool save(QString* why, int answer = 0, QString* asked = nullptr);
    // The block of the newest parameter write, or an empty array when there was none or it was of
    // a type other than 521.
    QByteArray lastWrite() const;

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Declared after m_environment and so destroyed before it. cleanup() already drops it after
    // each test, which ends that test's session.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceDefaults::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

void TestDeviceDefaults::cleanup()
{
    // Runs after each test and each data row, after a failed one too. The settings object is
    // shared by the whole process, so the flag is cleared here and not at the end of the tests
    // that set it, where a failed check would skip it.
    m_trip.reset();
    TQAppSettings::instance()->bool_support_company_Tavol = false;
}

void TestDeviceDefaults::categoriesShownByDevice_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<int>("ipcInfo");
    QTest::addColumn<bool>("category2");
    QTest::addColumn<bool>("category8");
    // The same capability value shows category 8 on class 4 below but not on classes 0 and 3, so
    // the bit alone does not decide.
    QTest::newRow("recorder") << 0 << 0x400000u << 1 << true << false;
    QTest::newRow("IP-channel recorder") << 3 << 0x400000u << 1 << true << false;
    QTest::newRow("camera with the image category") << 4 << 0x400000u << 1 << true << true;
    QTest::newRow("camera without it") << 4 << 0x8u << 1 << true << false;
    // With IPC info 0 a camera loses category 2. The recorder in the next row keeps it at the same
    // value, so that rule holds for class 4 and not for class 0.
    QTest::newRow("camera with IPC info 0") << 4 << 0x400000u << 0 << false << true;
    QTest::newRow("recorder with IPC info 0") << 0 << 0u << 0 << true << false;
}

void TestDeviceDefaults::categoriesShownByDevice()
{
    QFETCH(int, deviceClass);
    QFETCH(quint32, capability);
    QFETCH(int, ipcInfo);
    QFETCH(bool, category2);
    QFETCH(bool, category8);
    const LoadDefaultRules::Device d{deviceClass, capability, ipcInfo, false};
    QCOMPARE(LoadDefaultRules::categoryShown(2, d), category2);
    QCOMPARE(LoadDefaultRules::categoryShown(8, d), category8);
    // The remaining six categories do not depend on the device: each row expects them shown.
    for (int c : {1, 3, 4, 5, 6, 7})
        QVERIFY(LoadDefaultRules::categoryShown(c, d));
}

void TestDeviceDefaults::channelBoxesEnabled_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enabled");
    // State 2 is the connected one. The rows after it vary one thing at a time: the state, then
    // the channel number, then the device class.
    QTest::newRow("connected IP channel") << 3 << 1 << 2 << true;
    QTest::newRow("channel 32") << 3 << 32 << 2 << true;
    QTest::newRow("IP channel not connected") << 3 << 2 << 0 << false;
    // A state of -1 stands for a channel the session has no record of, and is treated like one not
    // connected.
    QTest::newRow("no IP-channel record") << 3 << 3 << -1 << false;
    // Connected like channel 32, yet disabled: channel n uses bit n - 1 of a 32-bit mask, so 32 is
    // the last channel that can be asked for.
    QTest::newRow("channel 33 has no bit") << 3 << 33 << 2 << false;
    QTest::newRow("channel 40 has no bit") << 3 << 40 << 2 << false;
    // Classes 0 and 4 get no enabled box even for channel 1 in state 2; here class 3 is the one
    // that does.
    QTest::newRow("older recorder") << 0 << 1 << 2 << false;
    QTest::newRow("camera") << 4 << 1 << 2 << false;
}

void TestDeviceDefaults::channelBoxesEnabled()
{
    QFETCH(int, deviceClass);
    QFETCH(int, channel);
    QFETCH(int, state);
    QFETCH(bool, enabled);
    const LoadDefaultRules::Device d{deviceClass, 0, 1, true};
    QCOMPARE(LoadDefaultRules::channelEnabled(channel, state, d), enabled);
}

void TestDeviceDefaults::cameraMaskHasNoBitPastChannel32()
{
    // Channels 1 and 3 are bits 0 and 2: 1 + 4 = 5. Channel 32 is bit 31, the highest.
    QCOMPARE(LoadDefaultRules::cameraMask({1, 3}), 0x5u);
    QCOMPARE(LoadDefaultRules::cameraMask({32}), 0x80000000u);
    // A shift past bit 31 would wrap onto another channel's camera.
    QCOMPARE(LoadDefaultRules::cameraMask({33, 34, 40}), 0u);
    QCOMPARE(LoadDefaultRules::cameraMask({}), 0u);
}

LoadDefaultPage* TestDeviceDefaults::open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure,
                                          std::function<void(TQDevice&)> before)
{
    // Assigning a new trip also ends one that an earlier call left behind. configure is moved
    // since it is not needed again here.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        // The caller sees just a null page, so the reason goes to the test's output here.
        qWarning() << why;
        return nullptr;
    }
    // An empty function tests as false and is skipped. It has to run before the click below,
    // because the page takes the device as it finds it when it opens.
    if (before)
        before(*m_trip->device());
    m_trip->body()->pageButton(kDefaults)->click();
    if (!QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs))
        return nullptr;
    // Gives null, not a wrongly typed pointer, if another page is registered under this number.
    return qobject_cast<LoadDefaultPage*>(m_trip->body()->page(kDefaults));
}

bool TestDeviceDefaults::save(QString* why, int answer, QString* asked)
{
    // Delivers what the ticks may have left queued, so that the Save button is read in its final
    // state.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    RemoteSetWidget* body = m_trip->body();
    // Clicking a disabled button does nothing in Qt, and the wait below would then pass at once.
    // Checking first gives a clear reason instead.
    if (!body->saveButton()->isEnabled()) {
        *why = QStringLiteral("Save is not offered");
        return false;
    }
    auto* page = qobject_cast<LoadDefaultPage*>(body->page(kDefaults));
    // Read before the click, because a completed restore clears the boxes and the number of
    // expected questions depends on them.
    bool ticked = false;
    for (CheckBox* box : page->categoryBoxes)
        ticked = ticked || box->isChecked();
    // Must exist before the click, as the question comes up while the save runs. The single entry
    // in yes answers the first question; any further one is cancelled and then caught by the count
    // below.
    AnsweredPages answered(body);
    answered.answers.yes = {answer == 0};
    answered.answers.otherwise = false;
    const size_t before = m_trip->sim().params().writes().size();
    body->saveButton()->click();
    if (!QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs)) {
        *why = QStringLiteral("the save did not end");
        return false;
    }
    // The restore asks once, and only with a category ticked.
    if (answered.answers.questions().size() != (ticked ? 1 : 0)) {
        *why = QStringLiteral("asked %1").arg(answered.answers.asked().join(QStringLiteral("; ")));
        return false;
    }
    if (asked && ticked)
        *asked = answered.answers.questions().front().text;
    // Accepted, the save adds exactly one write, even with nothing ticked; declined, it adds none.
    // An answer of 1 therefore needs a ticked category: without one no question comes up, the
    // record goes out and this check fails.
    const size_t wanted = before + (answer == 0 ? 1 : 0);
    if (m_trip->sim().params().writes().size() != wanted) {
        *why = QStringLiteral("%1 writes, not %2: %3")
                   .arg(m_trip->sim().params().writes().size() - before)
                   .arg(wanted - before)
                   .arg(body->statusLabel()->text());
        return false;
    }
    if (answer == 0) {
        // "Sent", then the page's own words once the dialog's wait is over.
        const QString sent = QStringLiteral("t613 %1 t651, t652").arg(page->pageName());
        // The text must be seen as sent first. Otherwise the next wait, which only looks for a
        // different text, would pass at once on any other message.
        if (body->statusLabel()->text() != sent) {
            *why = QStringLiteral("after the write: %1").arg(body->statusLabel()->text());
            return false;
        }
        if (!QTest::qWaitFor([body, sent] { return body->statusLabel()->text() != sent; }, kAnswerMs)) {
            *why = QStringLiteral("the status line stayed at %1").arg(sent);
            return false;
        }
    }
    return true;
}

QByteArray TestDeviceDefaults::lastWrite() const
{
    const auto writes = m_trip->sim().params().writes();
    // The empty test comes first because back() on an empty list is undefined.
    return writes.empty() || writes.back().paramType != 521 ? QByteArray() : toBytes(writes.back().block);
}

using Ticks = std::function<void(LoadDefaultPage*)>;
// Lets a test table hold a function: QTest's columns and QFETCH need a type known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Ticks)

void TestDeviceDefaults::recordWrittenWholeFromTheBoxes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<QByteArray>("record");
    // The categories the question names and the status line reports: every
    // one whose byte goes as 1, a hidden one too.
    QTest::addColumn<QString>("named");
    // Box i belongs to category i + 1, so boxes 0 and 4 are categories 1 and 5. Categories 1 to 7
    // are named t246 to t252, which is 245 plus the category; category 8 is t2164.
    QTest::newRow("dvr, two categories") << "dvr" << Ticks([](LoadDefaultPage* p) {
        pagetest::click(p->categoryBoxes[0]);
        pagetest::click(p->categoryBoxes[4]);
    }) << categories({1, 5}) << "t246, t250";
    QTest::newRow("nvr, two categories") << "nvr" << Ticks([](LoadDefaultPage* p) {
        pagetest::click(p->categoryBoxes[2]);
        pagetest::click(p->categoryBoxes[6]);
    }) << categories({3, 7}) << "t248, t252";
    // Clicking one box twice leaves nothing ticked but the page changed, which is what makes Save
    // available. The record then has every category byte at 0.
    QTest::newRow("none ticked still writes the record") << "dvr" << Ticks([](LoadDefaultPage* p) {
        pagetest::click(p->categoryBoxes[3]);
        pagetest::click(p->categoryBoxes[3]);
    }) << categories({}) << "";
    QTest::newRow("select-all sets the hidden category 8") << "dvr" << Ticks([](LoadDefaultPage* p) {
        // A failing QVERIFY inside the lambda leaves only the lambda. The test is still marked as
        // failed, though its later steps run.
        QVERIFY(p->categoryBoxes[7]->isHidden());
        pagetest::click(p->selectAllBox);
    }) << categories({1, 2, 3, 4, 5, 6, 7, 8}) << "t246, t247, t248, t249, t250, t251, t252, t2164";
    QTest::newRow("ipc with the image category") << "ipc" << Ticks([](LoadDefaultPage* p) {
        QVERIFY(!p->categoryBoxes[7]->isHidden());
        pagetest::click(p->categoryBoxes[7]);
    }) << categories({8}) << "t2164";
}

void TestDeviceDefaults::recordWrittenWholeFromTheBoxes()
{
    QFETCH(QString, preset);
    QFETCH(Ticks, ticks);
    QFETCH(QByteArray, record);
    QFETCH(QString, named);
    LoadDefaultPage* page = open(preset);
    QVERIFY(page);
    ticks(page);
    QString why, asked;
    QVERIFY2(save(&why, 0, &asked), qPrintable(why));
    // Compared as spaced hex, so that a failure prints readable bytes.
    QCOMPARE(lastWrite().toHex(' '), record.toHex(' '));
    // Asked only when something is restored; an untouched Save says that
    // nothing was.
    QCOMPARE(asked, named.isEmpty() ? QString() : QStringLiteral("t4910 ") + named);
    QCOMPARE(m_trip->body()->statusLabel()->text(),
             named.isEmpty() ? QStringLiteral("t4912") : QStringLiteral("t4911 ") + named);
    // Nothing stays ticked for a later Save to restore again.
    for (CheckBox* box : page->categoryBoxes)
        QVERIFY(!box->isChecked());
    // Together with the disabled Save button below, this shows the page back in its untouched
    // state, so the same restore cannot go out twice by a second click.
    QVERIFY(!page->selectAllBox->isChecked());
    QVERIFY(!m_trip->body()->saveButton()->isEnabled());
    // The simulator logs what was asked for.
    const auto logged = m_trip->sim().log().find(devsim::RequestLog::ofType(216, 521));
    // Checked before back() is used on the result below.
    QVERIFY(!logged.empty());
    const Json::Value& bytes = logged.back()["fields"]["categories"];
    QCOMPARE(int(bytes.size()), 8);
    // The log lists the categories from index 0 and the record has category 1 at byte 4, so index
    // c matches byte 4 + c, up to byte 11 for category 8.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(int(bytes[c].asUInt()), int(record[4 + c]));
}

void TestDeviceDefaults::sevenVisibleTicksLeaveSelectAllClear()
{
    LoadDefaultPage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    // On, then off again: the second click has to clear the hidden category 8 as well. If it
    // stayed set, the seven ticks below would complete the set and the record would carry an
    // eighth 1.
    pagetest::click(page->selectAllBox);
    pagetest::click(page->selectAllBox);
    for (int c = 0; c < 7; ++c) {
        QVERIFY(!page->categoryBoxes[c]->isChecked());
        pagetest::click(page->categoryBoxes[c]);
    }
    // Seven ticks are all the operator can see on this device, but the hidden eighth box still
    // counts for select-all.
    QVERIFY(!page->selectAllBox->isChecked());
    QString why;
    QVERIFY2(save(&why), qPrintable(why));
    QCOMPARE(lastWrite().toHex(' '), categories({1, 2, 3, 4, 5, 6, 7}).toHex(' '));
}

void TestDeviceDefaults::declinedRestoreSendsNothing()
{
    LoadDefaultPage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    pagetest::click(page->categoryBoxes[3]);
    QString why, asked;
    // Here save() returns true because nothing was written: with answer 1 it expects the number of
    // writes to stay the same.
    QVERIFY2(save(&why, 1, &asked), qPrintable(why));
    QCOMPARE(asked, QStringLiteral("t4910 t249"));
    QCOMPARE(m_trip->sim().log().count(devsim::RequestLog::ofType(216, 521)), size_t(0));
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t4913"));
    // The ticks stay for the operator to change or save again.
    QVERIFY(page->categoryBoxes[3]->isChecked());
    // No new tick is needed after a refusal. The second save sends category 4 from the box that
    // stayed ticked.
    QVERIFY(m_trip->body()->saveButton()->isEnabled());
    QVERIFY2(save(&why, 0, &asked), qPrintable(why));
    QCOMPARE(lastWrite().toHex(' '), categories({4}).toHex(' '));
}

void TestDeviceDefaults::ticksOfferNoSaveAllAndGoOnRefresh()
{
    LoadDefaultPage* page = open(QStringLiteral("nvr"));
    QVERIFY(page);
    RemoteSetWidget* body = m_trip->body();
    pagetest::click(page->selectAllBox);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(body->saveButton()->isEnabled());
    // Save is available at this point and Save All is not, so a restore can only be started from
    // its own page.
    QVERIFY(!body->saveAllButton()->isEnabled());
    body->refreshButton()->click();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    // Refresh drops the ticks without asking and without sending a record, as the count at the end
    // shows.
    for (CheckBox* box : page->categoryBoxes)
        QVERIFY(!box->isChecked());
    QVERIFY(!page->selectAllBox->isChecked());
    QVERIFY(!body->saveButton()->isEnabled());
    QCOMPARE(m_trip->sim().log().count(devsim::RequestLog::ofType(216, 521)), size_t(0));
}

void TestDeviceDefaults::cameraBoxHidesOnIpcInfo0()
{
    // The value is set on the connected device before the page opens, and this is what hides
    // category 2, the box at index 1.
    LoadDefaultPage* page = open(QStringLiteral("ipc"), {}, [](TQDevice& d) { d.m_sdcardPageShow = 0; });
    QVERIFY(page);
    QVERIFY(page->categoryBoxes[1]->isHidden());
    // Select-all ticks the hidden box too, so the record below still has 1 for category 2.
    pagetest::click(page->selectAllBox);
    QString why, asked;
    QVERIFY2(save(&why, 0, &asked), qPrintable(why));
    QCOMPARE(lastWrite().toHex(' '), categories({1, 2, 3, 4, 5, 6, 7, 8}).toHex(' '));
    // The hidden category is restored too, so the question names it.
    QVERIFY2(asked.contains(QStringLiteral("t247")), qPrintable(asked));
}

namespace {
// An 8-channel recorder of IP channels: 1, 2 and 5 connected.
void eightChannels(devsim::DeviceConfig& c)
{
    // The channel count and the list of channel states are set together so that both describe
    // eight channels. Index k is channel k + 1, so 0, 1 and 4 are channels 1, 2 and 5.
    c.profile.channels = 8;
    c.ipChannels.assign(8, devsim::IpChannelInfo{});
    for (int k = 0; k < 8; ++k)
        c.ipChannels[size_t(k)].state = (k == 0 || k == 1 || k == 4) ? 2 : 0;
}
// Waits until the session holds the recorder's IP-channel states.
void connectedFive(TQDevice& d)
{
    // Index 4 is channel 5, the last connected one, so its state shows that the list has arrived.
    // The pointer is tested first because the record may not be there yet. Without this wait the
    // page could open with no states and leave its channel boxes disabled.
    QVERIFY(QTest::qWaitFor([&d] { return d.channelInfo(4) && d.channelInfo(4)->bytes[DevChnInfo::ConnectState] == 2; },
                            kAnswerMs));
}
} // namespace

void TestDeviceDefaults::recorderRestoresTheTickedCameras()
{
    // Set before open(), since the page shows its camera group and restore button according to it.
    TQAppSettings::instance()->bool_support_company_Tavol = true;
    LoadDefaultPage* page = open(QStringLiteral("nvr"), eightChannels, connectedFive);
    QVERIFY(page);
    QVERIFY(!page->channelGroup->isHidden());
    QVERIFY(!page->restoreButton->isHidden());
    // Nothing is ticked yet. The button becomes available once a channel is, as checked further
    // down.
    QVERIFY(!page->restoreButton->isEnabled());
    // Goes through all the boxes the page has, beyond the device's eight channels too: those past
    // 8 must be hidden and also disabled.
    for (int n = 1; n <= LoadDefaultRules::ChannelBoxes; ++n) {
        const bool shown = n <= 8;
        QCOMPARE(!page->channelBoxes[n - 1]->isHidden(), shown);
        QCOMPARE(page->channelBoxes[n - 1]->isEnabled(), n == 1 || n == 2 || n == 5);
    }
    pagetest::click(page->channelBoxes[1]);
    pagetest::click(page->channelBoxes[4]);
    QVERIFY(page->restoreButton->isEnabled());
    page->restoreButton->click();
    // The log is polled here, not waiting(): what counts is that the request has reached the
    // device.
    QVERIFY(QTest::qWaitFor(
        [this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(LoadDefaultPage::RestoreTestType)) > 0; },
        kAnswerMs));
    // Boxes 1 and 4 are channels 2 and 5, so bits 1 and 4: 0x02 + 0x10 = 0x12.
    QCOMPARE(restoreMasks(m_trip->sim()), QList<quint32>{0x12u});
    // A restore is no parameter write.
    QCOMPARE(int(m_trip->sim().params().writes().size()), 0);
}

void TestDeviceDefaults::restoreNeedsTheParameterRight()
{
    TQAppSettings::instance()->bool_support_company_Tavol = true;
    LoadDefaultPage* page = open(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        eightChannels(c);
        c.profile.pokes[0x78] = 0; // no parameter right
    }, connectedFive);
    QVERIFY(page);
    // Makes sure the changed profile really took the right away. Otherwise an empty log at the end
    // would prove nothing about the refusal.
    QVERIFY(!page->HaveParametersRight());
    pagetest::click(page->channelBoxes[0]);
    page->restoreButton->click();
    // The refusal is told at once; anything sent would be logged before a
    // later request's answer.
    m_trip->body()->refreshButton()->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    // The refresh has been answered by now, so a restore sent before it would be in the log.
    QVERIFY(restoreMasks(m_trip->sim()).isEmpty());
}

void TestDeviceDefaults::restoreIsWithdrawnWhenThePageGoes()
{
    TQAppSettings::instance()->bool_support_company_Tavol = true;
    LoadDefaultPage* page = open(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        eightChannels(c);
        // The device answers long after the page is gone.
        c.replies.push_back({uint16_t(LoadDefaultPage::RestoreTestType), -1, {{0, devsim::Bytes(4, 0), 60000}}});
    }, connectedFive);
    QVERIFY(page);
    pagetest::click(page->channelBoxes[0]);
    page->restoreButton->click();
    // Closing the dialog before the request is out would test nothing; once it is logged, the
    // request is pending with the page as its receiver.
    QVERIFY(QTest::qWaitFor(
        [this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(LoadDefaultPage::RestoreTestType)) > 0; },
        kAnswerMs));
    // Taken while the page exists, as closing the dialog destroys the page the pointer belongs to.
    void* handle = page->pServerInfo->handle;
    m_trip->closeDialog();
    // The test's entry is still waiting, without a receiver: binding one
    // to it succeeds only then.
    QObject stand;
    QVERIFY(QTQAdapterGetRemoteTestNotify(handle, nullptr, &stand, LoadDefaultPage::RestoreTestType));
}

// Builds the application object and runs the private slots. The moc include below is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDeviceDefaults)
#include "tst_devcfg_defaults.moc"
