// The image control page: its form by device and the immediate-save rule as
// tables, and against simulated recorders and cameras through the real
// adapter (the preview through a fake) each control's own bytes in the three
// record forms, the rotation byte of the single forms, the immediate saves,
// untouched records and the dialog's paths.
#include "FakePreviewAdapter.h"

#include <DisplayPages.h>
#include <ImageControl.h>

#include <ChangeControls.h>
#include <Model_ServiceLocator.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <PreviewPageTrip.h>
#include <RemoteSetWidget.h>
#include <RubberWidget.h>
#include <Slider.h>
#include <TQAppSettings.h>
#include <TQDeviceKind.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Seeds the generated records. Tests add a small number of their own to it, so they don't all work
// on the same values.
constexpr quint32 kSeed = 5870;
// The number the page is shown and opened by, here and in the dialog.
constexpr int kImage = 35;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(ImageControl*)>;

} // namespace

// These declarations stand outside the anonymous namespace because the macro specialises a Qt
// template. `addColumn` and QFETCH need them for columns of type Edit and ImageControl::Form.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(ImageControl::Form)

class TestImageControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void formByDevice_data();
    void formByDevice();
    void immediateSaveRule_data();
    void immediateSaveRule();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void singleRotationByte_data();
    void singleRotationByte();
    void immediateSaves();
    void levelRowsFollowTheirModes();
    void previewStream();
    void atMostSixtyFourChannels();
    void throughTheDialog_data();
    void throughTheDialog();
    void browsingChannelsIsNoEdit();
    void opensOnTheFirstChannelItCanEdit();
    void defaultListsEveryConnectedChannel();

private:
    ImageControl* start(const QString& preset, quint32 seed, Configure configure = {});

    // Declared before `m_live` and so destroyed after it: members go in reverse order, and the
    // environment is still there while the trip is torn down.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    pagetest::PreviewPageTrip m_live;
};

// Runs once, ahead of every row. The tests ask for the page by its number, so the display pages
// are installed here first.
void TestImageControl::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

// Runs after each row, also after a failed one, so a device started by one row does not reach the
// next. A non-zero result from `end` fails the row that has just run.
void TestImageControl::cleanup()
{
    QCOMPARE(m_live.end(), 0);
}

// Common opening for tests on generated records: make the device from the preset, let `configure`
// alter it, then show the page with records from `seed` passed through `fix`. Callers check the
// result before using it.
ImageControl* TestImageControl::start(const QString& preset, quint32 seed, Configure configure)
{
    m_live.make(preset, std::move(configure));
    // Modes that show no level rows, so the level sliders stay untouched
    // unless a row asks for them.
    auto fix = [](ParamType, RecordBinder::Part, int, QByteArray& r) {
        // The lambda ignores the type, part and index it is given, so each record handed to it
        // gets these same four bytes, in the per-channel form as in the single ones. Other bytes
        // are left as they came.
        r[16] = 1;
        r[18] = 0;
        r[21] = 0;
        r[33] = 0;
    };
    return m_live.trip->startAndShow<ImageControl>(kImage, seed, fix);
}

// Both recorder classes use the per-channel form, whatever the hybrid nibble in these rows. For
// cameras the 0406 flag decides between the two single forms, whose numbers are the parameter
// types written in `throughTheDialog`.
void TestImageControl::formByDevice_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<bool>("ipc0406");
    QTest::addColumn<ImageControl::Form>("form");
    QTest::newRow("network recorder") << int(DeviceKind::IpChannelRecorder) << 0 << false << ImageControl::Form::PerChannel;
    QTest::newRow("hybrid recorder") << int(DeviceKind::Recorder) << 1 << false << ImageControl::Form::PerChannel;
    QTest::newRow("hybrid nibble 2") << int(DeviceKind::Recorder) << 2 << false << ImageControl::Form::PerChannel;
    QTest::newRow("the 0406 camera") << int(DeviceKind::IpCamera) << 0 << true << ImageControl::Form::Single587;
    QTest::newRow("another camera") << int(DeviceKind::IpCamera) << 0 << false << ImageControl::Form::Single583;
}

