// Who lives while a page waits for its device: the exchange's answers reach
// only pages that still live, an exchange (or a whole dialog) may go while
// its device call is under way, the handle is the one of the moment, and the
// dialog waits without taking a second Save, Refresh or page change. The
// device's calls are held by the test, so each case happens at a known
// point of the wait. Run under AddressSanitizer, these show any use of a
// freed page, exchange or dialog.
#include "ExamplePage.h"
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <PageExchange.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQDeviceCallGate.h>

#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

namespace {

// A device adapter whose parameter calls wait for the test's word. It
// answers with records of the example page's layout, each starting with its
// own size, as a device's answer hands them over.
class HeldAdapter : public FakeDeviceAdapter
{
public:
    int QueryParam(void* handle, const TQNetQueryParamParam* p) override
    {
        return held(handle, [p] {
            QByteArray block = ParamRecords::emptyRecord(ExamplePage::BlockSize);
            if (p->paramCallback)
                p->paramCallback(block.data(), p->userParam);
            for (int i = 0; i < 4 && p->itemCallback; ++i) {
                QByteArray item = ParamRecords::emptyRecord(ExamplePage::ItemSize);
                RecordBytes::write(item, 5, 1, 1); // the example page's resolution
                p->itemCallback(item.data(), p->userParam);
            }
        });
    }
    int QueryDefaultParam(void* handle, const TQNetQueryParamParam* p) override { return QueryParam(handle, p); }
    int SetParam(void* handle, const TQNetSetParamParam*) override
    {
        return held(handle, [] {});
    }

    // Calls wait until let(); the next `refusals` calls then fail.
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    void let(int refusals = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_refusals = refusals;
        m_wake.notify_all();
    }
    int entered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entered;
    }
    int left() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_left;
    }
    QVector<void*> handles() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handles;
    }

private:
    template <class Answer>
    int held(void* handle, Answer answer)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entered;
        m_handles.append(handle);
        m_wake.wait(lock, [this] { return m_open; });
        const bool refuse = m_refusals > 0;
        if (refuse)
            --m_refusals;
        ++m_left;
        lock.unlock();
        if (refuse)
            return 1;
        answer();
        return 0;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = true;
    int m_refusals = 0;
    int m_entered = 0;
    int m_left = 0;
    QVector<void*> m_handles;
};

// A page stand-in whose continuation touches it.
struct Asker : QObject
{
    int answers = 0;
};

ParamRequest query()
{
    ParamRecords r(ParamType::Network, ParamRecords::blockOnly(16));
    return r.query(false);
}

void* handle(quintptr n)
{
    return reinterpret_cast<void*>(n);
}

} // namespace

class TestRemoteExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void answersInTheOrderAsked();
    void answerForAGonePageIsDropped();
    void exchangeGoesWhileTheDeviceAnswers();
    void handleOfTheMoment();
    void withoutADeviceNothingIsAsked();
    void endingsReachTheDeviceAfterTheExchangeWent();
    void asideTheDialogDoesNotWait();
    void detachedRunsInsideTheGate();

    void dialogWaitsForItsFirstPage();
    void noSecondSaveWhileSaving();
    void closingTheDialogDuringAWait();
    void newLoginDuringAWait();
    void statusAfterAWait_data();
    void statusAfterAWait();

private:
    void openDialog();
    ExamplePage* shown(int index) const
    {
        return qobject_cast<ExamplePage*>(m_dialog->body()->page(index));
    }

    ModelTestDb* m_db = nullptr;
    Model_ServiceLocator* m_locator = nullptr;
    NumberedTexts* m_texts = nullptr;
    HeldAdapter* m_adapter = nullptr;
    RecordingHub* m_hub = nullptr;
    std::unique_ptr<TQDevice> m_device;
    std::unique_ptr<RemoteConfigDialogBase> m_dialog;
};

void TestRemoteExchange::initTestCase()
{
    m_db = new ModelTestDb;
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    m_texts = new NumberedTexts;
    for (const char* name : {"LivePage", "NetworkPage"})
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) {
            return new ExamplePage(c.body);
        });
}

