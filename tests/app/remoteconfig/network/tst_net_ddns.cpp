// The DDNS page: the providers the device's masks offer, their suffixes and
// the editions' own, the device-ID rows, the test's request and the ID
// answer (tables without a window); each control writes its own bytes and
// no others; and through the dialog on a simulated recorder: the provider
// list before and after the first read by edition, the test's answer, the
// ID request with and without a password on the device's first user, the
// host and ID texts kept across provider changes, the ID saved at its own
// field, and a test's answer across closing and reopening the dialog.
#include "NetPageFixture.h"

#include <DDNSPage.h>
#include <DdnsRules.h>
#include <Email_And_EmailSchedulePage.h>
#include <RemoteNetworkPages.h>

#include <ChangeControls.h>
#include <Model_ServiceLocator.h>
#include <ParamType.h>
#include <TQAppSettings.h>

#include <QPushButton>

using namespace nettest;

namespace {

// The ID answer: the ID in a 36-byte field, then its result code.
QByteArray idReply(const QByteArray& id)
{
    QByteArray answer = id;
    // Padding brings the ID to 36 bytes, so "NEWID42" (7 bytes) gets 29 zeros and the four code
    // bytes after it make 40 in all. A longer ID would get no padding and would not be cut, so the
    // IDs passed here must stay within 36 bytes.
    answer.append(QByteArray(36 - answer.size(), '\0'));
    answer.append(QByteArray::fromHex("00000000"));
    return answer;
}

constexpr quint32 kDdnsSeed = 7112;
// The DDNS page's index in the dialog, used both for its button and for the page itself.
constexpr int kDdns = 12;
// Bit n offers provider n, so bits 4, 7, 8 and 18 give 0x40190. The expected lists of four entries
// below depend on this value.
constexpr quint32 kDdnsMask = (1u << 4) | (1u << 7) | (1u << 8) | (1u << 18);

// The record as a device keeps it: providers 4, 7, 8 and 18 offered, the
// given one chosen, an ID of its own; with a device ID, that and its
// registration state.
pagetest::PageRoundTrip::Fix ddnsRecord(int provider, const QByteArray& id = "DEMO0001",
                                       const QByteArray& deviceId = QByteArray(), int registered = 0)
{
    // The captures are copies because the fixture calls this function after ddnsRecord() has
    // returned. It may be handed records of other types too, and those are left as they are.
    return [provider, id, deviceId, registered](ParamType t, RecordBinder::Part, int, QByteArray& r) {
        if (t != ParamType::Ddns)
            return;
        RecordBytes::write(r, 112, 4, kDdnsMask);
        // The second mask offers providers 32 and up. Clearing it leaves the choice of providers
        // to the first mask alone.
        RecordBytes::write(r, 168, 4, 0);
        // The chosen provider is one byte at 116. The saving tests read it back from the same
        // place.
        r[116] = char(provider);
        r[117] = 1;
        // At most 11 bytes are taken, so the 12-byte field at 120 ends in at least one NUL.
        // "DEMO0001" fills 8 bytes and is followed by 4 zeros.
        QByteArray field = id.left(11);
        field.append(QByteArray(12 - field.size(), '\0'));
        r.replace(120, 12, field);
        // The test is for a null array, not an empty one. Without the argument, bytes 118 and 132
        // to 167 stay as seeded, while an empty but non-null ID goes on and clears the field.
        if (deviceId.isNull())
            return;
        // The same rule as for the ID, in a 36-byte field: 35 bytes at most and a closing NUL. The
        // field runs from 132 to 167, right up to the second mask at 168.
        QByteArray device = deviceId.left(35);
        device.append(QByteArray(36 - device.size(), '\0'));
        r.replace(132, 36, device);
        r[118] = char(registered);
    };
}

// The editions by name, as the rows of the tables give them.
void setDdnsEditions(const QStringList& editions, bool on = true)
{
    // These settings outlive a single test, so what is switched on here stays on until cleanup()
    // switches it off.
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    // Pointers to members tie each name to its flag, so the tables can name editions as plain
    // strings. The name "shared" stands for the neutral flag.
    const std::pair<const char*, bool TQAppSettings::*> flags[] = {
        {"pekro", &TQAppSettings::bool_support_company_pekro}, {"Tivok", &TQAppSettings::bool_support_company_Tivok},
        {"Qelu", &TQAppSettings::bool_support_company_Qelu},   {"ZUQ", &TQAppSettings::bool_support_company_ZUQ},
        {"TRIVEL", &TQAppSettings::bool_support_company_TRIVEL}, {"Tavol", &TQAppSettings::bool_support_company_Tavol},
        {"shared", &TQAppSettings::bool_support_company_neutral},
    };
    // Flags whose names are not in the list keep their value, so calls add up rather than replace
    // one another. A name missing from the table is ignored without a message, so a misspelt
    // edition would leave a test running without it.
    for (const auto& [name, flag] : flags)
        if (editions.contains(QLatin1String(name)))
            s->*flag = on;
}

Configure ddnsAnswers(int delayMs = 0)
{
    // The delay is copied into the function because the device is configured later, and it applies
    // to both answers.
    return [delayMs](devsim::DeviceConfig& c) {
        auto reply = [&](int type, const QByteArray& body) {
            devsim::ScriptedReply r;
            r.type = uint16_t(type);
            devsim::ScriptedAnswer a;
            // The bytes are copied by range, not as a C string, because the bodies hold NUL bytes
            // from the start on and would otherwise end at the first one.
            a.body.assign(body.begin(), body.end());
            a.delayMs = delayMs;
            r.answers.push_back(a);
            c.replies.push_back(r);
        };
        // Type 302 is the request of the test button and 403 the one for an ID. The test's answer
        // starts with its four-byte code, here 0.
        reply(302, QByteArray::fromHex("000000004f4b00"));
        reply(403, idReply("NEWID42"));
    };
}

QStringList ddnsEntries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

int ddnsRequests(devsim::SimDevice& sim, int type, int expected = 0)
{
    // The requests of that type the device logged, once as many as
    // expected are in (or after 5 s).
    if (expected > 0)
        sim.log().waitForCount(devsim::RequestLog::ofType(type), size_t(expected), 5000);
    // The count is taken after the wait and may exceed the expected number, so comparing it with 1
    // also catches a request sent twice. With expected left at 0 there is no wait, which suits a
    // check that nothing was sent once the page has already shown its outcome.
    return int(sim.log().count(devsim::RequestLog::ofType(type)));
}

void chooseProvider(DDNSPage* page, int id)
{
    // The entry is looked up by provider number, since its position depends on the masks: with
    // kDdnsMask provider 18 is at index 3. A provider the list lacks gives index -1.
    pagetest::choose(page->providers, page->providers->findData(id));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and one with a _data partner once for
// each row. cleanup() follows every such run, so rows cannot pass settings or an open dialog on to
// one another.
class TestNetDdns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void offered_data();
    void offered();
    void suffixes_data();
    void suffixes();
    void editionSuffix_data();
    void editionSuffix();
    void deviceIdRows_data();
    void deviceIdRows();
    void testRequestLayout();
    void idAnswer_data();
    void idAnswer();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void listBeforeAndAfterTheFirstRead_data();
    void listBeforeAndAfterTheFirstRead();
    void deviceIdRowsOnThePage_data();
    void deviceIdRowsOnThePage();
    void hostAndIdSurviveProviderChanges();
    void idModeSaves_data();
    void idModeSaves();
    void providerOutsideTheList_data();
    void providerOutsideTheList();
    void throughTheDialog();
    void getIdWithoutAPasswordIsRefused();
    void savingEditionTestsFirst_data();
    void demoDevicesOpenThePage_data();
    void demoDevicesOpenThePage();
    void savingEditionTestsFirst();
    void testLife_data();
    void testLife();
    void answerDuringRead_data();
    void answerDuringRead();
    void lateWithdrawal();

private:
    // The running dialog and simulated device of the current test are reached through this
    // fixture. cleanup() drops its trip after each run, so every test has to begin or start one of
    // its own.
    Fixture m_f;
    // Built once in initTestCase() and kept for all tests, unlike the trip.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestNetDdns::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    RemoteNetworkPages::install();
}

void TestNetDdns::cleanup()
{
    // The trip goes before the settings are put back, so the flags do not change under a dialog
    // that is still open.
    m_f.trip.reset();
    // All the names in the table of setDdnsEditions() are listed, which also covers flags a test
    // sets directly, as throughTheDialog() does. An edition added to that table has to be added
    // here too, or it stays on for the tests that follow.
    setDdnsEditions({"pekro", "Tivok", "Qelu", "ZUQ", "TRIVEL", "Tavol", "shared"}, false);
    // Language 0 is the state the other tests start from; deviceIdRowsOnThePage() sets 2 in some
    // rows.
    Model_ServiceLocator::getSettings()->languageCurrent.setValue(0);
}

void TestNetDdns::offered_data()
{
    QTest::addColumn<quint32>("mask1");
    QTest::addColumn<quint32>("mask2");
    QTest::addColumn<QVector<int>>("ids");
    QTest::newRow("both 0") << 0u << 0u << QVector<int>{};
    QTest::newRow("mask 1 bit 31 offers nothing") << 0x80000000u << 0u << QVector<int>{};
    // 0xFFFFE000 has bits 13 to 31 set and bits 0 to 12 clear, so it tests everything above the
    // highest provider, 44.
    QTest::newRow("mask 2 bits 13 and up offer nothing") << 0u << 0xFFFFE000u << QVector<int>{};
    // 0x1001 has bits 0 and 12 set. The second mask counts from 32, which gives 32 + 0 and 32 + 12
    // = 44.
    QTest::newRow("mask 2 bit 0 and 12") << 0u << 0x1001u << QVector<int>{32, 44};
    QTest::newRow("both, in id order") << kDdnsMask << 0x1u << QVector<int>{4, 7, 8, 18, 32};
}

void TestNetDdns::offered()
{
    QFETCH(quint32, mask1);
    QFETCH(quint32, mask2);
    QFETCH(QVector<int>, ids);
    QCOMPARE(DdnsRules::offered(mask1, mask2), ids);
}

void TestNetDdns::suffixes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("shown");
    // Provider 7 is the one whose suffix depends on the variant: variants 2 and 3 have one, 0, 1
    // and 4 do not.
    for (int variant : {0, 1, 2, 3, 4})
        QTest::addRow("7, variant %d", variant) << 7 << variant << (variant == 2 || variant == 3);
    for (int id : {8, 17, 21, 22})
        QTest::addRow("%d", id) << id << 0 << true;
    // Variant 2 is passed on purpose. It gives provider 7 a suffix, so these rows show that the
    // variant does not give one to providers without.
    for (int id : {4, 18, 23})
        QTest::addRow("%d has none", id) << id << 2 << false;
}

