// The privacy zone page: the zone editor's mouse rules and grid conversions
// as tables without a window, and against simulated devices through the
// real adapter (the preview through a fake) the switch's bits, a drawn
// zone, Clear, untouched zones, the copy, the overlay and the dialog's paths.
#include "FakePreviewAdapter.h"

#include <DisplayPages.h>
#include <PrivacyZoneEditor.h>
#include <PrivacyZonePage.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <PreviewPageTrip.h>
#include <RemoteSetWidget.h>
#include <TqComboBox.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Base seed of the generated records. The page tests add their own offset (kSeed + 1 gives 5091),
// so they work on different records, and they read the expected bytes back with seededItem instead
// of holding them as constants.
constexpr quint32 kSeed = 5090;
// Picks the page under test, both in startAndShow and in the dialog's open.
constexpr int kPrivacy = 2;

using Configure = std::function<void(devsim::DeviceConfig&)>;
// A mouse sequence: "p x y" press, "m x y" move, "r" release, "c" Clear.
using Steps = QStringList;

// Builds a 108-byte record: its size at 0, then four 24-byte blocks from byte 12 (12 + 4 * 24 =
// 108), each holding size, enabled, left, top, width and height as 4-byte words. This overload
// takes raw grid numbers because QRect keeps its right edge as x + width - 1, which overflows for
// the extreme zones tested here.
QByteArray zoneRecord(const QVector<PrivacyZoneEditor::GridZone>& zones, int enabledFrom = 0)
{
    QByteArray r(108, '\0');
    RecordBytes::write(r, 0, 4, 108);
    for (int i = 0; i < 4; ++i) {
        const int at = 12 + 24 * i;
        RecordBytes::write(r, at, 4, 24);
        if (i < zones.size()) {
            // Blocks before enabledFrom are disabled but still get their coordinates, so a test
            // can tell a disabled zone from an empty block.
            RecordBytes::write(r, at + 4, 4, i >= enabledFrom ? 1 : 0);
            RecordBytes::write(r, at + 8, 4, quint32(zones[i].left));
            RecordBytes::write(r, at + 12, 4, quint32(zones[i].top));
            RecordBytes::write(r, at + 16, 4, quint32(zones[i].width));
            RecordBytes::write(r, at + 20, 4, quint32(zones[i].height));
        }
    }
    return r;
}

// The same layout from QRect, for zones whose corners fit an int. Blocks without a zone carry only
// their size of 24; the other words stay 0.
QByteArray zoneRecord(const QVector<QRect>& zones, int enabledFrom = 0)
{
    QByteArray r(108, '\0');
    RecordBytes::write(r, 0, 4, 108);
    for (int i = 0; i < 4; ++i) {
        const int at = 12 + 24 * i;
        RecordBytes::write(r, at, 4, 24);
        if (i < zones.size()) {
            RecordBytes::write(r, at + 4, 4, i >= enabledFrom ? 1 : 0);
            RecordBytes::write(r, at + 8, 4, quint32(zones[i].x()));
            RecordBytes::write(r, at + 12, 4, quint32(zones[i].y()));
            RecordBytes::write(r, at + 16, 4, quint32(zones[i].width()));
            RecordBytes::write(r, at + 20, 4, quint32(zones[i].height()));
        }
    }
    return r;
}

// Plays the steps and adds up the edits that press, move and clearSelected report. A release
// counts nothing, and clearSelected adds one per zone removed, so one "c" can raise the sum by
// more than 1.
int run(PrivacyZoneEditor& e, const Steps& steps)
{
    int edits = 0;
    for (const QString& step : steps) {
        const QStringList f = step.split(' ');
        // Only "p" and "m" carry coordinates; "r" and "c" split into one field and leave the point
        // unused.
        const QPoint at = f.size() == 3 ? QPoint(f[1].toInt(), f[2].toInt()) : QPoint();
        if (f[0] == "p")
            edits += e.press(at);
        else if (f[0] == "m")
            edits += e.move(at);
        else if (f[0] == "r")
            e.release();
        else if (f[0] == "c")
            edits += e.clearSelected();
    }
    return edits;
}

