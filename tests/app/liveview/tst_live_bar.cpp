// The wall's floating control bar against a fake adapter: which buttons a
// channel shows and enables, the bar following the mouse from cell to cell
// and the pictures making room for it, the colour panel it opens beside
// itself, the magnifier it switches, and the stand-alone window's bar with
// its PTZ road, colour panel and magnifier.
#include "LiveTestSupport.h"

#include <LiveBarButtons.h>
#include <PreviewVideo.h>
#include <PreviewRgbControl.h>
#include <PreviewRgbPanel.h>
#include <PreviewVideoFrame.h>
#include <PtzControlRequest.h>
#include <TQPreviewVideoForEmap.h>
#include <TQVideoControlBar.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoControlBarManager.h>
#include <WallPtzControl.h>
#include <Widget_MainView_PTZ.h>
#include <Widget_Video_Controlbar.h>

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using Bar = VideoControlBarManager;

// The cursor at a point of w, then the event w would get for it.
void enter(QWidget* w, QPoint at)
{
    QCursor::setPos(w->mapToGlobal(at));
    QEnterEvent e(at, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

void enter(QWidget* w)
{
    enter(w, w->rect().center());
}

void leave(QWidget* w, QPoint globalCursor)
{
    QCursor::setPos(globalCursor);
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// A click of button on w, with a move of moveBy pixels between press and
// release (0: a plain click).
void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, int moveBy = 0)
{
    const QPointF at = QRectF(w->rect()).center();
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton which, Qt::MouseButtons held) {
        QMouseEvent e(type, p, w->mapToGlobal(p), which, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, at, button, button);
    if (moveBy)
        send(QEvent::MouseMove, at + QPointF(moveBy, moveBy), Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, at + QPointF(moveBy, moveBy), button, Qt::NoButton);
}

// Where a pop-up was placed: the offscreen platform moves a shown window by
// its frame margins (2 pixels), far less than a side changes.
bool placedAt(const QWidget* popup, QPoint expected)
{
    return (popup->pos() - expected).manhattanLength() <= 4;
}

QString panelMessage(const PreviewRgbControl* control)
{
    return control->panel()->findChild<QLabel*>(QStringLiteral("rgbInfoLabel"))->text();
}

// A shown 2 x 2 wall with the first two cells playing channels of one
// device, the other two empty.
struct BarWall
{
    explicit BarWall(TQGroup* group)
        : dev(group, 1, 2)
    {
        // Cells 400 wide: the seven buttons fit on the bar.
        wall.resize(802, 402);
        wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(1));
        wall.openChannels(dev.channels());
        wall.show();
    }
    PreviewVideoFrame* cell(int i) const { return wall.cells().at(i); }
    Bar* bar() const { return wall.controlBar(); }
    Widget_Video_Controlbar* row() const { return wall.controlBar()->bar(); }

    TestDevice dev;
    TQVideoScreen wall;
};

} // namespace

class TestLiveBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonRule_data();
    void buttonRule();
    void barFollowsTheMouse();
    void colourButtonOfADeviceWithoutColour();
    void brelvaneBarHasNoPtzButton();
    void rightsOfTheHoverCell();
    void commandsActOnTheHoverCellAndSelectIt();
    void rgbPanelPosition_data();
    void rgbPanelPosition();
    void colourButtonOpensThePanelBesideTheBar();
    void magnifierButtonFollowsTheHoverTile();

    void standAlonePopupSide_data();
    void standAlonePopupSide();
    void standAloneBarShowsWhileTheMouseIsOver();
    void standAlonePtz();
    void standAloneColourPanel();
    void standAloneMagnifier();

private:
    void setBrelvane(bool on) { TQAppSettings::instance()->bool_support_company_Brelvane = on; }

    std::unique_ptr<LiveFakes> m_fakes;
    FakeLiveAdapter* m_adapter = nullptr;
    FakeLiveRights* m_rights = nullptr;
    TQGroup* m_group = nullptr;
};

void TestLiveBar::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
}

void TestLiveBar::init()
{
    m_fakes = std::make_unique<LiveFakes>();
    m_adapter = &m_fakes->adapter;
    m_rights = &m_fakes->rights;
    m_group = &m_fakes->group;
    setBrelvane(false);
}