void TestNetDdns::suffixes()
{
    QFETCH(int, id);
    QFETCH(int, variant);
    QFETCH(bool, shown);
    const QString s = DdnsRules::suffix(id, variant);
    QCOMPARE(!s.isEmpty(), shown);
    // The wording of a suffix is not compared, just that there is one and that it brings its own
    // leading dot.
    if (shown)
        QVERIFY(s.startsWith(QLatin1Char('.')));
}

void TestNetDdns::editionSuffix_data()
{
    QTest::addColumn<QStringList>("editions");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("shared edition: none") << QStringList{} << "";
    // TRIVEL is not among the four flags editionSuffix() takes, so this row calls it with four
    // times false, just like the row before.
    QTest::newRow("TRIVEL: none") << QStringList{"TRIVEL"} << "";
    QTest::newRow("pekro") << QStringList{"pekro"} << ".pekro-ddns.example.net";
    QTest::newRow("Tivok") << QStringList{"Tivok"} << ".tivok-ddns.example.net";
    QTest::newRow("Qelu") << QStringList{"Qelu"} << ".qelu-ddns.example.net";
    QTest::newRow("ZUQ") << QStringList{"ZUQ"} << ".zuq-ddns.example.net";
    // With several editions on, the last in the order pekro, Tivok, Qelu, ZUQ decides, whatever
    // the order of the names in the row.
    QTest::newRow("pekro and Qelu: the later") << QStringList{"pekro", "Qelu"} << ".qelu-ddns.example.net";
    QTest::newRow("all four: ZUQ") << QStringList{"pekro", "Tivok", "Qelu", "ZUQ"} << ".zuq-ddns.example.net";
}

