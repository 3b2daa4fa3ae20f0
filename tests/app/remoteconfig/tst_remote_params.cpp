// A page of the configuration dialog reads and writes its record on the
// simulated device through the adapter: the query fills the page, Save
// writes what the page holds, a refused query is repeated at the next
// showing, and a record far past 4 KiB goes both ways whole.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <DevSim.h>
#include <SimulatorDevice.h>

#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The network page's place (index 6) with a page that keeps one whole
// record of a parameter type.
class RecordPage : public ParamDlg
{
public:
    RecordPage(QWidget* parent, uint32_t type, uint32_t size) : ParamDlg(parent), type(type), size(size)
    {
        // The word before the colon, "Record", is the name the save test expects to find in the
        // status line.
        infoLabel->setText(QStringLiteral("Record: one parameter record"));
    }
    // Reads into a zeroed buffer of exactly `size` bytes and calls done before returning, so a
    // test can compare the status line straight after the click that shows the page. On a refusal
    // the earlier record stays untouched and edits are not listened to.
    void startQuery(Done done) override
    {
        QByteArray buffer(int(size), '\0');
        TQNetQueryParamParamEx query{type, nullptr, buffer.data(), size, nullptr, 0, 0, 0};
        if (QTQAdapterQueryParamEx(pServerInfo->handle, &query) != 0) {
            done(PageResult::Failed);
            return;
        }
        record = buffer;
        listenToEdits();
        done(PageResult::Done);
    }
    void startQueryDefault(Done done) override { done(PageResult::Done); }
    // Writes the bytes as they stand in `record`, so a test can change them in place and then
    // save. The adapter's result, 0 for success, reaches done within this call.
    void startSave(Done done) override
    {
        TQNetSetParamParam set{type, record.data(), nullptr, 0, 0};
        done(QTQAdapterSetParam(pServerInfo->handle, &set) == 0 ? PageResult::Done : PageResult::Failed);
    }

    uint32_t type;
    uint32_t size;
    QByteArray record;
};

constexpr uint32_t kCertificates = 1003;
// A type no simulated device holds records of.
constexpr uint32_t kUnseeded = 1002;
// Nearly five times 4 KiB (19552 / 4096 is about 4.8), so a record cut at that bound could not
// match the seeded one.
constexpr uint32_t kCertificateSize = 19552;

// Builds a record whose bytes differ from their neighbours, so a shifted or shortened copy shows
// up in a comparison. Byte 4 is 4 * 7 + 3 = 31; from byte 37 on the values wrap at 256, 262
// becoming 6. `size` must be at least 4 to hold the length written at the front.
devsim::Bytes patterned(uint32_t size)
{
    devsim::Bytes b(size);
    for (uint32_t i = 0; i < size; ++i)
        b[i] = uint8_t(i * 7 + 3);
    // Comes after the loop, which would otherwise overwrite the length with the pattern.
    devsim::PutU32(b.data(), size);
    return b;
}

} // namespace

class TestRemoteParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void queryAndSaveAWholeLargeRecord();
    void refusedQueryIsRepeated();

private:
    std::unique_ptr<TQDevice> loggedIn(const std::vector<devsim::ParamSeed>& seeds);

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<devsim::DevSim> m_sim;
    // Read by the NetworkPage factory when it runs, so a test sets it before building its dialog.
    uint32_t m_type = kCertificates;
};

void TestRemoteParams::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    m_hub = new RecordingHub;
    RemotePageRegistry::add(QStringLiteral("LivePage"), [](const RemotePageContext& c) {
        return new FakePage(c.body);
    });
    // Captures `this` to see the current m_type, which is why cleanupTestCase takes the entry out
    // of the registry again.
    RemotePageRegistry::add(QStringLiteral("NetworkPage"), [this](const RemotePageContext& c) {
        return new RecordPage(c.body, m_type, kCertificateSize);
    });
}

// The registry lets go of the factories first, then the simulator ends, and the helpers are
// deleted in the reverse order of their creation.
void TestRemoteParams::cleanupTestCase()
{
    RemotePageRegistry::remove(QStringLiteral("LivePage"));
    RemotePageRegistry::remove(QStringLiteral("NetworkPage"));
    m_sim.reset();
    delete m_hub;
    delete m_texts;
    delete m_locator;
    delete m_db;
}