void TestImageControl::formByDevice()
{
    QFETCH(int, deviceClass);
    QFETCH(int, hybrid);
    QFETCH(bool, ipc0406);
    QFETCH(ImageControl::Form, form);
    QCOMPARE(ImageControl::formOf(deviceClass, hybrid, ipc0406), form);
}

// The rule is more than "the entries differ": -1 differs from 2 as well but must not save, because
// the first value shown is no change by the operator. From 0 to 2 saves, from 2 to 2 does not.
void TestImageControl::immediateSaveRule_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("saves");
    QTest::newRow("nothing remembered yet") << -1 << 2 << false;
    QTest::newRow("another entry") << 0 << 2 << true;
    QTest::newRow("the same entry") << 2 << 2 << false;
}

void TestImageControl::immediateSaveRule()
{
    QFETCH(int, remembered);
    QFETCH(int, entry);
    QFETCH(bool, saves);
    QCOMPARE(ImageControl::savesAtOnce(remembered, entry), saves);
}

void TestImageControl::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    // The rows are built before any page exists, so an edit remembers which member to use and
    // applies it to the page it gets later. The member pointer is captured by value because the
    // edit outlives this call.
    auto choice = [](ComboBox* ImageControl::*control) {
        return Edit([control](ImageControl* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(p->*control);
            return {p->*control};
        });
    };
    // Moving a slider to the value it already has would change nothing and leave the row without
    // an edit. The target is therefore 20, or 21 when the slider already stands at 20.
    auto slide = [](Slider* ImageControl::*control) {
        return Edit([control](ImageControl* p) -> QVector<const QWidget*> {
            Slider* s = p->*control;
            pagetest::slide(s, s->value() == 20 ? 21 : 20);
            return {s};
        });
    };
    // The three presets stand for the three record forms: per channel, single 587 and single 583.
    // Seven controls on each give 21 rows, and the two below belong to the recorder alone.
    for (const char* preset : {"nvr", "ipc", "camera"}) {
        const QString p = QString::fromLatin1(preset);
        QTest::newRow(qPrintable(p + " text 1800")) << p << choice(&ImageControl::choice1800);
        QTest::newRow(qPrintable(p + " delay")) << p << slide(&ImageControl::delay);
        QTest::newRow(qPrintable(p + " text 1804")) << p << choice(&ImageControl::choice1804);
        QTest::newRow(qPrintable(p + " text 1805")) << p << choice(&ImageControl::choice1805);
        QTest::newRow(qPrintable(p + " text 1809")) << p << choice(&ImageControl::choice1809);
        QTest::newRow(qPrintable(p + " text 1811")) << p << choice(&ImageControl::choice1811);
        QTest::newRow(qPrintable(p + " shutter")) << p << choice(&ImageControl::shutter);
    }
    QTest::newRow("nvr iris") << "nvr" << choice(&ImageControl::iris);
    // The channel list is left out of the returned widgets on purpose. Going to another channel is
    // not an edit, so the delay of the channel now shown must be the one difference in what is
    // saved.
    QTest::newRow("nvr another channel's delay") << "nvr" << Edit([](ImageControl* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(3);
        pagetest::slide(p->delay, 5);
        return {p->delay};
    });
}

void TestImageControl::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    ImageControl* page = start(preset, kSeed);
    QVERIFY(page);
    // The edit reports the widgets it touched, and `onlyChanged` is told to expect those and no
    // others. A control that also altered a neighbour's bytes would be reported there.
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    QCOMPARE(m_live.trip->onlyChanged(changed), QString());
}

void TestImageControl::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::newRow("nvr, per channel") << "nvr";
    QTest::newRow("ipc, single 587") << "ipc";
    QTest::newRow("camera, single 583") << "camera";
}