void TestNetDdns::editionSuffix()
{
    QFETCH(QStringList, editions);
    QFETCH(QString, suffix);
    auto has = [&](const char* e) { return editions.contains(QLatin1String(e)); };
    QCOMPARE(DdnsRules::editionSuffix(has("pekro"), has("Tivok"), has("Qelu"), has("ZUQ")), suffix);
}

void TestNetDdns::deviceIdRows_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<uint>("language");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("idShown");
    QTest::addColumn<int>("registrationText"); // 0: not shown
    QTest::newRow("shared, language 2, an ID") << true << 2u << "DV-0042" << 1 << true << 0;
    QTest::newRow("CHA ID registered") << true << 2u << "CHA0042" << 1 << true << 1785;
    // The state is not compared with 1: any nonzero value counts as registered, so 7 gives text
    // 1785 and 0 alone gives 1786.
    QTest::newRow("CHA ID, other nonzero state") << true << 2u << "CHA0042" << 7 << true << 1785;
    QTest::newRow("CHA ID not registered") << true << 2u << "CHA0042" << 0 << true << 1786;
    QTest::newRow("cha in lower case is no CHA ID") << true << 2u << "cha0042" << 1 << true << 0;
    // Without an ID both rows are hidden, even when the state says registered.
    QTest::newRow("no ID") << true << 2u << "" << 1 << false << 0;
    QTest::newRow("language 0") << true << 0u << "CHA0042" << 1 << false << 0;
    QTest::newRow("language 1") << true << 1u << "CHA0042" << 1 << false << 0;
    QTest::newRow("an edition of its own") << false << 2u << "CHA0042" << 1 << false << 0;
}

void TestNetDdns::deviceIdRows()
{
    QFETCH(bool, shared);
    QFETCH(uint, language);
    QFETCH(QString, deviceId);
    QFETCH(int, state);
    QFETCH(bool, idShown);
    QFETCH(int, registrationText);
    const DdnsRules::DeviceIdRows rows = DdnsRules::deviceIdRows(shared, language, deviceId, state);
    QCOMPARE(rows.id, idShown);
    // The flag and the text number must agree: the row is shown exactly when the number is not 0.
    QCOMPARE(rows.registration, registrationText != 0);
    QCOMPARE(rows.registrationText, registrationText);
}

void TestNetDdns::testRequestLayout()
{
    // A host and its suffix past 35 bytes are cut on a character boundary.
    const QString host = QString(30, QLatin1Char('h')) + QString(3, QChar(0x00E9)); // 36 bytes
    const QByteArray r = DdnsRules::testRequest(8, host, QStringLiteral("u1"), QStringLiteral("p1"), 1, true);
    QCOMPARE(r.size(), DdnsRules::TestSize);
    QCOMPARE(int(r[0]), 8);
    // The field keeps 35 bytes. After 30 letters 5 are left, and é takes 2 bytes in UTF-8, so two
    // of them fit and the text ends at 34 bytes instead of with half of the third.
    QCOMPARE(RecordBytes::text(r, 1, 36), QString(30, QLatin1Char('h')) + QString(2, QChar(0x00E9)));
    // The host starts at byte 1, so its 34 bytes end at 34. Byte 35 is where the third é would
    // begin, and zero there proves that no half character was left.
    QCOMPARE(r[35], '\0');
    QCOMPARE(RecordBytes::text(r, 37, 36), QStringLiteral("u1"));
    QCOMPARE(RecordBytes::text(r, 73, 36), QStringLiteral("p1"));
    // Bytes 110 and 111 take the last two arguments, 1 and true.
    QCOMPARE(int(r[110]), 1);
    QCOMPARE(int(r[111]), 1);
    // The rest of the request is zero. These 12 bytes after the first 112 also fix the whole size
    // at 124.
    QCOMPARE(r.mid(112), QByteArray(12, '\0'));
}