// Writes the zones in list order as "x,y WxH" in preview pixels, with a star on the selected ones,
// so that one string compare checks place, size, order and selection. No zones give an empty
// string.
QString describe(const PrivacyZoneEditor& e)
{
    QStringList out;
    for (const auto& z : e.zones())
        out << QStringLiteral("%1,%2 %3x%4%5")
                   .arg(z.rect.x())
                   .arg(z.rect.y())
                   .arg(z.rect.width())
                   .arg(z.rect.height())
                   .arg(z.selected ? "*" : "");
    return out.join(' ');
}

// Sends the event synchronously, so the page has handled it when the call returns and the event
// can live on the stack. The last argument is the set of buttons held during the event: left for a
// press or a drag, none for a release.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void hybridWithCameras(devsim::DeviceConfig& c)
{
    c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF});
    // Clearing 0x40 turns 0x0DCF into 0x0D8F for this one entry. hybridRowsAndPreview relies on it
    // when it expects bit 5 of channelMask to be clear.
    c.ipChannels[5].ability = 0x0DCF & ~0x40u; // no privacy zones
}

} // namespace

// Qt Test carries the columns and QFETCH values in QVariant, which needs these types declared, at
// global scope and before their first use.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(PrivacyZoneEditor::GridZone)

class TestPrivacyZonePage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the private slots itself: this one once before the others, cleanup after each
    // test function and after each row of a table.
    void initTestCase();
    void cleanup();

    // From here to zoneLimit the tests drive PrivacyZoneEditor directly, with no page and no
    // device.
    void conversions_data();
    void conversions();
    void loadStopsAtTheFirstDisabledBlock();
    void zonesOffTheGrid_data();
    void zonesOffTheGrid();
    void mouseEditing_data();
    void mouseEditing();
    void zoneLimit_data();
    void zoneLimit();

    // The tests from here on open the page against a simulated device.
    void switchBits_data();
    void switchBits();
    void drawnZoneIsStoredAndUntouchedOnesKeepTheirPlaces();
    void clearRemovesTheLoadedZones();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void copyTakesTheSwitchBitsAndZones();
    void hybridRowsAndPreview();
    void overlayDrawsZonesAndBand();
    void throughTheDialog_data();
    void throughTheDialog();

private:
    // Brings up the page with records whose zones are known. Callers check the result before using
    // it.
    PrivacyZonePage* start(const QString& preset, quint32 seed, Configure configure = {});

    // Declared before m_live and therefore destroyed after it, so the environment outlasts the
    // trip.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    pagetest::PreviewPageTrip m_live;
};

void TestPrivacyZonePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

// Also runs after the editor tests that started no page, so end() has to give 0 there too. A
// failure here counts against the test that has just run.
void TestPrivacyZonePage::cleanup()
{
    QCOMPARE(m_live.end(), 0);
}

// Sets up the device first, then opens the page with a hook that rewrites the zone blocks of the
// seeded records. The rest of each record, byte 8 with the switch included, stays as the seed made
// it.
PrivacyZonePage* TestPrivacyZonePage::start(const QString& preset, quint32 seed, Configure configure)
{
    m_live.make(preset, std::move(configure));
    // Zone blocks of a record the device could send: sizes 24, zones on
    // the grid; channel 1 with a disabled first block.
    auto fix = [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        // The second zone's height depends on the channel: 144 on channel 0, 146 on channel 2.
        // Without that, the copy test could not see whether the zones moved. On channel 1 the
        // disabled first block hides the enabled second one, as loadStopsAtTheFirstDisabledBlock
        // shows.
        const QByteArray zones = zoneRecord({QRect(70, 57, 140, 115), QRect(352, 288, 176, 144 + item)},
                                            item == 1 ? 1 : 0);
        r.replace(12, 96, zones.mid(12, 96));
        RecordBytes::write(r, 12 + 24 * 2 + 4, 4, 0);
    };
    return m_live.trip->startAndShow<PrivacyZonePage>(kPrivacy, seed, fix);
}

void TestPrivacyZonePage::conversions_data()
{
    // The grid is 704 x 576, so on a 550 x 400 preview x scales by 1.28 and y by 1.44, with
    // fractions cut off: 55 gives 70.4 and so 70, 40 gives 57.6 and so 57. That makes the way back
    // inexact: 70 / 1.28 is 54.6875, not 55.
    QTest::addColumn<QRectF>("view");
    QTest::addColumn<PrivacyZoneEditor::GridZone>("grid");
    QTest::addColumn<QRectF>("back");
    // A 550 x 400 preview.
    QTest::newRow("(55, 40) of 110 x 80") << QRectF(55, 40, 110, 80) << PrivacyZoneEditor::GridZone{70, 57, 140, 115}
                                          << QRectF(54.6875, 39.583332, 109.375, 79.861115);
    QTest::newRow("the whole area") << QRectF(0, 0, 550, 400) << PrivacyZoneEditor::GridZone{0, 0, 704, 576}
                                    << QRectF(0, 0, 550, 400);
}

