// The analysis schedule page (33) against simulated recorders through the
// real adapter: the board edits the shown channel's week of the chosen
// analysis, bits of other analyses and the unshown row stay, the copy
// touches only the channels checked, Default offers Save, a refused query
// disables the page, and the page is offered only with the analysis bit and
// variant 2.
#include <AnalysisPages.h>
#include <NewDVRSchedulePage.h>

#include <PageRoundTrip.h>
#include <RemoteConfigDialogBase.h>
#include <ParamType.h>
#include <RemoteSetWidget.h>
#include <ScheduleBoard.h>
#include <TqComboBox.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The tests that open the page add their own offset to this, so each works on differently seeded
// records.
constexpr quint32 kSeed = 5850;
constexpr int kPage = 33;

using Configure = std::function<void(devsim::DeviceConfig&)>;

// The lambda captures by value because it runs later, inside the round trip, when these arguments
// are gone.
Configure analysisDevice(int channels = 4, int variant = 2, bool bit = true)
{
    return [=](devsim::DeviceConfig& c) {
        c.profile.channels = uint8_t(channels);
        // Without the bit nothing is poked at 416, so the profile's own value stands there.
        if (bit)
            c.profile.pokes[416] = 0x08;
        c.profile.pokes[234] = uint8_t(variant);
    };
}

QByteArray toBytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Sends the event synchronously, so the widget has handled it on return. As in real Qt events, a
// move names no button but still reports the left one as held, and a release reports none held.
void mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Aims at the middle of the cell so rounding cannot reach a neighbour: with cells 10 wide and 24
// high, day 2, half 20 gives (205, 60). The board must already have its laid-out size.
void clickCell(ScheduleBoard* b, int day, int half)
{
    const QPoint at(int((half + 0.5f) * b->cellWidth()), int((day + 0.5f) * b->rowHeight()));
    mouse(b, QEvent::MouseButtonPress, at);
    mouse(b, QEvent::MouseButtonRelease, at);
}

} // namespace

// Lets the std::function type be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Configure)

class TestAnalysisSchedulePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cellTogglesTheChosenAnalysisOnly_data();
    void cellTogglesTheChosenAnalysisOnly();
    void untouchedSavedGivesTheRecordsBack();
    void copyTouchesTheCheckedChannelsOnly();
    void defaultOffersSaveAndARefusedQueryDisables();
    void offeredWithTheBitAndVariant2_data();
    void offeredWithTheBitAndVariant2();

private:
    NewDVRSchedulePage* start(quint32 seed, Configure configure = analysisDevice());
    bool settled();
    QByteArray writtenItem(int n) const;

    // Declared before m_trip so that it is destroyed after it.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestAnalysisSchedulePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AnalysisPages::install();
}

// Qt Test calls this after every row, also when a QVERIFY has left the test early, so no simulated
// recorder carries over to the next row.
void TestAnalysisSchedulePage::cleanup()
{
    m_trip.reset();
}

// Runs the event loop until the body stops waiting and gives false after 30 seconds, so callers
// wrap it in QVERIFY.
bool TestAnalysisSchedulePage::settled()
{
    return QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, 30000);
}

QByteArray TestAnalysisSchedulePage::writtenItem(int n) const
{
    const auto writes = m_trip->sim().params().writes();
    // The empty check must come first, as back() on an empty list is undefined. No write, or an
    // index past the last item, gives an empty array.
    if (writes.empty() || size_t(n) >= writes.back().items.size())
        return {};
    return toBytes(writes.back().items[size_t(n)]);
}

// Replaces any earlier trip, then connects and shows the page. On failure it logs the reason and
// returns null, so callers check the pointer before using it.
NewDVRSchedulePage* TestAnalysisSchedulePage::start(quint32 seed, Configure configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr", std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    auto* page = m_trip->show<NewDVRSchedulePage>(kPage, seed, &why);
    if (!page)
        qWarning() << why;
    return page;
}

void TestAnalysisSchedulePage::cellTogglesTheChosenAnalysisOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channel");
    // kind is both the index of the analysis button and its bit number in a cell's byte; channel
    // counts from 0.
    QTest::newRow("tripwire on channel 1") << 0 << 0;
    QTest::newRow("abnormal video on channel 1") << 1 << 0;
    QTest::newRow("object left on channel 3") << 2 << 2;
}