void TestImageControl::untouchedSavedTwiceGivesTheRecordsBack()
{
    // Values outside the lists and the rotation byte's upper bits go back
    // as the device sent them.
    QFETCH(QString, preset);
    ImageControl* page = start(preset, kSeed + 1);
    QVERIFY(page);
    // The second round starts from what the first one wrote, so a value that is altered in being
    // shown and stored again has two chances to come out.
    for (int round = 0; round < 2; ++round) {
        // Nothing was edited, so Save may be disabled, and click() does nothing on a disabled
        // button. Enabling it forces the write this test is about.
        m_live.trip->body()->saveButton()->setEnabled(true);
        m_live.trip->body()->saveButton()->click();
        QVERIFY(m_live.trip->settled());
        QCOMPARE(m_live.trip->unchanged(), QString());
    }
}

// In the 587 form bit 0 is the box and the bits above it the rotation. 3 is binary 11: box checked
// and 180; a click clears bit 0 and leaves 2, still 180. From 1, which is 0 with the box, the
// click leaves 0.
void TestImageControl::singleRotationByte_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("afterBoxClick");
    QTest::addColumn<bool>("tavol");
    QTest::newRow("587: 3 is 180 with the box") << "ipc" << 3 << true << "180" << 2 << false;
    QTest::newRow("587: 2 is 180") << "ipc" << 2 << false << "180" << 3 << false;
    QTest::newRow("587: 1 is 0 with the box") << "ipc" << 1 << true << "0" << 0 << false;
    // The older camera offers no rotation: its byte is never written.
    QTest::newRow("583: 3 stays") << "camera" << 3 << false << "" << 3 << false;
    // The Tavol edition offers the box there too, in the same bit.
    QTest::newRow("583 in the Tavol edition: the box is bit 0") << "camera" << 3 << true << "" << 2 << true;
}

void TestImageControl::singleRotationByte()
{
    QFETCH(QString, preset);
    QFETCH(int, stored);
    QFETCH(bool, box);
    QFETCH(QString, entry);
    QFETCH(int, afterBoxClick);
    QFETCH(bool, tavol);
    // Set before the device starts and the page is built, so the page is made under the edition
    // the row asks for.
    Model_ServiceLocator::getSettings()->bool_support_company_Tavol = tavol;
    // Resets the setting on every way out, including the early return of a failed QVERIFY;
    // otherwise the edition would carry over into later tests. The guard needs a name, as an
    // unnamed one would run at once.
    const auto edition = qScopeGuard([] { Model_ServiceLocator::getSettings()->bool_support_company_Tavol = false; });
    QString why;
    QVERIFY2(m_live.start(preset, &why), qPrintable(why));
    // This test brings its own record change, for byte 13, which is why it calls `show` itself and
    // not the `start` helper. The mode bytes fixed there are not fixed here.
    auto fix = [stored](ParamType, RecordBinder::Part, int, QByteArray& r) { r[13] = char(stored); };
    auto* page = m_live.trip->show<ImageControl>(kImage, kSeed + 2, &why, fix);
    QVERIFY2(page, qPrintable(why));
    m_live.trip->body()->refreshButton()->click();
    QVERIFY(m_live.trip->settled());
    const bool single587 = preset == "ipc";
    const bool offered = single587 || tavol;
    // isHidden() asks whether the widget itself was hidden, so a hidden parent does not affect the
    // answer the way it would with isVisible().
    QCOMPARE(page->box2157->isHidden(), !offered);
    QCOMPARE(page->rotation->isHidden(), !single587);
    if (offered) {
        QCOMPARE(page->box2157->isChecked(), box);
        if (single587)
            QCOMPARE(page->rotation->currentText(), entry);
        pagetest::click(page->box2157);
    } else {
        // Without the box another control has to be edited, so that there is something to save.
        // The record is then written in full, and byte 13 must still hold the stored 3.
        pagetest::slide(page->delay, page->delay->value() == 7 ? 8 : 7);
    }
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    // The 587 form is written as a list of items with the camera's record first, the 583 form as
    // one block. The rotation byte is at offset 13 in both.
    const QByteArray record = single587 ? m_live.trip->writtenItem(0) : m_live.trip->writtenBlock();
    QCOMPARE(int(quint8(record[13])), afterBoxClick);
}