void TestLiveBar::cleanup()
{
    m_fakes.reset();
    setBrelvane(false);
}

// ---- which buttons ---------------------------------------------------------------------

void TestLiveBar::buttonRule_data()
{
    QTest::addColumn<bool>("brelvane");
    QTest::addColumn<bool>("noColour");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("records");
    QTest::addColumn<uint>("capability");
    QTest::addColumn<QString>("rights"); // c capture, r record, p PTZ
    QTest::addColumn<int>("soundByte");
    // placed PTZ, enabled capture / record / PTZ / colour, visible colour / sound
    QTest::addColumn<QString>("expected");

    QTest::newRow("recorder, every right") << false << false << 0 << true << 0u << "crp" << 0x02 << "P crpC vV";
    QTest::newRow("Brelvane: no PTZ button") << true << false << 0 << true << 0u << "crp" << 0x02 << "- crpC vV";
    QTest::newRow("no-colour flag") << false << true << 0 << true << 0u << "crp" << 0x02 << "P crpC -V";
    QTest::newRow("no-colour flag, Brelvane keeps sound")
        << true << true << 0 << true << 0u << "crp" << 0x02 << "- crpC -V";
    QTest::newRow("camera with colour and PTZ")
        << false << false << 3 << true << 0x410u << "crp" << 0x02 << "P crpC vV";
    QTest::newRow("camera without PTZ bit") << false << false << 3 << true << 0x10u << "crp" << 0x02 << "P cr-C vV";
    QTest::newRow("camera without colour bit") << false << false << 3 << true << 0x400u << "crp" << 0x02 << "P crp- vV";
    QTest::newRow("camera's zero channel, no record")
        << false << false << 3 << true << 0u << "crp" << 0x02 << "P cr-- vV";
    QTest::newRow("camera before its records came")
        << false << false << 3 << false << 0u << "crp" << 0x02 << "P crpC vV";
    QTest::newRow("recorder ignores capability bits")
        << false << false << 6 << true << 0u << "crp" << 0x02 << "P crpC vV";
    QTest::newRow("PTZ bit without the right") << false << false << 3 << true << 0x410u << "cr" << 0x02 << "P cr-C vV";
    QTest::newRow("no capture, no record right") << false << false << 0 << true << 0u << "p" << 0x02 << "P --pC vV";
    QTest::newRow("reply without bit 9: no sound") << false << false << 0 << true << 0u << "crp" << 0x01 << "P crpC v-";
    QTest::newRow("other bits of byte 121") << false << false << 0 << true << 0u << "crp" << 0xFD << "P crpC v-";
}

void TestLiveBar::buttonRule()
{
    QFETCH(bool, brelvane);
    QFETCH(bool, noColour);
    QFETCH(int, kind);
    QFETCH(bool, records);
    QFETCH(uint, capability);
    QFETCH(QString, rights);
    QFETCH(int, soundByte);
    QFETCH(QString, expected);
    LiveBarButtons::Input in;
    in.brelvane = brelvane;
    in.noColour = noColour;
    in.deviceKind = kind;
    in.channelRecords = records;
    in.capability = capability;
    in.capture = rights.contains(QLatin1Char('c'));
    in.record = rights.contains(QLatin1Char('r'));
    in.ptz = rights.contains(QLatin1Char('p'));
    in.soundByte = uchar(soundByte);
    const LiveBarButtons::Buttons b = LiveBarButtons::decide(in);
    const auto flag = [](bool on, char c) { return on ? QLatin1Char(c) : QLatin1Char('-'); };
    const QString got = QString() + flag(b.ptzPlaced, 'P') + QLatin1Char(' ') + flag(b.captureEnabled, 'c')
        + flag(b.recordEnabled, 'r') + flag(b.ptzEnabled, 'p') + flag(b.colourEnabled, 'C') + QLatin1Char(' ')
        + flag(b.colourVisible, 'v') + flag(b.soundVisible, 'V');
    QCOMPARE(got, expected);
}

// ---- following the mouse ---------------------------------------------------------------

