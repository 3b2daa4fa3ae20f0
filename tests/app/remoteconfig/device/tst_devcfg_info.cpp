// The device information page: which rows an edition, language and device
// leave, the two formatted values and the cloud-ID filter as tables; the
// page opened from the dialog's tree against simulated devices, reading only.
#include <DeviceInfoRows.h>
#include <DevicePages.h>
#include <InFoPage.h>
#include <PageRoundTrip.h>

#include <RemotePageCatalog.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

constexpr int kInfo = RemotePageCatalog::InfoPage;
constexpr int kAnswerMs = 30000;

using Rows = QList<int>;

// Puts the device number at 40 and the cloud ID at 340. The ID overwrites as many bytes as it has,
// so the record keeps its size as long as the ID ends inside it. A negative number is stored by
// its bit pattern.
QByteArray infoRecord(const QByteArray& cloudId, qint32 number = 42)
{
    QByteArray r = ParamRecords::emptyRecord(InFoPage::RecordSize);
    RecordBytes::write(r, 40, 4, quint32(number));
    r.replace(340, cloudId.size(), cloudId);
    return r;
}

// The information record is the block of type 502 and has no items. aRefusedQueryDisablesThePage
// scripts its refusal for the same type.
devsim::ParamSeed infoSeed(const QByteArray& record)
{
    devsim::ParamSeed s;
    s.paramType = 502;
    s.block.assign(record.begin(), record.end());
    return s;
}

} // namespace

class TestDeviceInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void rowsRemovedByEditionAndDevice_data();
    void rowsRemovedByEditionAndDevice();
    void deviceNumberHasSixDigits_data();
    void deviceNumberHasSixDigits();
    void cloudIdFilter_data();
    void cloudIdFilter();

    void pageReadsTheDeviceAndNeverWrites_data();
    void pageReadsTheDeviceAndNeverWrites();
    void aRefusedCloudIdTakesTheRowForGood();
    void aRefusedQueryDisablesThePage();

private:
    InFoPage* open(const QString& preset);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceInfo::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

// Runs after each data row too. The trip goes before the shared edition flags are put back, so
// that no open page outlives its edition.
void TestDeviceInfo::cleanup()
{
    m_trip.reset();
    TQAppSettings::instance()->bool_support_company_Tivok = false;
    TQAppSettings::instance()->bool_support_company_Qelu = false;
}

// Row numbers are listed in ascending order, as the test sorts its result. Variants 2 and 3 take
// out 7 and 9 to 14, while 1 behaves like 0. In the Tivok rows bit 0x4 decides between row 14 and
// row 1: with it 14 goes, without it 1 goes. With both editions set the result is Tivok's.
void TestDeviceInfo::rowsRemovedByEditionAndDevice_data()
{
    QTest::addColumn<bool>("tivok");
    QTest::addColumn<bool>("qelu");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<int>("variant");
    QTest::addColumn<Rows>("removed");
    QTest::newRow("plain edition, older firmware") << false << false << false << 0u << 0 << Rows{9, 14};
    QTest::newRow("plain edition, variant 2") << false << false << false << 0u << 2 << Rows{7, 9, 10, 11, 12, 13, 14};
    QTest::newRow("plain edition, variant 3") << false << false << false << 0u << 3 << Rows{7, 9, 10, 11, 12, 13, 14};
    QTest::newRow("plain edition, variant 1") << false << false << false << 0u << 1 << Rows{9, 14};
    QTest::newRow("Tivok with capability 0x4") << true << false << false << 0x4u << 0 << Rows{2, 10, 14};
    QTest::newRow("Tivok without capability 0x4") << true << false << false << 0x8u << 2 << Rows{1, 2, 10};
    QTest::newRow("Qelu keeps 3-9, 11-13 and 15") << false << true << false << 0x4u << 2 << Rows{1, 2, 10, 14};
    QTest::newRow("Simplified Chinese never shows row 15") << false << false << true << 0u << 0 << Rows{9, 14, 15};
    QTest::newRow("Tivok before Qelu") << true << true << false << 0u << 0 << Rows{1, 2, 10};
}

void TestDeviceInfo::rowsRemovedByEditionAndDevice()
{
    QFETCH(bool, tivok);
    QFETCH(bool, qelu);
    QFETCH(bool, chinese);
    QFETCH(quint32, capability);
    QFETCH(int, variant);
    QFETCH(Rows, removed);
    DeviceInfoRows::Input in;
    in.tivok = tivok;
    in.qelu = qelu;
    in.simplifiedChinese = chinese;
    in.capability = capability;
    in.variant = variant;
    Rows got = DeviceInfoRows::removed(in).values();
    // The removed rows come from a set, whose values have no promised order, so they are sorted
    // before the comparison.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, removed);
}

