// The live display page of older recorders: its channel rows as a table,
// and against simulated recorders through the real adapter each control's
// own bytes, the name fields of both name lengths, what leaving a channel
// writes, the copy of the two per-channel choices, and the dialog's paths.
#include <DisplayPages.h>
#include <LivePage.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RemoteSetWidget.h>
#include <TqComboBox.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kSeed = 5010;
constexpr int kLive = 0;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(LivePage*)>;

Configure variant(int v)
{
    return [v](devsim::DeviceConfig& c) { c.profile.pokes[234] = uint8_t(v); };
}

void longNames(devsim::DeviceConfig& c)
{
    c.profile.byte240 |= 0x40;
}

} // namespace

Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestLivePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void channelRows_data();
    void channelRows();
    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void nameFields_data();
    void nameFields();
    void perChannelChoiceFollowsTheVariant_data();
    void perChannelChoiceFollowsTheVariant();
    void leavingAChannelKeepsItsEdits();
    void copyTakesBytes8And9Only();
    void failedRefreshThenSaveAllWritesNothingFalse();
    void throughTheDialog_data();
    void throughTheDialog();

private:
    LivePage* start(const QString& preset, quint32 seed, Configure configure = {});

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestLivePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

void TestLivePage::cleanup()
{
    m_trip.reset();
}

LivePage* TestLivePage::start(const QString& preset, quint32 seed, Configure configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    // The dialog opened on this page before the seeds were laid: Refresh
    // reads them, as the operator's Refresh would.
    return m_trip->startAndShowRefreshed<LivePage>(kLive, seed);
}

void TestLivePage::channelRows_data()
{
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("analog");
    QTest::addColumn<QVector<int>>("states"); // empty: no IP-channel list
    QTest::addColumn<QStringList>("rows");
    const QVector<int> list{0, 0, 0, 0, 2, 2, 1, 0};
    QTest::newRow("hybrid nibble 1, 8/4, connected 5 and 6")
        << 1 << 8 << 4 << list
        << QStringList{"t14871", "t14872", "t14873", "t14874", "t14875-IP", "t14876-IP", "t14877", "t14878"};
    QTest::newRow("hybrid nibble 1 without a list ends at the analog count")
        << 1 << 8 << 4 << QVector<int>{} << QStringList{"t14871", "t14872", "t14873", "t14874"};
    QTest::newRow("no hybrid nibble: every channel") << 0 << 4 << 0 << QVector<int>{}
                                                    << QStringList{"t14871", "t14872", "t14873", "t14874"};
    QTest::newRow("no channels") << 0 << 0 << 0 << QVector<int>{} << QStringList{};
}

void TestLivePage::channelRows()
{
    QFETCH(int, hybrid);
    QFETCH(int, channels);
    QFETCH(int, analog);
    QFETCH(QVector<int>, states);
    QFETCH(QStringList, rows);
    ChannelRows::Input in;
    in.hybrid = hybrid;
    in.channels = channels;
    in.analog = analog;
    in.channelWord = QStringLiteral("t1487");
    for (int s : states)
        in.states.append({s, 0});
    QStringList texts;
    QVector<int> numbers;
    for (const ChannelRow& r : LivePage::liveRows(in)) {
        texts << r.text;
        numbers << r.channel;
        QVERIFY(r.inSet);
    }
    QCOMPARE(texts, rows);
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers[i], i);
}

void TestLivePage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    auto choice = [](ComboBox* LivePage::*control) {
        return Edit([control](LivePage* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(p->*control);
            return {p->*control};
        });
    };
    const Edit name([](LivePage* p) -> QVector<const QWidget*> {
        pagetest::type(p->name, p->name->text() == "Gate" ? "Dock" : "Gate");
        return {p->name};
    });
    QTest::newRow("name") << "dvr" << Configure() << name;
    QTest::newRow("long name") << "dvr" << Configure(longNames) << name;
    QTest::newRow("name position, byte 8") << "dvr" << Configure() << choice(&LivePage::position);
    QTest::newRow("name shown, byte 9") << "class1" << Configure() << choice(&LivePage::shown);
    QTest::newRow("device-wide, header 4") << "dvr" << Configure() << choice(&LivePage::deviceWide);
    QTest::newRow("text 237 on header 5") << "dvr" << Configure() << choice(&LivePage::perChannel);
    QTest::newRow("text 237 on byte 11, variant 2") << "dvr" << variant(2) << choice(&LivePage::perChannel);
}