void TestRemoteExchange::cleanupTestCase()
{
    for (const char* name : {"LivePage", "NetworkPage"})
        RemotePageRegistry::remove(QString::fromLatin1(name));
    delete m_texts;
    delete m_locator;
    delete m_db;
}

void TestRemoteExchange::init()
{
    m_adapter = new HeldAdapter;
    TQSeam<TQDeviceAdapter>::add(m_adapter);
    m_hub = new RecordingHub;
}

void TestRemoteExchange::cleanup()
{
    m_adapter->let();
    m_dialog.reset();
    m_device.reset();
    // Every worker has left the adapter before it goes.
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
    delete m_hub;
    TQSeam<TQDeviceAdapter>::remove(m_adapter);
    delete m_adapter;
}

void TestRemoteExchange::answersInTheOrderAsked()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    QStringList seen;
    {
        PageExchange exchange(gate, m_adapter);
        QSignalSpy busy(&exchange, &PageExchange::busyChanged);
        Asker asker;
        m_adapter->hold();
        exchange.run(&asker, {query()}, [&](const PageExchange::Replies& r) { seen << QStringLiteral("a%1").arg(r[0].result); });
        exchange.run(&asker, {query(), query()}, [&](const PageExchange::Replies& r) {
            seen << QStringLiteral("b%1%2").arg(r[0].result).arg(r[1].result);
        });
        QVERIFY(exchange.busy());
        QCOMPARE(busy.size(), 1);
        QTRY_COMPARE(m_adapter->entered(), 1); // one after another
        m_adapter->let();
        QTRY_VERIFY(!exchange.busy());
        QCOMPARE(seen, (QStringList{"a0", "b00"}));
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        QCOMPARE(m_adapter->entered(), 3);
    }
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
}

void TestRemoteExchange::answerForAGonePageIsDropped()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    PageExchange exchange(gate, m_adapter);
    auto* page = new Asker;
    Asker stays;
    m_adapter->hold();
    exchange.run(page, {query()}, [page](const PageExchange::Replies&) { ++page->answers; });
    exchange.run(&stays, {query()}, [&stays](const PageExchange::Replies&) { ++stays.answers; });
    QTRY_COMPARE(m_adapter->entered(), 1);
    delete page;
    m_adapter->let();
    QTRY_COMPARE(stays.answers, 1);
    QVERIFY(!exchange.busy());
}

void TestRemoteExchange::exchangeGoesWhileTheDeviceAnswers()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    auto* exchange = new PageExchange(gate, m_adapter);
    Asker asker;
    m_adapter->hold();
    exchange->run(&asker, {query()}, [&asker](const PageExchange::Replies&) { ++asker.answers; });
    exchange->run(&asker, {query()}, [&asker](const PageExchange::Replies&) { ++asker.answers; });
    QTRY_COMPARE(m_adapter->entered(), 1);
    delete exchange; // the call under way is not waited for
    m_adapter->let();
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(asker.answers, 0);
    QCOMPARE(m_adapter->entered(), 1); // what waited behind it was dropped
}

void TestRemoteExchange::handleOfTheMoment()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    PageExchange exchange(gate, m_adapter);
    Asker asker;
    QVector<int> results;
    auto ask = [&] {
        exchange.run(&asker, {query()}, [&](const PageExchange::Replies& r) { results << r[0].result; });
        QTRY_VERIFY(!exchange.busy());
    };
    ask();
    gate->closeAndWait(); // logged out
    ask();
    gate->open(handle(0x20)); // a new login
    ask();
    QCOMPARE(results, (QVector<int>{0, 1, 0}));
    QCOMPARE(m_adapter->handles(), (QVector<void*>{handle(0x10), handle(0x20)}));
}

void TestRemoteExchange::withoutADeviceNothingIsAsked()
{
    PageExchange exchange(nullptr, nullptr);
    Asker asker;
    int result = -5;
    exchange.run(&asker, {query()}, [&](const PageExchange::Replies& r) { result = r[0].result; });
    QTRY_COMPARE(result, 1);
    QCOMPARE(m_adapter->entered(), 0);
}