void TestLiveBar::barFollowsTheMouse()
{
    BarWall w(m_group);
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    PreviewVideoFrame* a = w.cell(0);
    PreviewVideoFrame* b = w.cell(1);
    PreviewVideoFrame* empty = w.cell(2);
    QVERIFY(a->getChannel() && b->getChannel() && !empty->getChannel());
    Widget_Video_Controlbar* row = w.row();
    const int h = row->height();
    QCOMPARE(h, 30);

    enter(a);
    QCOMPARE(w.bar()->hoverCell(), a);
    QVERIFY(row->isVisible());
    QCOMPARE(row->parentWidget(), a);
    QCOMPARE(row->geometry(), QRect(1, a->height() - h - 1, a->width() - 2, h));
    QCOMPARE(a->tile()->height(), a->height() - 2 - h);

    // A to B: A's picture regains its height, the bar sits on B's edge.
    leave(a, b->mapToGlobal(b->rect().center()));
    enter(b);
    QCOMPARE(w.bar()->hoverCell(), b);
    QCOMPARE(a->tile()->height(), a->height() - 2);
    QVERIFY(row->isVisible());
    QCOMPARE(row->parentWidget(), b);
    QCOMPARE(row->geometry(), QRect(1, b->height() - h - 1, b->width() - 2, h));
    QCOMPARE(b->tile()->height(), b->height() - 2 - h);

    // Onto the bar: the cell reports a leave, the bar stays.
    leave(b, row->mapToGlobal(row->rect().center()));
    QVERIFY(row->isVisible());
    QCOMPARE(b->tile()->height(), b->height() - 2 - h);

    // An Enter whose cursor is elsewhere (a late event) changes nothing.
    enter(a, QPoint(-50, -50));
    QCOMPARE(w.bar()->hoverCell(), b);
    QVERIFY(row->isVisible());

    // Into an empty cell: the bar goes, B gets its whole picture back, and
    // B stays the bar's cell.
    enter(empty);
    QVERIFY(!row->isVisible());
    QCOMPARE(b->tile()->height(), b->height() - 2);
    QCOMPARE(w.bar()->hoverCell(), b);

    // Back to B, then out of the wall.
    enter(b);
    QVERIFY(row->isVisible());
    leave(b, w.wall.mapToGlobal(QPoint(-20, -20)));
    QVERIFY(!row->isVisible());
    QCOMPARE(b->tile()->height(), b->height() - 2);

    // A cell that grows takes the bar along.
    enter(b);
    w.wall.resize(902, 502);
    QTRY_COMPARE(row->geometry(), QRect(1, b->height() - h - 1, b->width() - 2, h));

    // Stopping the cell from the bar hides the bar and selects the cell.
    w.wall.setSelectedVideo(a);
    w.bar()->button(Bar::StopPreview)->click();
    QVERIFY(!b->getChannel());
    QVERIFY(!row->isVisible());
    QCOMPARE(b->tile()->height(), b->height() - 2);
    QCOMPARE(w.wall.selectedVideo(), b);
}

void TestLiveBar::colourButtonOfADeviceWithoutColour()
{
    TestDevice plain(m_group, 2, 1);
    BarWall w(m_group);
    w.dev.device->m_capability21 = true;
    w.wall.setSelectedVideo(w.cell(2));
    w.wall.openChannel(plain.channel(0));
    PreviewVideoFrame* other = w.wall.cells().at(2);
    QCOMPARE(other->getChannel(), plain.channel(0));
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    QToolButton* colour = w.bar()->button(Bar::Colour);

    enter(w.cell(0));
    QVERIFY(!colour->isVisible());
    // The bar lays itself out again at every width: the button stays off it
    // and out of its pop-up.
    for (int width : {80, 400}) {
        w.row()->setFixedWidth(width);
        QTRY_COMPARE(w.row()->width(), width);
        QVERIFY(!colour->isVisible());
    }
    w.row()->showMenu();
    QVERIFY(!colour->isVisible());
    w.row()->setMenuHide();

    enter(other);
    QVERIFY(colour->isVisible());
}