void TestImageControl::immediateSaves()
{
    // Rotation and the mode choices save the page as they change; showing a
    // record or another channel never does.
    ImageControl* page = start("nvr", kSeed + 3, [](devsim::DeviceConfig& c) {
        // Eight channels set up alike, so going from one to another is not affected by differing
        // abilities.
        c.ipChannels.assign(8, devsim::IpChannelInfo{2, 0, 0x0DCF});
    });
    QVERIFY(page);
    const auto writes = [this] { return m_live.trip->sim().params().writes().size(); };
    const size_t before = writes();
    // Going to another channel and back puts other records into the same choices from code. The
    // write count must not move, or looking at a channel would save it.
    page->channels->setCurrentIndex(2);
    page->channels->setCurrentIndex(0);
    QCOMPARE(writes(), before);
    QVERIFY(!page->rotation->isHidden());
    // The step wraps from 3 to 0, so the chosen entry differs from the current one whatever the
    // record held.
    pagetest::choose(page->rotation, (page->rotation->currentIndex() + 1) % 4);
    QVERIFY(m_live.trip->settled());
    QCOMPARE(writes(), before + 1);
    // Channel 0 is shown again, so its record is item 0 of the newest write. Byte 13 holds the
    // chosen entry's index.
    QCOMPARE(int(m_live.trip->sim().params().writes().back().items.at(0).at(13)), page->rotation->currentIndex());
    // A second change must add exactly one more write. It shows that the entry saved last has
    // become the remembered one, against which the next choice is judged.
    pagetest::choose(page->rotation, (page->rotation->currentIndex() + 1) % 4);
    QVERIFY(m_live.trip->settled());
    QCOMPARE(writes(), before + 2);
    pagetest::click(page->lensFlip);
    QVERIFY(m_live.trip->settled());
    QCOMPARE(writes(), before + 3);
    // The box is stored in byte 12 as 1 when checked and 0 when not.
    QCOMPARE(int(m_live.trip->sim().params().writes().back().items.at(0).at(12)), page->lensFlip->isChecked() ? 1 : 0);
}

void TestImageControl::levelRowsFollowTheirModes()
{
    ImageControl* page = start("camera", kSeed + 4);
    QVERIFY(page);
    // Holds because `start` sets the modes so that no level rows show. Without this check the
    // later ones could pass on rows that were visible from the beginning.
    QVERIFY(page->noiseLevel->isHidden() && page->wdrLevel->isHidden() && page->red->isHidden());
    {
        // No save while the rows are checked: as a record shows.
        const QSignalBlocker hold(page);
        QVERIFY(page->listensToEdits());
        // Ends with the block, as does the signal blocker above. That one silences the page's own
        // signals and not those of the choices inside it, so the rows can still react to the new
        // entries.
        const DialogEdits::Quiet quiet(page->edits());
        page->noiseMode->setCurrentIndex(2);
        page->wdrMode->setCurrentIndex(1);
        page->whiteBalance->setCurrentIndex(1);
    }
    QVERIFY(!page->noiseLevel->isHidden() && !page->wdrLevel->isHidden());
    QVERIFY(!page->red->isHidden() && !page->green->isHidden() && !page->blue->isHidden());
    // Defog is not offered on the older camera: its strength stays hidden.
    QVERIFY(page->defogMode->isHidden() && page->defogStrength->isHidden());
}

void TestImageControl::previewStream()
{
    ImageControl* page = start("nvr", kSeed + 5, [](devsim::DeviceConfig& c) {
        c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF});
        // Clears bit 1 of channel 2's ability, 0x0DCF to 0x0DCD, while the other channels keep it.
        // That one bit explains why the preview mode below is 7 for this channel and 8 for channel
        // 0.
        c.ipChannels[2].ability = 0x0DCF & ~0x02u;
    });
    QVERIFY(page);
    QVERIFY(page->previewRunning());
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 8u);
    // QCOMPARE wants both sides to have the same type, hence the cast to the base class pointer.
    QCOMPARE(m_live.preview->starts.back().widget, static_cast<QWidget*>(page->previewArea));
    page->channels->setCurrentIndex(2);
    // Choosing a channel starts a new preview, and back() is the newest start, so these values
    // belong to channel 2.
    QCOMPARE(m_live.preview->starts.back().net.channel, 2u);
    QCOMPARE(int(m_live.preview->starts.back().net.type), 0);
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 7u);
}

