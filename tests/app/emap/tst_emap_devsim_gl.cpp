// The open map against the device simulator, with the real adapter and play
// SDK under an X server: an alarm the device reports lights the mark of its
// channel's hotspot, and a hotspot's double click in preview mode plays its
// channel in the live window, which opens in front of the map's main window
// with the focus (on an X server of the test's own, with a window manager).
// Each simulated channel streams the test pattern with a box of its own
// colour.
#include "EmapTestEnv.h"
#include "GroupTreeFixture.h"
#include "LiveBoxes.h"

#include <AlarmServices.h>
#include <DevHubFixture.h>
#include <DevSim.h>
#include <Dialog_Base.h>
#include <EmapServices.h>
#include <InFront.h>
#include <OwnDisplay.h>
#include <Model_Alarms.h>
#include <PreviewVideo.h>
#include <TQDevHubServices.h>
#include <TQEMapsModel.h>
#include <TQEditEmapWidget.h>
#include <TQGroupsModel.h>
#include <TQPicLable.h>
#include <TQPreviewVideoForEmap.h>
#include <VideoScreen.h>
#include <Widget_emap_Object.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QScreen>
#include <QtTest>

namespace {

constexpr int Channels = 2;

devsim::Bytes bytes(const QByteArray& b) { return devsim::Bytes(b.begin(), b.end()); }

// Whether a picture of the channel's stream shows channel k: its box in the
// corner and the pattern's blue and cyan bars, in CIF picture pixels.
bool showsChannel(const QImage& picture, int k, QString* seen)
{
    const QImage img = picture.scaled(352, 288);
    const QColor box = img.pixelColor(40, 40);
    const QColor blue = img.pixelColor(190, 30);
    const QColor cyan = img.pixelColor(344, 60);
    *seen = QStringLiteral("box %1 blue %2 cyan %3").arg(box.name(), blue.name(), cyan.name());
    return nearColour(box, kBoxes[k]) && nearColour(blue, QColor(0, 0, 254)) && nearColour(cyan, QColor(0, 255, 255));
}

} // namespace

class TestEmapDevsimGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aDeviceAlarmLightsItsHotspot();
    void aHotspotsDoubleClickPlaysItsChannel();

private:
    Widget_emap_Object* hotspotOf(int channel) const;

    devsim::DevSim m_sim;
    std::unique_ptr<EmapTestEnv> m_env;
    TQDevHubServices m_hubServices;
    TQSeamPart<LocatorServices> m_hubPart{&m_hubServices};
    EmapServices m_emapServices;
    TQSeamPart<LocatorServices> m_emapPart{&m_emapServices};
    QList<TQGroupChannel*> m_channels;
    TQEmap* m_map = nullptr;
    std::unique_ptr<TQPicLable> m_label;
    std::unique_ptr<TQEditEmapWidget> m_canvas;
};

void TestEmapDevsimGl::initTestCase()
{
    AlarmServices::install();
    devsim::DeviceConfig config = boxDevice("admin", "device-pass", Channels);
    config.profile.byte247 = 0x04; // channel masks in alarm reports
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());

    m_env = std::make_unique<EmapTestEnv>();
    m_env->logIn(TQUser::SuperUser);
    const qint64 device =
        treefix::storeDevice(QStringLiteral("Hall"), QStringLiteral("127.0.0.1"), m_sim.device(0).port(), Channels);
    const qint64 group = treefix::storeGroup(QStringLiteral("G"), 0);
    treefix::placeDevice(QStringLiteral("Hall"), device, group, 0, Channels);
    m_env->locator->init();
    m_env->locator->createServices();
    QVERIFY(Model_ServiceLocator::getAlarms());
    TQGroupDevice* placed = Model_ServiceLocator::getGroups()->toList().first()->devices().first();
    placed->subScribeAlarm(true);
    m_channels = placed->m_channels;
    QCOMPARE(m_channels.size(), Channels);
    QTRY_COMPARE_WITH_TIMEOUT(int(placed->getRealDevice()->devStatus()), int(TQDevice::DEV_ONLINE), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.device(0).alarmSubscribed(), 10000);

    // A map opened in preview mode (it was left before) with both channels'
    // hotspots side by side.
    const QString path = m_env->scratch(QStringLiteral("site.png"));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 40));
    QVERIFY(picture.save(path, "PNG"));
    m_map = new TQEmap(QStringLiteral("site"), path);
    QVERIFY(Model_ServiceLocator::getEmapmodel()->addEmap(m_map));
    m_map->ZoomRate = 1.0;
    for (int k = 0; k < Channels; ++k) {
        TQEmapObject o;
        o.EmapID = m_map->ID;
        o.Type = TQEmapObject::Hotspot;
        o.ChannelID = quint64(m_channels.at(k)->ID);
        o.CoordinateX = 40 + 60 * k;
        o.CoordinateY = 60;
        o.Name = m_channels.at(k)->Name;
        QVERIFY(TQEmapObjectTable().addEmapObject(&o));
    }
    m_label = std::make_unique<TQPicLable>(m_map);
    // The map as the operator has it: in a main window over the whole
    // screen, with the focus.
    m_canvas = std::make_unique<TQEditEmapWidget>();
    m_canvas->setWindowFlag(Qt::FramelessWindowHint);
    m_canvas->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    m_canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas.get()));
    m_canvas->init(m_label.get(), 800, 600);
    QVERIFY(!m_canvas->isEditMode());
    QVERIFY(hotspotOf(0) && hotspotOf(1));
}

