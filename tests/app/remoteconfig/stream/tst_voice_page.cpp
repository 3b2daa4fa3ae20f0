// The audio page: its codec and rate lists for both camera families as a
// table, and against simulated cameras through the real adapter and the
// dialog: each control writes its own bytes, the rate list follows the codec,
// the levels follow the audio box (also after a query), bytes outside the
// lists stay as the camera sent them.
#include <StreamPages.h>
#include <VoiceControl.h>

#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemoteSetWidget.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The page's number in the dialog, which also finds its button.
constexpr int kPage = 37;
// The tests add 0 to 3 to it; throughTheDialog() shows the preset's record and needs no seed.
constexpr quint32 kSeed = 5810;

using Edit = std::function<QVector<const QWidget*>(VoiceControl*)>;
using Fix = pagetest::PageRoundTrip::Fix;

// The box's texts in their order, for comparing a whole list at once.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Bytes 4 to 9 as the test gives them: audio, second level, first level,
// codec, untouched, rate.
Fix bytes(QByteArray six)
{
    // The bytes are captured by value because the function is called after bytes() has returned.
    // Exactly six are needed: replace() would shift the rest of the block if more or fewer were
    // given.
    return [six](ParamType, RecordBinder::Part part, int, QByteArray& r) {
        if (part == RecordBinder::Part::Block)
            r.replace(4, 6, six);
    };
}

} // namespace

// Lets a test table hold an Edit as a column. It has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Edit)

class TestVoicePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void codecLists();
    void ratesOfACodec_data();
    void ratesOfACodec();
    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void recordShown_data();
    void recordShown();
    void rateListFollowsTheCodec();
    void levelsFollowTheAudioBox();
    void throughTheDialog();

private:
    VoiceControl* start(const QString& preset, quint32 seed, Fix fix = {});

    // Declared before m_trip and so destroyed after it.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestVoicePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    StreamPages::install();
}

// Ends the camera and the dialog after each test and each table row, so that every row starts from
// a new connection.
void TestVoicePage::cleanup()
{
    m_trip.reset();
}

// Opens the page on a simulated camera of the given preset. Without a fix the seeded bytes are
// used as they are. Callers check the returned page first.
VoiceControl* TestVoicePage::start(const QString& preset, quint32 seed, Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    return m_trip->startAndShow<VoiceControl>(kPage, seed, std::move(fix));
}

void TestVoicePage::codecLists()
{
    // The two families name the G.711 variants in opposite order.
    QCOMPARE(VoiceControl::codecs(true),
             (QStringList{"G711A", "G711U", "ADPCM", "G726 16k", "G726 24k", "G726 32k", "G726 40k"}));
    // The codec byte is the index in these lists, so the same byte means different codecs: 0 is
    // G711A in the first list and G.711U in the second.
    QCOMPARE(VoiceControl::codecs(false), (QStringList{"G.711U", "G.711A", "G726"}));
}

void TestVoicePage::ratesOfACodec_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("enabled");
    // 64k is the one rate of both G.711 codecs, so index 4 is selected and the box disabled. The
    // other entries remain in the list, which lets a record with another rate byte still be shown.
    const QStringList g711{"16k", "24k", "32k", "40k", "64k"};
    QTest::newRow("G.711U") << 0 << g711 << 4 << false;
    QTest::newRow("G.711A") << 1 << g711 << 4 << false;
    QTest::newRow("G726") << 2 << QStringList{"16k", "24k", "32k", "40k"} << 0 << true;
    // -1 is the index of a box with nothing selected. It is handled like G.711 and does not fail.
    QTest::newRow("no codec") << -1 << g711 << 4 << false;
}

void TestVoicePage::ratesOfACodec()
{
    QFETCH(int, codec);
    QFETCH(QStringList, rates);
    QFETCH(int, selected);
    QFETCH(bool, enabled);
    const VoiceControl::Rates r = VoiceControl::rates(codec);
    QCOMPARE(r.entries, rates);
    QCOMPARE(r.selected, selected);
    QCOMPARE(r.enabled, enabled);
}

