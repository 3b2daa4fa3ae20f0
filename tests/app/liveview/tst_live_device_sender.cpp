// The live view's sender of device requests with a device that takes its
// time: the GUI thread goes on while a request waits, requests go out in the
// order they came, PTZ requests are never dropped or merged, keyed requests
// stand for the ones of their key still waiting, and a session that ends
// fails what waits.
#include <LiveAdapter.h>
#include <LiveDeviceSender.h>

#include <TQDeviceCallGate.h>

#include <QtTest>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void* const Handle = reinterpret_cast<void*>(0x5150);

// An adapter whose PTZ sends wait while it is held, as on a device that
// stopped reading; it notes each send (command, handle) in order.
class SlowAdapter : public LiveAdapter
{
public:
    int ptzControl(void* handle, uint32_t command, const PTZControlReq*) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_wake.notify_all();
        m_wake.wait(lock, [this] { return !m_held; });
        m_sent.append(command);
        m_handles.append(handle);
        return 0;
    }
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
        m_entered = false;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        m_wake.notify_all();
    }
    // Waits for the worker to be inside a send.
    bool waitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    QList<uint32_t> sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    QList<void*> handles()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handles;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false;
    bool m_entered = false;
    QList<uint32_t> m_sent;
    QList<void*> m_handles;
};

// A request that sends command as a PTZ message; key as given; its outcome
// is appended to outcomes.
LiveDeviceSender::Request ptz(uint32_t command, QObject* context, QList<QPair<uint32_t, bool>>* outcomes,
                              const QString& key = QString())
{
    LiveDeviceSender::Request r;
    r.key = key;
    r.send = [command](LiveAdapter& adapter, void* handle) {
        PTZControlReq req{};
        return adapter.ptzControl(handle, command, &req) == 0;
    };
    r.context = context;
    r.done = [command, outcomes](bool sent) { outcomes->append({command, sent}); };
    return r;
}

} // namespace

class TestLiveDeviceSender : public QObject
{
    Q_OBJECT

private slots:
    void requestsKeepTheirOrderBehindASlowDevice_data();
    void requestsKeepTheirOrderBehindASlowDevice();
    void endedSessionFailsWhatWaits();
    void outcomesGoOnlyToLiveContexts();
};

void TestLiveDeviceSender::requestsKeepTheirOrderBehindASlowDevice_data()
{
    QTest::addColumn<QStringList>("posted");   // "command" or "command:key", the first waits on the device
    QTest::addColumn<QList<uint32_t>>("sent"); // in the device's order
    QTest::addColumn<QList<uint32_t>>("superseded");

    // PTZ start (1) and stop (2) pairs: nothing merged, nothing reordered.
    QTest::newRow("start and stop pairs") << QStringList{"1", "2", "1", "2", "1", "2"}
                                          << QList<uint32_t>{1, 2, 1, 2, 1, 2} << QList<uint32_t>{};
    QTest::newRow("the same key twice in a row is still every PTZ key")
        << QStringList{"7", "7", "7"} << QList<uint32_t>{7, 7, 7} << QList<uint32_t>{};
    // Reports of a page (keyed): the newest stands for those still waiting,
    // in the place of the first of them.
    QTest::newRow("newest report wins") << QStringList{"1", "40:report", "41:report", "42:report"}
                                        << QList<uint32_t>{1, 42} << QList<uint32_t>{40, 41};
    QTest::newRow("a report keeps its place among PTZ keys")
        << QStringList{"1", "40:report", "2", "41:report", "3"} << QList<uint32_t>{1, 41, 2, 3}
        << QList<uint32_t>{40};
    QTest::newRow("keys apart do not merge") << QStringList{"1", "40:report", "50:status", "41:report"}
                                             << QList<uint32_t>{1, 41, 50} << QList<uint32_t>{40};
}