void TestNetDdns::idAnswer_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("id");
    QByteArray id("ABC123");
    // 6 + 30 bytes make the 36-byte field, so the code that is appended in the rows starts at byte
    // 36.
    id.append(QByteArray(30, '\0'));
    QByteArray full(36, 'X'); // no NUL inside the field
    QTest::newRow("40 bytes") << id + QByteArray::fromHex("00000000") << 0 << "ABC123";
    // The four code bytes are read as a signed number, so ffffffff is -1, and the ID is dropped
    // although its field is filled.
    QTest::newRow("status -1") << id + QByteArray::fromHex("ffffffff") << -1 << "";
    // 36 + 3 bytes leave the code one byte short. The answer then counts as failed, with -1 and no
    // ID, the same result as a status of -1.
    QTest::newRow("39 bytes: no status") << id + QByteArray::fromHex("000000") << -1 << "";
    // The code is little-endian, so 01000000 is 1. The ID is still given with that code, and with
    // no NUL to end it the field's length must, or the code bytes would run into the text.
    QTest::newRow("ID without NUL stops at 36 bytes") << full + QByteArray::fromHex("01000000") << 1
                                                       << QString(36, QLatin1Char('X'));
}

void TestNetDdns::idAnswer()
{
    QFETCH(QByteArray, data);
    QFETCH(int, status);
    QFETCH(QString, id);
    RemoteTestAnswer a;
    DdnsRules::readIdAnswer(data, a);
    QCOMPARE(a.code, status);
    QCOMPARE(a.text, id);
}

void TestNetDdns::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<Edit>("edit");
    using P = DDNSPage;
    // The rows hold their edits until after this function has returned, so the lambdas capture
    // this helper by value; by reference it would dangle.
    auto as = [](RecordPage* p) { return qobject_cast<P*>(p); };
    QTest::newRow("switch") << 8 << Edit([as](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::click(as(p)->group);
        return {as(p)->group};
    });
    // The host is listed with the provider list, so a change to its bytes is allowed when the
    // provider goes from 8 to 4. All other bytes must stay the same.
    QTest::newRow("provider") << 8 << Edit([as](RecordPage* p) -> QVector<const QWidget*> {
        chooseProvider(as(p), 4);
        return {as(p)->providers, as(p)->host};
    });
    QTest::newRow("host") << 8 << Edit([as](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::type(as(p)->host, QStringLiteral("cam.example.net"));
        return {as(p)->host};
    });
    QTest::newRow("user") << 8 << Edit([as](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::type(as(p)->user, QStringLiteral("someone"));
        return {as(p)->user};
    });
    QTest::newRow("password") << 8 << Edit([as](RecordPage* p) -> QVector<const QWidget*> {
        pagetest::type(as(p)->password, QStringLiteral("s3cret"));
        return {as(p)->password};
    });
}

void TestNetDdns::eachControlWritesItsOwnBytes()
{
    QFETCH(int, provider);
    QFETCH(Edit, edit);
    RecordPage* page = m_f.start("dvr", kDdns, kDdnsSeed, {}, ddnsRecord(provider));
    QVERIFY(qobject_cast<DDNSPage*>(page));
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_f.save());
    // An empty string means that nothing outside the listed controls' bytes changed. Otherwise the
    // text appears in the failure message.
    QCOMPARE(m_f.trip->onlyChanged(changed), QString());
}

void TestNetDdns::listBeforeAndAfterTheFirstRead_data()
{
    QTest::addColumn<QStringList>("editions");
    QTest::addColumn<int>("entriesBefore");
    QTest::addColumn<QString>("suffixBefore");
    QTest::addColumn<int>("entriesAfter");
    QTest::addColumn<QString>("suffixAfter");
    // The record offers providers 4, 7, 8 and 18 and has 8 chosen.
    const QString eight = DdnsRules::suffix(8, 0);
    // Before a read the masks are unknown, so this count does not depend on what the record
    // offers.
    const int placeholders = 4 + DdnsRules::PlaceholderCount;
    // After the read the list has one entry for each bit in kDdnsMask, hence 4, and the suffix is
    // that of the chosen provider 8.
    QTest::newRow("shared edition") << QStringList{} << placeholders << "" << 4 << eight;
    QTest::newRow("pekro: its suffix until the read")
        << QStringList{"pekro"} << placeholders << ".pekro-ddns.example.net" << 4 << eight;
    QTest::newRow("Tivok") << QStringList{"Tivok"} << placeholders << ".tivok-ddns.example.net" << 4 << eight;
    QTest::newRow("Qelu") << QStringList{"Qelu"} << placeholders << ".qelu-ddns.example.net" << 4 << eight;
    QTest::newRow("ZUQ: one entry, its suffix kept")
        << QStringList{"ZUQ"} << 1 << ".zuq-ddns.example.net" << 1 << ".zuq-ddns.example.net";
    QTest::newRow("Qelu and ZUQ: ZUQ's")
        << QStringList{"Qelu", "ZUQ"} << 1 << ".zuq-ddns.example.net" << 1 << ".zuq-ddns.example.net";
    // ZUQ and TRIVEL keep their single entry after the read, though the record offers four
    // providers.
    QTest::newRow("TRIVEL: one entry, no suffix") << QStringList{"TRIVEL"} << 1 << "" << 1 << "";
}

