// The PTZ panel and the wall's PTZ road against a fake adapter: the held
// buttons' press and release table, auto scan shared by every panel, the
// speed, the editions' layouts, presets with their refusals, marks and
// confirmation, the cruise, the patrol table, and the request bytes.
#include "LiveTestSupport.h"

#include <PreviewVideoFrame.h>
#include <PtzControlRequest.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoControlBarManager.h>
#include <WallPtzControl.h>
#include <Widget_MainView_PTZ.h>
#include <Widget_MainView_PTZ_Patrol.h>

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <TqComboBox.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Sends the event straight to the widget's centre and returns once its handlers have run, so a spy
// can be read on the next line. Press and double click carry the left button as held; a release
// carries none, as Qt reports a real one.
void mouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Turns each recorded emission into a row of numbers, in the order of emission, so one comparison
// checks count, order and arguments together. Pressing and releasing code 1 at speed 50 reads {{1,
// 0, 50}, {1, 1, 50}}.
QList<QList<uint>> calls(const QSignalSpy& spy)
{
    QList<QList<uint>> out;
    for (const QList<QVariant>& args : spy) {
        QList<uint> row;
        for (const QVariant& v : args)
            row.append(v.toUInt());
        out.append(row);
    }
    return out;
}

// Answers the next modal dialog: fill runs on its content, then Yes or
// Cancel is clicked.
void answerNextDialog(bool yes, std::function<void(QWidget*)> fill = {})
{
    // Must be called before the click that opens the dialog: the click does not return until the
    // dialog closes, and the timer fires inside the dialog's own event loop. The captures are
    // copies because the lambda outlives this call.
    QTimer::singleShot(0, [yes, fill] {
        // The QTest macros return from this lambda only. A failure here is recorded, but the
        // dialog stays open and the test function itself is not left.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        QVERIFY(frame);
        if (fill)
            fill(frame->getMainWidget());
        auto* button = frame->getMainWidget()->findChild<QPushButton*>(
            yes ? QStringLiteral("m_btnYes") : QStringLiteral("m_btnCancel"));
        QVERIFY(button);
        button->click();
    });
}

QImage iconImage(const QIcon& icon)
{
    // QIcon has no equality operator, so icons are compared as pixels rendered at one fixed size.
    return icon.pixmap(QSize(16, 16)).toImage();
}

QImage namedIcon(const char* name)
{
    return iconImage(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))));
}

// A wall showing count channels of one device, cell selected, and its
// PTZ road (the floating bar's) over the fake adapter.
struct PtzWall
{
    // The selected argument is an index into the wall's cells, so the lookup comes last, after the
    // layout is set and the channels are opened.
    PtzWall(TQGroup* group, int count, int selected)
        : dev(group, 1, count)
        , road(*wall.controlBar()->ptzControl())
    {
        openSession(dev.device);
        wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
        wall.openChannels(dev.channels());
        wall.setSelectedVideo(wall.cells().at(selected));
    }
    TestDevice dev;
    TQVideoScreen wall;
    // Refers to an object reached through the wall's control bar, so it must stay declared after
    // wall: members are initialised in declaration order. The wall is also destroyed before the
    // device it shows.
    WallPtzControl& road;
};

} // namespace

// QtTest runs init and cleanup around each test and around each data row. That matters because the
// edition flag and the auto scan state live outside the panels and would otherwise carry over from
// one test to the next.
class TestLivePtz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void heldButtonsSendStartAndStop_data();
    void heldButtonsSendStartAndStop();
    void speedIsReadAtEachMomentAndZeroIsSent();
    void doubleClickSendsStartStopStop();
    void disabledPanelStillScansPresetsAndCruises();
    void autoScanIsOneStateForEveryPanel();
    void speedButtonsStopAtTheEnds();
    void editionLayouts();
    void presetNumbersInTheTable();
    void presetSet_data();
    void presetSet();
    void presetGotoAndCruise();
    void clearNeedsAMarkAndAConfirmation();
    void brelvaneClearsFromTheComboAndShowsNoMarks();
    void requestsCarryChannelAndValues();
    void failedRequestToastsAndLeavesTheMarks();
    void openPanelRefusals();
    void dialogPosition_data();
    void dialogPosition();
    void dialogOpensAtTheWindowsBottomLeft();
    void cruiseNamesTheFirstCruiseWhateverTheValue();
    void patrolPointsAreAddedEditedAndRemovedAtTheEnd();
    void patrolEditOfACellWithoutWords();
    void pageButtonsEmptyThePatrolTable();