void TestLiveDeviceSender::requestsKeepTheirOrderBehindASlowDevice()
{
    QFETCH(QStringList, posted);
    QFETCH(QList<uint32_t>, sent);
    QFETCH(QList<uint32_t>, superseded);
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(Handle);
    SlowAdapter adapter;
    LiveDeviceSender sender(gate, &adapter);
    QList<QPair<uint32_t, bool>> outcomes;
    adapter.hold();
    for (const QString& p : posted) {
        const QStringList parts = p.split(QLatin1Char(':'));
        sender.post(ptz(parts.at(0).toUInt(), &sender, &outcomes, parts.value(1)));
        // Posting returned while the device is held: the GUI thread is free.
        if (&p == &posted.first())
            QVERIFY(adapter.waitEntered());
    }
    QVERIFY(!sender.idle());
    QVERIFY(adapter.sent().isEmpty());
    adapter.release();
    QTRY_VERIFY(sender.idle());
    QCOMPARE(adapter.sent(), sent);
    QVERIFY(std::all_of(adapter.handles().cbegin(), adapter.handles().cend(),
                        [](void* h) { return h == Handle; }));
    QList<uint32_t> failed, done;
    for (const auto& o : outcomes)
        (o.second ? done : failed).append(o.first);
    QCOMPARE(failed, superseded);
    QCOMPARE(done, sent);
}

void TestLiveDeviceSender::endedSessionFailsWhatWaits()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    SlowAdapter adapter;
    LiveDeviceSender sender(gate, &adapter);
    QList<QPair<uint32_t, bool>> outcomes;
    // Never logged in: nothing goes out, and everyone hears so.
    sender.post(ptz(1, &sender, &outcomes));
    sender.post(ptz(2, &sender, &outcomes));
    QTRY_VERIFY(sender.idle());
    QVERIFY(adapter.sent().isEmpty());
    QCOMPARE(outcomes, (QList<QPair<uint32_t, bool>>{{1, false}, {2, false}}));

    // A session that ends while a request waits on the device: the logout
    // waits for that one, and what waited behind it finds the gate closed.
    gate->open(Handle);
    outcomes.clear();
    adapter.hold();
    sender.post(ptz(3, &sender, &outcomes));
    QVERIFY(adapter.waitEntered());
    sender.post(ptz(4, &sender, &outcomes));
    sender.post(ptz(5, &sender, &outcomes));
    std::thread logout([gate] { gate->closeAndWait(); });
    adapter.release();
    logout.join();
    QTRY_VERIFY(sender.idle());
    QCOMPARE(adapter.sent(), QList<uint32_t>{3});
    QCOMPARE(outcomes, (QList<QPair<uint32_t, bool>>{{3, true}, {4, false}, {5, false}}));
}

void TestLiveDeviceSender::outcomesGoOnlyToLiveContexts()
{
    auto gate = std::make_shared<TQDeviceCallGate>();
    gate->open(Handle);
    SlowAdapter adapter;
    QList<QPair<uint32_t, bool>> outcomes;
    {
        LiveDeviceSender sender(gate, &adapter);
        auto* context = new QObject;
        adapter.hold();
        sender.post(ptz(1, context, &outcomes));
        QVERIFY(adapter.waitEntered());
        sender.post(ptz(2, context, &outcomes));
        delete context; // the tile or panel that asked went
        adapter.release();
        QTRY_VERIFY(sender.idle());
        QCOMPARE(adapter.sent(), (QList<uint32_t>{1, 2}));
        QVERIFY(outcomes.isEmpty());

        // The sender goes while a request is under way: that one ends, the
        // rest is dropped, and nobody hears of either.
        adapter.hold();
        sender.post(ptz(3, &sender, &outcomes));
        QVERIFY(adapter.waitEntered());
        sender.post(ptz(4, &sender, &outcomes));
        adapter.release();
    }
    QCOMPARE(adapter.sent(), (QList<uint32_t>{1, 2, 3}));
    QVERIFY(outcomes.isEmpty());
}

QTEST_MAIN(TestLiveDeviceSender)
#include "tst_live_device_sender.moc"