void TestLiveBar::brelvaneBarHasNoPtzButton()
{
    setBrelvane(true);
    BarWall w(m_group);
    w.dev.device->m_capability21 = true;
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    enter(w.cell(0));
    QVERIFY(!w.bar()->button(Bar::Ptz)->isVisible());
    QVERIFY(w.bar()->button(Bar::Ptz)->parentWidget() != w.row());
    QVERIFY(!w.bar()->button(Bar::Colour)->isVisible());
    // Here the sixth button is the sound button: it is not the one hidden.
    QVERIFY(!w.row()->hideSixthRightButton);
    QVERIFY(w.bar()->button(Bar::Capture)->isVisible());
    QVERIFY(w.bar()->button(Bar::Magnifier)->isVisible());
}

void TestLiveBar::rightsOfTheHoverCell()
{
    BarWall w(m_group);
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    m_rights->capture = false;
    m_rights->ptz = false;
    enter(w.cell(0));
    QVERIFY(!w.bar()->button(Bar::Capture)->isEnabled());
    QVERIFY(w.bar()->button(Bar::Record)->isEnabled());
    QVERIFY(!w.bar()->button(Bar::Ptz)->isEnabled());
    // The device's login reply grants no sound here.
    QVERIFY(!w.bar()->button(Bar::Sound)->isVisible());

    m_rights->capture = true;
    m_rights->ptz = true;
    w.bar()->updateButtonStatus();
    QVERIFY(w.bar()->button(Bar::Capture)->isEnabled());
    QVERIFY(w.bar()->button(Bar::Ptz)->isEnabled());
}

void TestLiveBar::commandsActOnTheHoverCellAndSelectIt()
{
    BarWall w(m_group);
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    grantDevicePtz(w.dev.device);
    openSession(w.dev.device);
    m_adapter->playedTime = 1700000000000000ull;
    w.wall.setSelectedVideo(w.cell(0));
    enter(w.cell(1));

    w.bar()->button(Bar::Record)->click();
    QCOMPARE(w.wall.selectedVideo(), w.cell(1));
    QVERIFY(w.cell(1)->tile()->isRecording());
    QCOMPARE(w.bar()->button(Bar::Record)->icon().pixmap(16).toImage(),
             QIcon(Model_IconProvider::GetByName(QStringLiteral("playback-record_r"))).pixmap(16).toImage());

    // The PTZ button opens the dialog for its own cell, and the dialog
    // steers that cell's channel.
    w.wall.setSelectedVideo(w.cell(0));
    w.bar()->button(Bar::Ptz)->click();
    QCOMPARE(w.wall.selectedVideo(), w.cell(1));
    WallPtzControl* road = w.bar()->ptzControl();
    QVERIFY(road->dialog()->isVisible());
    road->panel()->form().m_preset_play->click();
    QVERIFY(sentAll(w.dev.device));
    QCOMPARE(m_adapter->ptz.size(), 1);
    QCOMPARE(ptzWords(m_adapter->ptz.last().body), (QList<uint32_t>{1, 1, 0}));
    w.wall.setSelectedVideo(nullptr);
    QVERIFY(!road->dialog()->isVisible());
}

void TestLiveBar::rgbPanelPosition_data()
{
    QTest::addColumn<QPoint>("bar");
    QTest::addColumn<int>("desktop");
    QTest::addColumn<QPoint>("panel");
    // A 300 x 30 bar and the 230 x 170 panel, bottoms level.
    QTest::newRow("room on the right") << QPoint(100, 500) << 1280 << QPoint(400, 360);
    QTest::newRow("right edge exactly") << QPoint(750, 500) << 1280 << QPoint(1050, 360);
    QTest::newRow("no room on the right") << QPoint(900, 500) << 1280 << QPoint(670, 360);
    QTest::newRow("room on neither side") << QPoint(100, 500) << 400 << QPoint(100, 360);
}

void TestLiveBar::rgbPanelPosition()
{
    QFETCH(QPoint, bar);
    QFETCH(int, desktop);
    QFETCH(QPoint, panel);
    QCOMPARE(Bar::rgbPanelPosition(bar, QSize(300, 30), QSize(230, 170), desktop), panel);
}