void TestVoicePage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QByteArray>("seeded"); // bytes 4 to 9
    // The page does not exist yet when the rows are made, so a row holds a function that is run on
    // the page later. It returns the controls whose bytes may have changed.
    QTest::addColumn<Edit>("edit");
    // Audio on, second level 3, first level 5, codec 2, then 0x55 in the byte no control owns,
    // rate 2. A save that cleared or overwrote the 0x55 would show up.
    const QByteArray on = QByteArray::fromHex("0103050255" "02");
    // The return type is spelled out because a lambda cannot deduce one from a braced list.
    QTest::newRow("audio box") << "ipc" << on << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
        pagetest::click(p->audioOn);
        return {p->audioOn};
    });
    // The first level lies behind the second one in the record: choosing 10 turns byte 6 from 05
    // to 0a and leaves the 03 in byte 5 alone.
    QTest::newRow("first level, byte 6") << "ipc" << on << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
        pagetest::choose(p->level1, 10);
        return {p->level1};
    });
    QTest::newRow("second level, byte 5") << "ipc" << on << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
        pagetest::choose(p->level2, 0);
        return {p->level2};
    });
    // In this family an entry such as "G726 40k" already includes the rate, so the codec is the
    // only control reported and the rate byte stays 2.
    QTest::newRow("codec with its rate, family 0406") << "ipc" << on
                                                     << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
                                                            pagetest::choose(p->codec, 6);
                                                            return {p->codec};
                                                        });
    // Codec 2 is G726 for this preset, the one codec whose rate can be chosen. The rate goes from
    // 2, 32k, to 3, 40k.
    QTest::newRow("G726 rate") << "camera" << on << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
        pagetest::choose(p->rate, 3);
        return {p->rate};
    });
    // One choice changes two bytes, because the new codec brings its fixed rate along. Both
    // controls have to be reported, or the changed rate would count as an error.
    QTest::newRow("G.711A sets its one rate") << "camera" << on << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
        pagetest::choose(p->codec, 1);
        return {p->codec, p->rate};
    });
    // No entry belongs to codec 9 or rate 9. Saving another control must not replace them with the
    // index of whatever the boxes show.
    QTest::newRow("codec and rate outside the lists stay") << "camera" << QByteArray::fromHex("0103050977" "09")
                                                           << Edit([](VoiceControl* p) -> QVector<const QWidget*> {
                                                                  pagetest::choose(p->level1, 1);
                                                                  return {p->level1};
                                                              });
}

void TestVoicePage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(QByteArray, seeded);
    QFETCH(Edit, edit);
    VoiceControl* page = start(preset, kSeed, bytes(seeded));
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY(m_trip->save());
    // An empty string means that nothing besides the reported controls has changed; otherwise the
    // text names the difference in the failure message.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestVoicePage::recordShown_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QByteArray>("seeded");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("rateEnabled");
    QTest::addColumn<bool>("rateShown");
    // Codec 2 and rate 3 are indexes into the lists: G726 and its fourth rate, 40k.
    QTest::newRow("G726 at 40k") << "camera" << QByteArray::fromHex("010505020003") << "G726" << "40k" << true << true;
    // A rate of 1 shows as 24k although choosing G.711U by hand would select 64k. Showing a record
    // must not put the codec's default in place of the camera's byte.
    QTest::newRow("G.711U keeps its rate byte") << "camera" << QByteArray::fromHex("010505000001") << "G.711U"
                                                << "24k" << false << true;
    // Codec 4 is "G726 24k" and the rate byte 2 would be 32k. The two disagree, so the rate box is
    // hidden for this family, yet it still holds the byte for the next save.
    QTest::newRow("family 0406: the rate is in the codec") << "ipc" << QByteArray::fromHex("010505040002")
                                                           << "G726 24k" << "32k" << true << false;
}

void TestVoicePage::recordShown()
{
    QFETCH(QString, preset);
    QFETCH(QByteArray, seeded);
    QFETCH(QString, codec);
    QFETCH(QString, rate);
    QFETCH(bool, rateEnabled);
    QFETCH(bool, rateShown);
    VoiceControl* page = start(preset, kSeed + 1, bytes(seeded));
    QVERIFY(page);
    QCOMPARE(page->codec->currentText(), codec);
    QCOMPARE(page->rate->currentText(), rate);
    QCOMPARE(page->rate->isEnabled(), rateEnabled);
    // isVisibleTo() asks whether the box itself was hidden, whatever the state of the windows
    // around the page.
    QCOMPARE(page->rate->isVisibleTo(page), rateShown);
    QCOMPARE(page->rateLabel->isVisibleTo(page), rateShown);
    // Some other control has to be edited so that the save shows whether the codec and rate bytes
    // survive.
    pagetest::choose(page->level2, 9);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(page->level2), QString()); // the rate byte as it came
}