void TestImageControl::atMostSixtyFourChannels()
{
    // A recorder of 65 channels: 64 records are asked for, listed and
    // written back.
    ImageControl* page = start("nvr", kSeed + 6, [](devsim::DeviceConfig& c) {
        // The profile's channel count and the list of IP channels are raised together, so the
        // simulated recorder reports 65 in both places.
        c.profile.channels = 65;
        c.ipChannels.assign(65, devsim::IpChannelInfo{1, 0, 0x0DCF});
    });
    QVERIFY(page);
    QCOMPARE(page->channels->count(), 64);
    // One channel's delay is edited, yet the write below carries all 64 records: the per-channel
    // form is saved whole.
    pagetest::slide(page->delay, page->delay->value() == 9 ? 8 : 9);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    QCOMPARE(m_live.trip->sim().params().writes().back().items.size(), size_t(64));
}

void TestImageControl::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("type");
    QTest::newRow("nvr") << "nvr" << 587;
    QTest::newRow("ipc") << "ipc" << 587;
    QTest::newRow("camera") << "camera" << 583;
}

void TestImageControl::throughTheDialog()
{
    QFETCH(QString, preset);
    QFETCH(int, type);
    QString why;
    QVERIFY2(m_live.start(preset, &why), qPrintable(why));
    RemoteSetWidget* body = m_live.trip->body();
    // The cast gives null if the dialog opened some other page, and the next line then fails with
    // the reason in `why`.
    auto* page = qobject_cast<ImageControl*>(m_live.trip->open(kImage, &why));
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page->isEnabled());
    QVERIFY(page->previewRunning());
    // No seeded records here: the page shows what the simulated device holds by itself. This known
    // start, 10, makes the steps to 20 and then to the factory value 1 visible.
    QCOMPARE(page->delay->value(), 10);

    pagetest::slide(page->delay, 20);
    QVERIFY(m_live.trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    // A copy of the writes so far. It does not grow with later saves, which is why the list is
    // fetched again after the second one. back() on an empty list is undefined, hence the check in
    // between.
    const auto writes = m_live.trip->sim().params().writes();
    QVERIFY(!writes.empty());
    QCOMPARE(int(writes.back().paramType), type);
    // The delay is byte 9 of the record in both forms. Only where the record is found differs: the
    // block for 583, the first item for 587.
    QCOMPARE(int(type == 583 ? writes.back().block.at(9) : writes.back().items.at(0).at(9)), 20);

    // Factory values in the page's own form, shown as after a query, and
    // Save offered.
    body->defaultButton()->click();
    QVERIFY(m_live.trip->settled());
    QVERIFY(m_live.trip->saveOffered());
    QCOMPARE(page->delay->value(), 1);
    body->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    const auto after = m_live.trip->sim().params().writes();
    QCOMPARE(int(type == 583 ? after.back().block.at(9) : after.back().items.at(0).at(9)), 1);

    QCOMPARE(m_live.trip->refusedRefreshDisables(page), QString());
}

void TestImageControl::browsingChannelsIsNoEdit()
{
    // The operator steps through the channels with the arrow key: nothing
    // was edited, so neither Save nor Save All is offered and nothing is
    // written, not even by the choices that save at once.
    QString why;
    QVERIFY2(m_live.start("nvr", &why,
                          [](devsim::DeviceConfig& c) { c.ipChannels.assign(4, devsim::IpChannelInfo{1, 0, 0x0DCF}); }),
             qPrintable(why));
    auto* page = qobject_cast<ImageControl*>(m_live.trip->open(kImage, &why));
    QVERIFY2(page, qPrintable(why));
    // Counted after the page has opened, so writes made on the way there would not be taken for
    // ones caused by browsing.
    const size_t writes = m_live.trip->sim().params().writes().size();
    // Real key presses are used, not setCurrentIndex(): a combo box emits activated() for the
    // operator's choice but not for one made in code, so this takes the path on which an edit
    // could be noted by mistake.
    page->channels->setFocus();
    QTest::keyClick(page->channels, Qt::Key_Down);
    QTest::keyClick(page->channels, Qt::Key_Down);
    // Two steps down from the first entry, 0 to 2. Without this check the test would also pass if
    // the keys had never reached the list.
    QCOMPARE(page->shownChannel(), 2);
    QVERIFY(!m_live.trip->saveOffered());
    QVERIFY(!m_live.trip->body()->saveAllButton()->isEnabled());
    // A mouse click on a disabled button has no effect, so the write count must stay where it was.
    QTest::mouseClick(m_live.trip->body()->saveAllButton(), Qt::LeftButton);
    QVERIFY(m_live.trip->settled());
    QCOMPARE(m_live.trip->sim().params().writes().size(), writes);
}