void TestAnalysisSchedulePage::cellTogglesTheChosenAnalysisOnly()
{
    QFETCH(int, kind);
    QFETCH(int, channel);
    NewDVRSchedulePage* p = start(kSeed);
    QVERIFY(p);
    p->channels->setCurrentIndex(channel);
    p->kinds[kind]->click();
    // The board hits cells by its laid-out size.
    m_trip->dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_trip->dialog()));
    ScheduleBoard* board = p->frame->board();
    // Being exposed does not prove the board is laid out; clickCell() would miss with cell sizes
    // still near zero.
    QVERIFY(QTest::qWaitFor([board] { return board->cellWidth() > 1 && board->rowHeight() > 1; }, 5000));
    clickCell(board, 2, 20);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QByteArray expected = m_trip->seededItem(ParamType::AnalysisSchedule, channel);
    // One byte per cell, 48 cells a day: day 2, half 20 is 2 * 48 + 20 = 116 bytes into the week.
    const int at = NewDVRSchedulePage::WeekAt + 2 * 48 + 20;
    // XOR expects a flip whichever way the seed left the bit; kind 2 flips 0x04 and leaves the
    // other analyses' bits alone.
    expected[at] = char(quint8(expected[at]) ^ (1u << kind));
    QCOMPARE(pagetest::differences(expected, writtenItem(channel), {}), QString());
    for (int n = 0; n < 4; ++n)
        if (n != channel)
            QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::AnalysisSchedule, n), writtenItem(n), {}),
                     QString());
}

void TestAnalysisSchedulePage::untouchedSavedGivesTheRecordsBack()
{
    NewDVRSchedulePage* p = start(kSeed + 1);
    QVERIFY(p);
    p->channels->setCurrentIndex(1);
    // Nothing was edited, and click() does nothing on a disabled button, so Save is enabled by
    // hand.
    m_trip->body()->saveButton()->setEnabled(true);
    m_trip->body()->saveButton()->click();
    QVERIFY(settled());
    QCOMPARE(m_trip->unchanged(), QString());
}

void TestAnalysisSchedulePage::copyTouchesTheCheckedChannelsOnly()
{
    // From channel 3 to 1 and 40 of a 40-channel recorder: records 0 and 39
    // take bytes 8-391, no other record changes.
    NewDVRSchedulePage* p = start(kSeed + 2, analysisDevice(40));
    QVERIFY(p);
    QCOMPARE(p->channels->count(), 40);
    p->channels->setCurrentIndex(2);
    // The targets are channel indexes, so 0 and 39 are channels 1 and 40.
    QVERIFY(pagetest::copyTo(p->copyButton, p->copyDialog(), {0, 39}));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray from = m_trip->seededItem(ParamType::AnalysisSchedule, 2);
    for (int n = 0; n < 40; ++n) {
        QByteArray expected = m_trip->seededItem(ParamType::AnalysisSchedule, n);
        // The first 8 bytes stay the target's own; everything after them comes from channel 3.
        if (n == 0 || n == 39)
            expected = expected.left(8) + from.mid(8);
        QCOMPARE(pagetest::differences(expected, writtenItem(n), {}), QString());
    }
}

void TestAnalysisSchedulePage::defaultOffersSaveAndARefusedQueryDisables()
{
    NewDVRSchedulePage* p = start(kSeed + 3);
    QVERIFY(p);
    RemoteSetWidget* body = m_trip->body();
    body->defaultButton()->click();
    QVERIFY(settled());
    QTRY_VERIFY(body->saveButton()->isEnabled());
    // Set only after Default has settled, so that the refusal meets the refresh below and not the
    // earlier query.
    m_trip->sim().faults().setRefusal(211, 1);
    body->refreshButton()->click();
    QVERIFY(settled());
    QVERIFY(!p->isEnabled());
}

void TestAnalysisSchedulePage::offeredWithTheBitAndVariant2_data()
{
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<bool>("offered");
    QTest::newRow("analysis bit and variant 2") << analysisDevice(4, 2) << true;
    QTest::newRow("variant 3") << analysisDevice(4, 3) << false;
    QTest::newRow("no analysis bit") << analysisDevice(4, 2, false) << false;
}

void TestAnalysisSchedulePage::offeredWithTheBitAndVariant2()
{
    QFETCH(Configure, configure);
    QFETCH(bool, offered);
    // Builds the trip directly instead of through start(), which would also try to show the page,
    // and two rows expect it not to be offered.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr", configure);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    // The dialog is never shown here, so isVisible() would be false for every button; isHidden()
    // tells whether this one was hidden explicitly.
    QCOMPARE(!m_trip->body()->pageButton(kPage)->isHidden(), offered);
}

QTEST_MAIN(TestAnalysisSchedulePage)
#include "tst_analysis_schedule_page.moc"