void TestPrivacyZonePage::conversions()
{
    QFETCH(QRectF, view);
    QFETCH(PrivacyZoneEditor::GridZone, grid);
    QFETCH(QRectF, back);
    const QSize area(550, 400);
    QCOMPARE(PrivacyZoneEditor::toGrid(view, area), grid);
    const QRectF shown = PrivacyZoneEditor::toView(grid, area);
    // Compared within 1e-4 of a pixel, since the expected values are rounded decimals: 57 * 400 /
    // 576 is 39.58333 without end. The grid side above is whole numbers and must match exactly.
    QVERIFY2(qAbs(shown.x() - back.x()) < 1e-4 && qAbs(shown.y() - back.y()) < 1e-4
                 && qAbs(shown.width() - back.width()) < 1e-4 && qAbs(shown.height() - back.height()) < 1e-4,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
}

void TestPrivacyZonePage::loadStopsAtTheFirstDisabledBlock()
{
    PrivacyZoneEditor e;
    e.load(zoneRecord({QRect(70, 57, 140, 115), QRect(0, 0, 704, 576)}, 1));
    // The second block is enabled, yet it is not loaded either: reading ends at the first disabled
    // block instead of skipping it.
    QVERIFY(e.zones().isEmpty());
    e.load(zoneRecord({QRect(70, 57, 140, 115), QRect(0, 0, 704, 576)}));
    QCOMPARE(e.zones().size(), 2);
    QVERIFY(e.zones()[0].selected && e.zones()[1].selected);
    // Stored untouched, the zones keep their grid values.
    QByteArray r(108, '\0');
    // The record starts as zeros, so the block sizes of 24 compared below must come from store.
    // Keeping the loaded grid values matters because a trip through the view can lose a unit: 57
    // is shown at 39.583332, and 1.44 times that is just under 57, which would be cut to 56.
    e.store(r, true);
    QCOMPARE(r.mid(12, 96).toHex(' '), zoneRecord({QRect(70, 57, 140, 115), QRect(0, 0, 704, 576)}).mid(12, 96).toHex(' '));
    // Switched off, every block is disabled and keeps its place.
    e.store(r, false);
    // Bytes 16 and 40 are the enabled words of the first two blocks, and byte 20 is the left edge
    // of the first.
    QCOMPARE(RecordBytes::u32(r, 16), 0u);
    QCOMPARE(RecordBytes::u32(r, 40), 0u);
    QCOMPARE(RecordBytes::u32(r, 20), 70u);
}

void TestPrivacyZonePage::zonesOffTheGrid_data()
{
    // Zones as a device may send them, on a 550 x 400 preview: shown as far
    // as they lie on it, and written back as they came unless edited.
    using G = PrivacyZoneEditor::GridZone;
    QTest::addColumn<G>("zone");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("takesAPress"); // at (540, 390)
    // The largest qint32. Added to a left edge of 352 it leaves the 32-bit range, so the far edge
    // has to be worked out in a wider type before it is cut to the preview.
    constexpr qint32 big = 0x7FFFFFFF;
    QTest::newRow("on the grid") << G{0, 0, 704, 576} << "0,0 550x400*" << true;
    // 352 / 1.28 is 275 and 288 / 1.44 is 200. The far corner would lie at 825, 600 and is cut to
    // 550, 400, which leaves 275 x 200.
    QTest::newRow("reaching past the right and bottom") << G{352, 288, 704, 576} << "275,200 275x200*" << true;
    QTest::newRow("the largest width and height") << G{352, 288, big, big} << "275,200 275x200*" << true;
    // A zone wholly off the preview stays in the list, selected and with an empty rectangle.
    // Dropping it would lose its block on the next store.
    QTest::newRow("the largest place") << G{big, big, big, big} << "0,0 0x0*" << false;
    QTest::newRow("the smallest place and size")
        << G{qint32(0x80000000), qint32(0x80000000), qint32(0x80000000), qint32(0x80000000)} << "0,0 0x0*" << false;
    QTest::newRow("left of and above the grid") << G{-100, -100, 50, 50} << "0,0 0x0*" << false;
    // From 704 back by 352 and from 576 back by 288 covers 352 to 704 and 288 to 576, the lower
    // right quarter of the grid.
    QTest::newRow("a negative size, drawn from its other corner") << G{704, 576, -352, -288} << "275,200 275x200*" << true;
}

void TestPrivacyZonePage::zonesOffTheGrid()
{
    QFETCH(PrivacyZoneEditor::GridZone, zone);
    QFETCH(QString, shown);
    QFETCH(bool, takesAPress);
    PrivacyZoneEditor e;
    const QByteArray record = zoneRecord(QVector<PrivacyZoneEditor::GridZone>{zone});
    e.load(record);
    QCOMPARE(describe(e), shown);
    // A press on the visible part toggles the zone, which counts as one edit. The store below must
    // still give the record back byte for byte, so neither selection nor clipping may reach it.
    QCOMPARE(run(e, {"p 540 390"}), takesAPress ? 1 : 0);
    QByteArray written = record;
    e.store(written, true);
    QCOMPARE(written.toHex(' '), record.toHex(' '));
    // Cleared (it was selected when loaded), it goes; a zone drawn in its
    // place is stored on the grid.
    e.load(record);
    // The record is loaded again because the press above may have deselected the zone, and Clear
    // takes only selected ones. The two edits are the removal and the new zone; the press on the
    // emptied area counts nothing.
    QCOMPARE(run(e, {"c", "p 100 100", "m 210 180", "r"}), 2);
    e.store(written, true);
    // The new zone takes the first block: left is 100 * 1.28 = 128, and width is 110 * 1.28 =
    // 140.8, cut to 140.
    QCOMPARE(RecordBytes::u32(written, 20), 128u);
    QCOMPARE(RecordBytes::u32(written, 28), 140u);
}

void TestPrivacyZonePage::mouseEditing_data()
{
    QTest::addColumn<QVector<QRect>>("loaded"); // grid rectangles
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("zones");
    QTest::addColumn<int>("edits");
    const QVector<QRect> none;
    // Exactly 3 pixels on both axes is still no drag; the next row shows that 10 on x alone is
    // enough.
    QTest::newRow("a drag within 3 pixels adds nothing") << none << Steps{"p 100 100", "m 103 97", "r"} << "" << 0;
    QTest::newRow("a flat drag of 10 pixels adds a zone of height 0")
        << none << Steps{"p 100 100", "m 110 100", "r"} << "100,100 10x0" << 1;
    QTest::newRow("a drag up-left is stored normalised")
        << none << Steps{"p 200 150", "m 120 90", "r"} << "120,90 80x60" << 1;
    // The end point (600, -20) is pulled to (550, 0), which with the start at (500, 350) gives 50
    // x 350 from the top edge.
    QTest::newRow("beyond the edges clamps to the area")
        << none << Steps{"p 500 350", "m 600 -20", "r"} << "500,0 50x350" << 1;
    // On the preview the zones start at (0, 0) and (100, 100), each 275 x 200. The press at (200,
    // 200) lies on the bottom edge of the first, which counts as inside. Loaded zones start
    // selected, so the toggle removes its star.
    QTest::newRow("a press in overlapping zones toggles the earlier one")
        << QVector<QRect>{QRect(0, 0, 352, 288), QRect(128, 144, 352, 288)} << Steps{"p 200 200"}
        << "0,0 275x200 100,100 275x200*" << 1;
    // The press deselects the first zone, one edit, and Clear then removes the second, another. A
    // Clear without the press would have taken both.
    QTest::newRow("Clear removes the selected zones, one edit each")
        << QVector<QRect>{QRect(0, 0, 352, 288), QRect(128, 144, 352, 288)} << Steps{"p 10 10", "c"} << "0,0 275x200"
        << 2;
    // The pressed corner outlives the release as long as no zone has come of it, so the later move
    // draws from (100, 100) although no new press was sent.
    QTest::newRow("a release before the drag keeps the first corner")
        << none << Steps{"p 100 100", "r", "m 140 130", "r"} << "100,100 40x30" << 1;
}

void TestPrivacyZonePage::mouseEditing()
{
    QFETCH(QVector<QRect>, loaded);
    QFETCH(Steps, steps);
    QFETCH(QString, zones);
    QFETCH(int, edits);
    PrivacyZoneEditor e;
    e.load(zoneRecord(loaded));
    QCOMPARE(run(e, steps), edits);
    QCOMPARE(describe(e), zones);
}

void TestPrivacyZonePage::zoneLimit_data()
{
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("limit");
    QTest::newRow("not reported: 4") << 0 << 4;
    QTest::newRow("2") << 2 << 2;
    // The record has room for four: six would write past it.
    QTest::newRow("6 gives 4") << 6 << 4;
}

void TestPrivacyZonePage::zoneLimit()
{
    QFETCH(int, reported);
    QFETCH(int, limit);
    // Six blocks would need 12 + 6 * 24 = 156 bytes, and the record has 108.
    QCOMPARE(PrivacyZoneEditor::zoneLimit(reported), limit);
    PrivacyZoneEditor e;
    e.setLimit(PrivacyZoneEditor::zoneLimit(reported));
    // The drags are 40 pixels wide and 50 apart, so none starts inside an earlier zone; there the
    // press would toggle that zone instead of beginning a new one.
    for (int i = 0; i < 6; ++i)
        run(e, {QStringLiteral("p %1 10").arg(5 + 50 * i), QStringLiteral("m %1 40").arg(45 + 50 * i), "r"});
    QCOMPARE(e.zones().size(), limit);
    // At the limit a zone can still be selected and cleared.
    QVERIFY(e.press(QPoint(10, 20)));
    // Drawn zones start unselected, so only the one pressed at (10, 20) goes, and the count is 1
    // whatever the limit.
    QCOMPARE(e.clearSelected(), 1);
}

void TestPrivacyZonePage::switchBits_data()
{
    QTest::addColumn<int>("byte8");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("written"); // after the operator's click
    // 0xA2 has bits 0-1 at 2, and a value other than 0 there shows as on. In 0xFC both are clear;
    // switching on adds 1 and gives 0xFD, not 0xFF.
    QTest::newRow("bit 1 alone shows on; off clears bits 0-1") << 0xA2 << true << 0xA0;
    QTest::newRow("off; on writes bit 0, keeps bits 2-7") << 0xFC << false << 0xFD;
}

void TestPrivacyZonePage::switchBits()
{
    QFETCH(int, byte8);
    QFETCH(bool, shown);
    QFETCH(int, written);
    PrivacyZonePage* page = start("dvr", kSeed);
    QVERIFY(page);
    // The seed's channel 0 with the row's byte 8, loaded through Refresh.
    QByteArray r = m_live.trip->seededItem(ParamType::VideoCover, 0);
    r[8] = char(byte8);
    devsim::ParamSeed seed;
    seed.paramType = 509;
    // The new seed gets an item for each of the four channels; only channel 0 differs from what
    // the page was started with.
    for (int n = 0; n < 4; ++n) {
        const QByteArray item = n == 0 ? r : m_live.trip->seededItem(ParamType::VideoCover, n);
        seed.items.emplace_back(item.begin(), item.end());
    }
    m_live.trip->sim().params().set(seed);
    // The page has already loaded the earlier records, so the new seed reaches it only through
    // this Refresh.
    m_live.trip->body()->refreshButton()->click();
    QVERIFY(m_live.trip->settled());
    QCOMPARE(page->privacySwitch->isChecked(), shown);
    pagetest::click(page->privacySwitch);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    // Cast through quint8, because with a signed char 0xA0 would read as -96.
    QCOMPARE(int(quint8(m_live.trip->writtenItem(0)[8])), written);
}

void TestPrivacyZonePage::drawnZoneIsStoredAndUntouchedOnesKeepTheirPlaces()
{
    PrivacyZonePage* page = start("dvr", kSeed + 1);
    QVERIFY(page);
    QCOMPARE(page->editor().zones().size(), 2);
    // Drawn over the preview, clear of the loaded zones: (330, 20) to
    // (440, 100).
    mouse(page->previewArea, QEvent::MouseButtonPress, QPoint(330, 20), Qt::LeftButton);
    // The drag covers 110 x 80 pixels from (330, 20). On the grid that is 422.4, 28.8, 140.8 and
    // 115.2, cut to the 422, 28, 140 and 115 expected below.
    mouse(page->previewArea, QEvent::MouseMove, QPoint(440, 100), Qt::LeftButton);
    mouse(page->previewArea, QEvent::MouseButtonRelease, QPoint(440, 100), Qt::NoButton);
    QCOMPARE(page->editor().zones().size(), 3);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_live.trip->seededItem(ParamType::VideoCover, 0);
    const QByteArray written = m_live.trip->writtenItem(0);
    // The switch sets the enabled word of all stored zones, the drawn one included, and its state
    // here depends on the seed. The expected words therefore follow the seeded bits instead of
    // being fixed at 1.
    const bool on = (quint8(seeded[8]) & 3) != 0;
    QByteArray expected = seeded;
    // 72 bytes are the first three blocks. The fourth and all bytes before 12 must come back as
    // seeded.
    expected.replace(12, 72, zoneRecord({QRect(70, 57, 140, 115), QRect(352, 288, 176, 144), QRect(422, 28, 140, 115)})
                                 .mid(12, 72));
    for (int i = 0; i < 3; ++i)
        RecordBytes::write(expected, 16 + 24 * i, 4, on ? 1 : 0);
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TestPrivacyZonePage::clearRemovesTheLoadedZones()
{
    PrivacyZonePage* page = start("dvr", kSeed + 2);
    QVERIFY(page);
    // No press is needed first: both loaded zones start out selected, so one Clear takes them all.
    page->clearButton->click();
    QVERIFY(page->editor().zones().isEmpty());
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray written = m_live.trip->writtenItem(0);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(RecordBytes::u32(written, 12 + 24 * i), 24u);
        QCOMPARE(RecordBytes::u32(written, 16 + 24 * i), 0u);
    }
    // The two ranges are the enabled words of the first two blocks. Elsewhere no difference is
    // allowed, so the removed zones' coordinates have to stay in the record.
    QCOMPARE(pagetest::differences(m_live.trip->seededItem(ParamType::VideoCover, 0), written, {{16, 4}, {40, 4}}),
             QString());
}

void TestPrivacyZonePage::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::newRow("dvr") << "dvr" << Configure();
    QTest::newRow("nvr") << "nvr" << Configure();
    QTest::newRow("ipc") << "ipc" << Configure();
}