// Zeros fill the number up to six characters and the sign counts as one of them: -5 gets four
// zeros, not five. A longer number is never cut.
void TestDeviceInfo::deviceNumberHasSixDigits_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("42") << 42 << "000042";
    QTest::newRow("-5") << -5 << "-00005";
    QTest::newRow("0") << 0 << "000000";
    QTest::newRow("seven digits stay whole") << 1234567 << "1234567";
}

void TestDeviceInfo::deviceNumberHasSixDigits()
{
    QFETCH(qint32, value);
    QFETCH(QString, shown);
    QCOMPARE(DeviceInfoRows::deviceNumber(value), shown);
}

// The ID must have 1 to 38 characters, all of them ASCII letters, digits or hyphens. The bytes C3
// A9 decode to a single letter, which is refused for not being ASCII.
void TestDeviceInfo::cloudIdFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::newRow("38 characters") << QString(38, 'a') << true;
    QTest::newRow("39 characters") << QString(39, 'a') << false;
    QTest::newRow("letters, digits and hyphens") << "AB-12-cd" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a space") << "AB 12" << false;
    QTest::newRow("an underscore") << "AB_12" << false;
    QTest::newRow("a dot") << "AB.12" << false;
    QTest::newRow("a letter outside ASCII") << QString::fromUtf8("AB\xc3\xa9") << false;
}

void TestDeviceInfo::cloudIdFilter()
{
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QCOMPARE(DeviceInfoRows::row15Passes(text), passes);
}

// Clicking the page's button in the dialog's tree starts the query; the page is handed out once
// the dialog no longer waits. Null means that the start, the wait or the cast to InFoPage failed.
InFoPage* TestDeviceInfo::open(const QString& preset)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    m_trip->body()->pageButton(kInfo)->click();
    if (!QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs))
        return nullptr;
    return qobject_cast<InFoPage*>(m_trip->body()->page(kInfo));
}

void TestDeviceInfo::pageReadsTheDeviceAndNeverWrites_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("dvr") << "dvr";
    QTest::newRow("nvr") << "nvr";
    QTest::newRow("ipc") << "ipc";
}

void TestDeviceInfo::pageReadsTheDeviceAndNeverWrites()
{
    QFETCH(QString, preset);
    InFoPage* page = open(preset);
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    QCOMPARE(page->field(1)->text(), QStringLiteral("000042"));
    QCOMPARE(page->field(2)->text(), QStringLiteral("test device"));
    QCOMPARE(page->field(11)->text(), QStringLiteral("t1484"));
    QCOMPARE(page->field(12)->text(), QString::number(page->channelCount));
    QVERIFY(page->rowShown(15));
    // The ID contains the channel count, so the expected text is built for each preset from what
    // the page has read.
    QCOMPARE(page->field(15)->text(), QStringLiteral("DEMO-%1-0042").arg(page->channelCount));
    QVERIFY(!page->rowShown(14));
    QVERIFY(page->field(14)->isHidden());
    // Asks whether the button would show if the dialog did, which does not depend on the dialog
    // being on screen.
    QVERIFY(!m_trip->body()->saveButton()->isVisibleTo(m_trip->body()));
    QCOMPARE(int(m_trip->sim().params().writes().size()), 0);
}

void TestDeviceInfo::aRefusedCloudIdTakesTheRowForGood()
{
    InFoPage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    QVERIFY(page->rowShown(15));
    // The order matters. The first ID has a space and is refused, which hides the row; the second
    // would pass the filter, yet the row must stay hidden on the same page.
    for (const QByteArray& id : {QByteArray("DEMO 42"), QByteArray("DEMO-42")}) {
        m_trip->sim().params().set(infoSeed(infoRecord(id)));
        m_trip->body()->refreshButton()->click();
        QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
        QVERIFY2(!page->rowShown(15), id.constData());
        QVERIFY(page->field(15)->isHidden());
    }
}

// Does not use open(), because the refusal has to be scripted between the start of the dialog and
// the click that sends the query.
void TestDeviceInfo::aRefusedQueryDisablesThePage()
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    m_trip->sim().params().script(502, {refusal});
    m_trip->body()->pageButton(kInfo)->click();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    auto* page = qobject_cast<InFoPage*>(m_trip->body()->page(kInfo));
    QVERIFY(page);
    QVERIFY(!page->isEnabled());
    // A refused page still counts as not yet read, and its fields stay empty.
    QVERIFY(m_trip->body()->needsQuery(kInfo));
    QCOMPARE(page->field(1)->text(), QString());
}

QTEST_MAIN(TestDeviceInfo)
#include "tst_devcfg_info.moc"