void TestNetDdns::listBeforeAndAfterTheFirstRead()
{
    // A first read the device refuses leaves the list as the page made it.
    QFETCH(QStringList, editions);
    QFETCH(int, entriesBefore);
    QFETCH(QString, suffixBefore);
    QFETCH(int, entriesAfter);
    QFETCH(QString, suffixAfter);
    // The editions are set before the dialog begins, because the page builds its first list from
    // them without waiting for the device.
    setDdnsEditions(editions);
    QVERIFY(m_f.begin("dvr"));
    RemoteSetWidget* body = m_f.trip->body();
    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    // One refusal is scripted, so it is used up by the read that the click starts. The read
    // through show() further down then succeeds.
    m_f.trip->sim().params().script(512, {refusal});
    body->pageButton(kDdns)->click();
    QVERIFY(m_f.trip->settled());
    auto* page = qobject_cast<DDNSPage*>(body->page(kDdns));
    QVERIFY(page);
    QVERIFY(!page->isEnabled());
    QCOMPARE(page->providers->count(), entriesBefore);
    QCOMPARE(page->providers->currentIndex(), 0);
    // With no record read the page reports provider 0, whichever placeholder the list displays.
    QCOMPARE(page->provider(), 0);
    QCOMPARE(page->suffix->text(), suffixBefore);

    QString why;
    // The same page object must come back: the list is rebuilt in place, so this checks the change
    // from placeholders to offered providers and not a fresh page.
    QCOMPARE(m_f.trip->show(kDdns, kDdnsSeed, &why, ddnsRecord(8)), page);
    QVERIFY(page->isEnabled());
    QCOMPARE(page->providers->count(), entriesAfter);
    QCOMPARE(page->suffix->text(), suffixAfter);
}

void TestNetDdns::deviceIdRowsOnThePage_data()
{
    QTest::addColumn<uint>("language");
    QTest::addColumn<QByteArray>("deviceId");
    QTest::addColumn<int>("registered");
    QTest::addColumn<QString>("registration"); // "": the row stays hidden
    // Texts show up in these tests as "t" and their number, so 1785 from the rules is t1785 on the
    // page.
    QTest::newRow("CHA ID registered") << 2u << QByteArray("CHA1234") << 1 << "t1785";
    QTest::newRow("CHA ID not registered") << 2u << QByteArray("CHA1234") << 0 << "t1786";
    QTest::newRow("another ID: no registration") << 2u << QByteArray("DV-77") << 1 << "";
    QTest::newRow("another language: neither row") << 0u << QByteArray("CHA1234") << 1 << "";
}

void TestNetDdns::deviceIdRowsOnThePage()
{
    QFETCH(uint, language);
    QFETCH(QByteArray, deviceId);
    QFETCH(int, registered);
    QFETCH(QString, registration);
    // This flag is off by default after cleanup(), and without it the rules hide both rows
    // whatever the language.
    setDdnsEditions({"shared"});
    Model_ServiceLocator::getSettings()->languageCurrent.setValue(language);
    auto* page = qobject_cast<DDNSPage*>(
        m_f.start("dvr", kDdns, kDdnsSeed, {}, ddnsRecord(8, "DEMO0001", deviceId, registered)));
    QVERIFY(page);
    // The language alone decides here, because every row has a device ID and the shared edition is
    // on.
    const bool idShown = language == DdnsRules::SimplifiedChinese;
    // isVisibleTo() asks whether the row is hidden within the page, so the result does not depend
    // on the dialog itself being on screen.
    QCOMPARE(page->deviceIdLabel->isVisibleTo(page), idShown);
    QCOMPARE(page->deviceId->isVisibleTo(page), idShown);
    if (idShown)
        QCOMPARE(page->deviceId->text(), QString::fromLatin1(deviceId));
    QVERIFY(page->deviceId->isReadOnly());
    QCOMPARE(page->registration->isVisibleTo(page), !registration.isEmpty());
    QCOMPARE(page->registrationLabel->isVisibleTo(page), !registration.isEmpty());
    if (!registration.isEmpty())
        QCOMPARE(page->registration->text(), registration);
    // Shown only: a Save after an edit leaves both fields as read.
    pagetest::type(page->user, QStringLiteral("someone"));
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->user), QString());
}