void TestPrivacyZonePage::untouchedSavedTwiceGivesTheRecordsBack()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    PrivacyZonePage* page = start(preset, kSeed + 3, configure);
    QVERIFY(page);
    // A selection is no change of the record.
    mouse(page->previewArea, QEvent::MouseButtonPress, QPoint(60, 50), Qt::LeftButton);
    // On a 550 x 400 preview (60, 50) lies in the first zone, which spans about 54.7 to 164.1 by
    // 39.6 to 119.4, so the press toggles its selection.
    mouse(page->previewArea, QEvent::MouseButtonRelease, QPoint(60, 50), Qt::NoButton);
    // The second round shows that a save does not drift: an error of one grid unit per pass would
    // surface here at the latest.
    for (int round = 0; round < 2; ++round) {
        // Enabled by hand, since click() on a disabled button does nothing and the save must run
        // whether or not the page offers one.
        m_live.trip->body()->saveButton()->setEnabled(true);
        m_live.trip->body()->saveButton()->click();
        QVERIFY(m_live.trip->settled());
        QCOMPARE(m_live.trip->unchanged(), QString());
    }
}

void TestPrivacyZonePage::copyTakesTheSwitchBitsAndZones()
{
    PrivacyZonePage* page = start("dvr", kSeed + 4);
    QVERIFY(page);
    QVERIFY(pagetest::copyTo(page->copyButton, page->copyDialog(), {2}));
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray source = m_live.trip->seededItem(ParamType::VideoCover, 0);
    QByteArray expected = m_live.trip->seededItem(ParamType::VideoCover, 2);
    // Only bits 0-1 come from the source; the target keeps its own bits 2-7. A target of 0xA0 with
    // source bits 3 becomes 0xA3.
    expected[8] = char((quint8(expected[8]) & 0xFC) | (quint8(source[8]) & 0x03));
    expected.replace(12, 96, source.mid(12, 96));
    QCOMPARE(m_live.trip->writtenItem(2).toHex(' '), expected.toHex(' '));
    // Channel 1 was not chosen in the copy dialog, so its record must match the seed.
    QCOMPARE(m_live.trip->writtenItem(1).toHex(' '), m_live.trip->seededItem(ParamType::VideoCover, 1).toHex(' '));
}