void TestRemoteExchange::openDialog()
{
    m_adapter->loginReply = deviceReply(0x54510000, 0x00010300, 4).byteAt(0x78, 1).bytes();
    m_device = std::make_unique<TQDevice>();
    m_device->User = QStringLiteral("admin");
    m_device->ChannelNum = 4;
    m_device->login();
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    m_dialog = std::make_unique<RemoteConfigDialogBase>(m_device.get());
}

void TestRemoteExchange::endingsReachTheDeviceAfterTheExchangeWent()
{
    // A withdrawal asked for as the dialog goes runs after what was asked
    // before it, also once the exchange is gone; ordinary work waiting
    // behind the call under way is dropped.
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    auto* exchange = new PageExchange(gate, m_adapter);
    Asker asker;
    QStringList ran;
    std::mutex ranMutex;
    auto note = [&](const char* what) {
        return [&ran, &ranMutex, what](void* h, TQDeviceAdapter&) {
            std::lock_guard<std::mutex> lock(ranMutex);
            ran << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(quintptr(h), 0, 16);
        };
    };
    m_adapter->hold();
    exchange->run(&asker, {query()}, [&asker](const PageExchange::Replies&) { ++asker.answers; });
    exchange->run(&asker, note("dropped"), [&asker] { ++asker.answers; });
    exchange->runToEnd(note("ending"));
    QSignalSpy busy(exchange, &PageExchange::busyChanged);
    exchange->runToEnd(note("second ending"));
    QCOMPARE(busy.size(), 0); // nobody waits for an ending
    QTRY_COMPARE(m_adapter->entered(), 1);
    delete exchange;
    m_adapter->let();
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(asker.answers, 0);
    std::lock_guard<std::mutex> lock(ranMutex);
    QCOMPARE(ran, (QStringList{"ending 10", "second ending 10"}));
}

void TestRemoteExchange::asideTheDialogDoesNotWait()
{
    // A test's request: in order with the rest, answered while its asker
    // lives, and the dialog is not made to wait for it.
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    PageExchange exchange(gate, m_adapter);
    QSignalSpy busy(&exchange, &PageExchange::busyChanged);
    Asker asker;
    auto* gone = new Asker;
    QStringList order;
    m_adapter->hold();
    exchange.run(&asker, {query()}, [&](const PageExchange::Replies&) { order << QStringLiteral("query"); });
    exchange.runAside(&asker, [](void*, TQDeviceAdapter&) {}, [&] { order << QStringLiteral("aside"); });
    exchange.runAside(gone, [](void*, TQDeviceAdapter&) {}, [gone] { ++gone->answers; });
    delete gone;
    QCOMPARE(busy.size(), 1);
    m_adapter->let();
    QTRY_COMPARE(order, (QStringList{"query", "aside"}));
    QCOMPARE(busy.size(), 2);
    QVERIFY(!exchange.busy());

    // Alone, it changes nothing of the dialog's wait.
    exchange.runAside(&asker, [](void*, TQDeviceAdapter&) {}, [&] { order << QStringLiteral("alone"); });
    QVERIFY(!exchange.busy());
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(busy.size(), 2);
}

void TestRemoteExchange::detachedRunsInsideTheGate()
{
    // Work that outlives its dialog (a transfer's stop) gets the handle of
    // the moment, and a logout waits for it as for any call.
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(handle(0x10));
    PageExchange::Detached detached;
    {
        PageExchange exchange(gate, m_adapter);
        detached = exchange.detached();
    }
    QVERIFY(detached.valid());
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    std::atomic<quintptr> seen{0};
    detached.run([&seen, released](void* h, TQDeviceAdapter&) {
        seen = quintptr(h);
        released.wait();
    });
    QTRY_COMPARE(quintptr(seen), quintptr(0x10));
    auto logout = std::async(std::launch::async, [gate] { gate->closeAndWait(); });
    QVERIFY(logout.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout);
    release->set_value();
    QVERIFY(logout.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);

    // Logged out: the work runs with no handle.
    seen = 1;
    detached.run([&seen](void* h, TQDeviceAdapter&) { seen = quintptr(h); });
    QTRY_COMPARE(quintptr(seen), quintptr(0));
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
    // Without a device nothing runs.
    PageExchange::Detached none;
    QVERIFY(!none.valid());
}