void TestNetDdns::hostAndIdSurviveProviderChanges()
{
    auto* page = qobject_cast<DDNSPage*>(m_f.start("dvr", kDdns, kDdnsSeed, {}, ddnsRecord(8)));
    QVERIFY(page);
    QCOMPARE(ddnsEntries(page->providers), (QStringList{"DYNDNS", "DDNS 7", "DDNS 8", "DDNS 18"}));
    QVERIFY(page->suffix->isVisibleTo(page));
    pagetest::type(page->host, QStringLiteral("typed-for-8"));
    // Provider 18 takes no host name: the host field turns read-only and shows the record's ID
    // from byte 120, and the user row goes away.
    chooseProvider(page, 18);
    QVERIFY(!page->hostMode());
    QVERIFY(page->host->isReadOnly());
    QCOMPARE(page->host->text(), QStringLiteral("DEMO0001"));
    QVERIFY(!page->user->isVisibleTo(page));
    chooseProvider(page, 8);
    // The text typed for provider 8 has not been saved, so it can come back only from what the
    // page kept, not from the record.
    QCOMPARE(page->host->text(), QStringLiteral("typed-for-8"));
    QVERIFY(!page->host->isReadOnly());
}

void TestNetDdns::idModeSaves_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("asHost");
    QTest::newRow("18: the ID stays at its field") << 18 << false;
    QTest::newRow("23: the ID shown is saved as the host") << 23 << true;
    QTest::newRow("44: the ID shown is saved as the host") << 44 << true;
}

void TestNetDdns::idModeSaves()
{
    QFETCH(int, provider);
    QFETCH(bool, asHost);
    auto fix = [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        // The base record is written first and its masks are then replaced. In the other order
        // ddnsRecord() would overwrite them and providers 23 and 44 would not be offered.
        ddnsRecord(8)(t, part, item, r);
        if (t == ParamType::Ddns) {
            RecordBytes::write(r, 112, 4, kDdnsMask | (1u << 23));
            // Provider 44 is bit 44 - 32 = 12 of the second mask.
            RecordBytes::write(r, 168, 4, 1u << (44 - 32));
        }
    };
    auto* page = qobject_cast<DDNSPage*>(m_f.start("dvr", kDdns, kDdnsSeed, {}, fix));
    QVERIFY(page);
    QVERIFY(page->hostMode());
    chooseProvider(page, provider);
    QVERIFY(!page->hostMode());
    QCOMPARE(page->host->text(), QStringLiteral("DEMO0001"));
    QVERIFY(m_f.save());
    const auto w = lastWrite(m_f.trip->sim(), 512);
    QVERIFY(w);
    const QByteArray written = toBytes(w->block);
    const QByteArray seeded = m_f.trip->seededBlock(ParamType::Ddns);
    // The ID's own field must stay as the device had it in all three rows, also where the ID is
    // saved as the host as well.
    QCOMPARE(written.mid(120, 12), seeded.mid(120, 12));
    QCOMPARE(int(written[116]), provider);
    // The 36-byte host field at 4 gets the 8 bytes of the ID and 28 zeros, so nothing of the
    // seeded host remains behind it.
    if (asHost)
        QCOMPARE(written.mid(4, 36), QByteArray("DEMO0001") + QByteArray(28, '\0'));
    else
        QCOMPARE(written.mid(4, 36), seeded.mid(4, 36));
}

void TestNetDdns::providerOutsideTheList_data()
{
    QTest::addColumn<quint32>("mask1");
    QTest::addColumn<quint32>("mask2");
    QTest::addColumn<int>("provider");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("both masks 0") << 0u << 0u << 8 << QStringList{};
    QTest::newRow("provider 12 not offered") << kDdnsMask << 0u << 12 << QStringList{"DYNDNS", "DDNS 7", "DDNS 8", "DDNS 18"};
    // Bit 31 of the first mask is set and still offers nothing, while bit 0 of the second one
    // gives provider 32. The chosen 31 is therefore missing from a list that is not empty.
    QTest::newRow("provider 31: no bit offers it") << 0x80000000u << 0x1u << 31 << QStringList{"DDNS 32"};
}

void TestNetDdns::providerOutsideTheList()
{
    // The list shows what the masks offer; an edit elsewhere leaves the
    // device's provider as it was rather than the first entry's.
    QFETCH(quint32, mask1);
    QFETCH(quint32, mask2);
    QFETCH(int, provider);
    QFETCH(QStringList, entries);
    auto fix = [=](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        ddnsRecord(provider)(t, part, item, r);
        if (t == ParamType::Ddns) {
            RecordBytes::write(r, 112, 4, mask1);
            RecordBytes::write(r, 168, 4, mask2);
        }
    };
    auto* page = qobject_cast<DDNSPage*>(m_f.start("dvr", kDdns, kDdnsSeed, {}, fix));
    QVERIFY(page);
    QCOMPARE(ddnsEntries(page->providers), entries);
    pagetest::type(page->password, QStringLiteral("changed"));
    QVERIFY(m_f.save());
    QCOMPARE(m_f.trip->onlyChanged(page->password), QString());
    // Checked apart from onlyChanged(), so the test names the value: for the row with provider 12
    // the byte must be 12, not the 4 of the first entry.
    QCOMPARE(int(m_f.trip->writtenBlock()[116]), provider);
}