private:
    // Sets the flag on the application-wide settings object. The tests switch it before they build
    // the panel or wall that should follow it.
    void setBrelvane(bool on) { TQAppSettings::instance()->bool_support_company_Brelvane = on; }

    // Owns the fakes. The three raw pointers below point into it and are valid only from init to
    // cleanup.
    std::unique_ptr<LiveFakes> m_fakes;
    FakeLiveAdapter* m_adapter = nullptr;
    FakeLiveRights* m_rights = nullptr;
    TQGroup* m_group = nullptr;
};

void TestLivePtz::initTestCase()
{
    liveTestHome();
    // With TQ_BUILD_DIR unset the path starts at /bin, the file is not found, and the check below
    // stops the run and prints the path tried.
    const QString language = qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml");
    QVERIFY2(QFile::exists(language), qPrintable(language));
    InitXmlLanguage(language);
    // Two null images compare equal, so without this check the icon comparisons could pass with no
    // icon loaded at all.
    QVERIFY(!namedIcon("Ptz_Zoom+").isNull());
}

void TestLivePtz::init()
{
    m_fakes = std::make_unique<LiveFakes>();
    m_adapter = &m_fakes->adapter;
    m_rights = &m_fakes->rights;
    m_group = &m_fakes->group;
    setBrelvane(false);
    // Auto scan is static state that outlives every panel. Left on by an earlier test, the first
    // click would send {21, 1, 50} where the tests expect {21, 0, 50}.
    Widget_MainView_PTZ::resetAutoScanForTest();
}

void TestLivePtz::cleanup()
{
    // Destroys the fakes and leaves m_adapter, m_rights and m_group dangling until the next init
    // sets them again. QtTest calls cleanup after a failed test too, so the edition flag is put
    // back in that case as well.
    m_fakes.reset();
    setBrelvane(false);
}

void TestLivePtz::heldButtonsSendStartAndStop_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<uint>("code");
    // Codes 1 to 8 are the directions and 11 to 16 the three pairs on the right. The middle pair
    // runs the other way round: minus is 13 and plus is 14, while in the top and bottom pairs plus
    // has the lower code.
    const std::pair<const char*, uint> rows[] = {
        {"left_top_above", 1},    {"left_bottom_below", 2},   {"left_middle_left", 3},
        {"left_middle_right", 4}, {"left_top_left", 5},       {"left_top_right", 6},
        {"left_bottom_left", 7},  {"left_bottom_right", 8},   {"right_top_plus", 11},
        {"right_top_minus", 12},  {"right_middle_minus", 13}, {"right_middle_plus", 14},
        {"right_bottom_plus", 15}, {"right_bottom_minus", 16},
    };
    for (const auto& [name, code] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << code;
}