void TestLiveBar::colourButtonOpensThePanelBesideTheBar()
{
    BarWall w(m_group);
    w.dev.device->callGate()->open(reinterpret_cast<void*>(0x77));
    // Cells 300 wide and the wall's right edge on the screen's: the first
    // cell's bar has room for the panel on its right, the second's has not.
    w.wall.resize(602, 402);
    const QRect screen = w.wall.screen()->virtualGeometry();
    w.wall.move(screen.right() + 1 - w.wall.frameGeometry().width(), 100);
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    PreviewRgbControl* control = w.bar()->rgbControl();
    PreviewRgbPanel* panel = control->panel();
    QCOMPARE(panel->size(), QSize(230, 170));
    QVERIFY(!panel->isVisible());

    w.wall.setSelectedVideo(w.cell(1));
    enter(w.cell(0));
    w.bar()->button(Bar::Colour)->click();
    QVERIFY(panel->isVisible());
    QPoint bar = w.row()->mapToGlobal(QPoint(0, 0));
    QVERIFY(placedAt(panel, QPoint(bar.x() + w.row()->width(), bar.y() + 30 - 170)));
    QCOMPARE(panel->targetCell(), w.cell(0));
    QCOMPARE(control->tile(), w.cell(0)->tile());
    QCOMPARE(w.wall.selectedVideo(), w.cell(0));
    // The channel's values come in off the GUI thread.
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(759));
    QCOMPARE(panel->sliders().at(0)->value(), 10);
    QCOMPARE(panel->sliders().at(4)->value(), 50);
    QCOMPARE(m_adapter->queries.size(), 1);
    QCOMPARE(m_adapter->queryRequests.last().at(4), char(1)); // the first channel's mask

    // A change goes to the cell's channel, framed by the wall's texts.
    panel->sliders().at(1)->setValue(33);
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(755));
    QCOMPARE(m_adapter->sets.size(), 1);
    QCOMPARE(int(uchar(m_adapter->sets.last().at(9))), 33);
    panel->hide();

    leave(w.cell(0), w.cell(1)->mapToGlobal(w.cell(1)->rect().center()));
    enter(w.cell(1));
    w.bar()->button(Bar::Colour)->click();
    bar = w.row()->mapToGlobal(QPoint(0, 0));
    QVERIFY(placedAt(panel, QPoint(bar.x() - 230, bar.y() + 30 - 170)));
    QCOMPARE(panel->targetCell(), w.cell(1));
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(759));
    QCOMPARE(m_adapter->queryRequests.last().at(4), char(2));
    panel->hide();
    w.dev.device->callGate()->closeAndWait();
}

void TestLiveBar::magnifierButtonFollowsTheHoverTile()
{
    BarWall w(m_group);
    QVERIFY(QTest::qWaitForWindowExposed(&w.wall));
    PreviewVideoFrame* a = w.cell(0);
    PreviewVideoFrame* b = w.cell(1);
    QToolButton* magnifier = w.bar()->button(Bar::Magnifier);
    QVERIFY(magnifier->isCheckable());

    enter(a);
    QVERIFY(!magnifier->isChecked());
    magnifier->click();
    QVERIFY(a->tile()->isMagnifier());
    QVERIFY(magnifier->isChecked());
    QCOMPARE(m_adapter->drawFuns.last().user, static_cast<void*>(a->tile()));
    const QTQDrawCallback band = m_adapter->drawFuns.last().callback;
    QVERIFY(band);

    // Over another cell the button shows that cell's tile, and back again.
    leave(a, b->mapToGlobal(b->rect().center()));
    enter(b);
    QVERIFY(!magnifier->isChecked());
    QVERIFY(!b->tile()->isMagnifier());
    leave(b, a->mapToGlobal(a->rect().center()));
    enter(a);
    QVERIFY(magnifier->isChecked());

    // A plain left click on the cell shows the whole picture again and stays
    // in magnifier mode; a drag or another button leaves the view alone.
    const int areas = m_adapter->viewAreas.size();
    click(a);
    QVERIFY(a->tile()->isMagnifier());
    QVERIFY(magnifier->isChecked());
    QCOMPARE(m_adapter->viewAreas.size(), areas + 1);
    QCOMPARE(m_adapter->viewAreas.last().size, QSize(0, 0));
    QVERIFY(m_adapter->drawFuns.last().callback == band);
    click(a, Qt::LeftButton, 20);
    click(a, Qt::RightButton);
    QCOMPARE(m_adapter->viewAreas.size(), areas + 1);
    magnifier->click();
    QVERIFY(!a->tile()->isMagnifier());
    QVERIFY(!magnifier->isChecked());
    QVERIFY(m_adapter->drawFuns.last().callback != band);

    // A play instance that refuses the band's callback: the mode stays off
    // and so does the button.
    m_adapter->drawFunResult = 1;
    magnifier->click();
    QVERIFY(!a->tile()->isMagnifier());
    QVERIFY(!magnifier->isChecked());
    m_adapter->drawFunResult = 0;

    // A stream that stops ends the mode: the button is up when the bar
    // comes back over the cell's next stream.
    magnifier->click();
    QVERIFY(magnifier->isChecked());
    w.bar()->button(Bar::StopPreview)->click();
    QVERIFY(!a->tile()->isMagnifier());
    w.wall.setSelectedVideo(a);
    w.wall.openChannel(w.dev.channel(0));
    QCOMPARE(a->getChannel(), w.dev.channel(0));
    enter(a);
    QVERIFY(!magnifier->isChecked());
}