void TestImageControl::opensOnTheFirstChannelItCanEdit()
{
    // The recorder's first camera has no image settings (ability bit 11):
    // the page opens on the second, editable and previewing it.
    QString why;
    QVERIFY2(m_live.start("nvr", &why,
                          [](devsim::DeviceConfig& c) {
                              c.ipChannels.assign(4, devsim::IpChannelInfo{1, 0, 0x0DCF});
                              // 0x0DCF without 0x800 is 0x05CF. The remaining bits stay set, so
                              // this channel differs from the others in the image settings alone.
                              c.ipChannels[0].ability = 0x0DCF & ~0x800u;
                          }),
             qPrintable(why));
    auto* page = qobject_cast<ImageControl*>(m_live.trip->open(kImage, &why));
    QVERIFY2(page, qPrintable(why));
    // Index and channel number are both 1: the first channel is still listed and merely passed
    // over. Had it been dropped from the list, channel 1 would stand at index 0.
    QCOMPARE(page->channels->currentIndex(), 1);
    QCOMPARE(page->shownChannel(), 1);
    QVERIFY(page->delay->isEnabled());
    QVERIFY(page->previewRunning());
    QCOMPARE(m_live.preview->starts.back().net.channel, 1u);
}

void TestImageControl::defaultListsEveryConnectedChannel()
{
    // A hybrid recorder lists its connected IP channels by their IP number;
    // its factory values list every connected channel by its own number.
    QString why;
    QVERIFY2(m_live.start("hybrid", &why,
                          [](devsim::DeviceConfig& c) {
                              // All eight channels begin in state 1 and the next two lines raise 5
                              // and 6 to state 2. These are the two the page lists, so on this
                              // recorder the state filters the channels.
                              c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF, 0});
                              c.ipChannels[5].state = 2;
                              c.ipChannels[6].state = 2;
                          }),
             qPrintable(why));
    RemoteSetWidget* body = m_live.trip->body();
    auto* page = qobject_cast<ImageControl*>(m_live.trip->open(kImage, &why));
    QVERIFY2(page, qPrintable(why));
    // Text and stored channel number together, so that a change of naming can be told from a
    // change of channels.
    auto items = [page] {
        QStringList out;
        for (int i = 0; i < page->channels->count(); ++i)
            out << QStringLiteral("%1:%2").arg(page->channels->itemText(i)).arg(page->channels->itemData(i).toInt());
        return out;
    };
    // Channel 5 reads as IP number 2: the IP channels count from 1 at channel 4, so 5 - 4 + 1 = 2,
    // and channel 6 gives 3.
    QCOMPARE(items(), (QStringList{"t527 t14872:5", "t527 t14873:6"}));
    // Default's button shows in one edition only: its click as there.
    body->defaultButton()->click();
    QVERIFY(m_live.trip->settled());
    // The same two channels, now named by their own number: 5 + 1 = 6 and 6 + 1 = 7, without the
    // IP text in front. The stored channel numbers 5 and 6 have not changed, so the entries still
    // mean the same channels.
    QCOMPARE(items(), (QStringList{"t14876:5", "t14877:6"}));
}

// The pages are widgets and need a QApplication, which this main() creates before the first slot
// runs.
QTEST_MAIN(TestImageControl)
#include "tst_imagecontrol_page.moc"