void TestLivePage::eachControlWritesItsOwnBytes()
{
    // The seeds' names are random bytes, mostly not UTF-8: a row that edits
    // another control shows such a name goes back untouched.
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    LivePage* page = start(preset, kSeed, configure);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestLivePage::nameFields_data()
{
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("field");
    const QString full32 = QStringLiteral("North gate camera, the long one");
    QCOMPARE(full32.toUtf8().size(), 31);
    QTest::newRow("long names: 32 bytes at 40") << Configure(longNames) << full32 + "!" << 40 << 32
                                                << (full32 + "!").toUtf8();
    QTest::newRow("short names: 8 bytes at 12, zeros to 31")
        << Configure() << QStringLiteral("Backyard9") << 12 << 20 << QByteArray("Backyard").append(12, '\0');
    QTest::newRow("short names: a shorter name zeroes the rest")
        << Configure() << QStringLiteral("Gate") << 12 << 20 << QByteArray("Gate").append(16, '\0');
}

void TestLivePage::nameFields()
{
    // The name field takes what its byte limit lets through and writes its
    // own field of the record whole; the other name field stays as received.
    QFETCH(Configure, configure);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QByteArray, field);
    LivePage* page = start("dvr", kSeed + 1, configure);
    QVERIFY(page);
    page->name->clear();
    QTest::keyClicks(page->name, typed);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray written = m_trip->writtenItem(0);
    const QByteArray seeded = m_trip->seededItem(ParamType::Osd, 0);
    QCOMPARE(written.size(), LivePage::ItemSize);
    QCOMPARE(written.mid(offset, width).toHex(' '), field.toHex(' '));
    QByteArray rest = written;
    rest.replace(offset, width, seeded.mid(offset, width));
    QCOMPARE(rest.toHex(' '), seeded.toHex(' '));
}

void TestLivePage::perChannelChoiceFollowsTheVariant_data()
{
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<bool>("perChannel");
    QTest::newRow("variant 0: header 5 on every channel") << Configure() << false;
    QTest::newRow("variant 2: byte 11 of the channel") << variant(2) << true;
    QTest::newRow("variant 3: byte 11 of the channel") << variant(3) << true;
}

void TestLivePage::perChannelChoiceFollowsTheVariant()
{
    QFETCH(Configure, configure);
    QFETCH(bool, perChannel);
    LivePage* page = start("dvr", kSeed + 2, configure);
    QVERIFY(page);
    const QByteArray header = m_trip->seededBlock(ParamType::Osd);
    for (int n = 0; n < page->channels->count(); ++n) {
        page->channels->setCurrentIndex(n);
        const QByteArray item = m_trip->seededItem(ParamType::Osd, n);
        const int expected = perChannel ? quint8(item[11]) : quint8(header[5]);
        // A byte outside the choice's list shows no entry.
        QCOMPARE(page->perChannel->currentIndex(), expected < 2 ? expected : -1);
        QCOMPARE(page->deviceWide->currentIndex(), quint8(header[4]) < 2 ? int(quint8(header[4])) : -1);
    }
}