void TestRemoteExchange::dialogWaitsForItsFirstPage()
{
    m_adapter->hold();
    openDialog();
    RemoteSetWidget* body = m_dialog->body();
    QTRY_COMPARE(m_adapter->entered(), 1);
    QVERIFY(body->waiting());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 t615, t652"));
    QVERIFY(!body->refreshButton()->isEnabled());
    QVERIFY(!body->pageButton(6)->isEnabled());

    // Nothing else goes to the device meanwhile, whatever asks.
    body->brush();
    body->paramSetSlot();
    body->allParamSetSlot();
    body->defaultParameter();
    body->pageButton(6)->click();
    QVERIFY(!body->page(6));
    QVERIFY(!body->pageButton(6)->isChecked());

    m_adapter->let();
    QTRY_VERIFY(!body->waiting());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 t615 t649"));
    QCOMPARE(m_adapter->entered(), 1);
    QVERIFY(body->refreshButton()->isEnabled());
    QCOMPARE(shown(0)->resolution->currentIndex(), 1);
    QVERIFY(body->edits().listening());
}

void TestRemoteExchange::noSecondSaveWhileSaving()
{
    openDialog();
    RemoteSetWidget* body = m_dialog->body();
    QTRY_VERIFY(!body->waiting());
    ExamplePage* page = shown(0);
    page->resolution->setCurrentIndex(2);
    emit page->resolution->activated(2);
    QTRY_VERIFY(body->saveButton()->isEnabled());
    m_adapter->hold();
    const int before = m_adapter->entered();
    body->saveButton()->click();
    QTRY_COMPARE(m_adapter->entered(), before + 1);
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 Example, t652"));
    body->paramSetSlot();
    body->saveButton()->click();
    m_adapter->let();
    QTRY_VERIFY(!body->waiting());
    QCOMPARE(m_adapter->entered(), before + 1);
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 Example t651, t652"));
}

void TestRemoteExchange::closingTheDialogDuringAWait()
{
    m_adapter->hold();
    openDialog();
    QTRY_COMPARE(m_adapter->entered(), 1);
    QPointer<ExamplePage> page = shown(0);
    QVERIFY(page);
    // The title bar's close: the dialog ends and goes while the device
    // still answers.
    m_dialog->doCloseDialog();
    m_dialog.reset();
    QVERIFY(!page);
    m_adapter->let();
    QTRY_COMPARE(PageExchange::runningWorkers(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_adapter->left(), 1);
}

void TestRemoteExchange::newLoginDuringAWait()
{
    // The first query fails while the session logs in again: once the
    // answer came, the page is shown again and queried anew.
    m_adapter->hold();
    openDialog();
    RemoteSetWidget* body = m_dialog->body();
    QTRY_COMPARE(m_adapter->entered(), 1);
    FakeDeviceAdapter::postStatus(m_device.get(), 101);
    QCOMPARE(m_adapter->entered(), 1);
    m_adapter->let(1);
    QTRY_COMPARE(m_adapter->entered(), 2);
    QTRY_VERIFY(!body->waiting());
    QVERIFY(!body->needsQuery(0));
    QCOMPARE(body->currentIndex(), 0);
}

void TestRemoteExchange::statusAfterAWait_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");
    // Nothing came meanwhile: the line shows again what it showed before.
    QTest::newRow("no answer yet") << QString() << "t648 t615 t649";
    // The answer's own event overtook the exchange's end: it stays.
    QTest::newRow("answer came first") << "Query Log Success" << "Query Log Success";
}

void TestRemoteExchange::statusAfterAWait()
{
    QFETCH(QString, answer);
    QFETCH(QString, after);
    openDialog();
    RemoteSetWidget* body = m_dialog->body();
    QTRY_VERIFY(!body->waiting());
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    body->exchange()->run(shown(0), [released](void*, TQDeviceAdapter&) { released.wait(); }, [] {});
    QVERIFY(body->waiting());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t652"));
    if (!answer.isEmpty())
        body->statusLabel()->setText(answer);
    release->set_value();
    QTRY_VERIFY(!body->waiting());
    QCOMPARE(body->statusLabel()->text(), after);
}

QTEST_MAIN(TestRemoteExchange)
#include "tst_remote_exchange.moc"