void TestLivePtz::heldButtonsSendStartAndStop()
{
    QFETCH(QString, button);
    QFETCH(uint, code);
    Widget_MainView_PTZ panel;
    QSignalSpy normal(&panel, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    // The row name doubles as the button's object name, so renaming a button in the form fails
    // here rather than skipping the row.
    auto* b = panel.findChild<QPushButton*>(button);
    QVERIFY(b);
    QSignalSpy clicked(b, &QPushButton::clicked);
    mouse(b, QEvent::MouseButtonPress);
    mouse(b, QEvent::MouseButtonRelease);
    // The second number is 0 for start on the press and 1 for stop on the release. The third is
    // the slider's value, 50 on a new panel.
    QCOMPARE(calls(normal), (QList<QList<uint>>{{code, 0, 50}, {code, 1, 50}}));
    // The button still takes its events.
    QCOMPARE(clicked.size(), 1);
}

void TestLivePtz::speedIsReadAtEachMomentAndZeroIsSent()
{
    Widget_MainView_PTZ panel;
    QSignalSpy normal(&panel, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    mouse(panel.form().left_top_above, QEvent::MouseButtonPress);
    panel.form().ptzhorizontalSlider->setValue(0); // moving it sends nothing
    QCOMPARE(normal.size(), 1);
    mouse(panel.form().left_top_above, QEvent::MouseButtonRelease);
    // The press went out with 50 and the release with 0: the speed is read anew for each request,
    // and a zero is passed on as it is.
    QCOMPARE(calls(normal), (QList<QList<uint>>{{1, 0, 50}, {1, 1, 0}}));
}

void TestLivePtz::doubleClickSendsStartStopStop()
{
    Widget_MainView_PTZ panel;
    QSignalSpy normal(&panel, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    QWidget* b = panel.form().right_middle_plus;
    mouse(b, QEvent::MouseButtonPress);
    mouse(b, QEvent::MouseButtonRelease);
    // Qt delivers the second press of a double click as MouseButtonDblClick, not as a press. The
    // panel sends no start for it, yet the release that follows still sends a stop, so the
    // sequence ends stopped.
    mouse(b, QEvent::MouseButtonDblClick);
    mouse(b, QEvent::MouseButtonRelease);
    QCOMPARE(calls(normal), (QList<QList<uint>>{{14, 0, 50}, {14, 1, 50}, {14, 1, 50}}));
}

void TestLivePtz::disabledPanelStillScansPresetsAndCruises()
{
    Widget_MainView_PTZ panel;
    panel.SetPTZEnable(false);
    QSignalSpy normal(&panel, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    QSignalSpy preset(&panel, &Widget_MainView_PTZ::ptzPresetCtrlReq);
    QSignalSpy cruise(&panel, &Widget_MainView_PTZ::ptzCruiseCtrlReq);
    // One direction button and one from the right-hand pairs stand for the held buttons, which a
    // disabled panel keeps silent.
    for (QPushButton* b : {panel.form().left_top_left, panel.form().right_bottom_minus}) {
        mouse(b, QEvent::MouseButtonPress);
        mouse(b, QEvent::MouseButtonRelease);
    }
    QVERIFY(normal.isEmpty());
    panel.form().left_middle_middle->click();
    panel.form().m_preset_play->click();
    panel.form().m_pattern_play->click();
    QCOMPARE(calls(normal), (QList<QList<uint>>{{21, 0, 50}}));
    // A new panel has row 0 current, so the preset request names row 0 without any selection being
    // made first.
    QCOMPARE(calls(preset), (QList<QList<uint>>{{0, 93}}));
    QCOMPARE(calls(cruise), (QList<QList<uint>>{{0, 0}}));
}

void TestLivePtz::autoScanIsOneStateForEveryPanel()
{
    Widget_MainView_PTZ a;
    Widget_MainView_PTZ b;
    QSignalSpy fromA(&a, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    QSignalSpy fromB(&b, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    a.form().left_middle_middle->click();
    b.form().ptzhorizontalSlider->setValue(7);
    // The scan was started from the other panel, so this first click on b sends stop (1), and the
    // next one start (0). Each request carries the speed of the panel that was clicked, here 7 and
    // not 50.
    b.form().left_middle_middle->click();
    b.form().left_middle_middle->click();
    QCOMPARE(calls(fromA), (QList<QList<uint>>{{21, 0, 50}}));
    QCOMPARE(calls(fromB), (QList<QList<uint>>{{21, 1, 7}, {21, 0, 7}}));
    QVERIFY(Widget_MainView_PTZ::autoScanOn());
}

void TestLivePtz::speedButtonsStopAtTheEnds()
{
    Widget_MainView_PTZ panel;
    QSignalSpy normal(&panel, &Widget_MainView_PTZ::ptzNormalCtrlReq);
    QSlider* slider = panel.form().ptzhorizontalSlider;
    QCOMPARE(slider->value(), 50);
    panel.form().sliderplusButton->click();
    QCOMPARE(slider->value(), 51);
    slider->setValue(100);
    panel.form().sliderplusButton->click();
    QCOMPARE(slider->value(), 100);
    slider->setValue(0);
    panel.form().sliderminusButton->click();
    QCOMPARE(slider->value(), 0);
    panel.form().sliderplusButton->click();
    QCOMPARE(slider->value(), 1);
    // Neither the step buttons nor setting the slider sends a request; the value only travels with
    // the next command.
    QVERIFY(normal.isEmpty());
}

void TestLivePtz::editionLayouts()
{
    {
        // Built in its own block so that this panel is gone before the edition changes. The checks
        // use isHidden because the panel is never shown: isVisible would be false for every child.
        Widget_MainView_PTZ panel;
        const auto& u = panel.form();
        QVERIFY(!u.ptzstackedWidget->isHidden());
        QVERIFY(u.m_pComPreset->isHidden() && u.m_pBtnAdd->isHidden() && u.m_pBtnStop->isHidden());
        QVERIFY(u.patrolButton->isHidden() && u.m_light->isHidden() && u.m_pattern_video->isHidden());
        QVERIFY(!u.m_pattern_video->isEnabled());
        QCOMPARE(u.ptzstackedWidget->currentIndex(), 0);
        QCOMPARE(iconImage(u.right_top_plus->icon()), namedIcon("mainview_ptz_plus"));
        QCOMPARE(panel.findChildren<QToolButton*>(QStringLiteral("toolbutton")).size(), 17);
        // The combo is filled with all 255 presets in this edition too, although it is hidden
        // here.
        QCOMPARE(u.m_pComPreset->count(), 255);
        QCOMPARE(u.m_pComCruise->count(), 1);
    }
    // Comes before the second panel is constructed, which is what gives that panel the other
    // layout.
    setBrelvane(true);
    Widget_MainView_PTZ panel;
    const auto& u = panel.form();
    QVERIFY(u.ptzstackedWidget->isHidden() && u.presetButton->isHidden() && u.patternButton->isHidden());
    QVERIFY(u.right_top_search->isHidden() && u.right_middle_middle->isHidden() && u.right_bottom_middle->isHidden());
    QVERIFY(!u.m_pComPreset->isHidden() && !u.m_pBtnAdd->isHidden() && !u.m_pBtnStart->isHidden());
    const std::pair<QPushButton*, const char*> icons[] = {
        {u.right_top_plus, "Ptz_Zoom+"},     {u.right_top_minus, "Ptz_Zoom-"},
        {u.right_middle_plus, "Ptz_focus+"}, {u.right_middle_minus, "Ptz_Focus-"},
        {u.right_bottom_plus, "Ptz_IRIS+"},  {u.right_bottom_minus, "Ptz_IRIS-"},
    };
    for (const auto& [b, name] : icons) {
        QCOMPARE(iconImage(b->icon()), namedIcon(name));
        QCOMPARE(b->iconSize(), QSize(25, 25));
    }
}

void TestLivePtz::presetNumbersInTheTable()
{
    Widget_MainView_PTZ panel;
    QTableWidget* t = panel.form().presettable;
    QCOMPARE(t->rowCount(), 255);
    // The label is the row plus one, padded to two digits: row 8 reads 09, row 9 reads 10 and row
    // 254 reads 255.
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("01"));
    QCOMPARE(t->item(8, 0)->text(), QStringLiteral("09"));
    QCOMPARE(t->item(9, 0)->text(), QStringLiteral("10"));
    QCOMPARE(t->item(254, 0)->text(), QStringLiteral("255"));
    QCOMPARE(t->currentRow(), 0);
}

void TestLivePtz::presetSet_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("refused");
    // The refused rows are 32, 33 and 91 to 98, which are presets 33, 34 and 92 to 99. Rows 31, 90
    // and 99 are accepted neighbours that pin the edges of both ranges, and row 254 is the last of
    // the table.
    QTest::newRow("row 31, preset 32") << 31 << false;
    QTest::newRow("row 32, preset 33") << 32 << true;
    QTest::newRow("row 33, preset 34") << 33 << true;
    QTest::newRow("row 90, preset 91") << 90 << false;
    for (int row = 91; row <= 98; ++row)
        QTest::addRow("row %d, preset %d", row, row + 1) << row << true;
    QTest::newRow("row 99, preset 100") << 99 << false;
    QTest::newRow("row 254, preset 255") << 254 << false;
}

void TestLivePtz::presetSet()
{
    QFETCH(int, row);
    QFETCH(bool, refused);
    ToastLog toasts;
    Widget_MainView_PTZ panel;
    QSignalSpy preset(&panel, &Widget_MainView_PTZ::ptzPresetCtrlReq);
    panel.form().presettable->setCurrentCell(row, 0);
    panel.form().m_preset_edit->click();
    if (refused) {
        QVERIFY(preset.isEmpty());
        QCOMPARE(toasts.texts, QStringList{QStringLiteral("This is a special built-in PTZ point,can't be set!")});
    } else {
        // The signal carries the row counted from 0, not the preset number. The second value is
        // the command: 91 sets, 92 clears and 93 goes to the preset.
        QCOMPARE(calls(preset), (QList<QList<uint>>{{uint(row), 91}}));
        QVERIFY(toasts.texts.isEmpty());
    }
    // Going to a reserved preset is allowed.
    preset.clear();
    panel.form().m_preset_play->click();
    QCOMPARE(calls(preset), (QList<QList<uint>>{{uint(row), 93}}));
}

void TestLivePtz::presetGotoAndCruise()
{
    Widget_MainView_PTZ panel;
    QSignalSpy cruise(&panel, &Widget_MainView_PTZ::ptzCruiseCtrlReq);
    // A new panel offers a single cruise, so a second entry is added and selected to show that the
    // choice does not reach the signal.
    panel.form().m_pComCruise->addItem(QStringLiteral("2"));
    panel.form().m_pComCruise->setCurrentIndex(1);
    panel.form().m_pattern_play->click();
    panel.form().m_pattern_stop->click();
    // These two buttons send the same pair as the two above. Some of them are hidden in this
    // edition, but click works on a hidden button as long as it is enabled.
    panel.form().m_pBtnStart->click();
    panel.form().m_pBtnStop->click();
    QCOMPARE(calls(cruise), (QList<QList<uint>>{{0, 0}, {1, 0}, {0, 0}, {1, 0}}));
}

void TestLivePtz::clearNeedsAMarkAndAConfirmation()
{
    // The marks need the whole road and not just a panel, because they follow the outcome of the
    // request and not the click.
    PtzWall w(m_group, 1, 0);
    WallPtzControl& road = w.road;
    Widget_MainView_PTZ& panel = *road.panel();
    QTableWidget* t = panel.form().presettable;
    QSignalSpy preset(&panel, &Widget_MainView_PTZ::ptzPresetCtrlReq);

    // An unmarked row: no question, nothing sent.
    t->setCurrentCell(4, 0);
    // No answer is queued for a dialog here, so a question opened by mistake would hold the test
    // in its event loop.
    panel.form().m_preset_delete->click();
    QVERIFY(preset.isEmpty());

    // A set that was sent marks the row; setting again keeps the mark.
    panel.form().m_preset_edit->click();
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(t->item(4, 1)->text(), QStringLiteral("Preset completed"));
    panel.form().m_preset_edit->click();
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(t->item(4, 1)->text(), QStringLiteral("Preset completed"));

    answerNextDialog(false);
    panel.form().m_preset_delete->click();
    // Still only the two sets: cancelling sent no clear, and the mark stayed.
    QCOMPARE(calls(preset), (QList<QList<uint>>{{4, 91}, {4, 91}}));
    QCOMPARE(t->item(4, 1)->text(), QStringLiteral("Preset completed"));

    answerNextDialog(true);
    panel.form().m_preset_delete->click();
    QCOMPARE(calls(preset).last(), (QList<uint>{4, 92}));
    QVERIFY(sentAll(w.dev.device));
    QVERIFY(t->item(4, 1)->text().isEmpty());
    QCOMPARE(m_adapter->ptz.last().command, 92u);
    // The words are the channel, the preset and a zero. Row 4 leaves the panel as 4 and goes out
    // as preset 5, so the road adds the one.
    QCOMPARE(ptzWords(m_adapter->ptz.last().body), (QList<uint32_t>{0, 5, 0}));
}

void TestLivePtz::brelvaneClearsFromTheComboAndShowsNoMarks()
{
    setBrelvane(true);
    PtzWall w(m_group, 1, 0);
    WallPtzControl& road = w.road;
    Widget_MainView_PTZ& panel = *road.panel();
    QSignalSpy preset(&panel, &Widget_MainView_PTZ::ptzPresetCtrlReq);
    // Index 32 is preset 33, one of the reserved ones, so the combo counts from 0 just as the
    // table rows do.
    panel.form().m_pComPreset->setCurrentIndex(32);
    panel.form().m_pBtnAdd->click(); // reserved in this edition too
    QVERIFY(preset.isEmpty());
    panel.form().m_pComPreset->setCurrentIndex(6);
    panel.form().m_pBtnAdd->click();
    QVERIFY(panel.form().presettable->item(0, 1)->text().isEmpty());
    answerNextDialog(true);
    // The one queued answer is used up by this question; the goto below asks nothing.
    panel.form().m_pBtnDel->click();
    panel.form().m_pBtnGoto->click();
    QCOMPARE(calls(preset), (QList<QList<uint>>{{6, 91}, {6, 92}, {6, 93}}));
}

void TestLivePtz::requestsCarryChannelAndValues()
{
    PtzWall w(m_group, 3, 2);
    TQVideoScreen& wall = w.wall;
    WallPtzControl& road = w.road;
    Widget_MainView_PTZ docked;
    // From here the road serves two panels, its own dialog's and the docked one, and requests from
    // either go out for the wall's selected cell.
    road.attach(&docked);

    mouse(docked.form().left_bottom_right, QEvent::MouseButtonPress);
    road.panel()->form().m_preset_play->click();
    docked.form().m_pattern_stop->click();
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(m_adapter->ptz.size(), 3);
    // Each body starts with channel 2, the selected cell. Then come start and speed for the held
    // button, preset 1 (row 0 plus one) and 0 for the goto, and stop and cruise 1 for the cruise.
    const std::pair<uint32_t, QList<uint32_t>> expected[] = {
        {8, {2, 0, 50}},
        {93, {2, 1, 0}},
        {51, {2, 1, 1}}, // the wall always names the first cruise
    };
    for (int i = 0; i < 3; ++i) {
        const FakeLiveAdapter::Ptz& sent = m_adapter->ptz.at(i);
        QCOMPARE(sent.command, expected[i].first);
        // Three words of 4 bytes make 12, and the 32 bytes after them stay zero, which gives 44.
        QCOMPARE(sent.body.size(), 44);
        QCOMPARE(ptzWords(sent.body), expected[i].second);
        QCOMPARE(sent.body.mid(12), QByteArray(32, '\0'));
    }

    // A set from the docked panel marks the dialog's panel.
    docked.form().presettable->setCurrentCell(0, 0);
    docked.form().m_preset_edit->click();
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(road.panel()->form().presettable->item(0, 1)->text(), QStringLiteral("Preset completed"));
    QVERIFY(docked.form().presettable->item(0, 1)->text().isEmpty());

    // Without a selected cell nothing is sent.
    wall.setSelectedVideo(nullptr);
    docked.form().m_pattern_play->click();
    QVERIFY(sentAll(w.dev.device));
    // Three requests from the first part plus the set make four; the cruise clicked with no cell
    // selected adds none.
    QCOMPARE(m_adapter->ptz.size(), 4);
}

void TestLivePtz::failedRequestToastsAndLeavesTheMarks()
{
    ToastLog toasts;
    PtzWall w(m_group, 1, 0);
    WallPtzControl& road = w.road;
    // Makes the fake adapter answer with a failure. The request is still made, but the row must
    // not be marked as if the preset had been stored.
    m_adapter->ptzResult = 1;
    road.panel()->form().m_preset_edit->click();
    QVERIFY(sentAll(w.dev.device));
    QVERIFY(road.panel()->form().presettable->item(0, 1)->text().isEmpty());
    QCOMPARE(toasts.texts, QStringList{LoadStringFromID(763)});
}

void TestLivePtz::openPanelRefusals()
{
    ToastLog toasts;
    TestDevice dev(m_group, 1, 1);
    TQVideoScreen wall;
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    WallPtzControl& road = *wall.controlBar()->ptzControl();
    // The wall's menu entry opens the floating bar's dialog.
    wall.setSelectedVideo(nullptr);
    wall.openPtzPanel();
    wall.setSelectedVideo(wall.cells().at(0));
    wall.openPtzPanel();
    wall.openChannels(dev.channels());
    wall.setSelectedVideo(wall.cells().at(0));
    m_rights->ptz = false;
    wall.openPtzPanel();
    // The three refusals in order: no cell selected, a selected cell without a channel, and the
    // right withheld. Each attempt stops at the first reason it meets and shows one toast.
    QCOMPARE(toasts.texts, (QStringList{LoadStringFromID(760), LoadStringFromID(761), LoadStringFromID(762)}));
    QVERIFY(!road.dialog()->isVisible());
    m_rights->ptz = true;
    // The device's own rights block: without one the device grants nothing.
    wall.openPtzPanel();
    QCOMPARE(toasts.texts.size(), 4);
    QCOMPARE(toasts.texts.last(), LoadStringFromID(762));
}

void TestLivePtz::dialogPosition_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("placed");
    // On a 1280 x 1024 screen, whose usable area ends at (1276, 1020).
    QTest::newRow("inside") << QPoint(40, 500) << QPoint(40, 500);
    QTest::newRow("corner itself") << QPoint(1276, 1020) << QPoint(1276, 1020);
    QTest::newRow("left of the screen") << QPoint(-300, 500) << QPoint(0, 500);
    QTest::newRow("above the screen") << QPoint(40, -20) << QPoint(40, 0);
    QTest::newRow("right of the screen") << QPoint(1500, 500) << QPoint(1276, 500);
    QTest::newRow("below the screen") << QPoint(40, 1400) << QPoint(40, 1020);
    QTest::newRow("off both edges") << QPoint(-5, 2000) << QPoint(0, 1020);
}

void TestLivePtz::dialogPosition()
{
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, placed);
    // QRect's right and bottom are inclusive, so 1280 x 1024 ends at (1279, 1023), and taking 3
    // off gives the corner (1276, 1020). Each axis is clamped on its own: (-5, 2000) becomes (0,
    // 1020).
    QCOMPARE(WallPtzControl::dialogPosition(wanted, QRect(0, 0, 1280, 1024).adjusted(0, 0, -3, -3)), placed);
}

void TestLivePtz::dialogOpensAtTheWindowsBottomLeft()
{
    TestDevice dev(m_group, 1, 1);
    // Without this grant the panel is refused even when the user has the right, as
    // openPanelRefusals shows in its last step.
    grantDevicePtz(dev.device);
    QWidget window;
    window.setGeometry(50, 60, 600, 520);
    auto* wall = new TQVideoScreen(&window);
    wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
    wall->openChannels(dev.channels());
    wall->setSelectedVideo(wall->cells().at(0));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(window.geometry().center());

    wall->openPtzPanel();
    Dialog_Base* dialog = wall->controlBar()->ptzControl()->dialog();
    QVERIFY(dialog->isVisible());
    // The expected height is taken from the window's real geometry. bottom() is top plus height
    // minus 1, so a window left at 60 with height 520 gives 579 minus the dialog's height.
    QCOMPARE(dialog->pos(), QPoint(50, window.geometry().bottom() - dialog->height()));

    // A window partly off the screen's left edge: the dialog stays on it.
    dialog->hide();
    window.move(-40, 60);
    // A window system may apply the move later, so the test waits for the new position before
    // reopening the dialog.
    QTRY_VERIFY(window.geometry().left() < 0);
    wall->openPtzPanel();
    QCOMPARE(dialog->pos(), QPoint(0, window.geometry().bottom() - dialog->height()));

    // Clearing the selection closes it.
    wall->setSelectedVideo(nullptr);
    QVERIFY(!dialog->isVisible());
}

void TestLivePtz::cruiseNamesTheFirstCruiseWhateverTheValue()
{
    PtzWall w(m_group, 3, 1);
    // Calls the road directly, past the panel, which only sends 0 as the cruise value. The 5 and
    // the 7 are dropped: the bodies hold channel 1, then stop or start, then cruise 1.
    w.road.ptzCruiseCtrl(1, 5);
    w.road.ptzCruiseCtrl(0, 7);
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(m_adapter->ptz.size(), 2);
    QCOMPARE(m_adapter->ptz.at(0).command, 51u);
    QCOMPARE(ptzWords(m_adapter->ptz.at(0).body), (QList<uint32_t>{1, 1, 1}));
    QCOMPARE(ptzWords(m_adapter->ptz.at(1).body), (QList<uint32_t>{1, 0, 1}));
}

void TestLivePtz::patrolPointsAreAddedEditedAndRemovedAtTheEnd()
{
    Widget_MainView_PTZ panel;
    QTableWidget* t = panel.form().patroltable;
    // The one row of an empty table is the add row. It stays last, so a table with n points has n
    // + 1 rows.
    QCOMPARE(t->rowCount(), 1);
    // Queues the answer first, then emits cellClicked on the add row, which opens the dialog. The
    // values are captured by copy because they are used later, from the dialog's event loop.
    auto add = [&](int entry, int interval, int speed) {
        answerNextDialog(true, [=](QWidget* content) {
            auto* point = qobject_cast<Widget_MainView_PTZ_Patrol*>(content);
            QVERIFY(point);
            point->patrolcomboBox->setCurrentIndex(entry);
            point->patrolintervalspin->setValue(interval);
            point->patrolspeedspin->setValue(speed);
        });
        emit t->cellClicked(t->rowCount() - 1, 0);
    };
    add(2, 5, 9);
    add(10, 30, 40);
    QCOMPARE(t->rowCount(), 3);
    const QString preset = LoadStringFromID(1063);
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("1"));
    // Entry 2 of the combo is preset 3, and entry 10 in the second point is preset 11.
    QCOMPARE(t->item(0, 2)->text(), preset + QStringLiteral("3"));
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("5") + LoadStringFromID(1058));
    QCOMPARE(t->item(1, 2)->text(), preset + QStringLiteral("11"));
    QCOMPARE(t->item(1, 4)->text(), QStringLiteral("40"));
    // Only the last point carries the delete icon; adding the second point took it from the first.
    QVERIFY(t->item(0, 0)->icon().isNull());
    QVERIFY(!t->item(1, 0)->icon().isNull());
    QCOMPARE(t->currentRow(), 1);

    // Cancel adds nothing; clicks off column 0 or on an earlier point do nothing.
    answerNextDialog(false);
    emit t->cellClicked(2, 0);
    // Only one answer was queued, and the click above used it. If this click or the next opened a
    // dialog, the test would hang in it.
    emit t->cellClicked(0, 0);
    emit t->cellClicked(1, 2);
    QCOMPARE(t->rowCount(), 3);

    // Editing reads the point back into the dialog.
    t->setCurrentCell(0, 2);
    answerNextDialog(true, [](QWidget* content) {
        auto* point = qobject_cast<Widget_MainView_PTZ_Patrol*>(content);
        // The dialog gets its values back from the row's cells: preset 3 becomes index 2, and the
        // interval is read without its unit text.
        QCOMPARE(point->patrolcomboBox->currentIndex(), 2);
        QCOMPARE(point->patrolintervalspin->value(), 5);
        QCOMPARE(point->patrolspeedspin->value(), 9);
        point->patrolspeedspin->setValue(12);
    });
    panel.form().m_patrol_edit->click();
    QCOMPARE(t->item(0, 4)->text(), QStringLiteral("12"));
    // Rewriting an earlier point must not give it the delete icon, which still belongs to row 1.
    QVERIFY(t->item(0, 0)->icon().isNull());

    // The last point goes; the one before it takes the delete mark.
    emit t->cellClicked(1, 0);
    QCOMPARE(t->rowCount(), 2);
    QVERIFY(!t->item(0, 0)->icon().isNull());
    emit t->cellClicked(0, 0);
    QCOMPARE(t->rowCount(), 1);
}