void TestNetDdns::throughTheDialog()
{
    Model_ServiceLocator::getSettings()->bool_support_company_Tavol = true;
    QVERIFY(m_f.begin("dvr", ddnsAnswers()));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<DDNSPage*>(m_f.open(kDdns));
    QVERIFY(page);
    QVERIFY(page->group->isChecked());
    QCOMPARE(page->password->echoMode(), QLineEdit::Password);

    page->testButton->click();
    // The answer comes back through the event loop, so the status text is polled rather than read
    // at once.
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t1688"));
    QVERIFY(page->testButton->isEnabled());
    QCOMPARE(ddnsRequests(m_f.trip->sim(), 302, 1), 1);

    // The ID: the seeded record has none, the demo's first user a password.
    chooseProvider(page, 18);
    QVERIFY(page->getButton->isVisibleTo(page));
    page->getButton->click();
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t1776"));
    QCOMPARE(page->host->text(), QStringLiteral("NEWID42"));
    // The number of writes so far lets lastWrite() look past them, so a write from before this
    // Save cannot pass for it.
    const size_t before = m_f.writes();
    QVERIFY(m_f.save());
    const auto w = lastWrite(m_f.trip->sim(), 512, before);
    QVERIFY(w);
    // The ID must land in its 12-byte field at 120, where provider 18 keeps it, and not in the
    // host field that displayed it.
    QCOMPARE(RecordBytes::text(toBytes(w->block), 120, 12), QStringLiteral("NEWID42"));
    QCOMPARE(int(toBytes(w->block)[116]), 18);

    // Default shows the factory record and offers Save.
    body->defaultButton()->click();
    QVERIFY(m_f.trip->settled());
    // Events still queued once the device has settled are delivered first, then the button is
    // polled. If it stays disabled, the dialog's status text is printed as the reason.
    QCoreApplication::sendPostedEvents();
    QTRY_VERIFY2(body->saveButton()->isEnabled(), qPrintable(body->statusLabel()->text()));
}

void TestNetDdns::getIdWithoutAPasswordIsRefused()
{
    Model_ServiceLocator::getSettings()->bool_support_company_Tavol = true;
    QVERIFY(m_f.begin("dvr", [](devsim::DeviceConfig& c) {
        // The device is still scripted to answer an ID request. A count of 0 below thus means that
        // the page did not ask, not that the device kept quiet.
        ddnsAnswers()(c);
        // The first user the device lists has no password.
        devsim::Account first;
        first.user = "guest";
        // The account is put at the front because the page goes by the first user. Appended at the
        // end, it would leave the first user with a password and the request would go out.
        c.accounts.insert(c.accounts.begin(), first);
    }));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<DDNSPage*>(m_f.open(kDdns));
    QVERIFY(page);
    chooseProvider(page, 18);
    page->getButton->click();
    QTRY_COMPARE(body->statusLabel()->text(), QStringLiteral("t1775"));
    // A refusal must leave nothing pending, or the page would go on waiting for an answer to a
    // request it never sent.
    QVERIFY(!page->remoteTest(RemoteTestKind::DdnsGetId)->answer().pending);
    QCOMPARE(ddnsRequests(m_f.trip->sim(), 403), 0);
    QVERIFY(page->isEnabled());
}

void TestNetDdns::savingEditionTestsFirst_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("written");
    QTest::newRow("code 0 saves") << QByteArray::fromHex("000000004f4b00") << "t2172" << true;
    QTest::newRow("code 3 does not") << QByteArray::fromHex("030000004e4f00") << "t2175" << false;
}

void TestNetDdns::savingEditionTestsFirst()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    QFETCH(bool, written);
    // In this edition Save sends the test request first, and the record is written if the answer's
    // code is 0.
    Model_ServiceLocator::getSettings()->bool_support_company_TRIVEL = true;
    QVERIFY(m_f.begin("dvr", [answer](devsim::DeviceConfig& c) {
        devsim::ScriptedReply r;
        r.type = 302;
        devsim::ScriptedAnswer a;
        a.body.assign(answer.begin(), answer.end());
        r.answers.push_back(a);
        c.replies.push_back(r);
    }));
    RemoteSetWidget* body = m_f.trip->body();
    auto* page = qobject_cast<DDNSPage*>(m_f.open(kDdns));
    QVERIFY(page);
    QCOMPARE(page->providers->count(), 1);
    QVERIFY(page->login->isVisibleTo(page));
    pagetest::choose(page->login, 1);
    pagetest::type(page->user, QStringLiteral("tested-first"));
    const size_t before = m_f.writes();
    // The edits have to enable Save before it can be clicked, since a click on a disabled button
    // does nothing.
    QTRY_VERIFY(body->saveButton()->isEnabled());
    body->saveButton()->click();
    QTRY_COMPARE(body->statusLabel()->text(), shown);
    // Waiting until the device has settled makes the next check reliable: a write missing by then
    // was not sent, rather than just late.
    QVERIFY(m_f.trip->settled());
    QCOMPARE(ddnsRequests(m_f.trip->sim(), 302, 1), 1);
    const auto w = lastWrite(m_f.trip->sim(), 512, before);
    QCOMPARE(bool(w), written);
    if (w) {
        QCOMPARE(RecordBytes::text(toBytes(w->block), 40, 36), QStringLiteral("tested-first"));
        // The single entry of this edition saves provider 0.
        QCOMPARE(int(toBytes(w->block)[116]), 0);
    }
}