// ---- the stand-alone window ------------------------------------------------------------

void TestLiveBar::standAlonePopupSide_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<QPoint>("placed");
    // A 230-pixel pop-up beside a window at (700, 80) on a desktop 1280 wide.
    QTest::newRow("900: left") << 900 << QPoint(470, 80);
    QTest::newRow("600: right") << 600 << QPoint(1100, 80);
    QTest::newRow("650: just fits") << 650 << QPoint(1100, 80);
    QTest::newRow("651: left") << 651 << QPoint(470, 80);
}

void TestLiveBar::standAlonePopupSide()
{
    QFETCH(int, x0);
    QFETCH(QPoint, placed);
    QCOMPARE(TQVideoControlBar::popupPosition(x0, 230, 1280, QPoint(700, 80)), placed);
}

void TestLiveBar::standAloneBarShowsWhileTheMouseIsOver()
{
    TestDevice dev(m_group, 1, 1);
    TQPreviewVideoForEmap window(dev.channel(0));
    window.move(200, 200);
    QCursor::setPos(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TQVideoControlBar* bar = window.bar();
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->objectName(), QStringLiteral("EMappreviewBar"));
    enter(&window);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->button(TQVideoControlBar::Capture)->isVisible());
    QVERIFY(bar->button(TQVideoControlBar::Record)->isVisible());
    QVERIFY(bar->button(TQVideoControlBar::Magnifier)->isVisible());
    for (auto hidden : {TQVideoControlBar::Ptz, TQVideoControlBar::Colour, TQVideoControlBar::Sound})
        QVERIFY(!bar->button(hidden)->isVisible());
    leave(&window, QPoint(-100, -100));
    QVERIFY(!bar->isVisible());

    // Without the right a click only says so.
    ToastLog toasts;
    m_rights->record = false;
    bar->button(TQVideoControlBar::Record)->setEnabled(true);
    bar->button(TQVideoControlBar::Record)->click();
    QVERIFY(!window.tile()->isRecording());
    QCOMPARE(toasts.texts, QStringList{LoadStringFromID(1482)});

    window.OnClose();
    QVERIFY(!window.bar() && !window.tile());
    window.OnClose(); // nothing left to stop
}