void TestVoicePage::rateListFollowsTheCodec()
{
    VoiceControl* page = start(QStringLiteral("camera"), kSeed + 2, bytes(QByteArray::fromHex("010505020002")));
    QVERIFY(page);
    // The record had G726 with rate 2, 32k. Going to G.711A and back must not bring that rate
    // back: the list is filled anew and starts at its default.
    pagetest::choose(page->codec, 1);
    QCOMPARE(entries(page->rate), (QStringList{"16k", "24k", "32k", "40k", "64k"}));
    QCOMPARE(page->rate->currentText(), QStringLiteral("64k"));
    QVERIFY(!page->rate->isEnabled());
    pagetest::choose(page->codec, 2);
    QCOMPARE(entries(page->rate), (QStringList{"16k", "24k", "32k", "40k"}));
    QCOMPARE(page->rate->currentText(), QStringLiteral("16k"));
    QVERIFY(page->rate->isEnabled());
    QVERIFY(m_trip->save());
    const std::vector<uint8_t> block = m_trip->sim().params().writes().back().block;
    const QByteArray written(reinterpret_cast<const char*>(block.data()), int(block.size()));
    // The codec byte is again the 2 it was at the start, while the rate byte went from 2 to 0,
    // which is 16k.
    QCOMPARE(int(RecordBytes::u8(written, 7)), 2);
    QCOMPARE(int(RecordBytes::u8(written, 9)), 0);
}

void TestVoicePage::levelsFollowTheAudioBox()
{
    // Off from the camera: the levels are disabled at once, not only after a
    // click; a click turns them on and off.
    VoiceControl* page = start(QStringLiteral("ipc"), kSeed + 3, bytes(QByteArray::fromHex("000505000000")));
    QVERIFY(page);
    QVERIFY(!page->audioOn->isChecked());
    QVERIFY(!page->level1->isEnabled());
    QVERIFY(!page->level2->isEnabled());
    pagetest::click(page->audioOn);
    QVERIFY(page->level1->isEnabled());
    QVERIFY(page->level2->isEnabled());
    pagetest::click(page->audioOn);
    QVERIFY(!page->level1->isEnabled());
    // A Refresh showing audio on enables them again.
    pagetest::click(page->audioOn);
    // Audio on is now what the camera holds. The click after it turns the box off on the page
    // alone, so the Refresh has something to bring back.
    QVERIFY(m_trip->save());
    pagetest::click(page->audioOn);
    QVERIFY(!page->level1->isEnabled());
    m_trip->body()->refreshButton()->click();
    // The answer comes in later; the controls can be checked only after the dialog has settled.
    QVERIFY(m_trip->settled());
    QVERIFY(page->audioOn->isChecked());
    QVERIFY(page->level1->isEnabled());
    QVERIFY(page->level2->isEnabled());
}

void TestVoicePage::throughTheDialog()
{
    // The camera's own record through the page's button; Default changes
    // nothing and succeeds; a refused query says so and queries again at the
    // page's next showing.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("ipc"));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    auto* page = qobject_cast<VoiceControl*>(m_trip->open(kPage, &why));
    QVERIFY2(page, qPrintable(why));
    QPushButton* button = body->pageButton(kPage);
    // The status line names the page by the text of its button. The same text is expected again at
    // the end, once the query has gone through.
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(button->text()));
    // The preset: audio on, levels 8 and 6, "G726 24k".
    QVERIFY(page->audioOn->isChecked());
    QCOMPARE(page->level1->currentIndex(), 8);
    QCOMPARE(page->level2->currentIndex(), 6);
    QCOMPARE(page->codec->currentText(), QStringLiteral("G726 24k"));
    pagetest::choose(page->level1, 3);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const auto write = m_trip->sim().params().writes().back();
    QCOMPARE(write.paramType, uint16_t(581));
    QCOMPARE(int(write.block.at(6)), 3);
    // This page's record is a single block, so no list items go with it.
    QCOMPARE(int(write.items.size()), 0);

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    // The 3 saved above stays, not the preset's 8, and with nothing left to store Save is
    // disabled.
    QCOMPARE(page->level1->currentIndex(), 3);
    QVERIFY(!body->saveButton()->isEnabled());

    // From here on the camera refuses the query, which the status line must report. The second
    // call with 0 lifts the refusal again.
    m_trip->sim().faults().setRefusal(211, 1);
    body->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY2(body->statusLabel()->text().endsWith(QStringLiteral("t4951")), qPrintable(body->statusLabel()->text()));
    QVERIFY(page->isEnabled()); // this page stays usable after a failed query
    m_trip->sim().faults().setRefusal(211, 0);
    // Pressing the page's own button shows it once more. After the failed query this has to ask
    // the camera again rather than keep the old state.
    button->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t648 %1 t649").arg(button->text()));
}

QTEST_MAIN(TestVoicePage)
#include "tst_voice_page.moc"