void TestNetDdns::demoDevicesOpenThePage_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("Demo DVR") << "Demo DVR";
    QTest::newRow("Demo Camera") << "Demo Camera";
}

void TestNetDdns::demoDevicesOpenThePage()
{
    // The demo devices of scripts/run show the page and answer its test.
    QFETCH(QString, device);
    // No reply is scripted here, unlike in throughTheDialog(), so the answer to the test has to
    // come from the demo configuration itself.
    QVERIFY(m_f.beginDemo(DEVSIM_DEMO_CONF, device));
    auto* page = qobject_cast<DDNSPage*>(m_f.open(kDdns));
    QVERIFY(page);
    QCOMPARE(page->host->text(), QStringLiteral("demo-dvr"));
    page->testButton->click();
    QTRY_COMPARE(m_f.trip->body()->statusLabel()->text(), QStringLiteral("t1688"));
}

void TestNetDdns::testLife_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reopenFirst");
    QTest::addColumn<QString>("shown");
    // The kinds go through the table as int, which needs no metatype declared for the enum, and
    // the test casts them back.
    const int test = int(RemoteTestKind::DdnsTest);
    const int id = int(RemoteTestKind::DdnsGetId);
    QTest::newRow("test: reopened while it waits") << test << true << "t1688";
    QTest::newRow("test: answered after the dialog closed") << test << false << "t1688";
    QTest::newRow("ID: reopened while it waits") << id << true << "t1776";
    QTest::newRow("ID: answered after the dialog closed") << id << false << "t1776";
}

void TestNetDdns::testLife()
{
    QFETCH(int, kind);
    QFETCH(bool, reopenFirst);
    QFETCH(QString, shown);
    const bool getId = RemoteTestKind(kind) == RemoteTestKind::DdnsGetId;
    setDdnsEditions({"Tavol"});
    QVERIFY(m_f.begin("dvr"));
    QByteArray answer = QByteArray::fromHex("000000004f4b00");
    if (getId)
        answer = idReply("HELD42");
    // The hold needs the running simulator, so it comes after begin(), and it must be in place
    // before the page sends its request, or the answer could arrive too early.
    HeldAnswer held(m_f.trip->sim(), getId ? DDNSPage::GetIdType : DDNSPage::TestType, answer);
    checkTestLife(m_f, kDdns, RemoteTestKind(kind), held, [getId](RecordPage* p) {
        auto* page = qobject_cast<DDNSPage*>(p);
        if (!getId) {
            page->testButton->click();
            return;
        }
        // The ID button belongs to the ID provider's rows, so that provider is chosen before the
        // button is clicked.
        chooseProvider(page, DdnsRules::IdProvider);
        QVERIFY(page->getButton->isVisibleTo(page));
        page->getButton->click();
    }, reopenFirst, shown);
}

void TestNetDdns::answerDuringRead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("test") << int(RemoteTestKind::DdnsTest) << "t1688";
    QTest::newRow("ID") << int(RemoteTestKind::DdnsGetId) << "t1776";
}

void TestNetDdns::answerDuringRead()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    const bool getId = RemoteTestKind(kind) == RemoteTestKind::DdnsGetId;
    setDdnsEditions({"Tavol"});
    QVERIFY(m_f.begin("dvr"));
    // The ID answer is the full 40 bytes and the test's just a code with a short text, so type and
    // body must be picked by the same flag.
    HeldAnswer held(m_f.trip->sim(), getId ? DDNSPage::GetIdType : DDNSPage::TestType,
                    getId ? idReply("HELD42") : QByteArray::fromHex("000000004f4b00"));
    checkAnswerDuringRead(m_f, kDdns, RemoteTestKind(kind), ParamType::Ddns, held, [getId](RecordPage* p) {
        auto* page = qobject_cast<DDNSPage*>(p);
        if (!getId) {
            page->testButton->click();
            return;
        }
        chooseProvider(page, DdnsRules::IdProvider);
        page->getButton->click();
    }, shown);
    if (getId) {
        // The ID the device gave is what the page holds, not the read's.
        auto* page = qobject_cast<DDNSPage*>(m_f.trip->body()->page(kDdns));
        QVERIFY(page);
        // The read may have put the record's provider back in the list. Choosing the ID provider
        // again brings up the ID in the host field, where HELD42 tells the device's answer from
        // the ID in the record.
        chooseProvider(page, DdnsRules::IdProvider);
        QCOMPARE(page->host->text(), QStringLiteral("HELD42"));
    }
}

void TestNetDdns::lateWithdrawal()
{
    setDdnsEditions({"Tavol"});
    QVERIFY(m_f.begin("dvr"));
    HeldAnswer held(m_f.trip->sim(), DDNSPage::TestType, QByteArray::fromHex("000000004f4b00"));
    // The Email page serves as the second page of this check, so its index and record type must
    // belong together.
    checkLateWithdrawal(
        m_f, kDdns, RemoteTestKind::DdnsTest, held,
        [](RecordPage* p) { qobject_cast<DDNSPage*>(p)->testButton->click(); }, Email_And_EmailSchedulePage::Index,
        ParamType::Email, "t1688");
}

// QTEST_MAIN supplies main() with the application object that the widgets need. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestNetDdns)
#include "tst_net_ddns.moc"