void TestLiveBar::standAlonePtz()
{
    ToastLog toasts;
    TestDevice dev(m_group, 1, 2);
    openSession(dev.device);
    TQPreviewVideoForEmap window(dev.channel(1));
    TQVideoControlBar* bar = window.bar();

    // The PTZ right alone is not enough: the device must grant it too.
    QMetaObject::invokeMethod(bar, "openPtzPanel");
    QVERIFY(!bar->ptzDialog());
    m_rights->ptz = false;
    grantDevicePtz(dev.device);
    QMetaObject::invokeMethod(bar, "openPtzPanel");
    m_rights->ptz = true;
    QMetaObject::invokeMethod(bar, "openPtzPanel");
    QVERIFY(bar->ptzDialog()->isVisible());
    QCOMPARE(toasts.texts, (QStringList{LoadStringFromID(562), LoadStringFromID(562)}));
    Widget_MainView_PTZ* panel = bar->ptzPanel();

    panel->form().presettable->setCurrentCell(4, 0);
    panel->form().m_preset_edit->click();
    panel->form().m_pattern_play->click();
    QVERIFY(sentAll(dev.device));
    QCOMPARE(m_adapter->ptz.size(), 2);
    QCOMPARE(m_adapter->ptz.at(0).command, uint32_t(PtzControlRequest::SetPreset));
    QCOMPARE(ptzWords(m_adapter->ptz.at(0).body), (QList<uint32_t>{1, 5, 0}));
    // This bar reports no success: the row keeps no mark.
    QVERIFY(panel->form().presettable->item(4, 1)->text().isEmpty());
    // A recorder's cruise takes the panel's value.
    QCOMPARE(m_adapter->ptz.at(1).command, 51u);
    QCOMPARE(ptzWords(m_adapter->ptz.at(1).body), (QList<uint32_t>{1, 0, 0}));

    m_adapter->ptzResult = 1;
    panel->form().m_pattern_stop->click();
    QVERIFY(sentAll(dev.device));
    QCOMPARE(toasts.texts.last(), LoadStringFromID(560));
}

void TestLiveBar::standAloneColourPanel()
{
    TestDevice dev(m_group, 1, 1);
    dev.device->callGate()->open(reinterpret_cast<void*>(0x77));
    TQPreviewVideoForEmap window(dev.channel(0));
    const QRect screen = window.screen()->virtualGeometry();
    window.move(screen.left() + 10, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TQVideoControlBar* bar = window.bar();
    QVERIFY(!bar->rgbControl());

    // Near the desktop's left edge: the panel opens right of the window.
    bar->button(TQVideoControlBar::Colour)->click();
    PreviewRgbControl* control = bar->rgbControl();
    QVERIFY(control);
    PreviewRgbPanel* panel = control->panel();
    QVERIFY(panel->isVisible());
    QVERIFY(placedAt(panel, QPoint(screen.left() + 10 + 400, 80)));
    QCOMPARE(control->tile(), window.tile());
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(555));
    QCOMPARE(panel->sliders().at(2)->value(), 30);
    panel->sliders().at(2)->setValue(31);
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(557));
    QCOMPARE(int(uchar(m_adapter->sets.last().at(10))), 31);
    panel->hide();

    // Near its right edge: left of the window. Without a cell the channel's
    // device still decides the sliders' range: a recorder's 0 to 63, also
    // after a device with a wider range.
    window.move(screen.right() + 1 - 400, 80);
    for (QSlider* slider : panel->sliders())
        slider->setMaximum(255);
    bar->button(TQVideoControlBar::Colour)->click();
    QVERIFY(placedAt(panel, QPoint(screen.right() + 1 - 400 - 230, 80)));
    QTRY_COMPARE(panelMessage(control), LoadStringFromID(555));
    QCOMPARE(panel->sliders().at(1)->maximum(), 63);
    panel->hide();

    window.OnClose();
    dev.device->callGate()->closeAndWait();
}

void TestLiveBar::standAloneMagnifier()
{
    TestDevice dev(m_group, 1, 1);
    TQPreviewVideoForEmap window(dev.channel(0));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TQVideoControlBar* bar = window.bar();
    QToolButton* magnifier = bar->button(TQVideoControlBar::Magnifier);
    QVERIFY(magnifier->isCheckable());

    magnifier->click();
    QVERIFY(window.tile()->isMagnifier());
    QVERIFY(magnifier->isChecked());

    // A plain click on the window shows the whole picture again and stays
    // in magnifier mode; after a drag it does not.
    const int areas = m_adapter->viewAreas.size();
    click(&window);
    QVERIFY(window.tile()->isMagnifier());
    QVERIFY(magnifier->isChecked());
    QCOMPARE(m_adapter->viewAreas.size(), areas + 1);
    QCOMPARE(m_adapter->viewAreas.last().size, QSize(0, 0));
    click(&window, Qt::LeftButton, 20);
    QCOMPARE(m_adapter->viewAreas.size(), areas + 1);

    magnifier->click();
    QVERIFY(!window.tile()->isMagnifier());
    QVERIFY(!magnifier->isChecked());
    window.OnClose();
}

QTEST_MAIN(TestLiveBar)
#include "tst_live_bar.moc"