void TestLivePtz::patrolEditOfACellWithoutWords()
{
    Widget_MainView_PTZ panel;
    QTableWidget* t = panel.form().patroltable;
    answerNextDialog(true);
    emit t->cellClicked(0, 0);
    QCOMPARE(t->rowCount(), 2);
    // Cells with no number in them fall back when the point is edited: the preset to the first
    // entry, the interval and the speed to 1.
    t->item(0, 2)->setText(QString());
    t->item(0, 3)->setText(QStringLiteral("x"));
    t->item(0, 4)->setText(QString());
    t->setCurrentCell(0, 2);
    answerNextDialog(true, [](QWidget* content) {
        auto* point = qobject_cast<Widget_MainView_PTZ_Patrol*>(content);
        QCOMPARE(point->patrolcomboBox->currentIndex(), 0);
        QCOMPARE(point->patrolintervalspin->value(), 1);
        QCOMPARE(point->patrolspeedspin->value(), 1);
    });
    panel.form().m_patrol_edit->click();
    // Accepting the dialog writes the fallback into the row, so the emptied cell reads as preset 1
    // again.
    QCOMPARE(t->item(0, 2)->text(), LoadStringFromID(1063) + QStringLiteral("1"));
}

void TestLivePtz::pageButtonsEmptyThePatrolTable()
{
    Widget_MainView_PTZ panel;
    QTableWidget* t = panel.form().patroltable;
    for (QPushButton* page : {panel.form().presetButton, panel.form().patternButton}) {
        answerNextDialog(true);
        emit t->cellClicked(0, 0);
        answerNextDialog(true);
        // The first point took row 0 and pushed the add row down to row 1, so the second click
        // goes there.
        emit t->cellClicked(1, 0);
        QCOMPARE(t->rowCount(), 3);
        page->click();
        QCOMPARE(t->rowCount(), 1);
        QVERIFY(!t->item(0, 0)->icon().isNull()); // the add row stays
    }
    // The loop ended on patternButton, so its page is the one showing; a new panel starts on page
    // 0.
    QCOMPARE(panel.form().ptzstackedWidget->currentIndex(), 1);
}

// Creates the QApplication that the widgets need. The test class is declared in this source file,
// so the moc output has to be included below for its meta-object code to be built.
QTEST_MAIN(TestLivePtz)
#include "tst_live_ptz.moc"
