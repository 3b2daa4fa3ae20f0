// A device that stalls (its answers to parameter requests come 20 s late)
// while a configuration page waits for it, through the real adapter: the
// dialog takes no second Save or Refresh meanwhile, a logout during the wait
// ends within the SDK's time-out and leaves the dialog whole, and closing the
// dialog during the wait ends at once, the late answer reaching no page.
// Offscreen, so that it runs under the address sanitizer too.
#include "ExamplePage.h"
#include "PageRoundTrip.h"
#include "RemoteConfigTestSupport.h"

#include <Dialog_TitleBar.h>
#include <PageExchange.h>
#include <RemoteConfigDialogBase.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQDevice.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr int kPage = 6;
constexpr int StallMs = 20000;
// The SDK's own time-out of a parameter request.
constexpr int SdkTimeoutMs = 25000;

void validQuality(ParamType, RecordBinder::Part part, int, QByteArray& record)
{
    if (part == RecordBinder::Part::Item)
        RecordBytes::write(record, 32, 1, 3);
}

} // namespace

class TestRemoteStall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void logoutWhileASaveWaits();
    void dialogClosedWhileARefreshWaits();

private:
    ExamplePage* start();

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestRemoteStall::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemotePageRegistry::add(QStringLiteral("LivePage"), [](const RemotePageContext& c) { return new FakePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NetworkPage"), [](const RemotePageContext& c) { return new ExamplePage(c.body); });
}

void TestRemoteStall::cleanupTestCase()
{
    RemotePageRegistry::remove(QStringLiteral("LivePage"));
    RemotePageRegistry::remove(QStringLiteral("NetworkPage"));
    m_environment.reset();
}

void TestRemoteStall::cleanup()
{
    m_trip.reset();
    QTRY_COMPARE_WITH_TIMEOUT(PageExchange::runningWorkers(), 0, SdkTimeoutMs + 5000);
}

ExamplePage* TestRemoteStall::start()
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"));
    QString why;
    ExamplePage* page = m_trip->start(&why) ? m_trip->show<ExamplePage>(kPage, 7, &why, validQuality) : nullptr;
    if (!page)
        qWarning() << why;
    return page;
}

void TestRemoteStall::logoutWhileASaveWaits()
{
    ExamplePage* page = start();
    QVERIFY(page);
    RemoteSetWidget* body = m_trip->body();
    m_trip->sim().faults().setReplyDelay(216, StallMs);
    pagetest::click(page->enabled);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    body->saveButton()->click();
    QVERIFY(body->waiting());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 Example, t652"));

    // Nothing more goes to the device while it waits.
    body->saveButton()->click();
    body->paramSetSlot();
    body->allParamSetSlot();
    body->brush();
    body->defaultParameter();

    // Once the write is on the device and its answer under way, a logout
    // waits for that answer, no longer than the SDK lets it take, and the
    // dialog stays whole.
    QTRY_COMPARE(m_trip->sim().params().writes().size(), size_t(1));
    QElapsedTimer logout;
    logout.start();
    m_trip->device()->logout(false);
    QVERIFY(logout.elapsed() < SdkTimeoutMs);
    QTRY_VERIFY(!body->waiting());
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.size(), size_t(1));
    QCOMPARE(writes[0].paramType, uint16_t(paramTypeNumber(ExamplePage::Type)));
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 Example t651, t652"));
    QCOMPARE(m_trip->onlyChanged(page->enabled), QString());
}

void TestRemoteStall::dialogClosedWhileARefreshWaits()
{
    QPointer<ExamplePage> page = start();
    QVERIFY(page);
    RemoteSetWidget* body = m_trip->body();
    m_trip->sim().faults().setReplyDelay(211, StallMs);
    body->refreshButton()->click();
    QVERIFY(body->waiting());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t612 Example, t652"));

    // The close goes at once, before the stalled answer could have come;
    // the late answer comes to nobody.
    QElapsedTimer closing;
    closing.start();
    emit m_trip->dialog()->titleBar()->closeRequest();
    m_trip->closeDialog();
    QVERIFY(closing.elapsed() < StallMs);
    QVERIFY(!page);
    QTRY_COMPARE_WITH_TIMEOUT(PageExchange::runningWorkers(), 0, SdkTimeoutMs + 5000);
    QCoreApplication::sendPostedEvents();
}

QTEST_MAIN(TestRemoteStall)
#include "tst_remote_stall.moc"