void TestLivePage::leavingAChannelKeepsItsEdits()
{
    // A name typed for channel 1 survives a visit to channel 2; the
    // device-wide choice changed there goes into byte 10 of the channel left.
    // Leaving a channel writes both device-wide choices into its copies
    // (bytes 10 and 11), changed or not: channel 2, only visited, gets them
    // too and nothing else.
    LivePage* page = start("dvr", kSeed + 3);
    QVERIFY(page);
    pagetest::type(page->name, "Porch");
    pagetest::chooseNext(page->deviceWide);
    const int wide = page->deviceWide->currentIndex();
    const QByteArray header = m_trip->seededBlock(ParamType::Osd);
    // A device-wide byte outside the list shows no entry: its copy is the
    // byte itself.
    const int perChannel = page->perChannel->currentIndex() >= 0 ? page->perChannel->currentIndex() : quint8(header[5]);
    page->channels->setFocus();
    QTest::keyClick(page->channels, Qt::Key_Down);
    QCOMPARE(page->shownChannel(), 1);
    QVERIFY(page->name->text() != "Porch");
    QTest::keyClick(page->channels, Qt::Key_Up);
    QCOMPARE(page->shownChannel(), 0);
    QCOMPARE(page->name->text(), QStringLiteral("Porch"));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray first = m_trip->writtenItem(0);
    QCOMPARE(first.mid(12, 6), QByteArray("Porch\0", 6));
    QCOMPARE(int(quint8(first[10])), wide);
    QCOMPARE(int(quint8(first[11])), perChannel);
    QCOMPARE(int(quint8(m_trip->writtenBlock()[4])), wide);
    QByteArray visited = m_trip->seededItem(ParamType::Osd, 1);
    visited[10] = char(wide);
    visited[11] = char(perChannel);
    QCOMPARE(m_trip->writtenItem(1).toHex(' '), visited.toHex(' '));
    QCOMPARE(m_trip->writtenItem(2).toHex(' '), m_trip->seededItem(ParamType::Osd, 2).toHex(' '));
}

void TestLivePage::copyTakesBytes8And9Only()
{
    LivePage* page = start("class1", kSeed + 4);
    QVERIFY(page);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    for (int n : {1, 2, 3})
        copy->channelBoxes[n]->setChecked(true);
    copy->okButton->click();
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::Osd, 0);
    for (int n : {1, 2, 3}) {
        QByteArray expected = m_trip->seededItem(ParamType::Osd, n);
        expected.replace(8, 2, source.mid(8, 2));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
    QCOMPARE(m_trip->writtenItem(0).toHex(' '), source.toHex(' '));
}

void TestLivePage::failedRefreshThenSaveAllWritesNothingFalse()
{
    // A name typed, then a Refresh the device refuses: neither Save All nor
    // Save writes the page over the device, and Save All stays offered. Once
    // the device answers, Refresh shows its names on the channel shown, and
    // a new edit writes only itself.
    LivePage* page = start("dvr", kSeed + 5);
    QVERIFY(page);
    page->channels->setCurrentIndex(1);
    pagetest::type(page->name, "Stair");
    QCoreApplication::sendPostedEvents();
    const QString refused = m_trip->refusedRefreshWritesNothing();
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(page->isEnabled());
    QCOMPARE(page->shownChannel(), 1);
    QVERIFY(page->name->text() != QStringLiteral("Stair"));
    pagetest::chooseNext(page->position);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->position), QString());
}

void TestLivePage::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("dvr") << "dvr";
    QTest::newRow("class1") << "class1";
}

void TestLivePage::throughTheDialog()
{
    // The dialog opens on the page with the device's own records; a choice
    // is saved to the store; Default offers Save; a refused query says so.
    QFETCH(QString, preset);
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    auto* page = qobject_cast<LivePage*>(body->page(kLive));
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    QVERIFY(!body->needsQuery(kLive));
    QCOMPARE(page->name->text(), QStringLiteral("Gate"));

    pagetest::chooseNext(page->position);
    QVERIFY(m_trip->saveOffered());
    const size_t before = m_trip->sim().params().writes().size();
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(writes.back().paramType, uint16_t(501));
    QCOMPARE(int(writes.back().items.at(0).at(8)), page->position->currentIndex());

    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->saveOffered());
    QCOMPARE(page->name->text(), QStringLiteral("CH1"));

    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestLivePage)
#include "tst_livedisplay_page.moc"