void TestPrivacyZonePage::hybridRowsAndPreview()
{
    PrivacyZonePage* page = start("hybrid", kSeed + 5, hybridWithCameras);
    QVERIFY(page);
    QStringList rows;
    for (int i = 0; i < page->channels->count(); ++i)
        rows << page->channels->itemText(i);
    QCOMPARE(rows, QStringList({"t14871", "t14872", "t14873", "t14874", "t527 t14871", "t527 t14872", "t527 t14873",
                                "t527 t14874"}));
    // Every listed channel can be chosen on a hybrid recorder; the copy
    // offers only those that hold privacy zones.
    QVERIFY(!(page->channelMask & (1u << 5)));
    page->channels->setCurrentIndex(5);
    QCOMPARE(page->shownChannel(), 5);
    QVERIFY(page->previewRunning());
    // back() is the latest start, the one made for the newly chosen channel.
    QCOMPARE(m_live.preview->starts.back().net.channel, 5u);
    // Hybrid recorders preview the sub stream with 200 ms; an analog
    // recorder with 500 ms.
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 8u);
}

void TestPrivacyZonePage::overlayDrawsZonesAndBand()
{
    PrivacyZonePage* page = start("dvr", kSeed + 6);
    QVERIFY(page);
    QVERIFY(page->previewRunning());
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 3u);
    // Pressing starts a band and asks for a redraw; a move past 3 pixels
    // asks again.
    const int before = m_live.preview->repaints;
    // Outside both loaded zones, the second of which ends at (412.5, 300). Inside one, the press
    // would toggle it and no band would start.
    mouse(page->previewArea, QEvent::MouseButtonPress, QPoint(450, 320), Qt::LeftButton);
    mouse(page->previewArea, QEvent::MouseMove, QPoint(500, 380), Qt::LeftButton);
    QVERIFY(m_live.preview->repaints > before);
    QVERIFY(page->editor().armed());
    mouse(page->previewArea, QEvent::MouseButtonRelease, QPoint(500, 380), Qt::NoButton);
    QVERIFY(!page->editor().armed());
    // The overlay sends no text items.
    m_live.preview->draw(550, 400);
    QVERIFY(m_live.preview->osd.empty());
    page->stopPreview();
    // picture is a static member and outlives the page, so stopPreview has to leave it empty.
    QVERIFY(!PrivacyZonePage::picture);
}