void TestEmapDevsimGl::cleanupTestCase()
{
    if (m_canvas) {
        m_canvas->closePreViewWin();
        m_canvas->saveStateToDB();
    }
    m_canvas.reset();
    m_label.reset();
    m_env.reset();
}

Widget_emap_Object* TestEmapDevsimGl::hotspotOf(int channel) const
{
    for (Widget_emap_Object* o : m_canvas->objects())
        if (o->getEmapObject()->ChannelID == quint64(m_channels.at(channel)->ID))
            return o;
    return nullptr;
}

void TestEmapDevsimGl::aDeviceAlarmLightsItsHotspot()
{
    using Mark = Widget_emap_Object::AlarmMark;
    Widget_emap_Object* lit = hotspotOf(1);
    Widget_emap_Object* other = hotspotOf(0);
    QCOMPARE(m_sim.device(0).sendReport(191, bytes(maskReport({{1, true}}))), 1);
    QTRY_VERIFY_WITH_TIMEOUT(lit->isMarkShown(Mark::Motion), 10000);
    QVERIFY(!other->isMarkShown(Mark::Motion));
    QCOMPARE(lit->width(), Widget_emap_Object::AlarmWidth);

    // It blinks on the screen: the mark's place on the canvas shows the
    // icon in one phase and the map in the other.
    const QRect mark = Widget_emap_Object::markRect(Mark::Motion).translated(lit->pos());
    auto shown = [&] { return m_canvas->grab(mark).toImage().convertToFormat(QImage::Format_RGB32); };
    QTRY_VERIFY_WITH_TIMEOUT(lit->isMarkLit(Mark::Motion), 5000);
    const QImage on = shown();
    QTRY_VERIFY_WITH_TIMEOUT(!lit->isMarkLit(Mark::Motion), 5000);
    const QImage off = shown();
    QVERIFY(on != off);
    QImage map(off.size(), QImage::Format_RGB32);
    map.fill(QColor(40, 90, 40));
    QCOMPARE(off, map);

    // A press in preview mode clears it.
    QTest::mousePress(m_canvas.get(), Qt::LeftButton, {}, lit->pos() + QPoint(30, 30));
    QVERIFY(!lit->isMarkShown(Mark::Motion));
    QCOMPARE(lit->width(), Widget_emap_Object::PlainWidth);
}

void TestEmapDevsimGl::aHotspotsDoubleClickPlaysItsChannel()
{
    for (int k : {1, 0}) {
        QVERIFY(tqtest::activateAgain(m_canvas.get()));
        QTest::mouseDClick(m_canvas.get(), Qt::LeftButton, {}, hotspotOf(k)->pos() + QPoint(30, 30));
        Dialog_Base* frame = m_canvas->liveWindow();
        QVERIFY(frame);
        QString why;
        QTRY_VERIFY2(tqtest::shownInFront(frame, &why), qPrintable(why));
        auto* live = qobject_cast<TQPreviewVideoForEmap*>(frame->getMainWidget());
        QVERIFY(live && live->tile());
        QCOMPARE(live->tile()->channel(), m_channels.at(k));
        QTRY_VERIFY_WITH_TIMEOUT(live->tile()->isPlaying(), 20000);
        QString seen;
        QTRY_VERIFY2_WITH_TIMEOUT(showsChannel(live->tile()->surface()->grab().toImage(), k, &seen),
                                  qPrintable(seen), 20000);
        // One live window at a time: closing it lets the next one open.
        m_canvas->closePreViewWin();
        QVERIFY(!m_canvas->liveWindow());
    }
}

int main(int argc, char** argv)
{
    // With a window manager, which once mapped the live window under the
    // main window.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestEmapDevsimGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_emap_devsim_gl.moc"