// Starts a fresh simulator, replacing the one of the test before, and returns a device whose login
// has been asked for but may not have finished: callers wait for devStatus to become 0. Returns
// null if the simulator does not start.
std::unique_ptr<TQDevice> TestRemoteParams::loggedIn(const std::vector<devsim::ParamSeed>& seeds)
{
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "sim-pass", 4);
    devsim::ApplyPreset("dvr", config);
    // Assigned after the preset, so the seeds are the whole list; an empty list leaves the device
    // with no seeded record.
    config.params = seeds;
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(config);
    std::string error;
    if (!m_sim->start(&error))
        return nullptr;
    auto d = std::make_unique<TQDevice>();
    storeSimulatorDevice(*d, m_sim->device(0).port(), 4);
    d->login();
    return d;
}

void TestRemoteParams::queryAndSaveAWholeLargeRecord()
{
    m_type = kCertificates;
    const devsim::Bytes seeded = patterned(kCertificateSize);
    std::unique_ptr<TQDevice> d = loggedIn({devsim::ParamSeed{uint16_t(kCertificates), seeded, {}, 0, {}, 0}});
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    // Declared after the device, so it is destroyed before the device it points to.
    RemoteConfigDialogBase dialog(d.get());
    RemoteSetWidget* body = dialog.body();
    body->pageButton(6)->click();
    // The static cast holds because the factory registered for this page makes a RecordPage; the
    // class has no Q_OBJECT, so qobject_cast cannot name it.
    auto* page = static_cast<RecordPage*>(body->page(6));
    QVERIFY(page);
    // The texts appear as "t" and their number, so the check does not hang on wording. The last
    // one tells the outcome: t649 here, t650 for the refused query in the other test.
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 t622 t649"));
    QCOMPARE(page->record, QByteArray(reinterpret_cast<const char*>(seeded.data()), int(seeded.size())));

    // An edit at the far end of the record, saved.
    page->record[int(kCertificateSize) - 1] = char(0x5A);
    // The byte was changed directly in the record, with no widget to report it, so the page is
    // marked as edited by hand.
    body->edits().setEdited(6, true);
    // The queue owns the event, and sending the posted events at once lets the Save button be
    // updated before the click; a disabled button ignores click().
    QCoreApplication::postEvent(body, new QEvent(DialogEdits::SaveEnableEvent));
    QCoreApplication::sendPostedEvents();
    body->saveButton()->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 Record t651, t652"));
    const std::vector<devsim::ParamStore::Write> writes = m_sim->device(0).params().writes();
    // Exactly one write: neither the query nor a repeated save may add another.
    QCOMPARE(writes.size(), size_t(1));
    QCOMPARE(writes[0].paramType, uint16_t(kCertificates));
    // Compared with the edited record, not the seeded one. The last byte, 19551, was seeded as
    // (19551 * 7 + 3) mod 256 = 156 (0x9C), so 0x5A there proves that the edit reached the device.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(writes[0].block.data()), int(writes[0].block.size())),
             page->record);
    d->logout(false);
}

void TestRemoteParams::refusedQueryIsRepeated()
{
    // The device knows no records of this type yet.
    m_type = kUnseeded;
    std::unique_ptr<TQDevice> d = loggedIn({});
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), 0, 10000);
    RemoteConfigDialogBase dialog(d.get());
    RemoteSetWidget* body = dialog.body();
    body->pageButton(6)->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 t622 t650"));
    // A failed query leaves the page marked, which is what makes its next showing ask again.
    QVERIFY(body->needsQuery(6));

    // Seeds the running device, so the same login and the same dialog meet a query that now
    // succeeds.
    m_sim->device(0).params().set(devsim::ParamSeed{uint16_t(kUnseeded), patterned(kCertificateSize), {}, 0, {}, 0});
    // Page 0 is shown in between so that page 6 is left and shown anew.
    body->pageButton(0)->click();
    body->pageButton(6)->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 t622 t649"));
    QVERIFY(!body->needsQuery(6));
    d->logout(false);
}

QTEST_MAIN(TestRemoteParams)
#include "tst_remote_params.moc"