void TestPrivacyZonePage::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("dvr") << "dvr";
    QTest::newRow("nvr") << "nvr";
    QTest::newRow("ipc") << "ipc";
}

void TestPrivacyZonePage::throughTheDialog()
{
    QFETCH(QString, preset);
    QString why;
    // Starts through m_live directly, so the hook in start() that rewrites the zones is not used
    // here.
    QVERIFY2(m_live.start(preset, &why), qPrintable(why));
    RemoteSetWidget* body = m_live.trip->body();
    // The cast gives null if another kind of page opens, and the check below then ends the test
    // before the pointer is used.
    auto* page = qobject_cast<PrivacyZonePage*>(m_live.trip->open(kPrivacy, &why));
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page->isEnabled());
    QCOMPARE(page->editor().zones().size(), preset == "ipc" ? 2 : 2);
    QVERIFY(page->previewRunning());

    pagetest::click(page->privacySwitch);
    QVERIFY(m_live.trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    const auto writes = m_live.trip->sim().params().writes();
    QVERIFY(!writes.empty());
    QCOMPARE(writes.back().paramType, uint16_t(509));
    // An on state written after a click is 1, not 3: the switch can only go on from cleared bits,
    // and then bit 0 alone is set.
    QCOMPARE(int(writes.back().items.at(0).at(8) & 3), page->privacySwitch->isChecked() ? 1 : 0);

    body->defaultButton()->click();
    QVERIFY(m_live.trip->settled());
    // The defaults are shown but not yet stored, so Save must be offered again.
    QVERIFY(m_live.trip->saveOffered());
    QVERIFY(page->editor().zones().isEmpty());
    QVERIFY(!page->privacySwitch->isChecked());

    QCOMPARE(m_live.trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestPrivacyZonePage)
#include "tst_privacyzone_page.moc"
