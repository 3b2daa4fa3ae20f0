// The alarm linkage with a fake adapter and short minutes: timed recording,
// the device snapshot off the GUI thread, the pop-ups with their cascade and
// their limit, the sound, and the ends of a channel's linkage.
#include "AlarmWorld.h"

#include <AlarmTableModel.h>
#include <Dialog_Base.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int Minute = 300; // ms of a linkage minute in these tests

} // namespace

class TstAlarmLinkage : public QObject
{
    Q_OBJECT

    std::unique_ptr<AlarmWorld> w;
    std::unique_ptr<QWidget> mainWindow;

    void makeWorld(int channels)
    {
        w = std::make_unique<AlarmWorld>(channels);
        w->alarms->setMinuteMs(Minute);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(300, 200);
        mainWindow->show();
        w->alarms->setWinMain(mainWindow.get());
    }

private slots:
    void cleanup()
    {
        w.reset();
        mainWindow.reset();
    }

    // Alarms a third of a period apart keep one file running until a period
    // after the last of them.
    void repeatedAlarmsExtendOneRecording()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerRecord = true; }, {1});
        QElapsedTimer sinceLast;
        for (int i = 0; i < 3; ++i) {
            if (i)
                QTest::qWait(Minute / 3);
            w->alarm(1, 1);
            sinceLast.start();
        }
        QCOMPARE(w->adapter.previews.size(), 1);
        QCOMPARE(w->adapter.recordFiles.size(), 1);
        QCOMPARE(w->adapter.previews.first().channel, 1u);
        QCOMPARE(w->adapter.previews.first().timepos, uint8_t(1));
        QCOMPARE(w->adapter.previews.first().autoreconnect, uint8_t(1));
        QCOMPARE(w->adapter.previews.first().previewMode, 3u);
        const QString file = w->adapter.recordFiles.first();
        QVERIFY(file.endsWith(QStringLiteral(".rf")));
        QVERIFY(QFileInfo(file).fileName().contains(QStringLiteral("_129_")));
        for (Model_Alarm* a : w->alarms->alarms())
            QCOMPARE(a->recordPath, file);
        QCOMPARE(w->alarms->model()->index(0, 7).data().toString(), QFileInfo(file).fileName());

        QTRY_COMPARE_WITH_TIMEOUT(w->adapter.recordStops, 1, 10 * Minute);
        QVERIFY2(sinceLast.elapsed() >= Minute, qPrintable(QString::number(sinceLast.elapsed())));
        QCOMPARE(w->adapter.previewStops, 1);
        QVERIFY(w->adapter.streams.isEmpty());
        // The channel's process stays, idle, for its next alarm.
        QVERIFY(w->alarms->process(w->channel(1)));
        QVERIFY(w->alarms->process(w->channel(1))->recordFile.isEmpty());
        w->alarm(1, 1);
        QCOMPARE(w->adapter.recordFiles.size(), 2);
    }

    void endedAlarmsAndUnassignedChannelsRunNothing()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerRecord = c->TriggerCapture = c->TriggerPopup = true; }, {1});
        w->alarm(1, 0);
        w->alarm(2, 1);
        QCOMPARE(w->alarms->processCount(), 0);
        QVERIFY(w->adapter.previews.isEmpty());
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, 1); // an ended alarm leaves the marker
        QCOMPARE(w->alarms->model()->rowCount(), 2);
    }

    // A process made for one strategy re-reads the configurations once the
    // channel was given another.
    void aNewStrategyIsReadAtTheNextAlarm()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerRecord = true; }, {1});
        w->alarm(1, 1);
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, 0);
        QCOMPARE(w->adapter.recordFiles.size(), 1);
        w->strategy([](TQAlarmConfig* c) { c->TriggerSound = true; }, {1});
        w->alarm(1, 0);
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, 1);
        w->alarm(1, 1);
        QCOMPARE(w->channel(1)->m_alarmStrategyChange, 0);
        QCOMPARE(w->sound.played, QStringList{QStringLiteral("motion.wav")});
        QVERIFY(w->alarms->alarms().last()->recordPath.isEmpty());
    }

    void soundAlone()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerSound = true; }, {0, 1});
        w->alarm(0, 1, ALARM_MOTION);
        w->alarm(1, 1, ALARM_INPUT);
        w->alarm(0, 1, ALARM_VIDEOLOSS);
        QCOMPARE(w->alarms->processCount(), 0);
        QCOMPARE(w->sound.played, (QStringList{QStringLiteral("motion.wav"), QStringLiteral("input.wav"),
                                               QStringLiteral("loss.wav")}));
        // A kind the table does not show makes no sound.
        w->alarms->setShowAlarmType({ALARM_INPUT});
        w->alarm(0, 1, ALARM_MOTION);
        QCOMPARE(w->sound.played.size(), 3);
    }

    // The device's snapshot runs on a worker: a stalled device leaves the
    // GUI thread free, a second alarm meanwhile asks for no second picture,
    // and the outcome comes back to the GUI thread.
    void theSnapshotRunsOffTheGuiThread()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerCapture = true; }, {2});
        QSignalSpy done(w->alarms.get(), &Model_Alarms::alarmCaptureFinished);
        w->adapter.stall();
        QElapsedTimer took;
        took.start();
        w->alarm(2, 1);
        QTRY_COMPARE(w->adapter.entered(), 1);
        QCOMPARE(w->alarms->process(w->channel(2))->capture, 1);
        w->alarm(2, 1);
        QVERIFY(took.elapsed() < 1000);
        const QString path = w->alarms->alarms().first()->snapshotPath;
        QVERIFY(path.endsWith(QStringLiteral(".jpg")));
        QVERIFY(QFileInfo(path).fileName().contains(QStringLiteral("_262144_")));
        QCOMPARE(w->alarms->alarms().last()->snapshotPath, path);
        QCOMPARE(w->alarms->model()->index(0, 6).data().toString(), QFileInfo(path).fileName());
        w->adapter.release();
        QVERIFY(done.wait());
        QCOMPARE(done.first().at(0).toString(), path);
        QCOMPARE(done.first().at(1).toBool(), true);
        QVERIFY(QFile::exists(path));
        QCOMPARE(w->alarms->process(w->channel(2))->capture, 0);
        QCOMPARE(w->adapter.entered(), 1);
        QCOMPARE(w->adapter.captureChannels, QList<uint32_t>{2u});
        QCOMPARE(w->adapter.lastRequest[0], 8u);
        QCOMPARE(w->adapter.lastRequest[1], 131074u);

        // A refused snapshot: reported, and the next alarm tries again.
        w->adapter.captureResult = 1;
        w->alarm(2, 1);
        QVERIFY(done.wait());
        QCOMPARE(done.last().at(1).toBool(), false);
        QCOMPARE(w->adapter.entered(), 2);
    }

    // The channel's linkage ends with the channel, its device or all of it,
    // while a snapshot is still in flight.
    void endingALinkage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("channel deleted") << "channel";
        QTest::newRow("device deleted") << "device";
        QTest::newRow("virtual device's member channel deleted") << "member";
        QTest::newRow("main window closes") << "all";
    }
    void endingALinkage()
    {
        QFETCH(QString, how);
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerRecord = c->TriggerPopup = c->TriggerCapture = true; }, {0, 3});
        w->adapter.stall();
        w->alarm(0, 1);
        w->alarm(3, 1);
        QCOMPARE(w->alarms->popupCount(), 2);
        QPointer<QWidget> popup = w->alarms->process(w->channel(0))->popup;
        QVERIFY(popup && popup->isVisible());
        w->alarms->processDelGroupChannel(w->channel(1)); // no process: nothing changes
        QCOMPARE(w->alarms->processCount(), 2);
        if (how == QLatin1String("channel"))
            w->alarms->processDelGroupChannel(w->channel(0));
        else if (how == QLatin1String("device"))
            w->alarms->processDelRealDev(w->device());
        else if (how == QLatin1String("member")) {
            // Channel 0 shows member 77 of a virtual device; channel 3 is in
            // none, and the id of "none" deletes nothing.
            w->channel(0)->m_inVirtualDevice = true;
            w->channel(0)->VirtualChID = 77;
            w->channel(3)->VirtualChID = quint64(-1);
            w->alarms->processDelVirtualChannel(quint64(-1));
            QCOMPARE(w->alarms->processCount(), 2);
            w->alarms->processDelVirtualChannel(77);
        } else
            w->alarms->stopAllAlarmRecord();
        const bool oneLeft = how == QLatin1String("channel") || how == QLatin1String("member");
        const int left = oneLeft ? 1 : 0;
        QCOMPARE(w->alarms->processCount(), left);
        QVERIFY(!popup);
        QCOMPARE(w->alarms->popupCount(), left);
        QCOMPARE(w->adapter.recordStops, 2 - left);
        QCOMPARE(w->adapter.previewStops, 2 - left);
        w->adapter.release();
        QTRY_COMPARE(w->adapter.entered(), 2);
    }

    // Pop-ups cascade from the centre of the main window's screen, 30
    // pixels at a time, and wrap at its right and bottom edges.
    void popupsCascade()
    {
        makeWorld(40);
        w->strategy([](TQAlarmConfig* c) { c->TriggerPopup = true; }, QList<int>{0, 1, 2, 3});
        const QRect screen = mainWindow->screen()->geometry();
        w->alarm(0, 1);
        QWidget* first = w->alarms->process(w->channel(0))->popup;
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->geometry().center(), screen.center());
        QCOMPARE(w->alarms->popupCount(), 1);
        QCOMPARE(first->windowTitle(), LoadStringFromID(344) + QStringLiteral("(dev_1)"));
        w->alarm(1, 1);
        QWidget* second = w->alarms->process(w->channel(1))->popup;
        QCOMPARE(second->pos(), first->geometry().topLeft() + QPoint(30, 30));
        // The next one after the first closed still goes on down the line.
        first->close();
        QTRY_COMPARE(w->alarms->popupCount(), 1);
        w->alarm(2, 1);
        QCOMPARE(w->alarms->process(w->channel(2))->popup->pos(), second->pos() + QPoint(30, 30));
        // A repeated alarm moves its open pop-up to the next place without
        // counting it again.
        w->alarm(1, 1);
        QCOMPARE(w->alarms->popupCount(), 2);
        QCOMPARE(second->pos(), w->alarms->process(w->channel(2))->popup->pos() + QPoint(30, 30));

        // Wrapping: enough cascades to pass the screen's right or bottom edge
        // start again near its top-left corner.
        w->strategy([](TQAlarmConfig* c) { c->TriggerPopup = true; }, QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                                                                24, 25, 26, 27, 28, 29});
        QPoint previous = second->pos();
        bool wrapped = false;
        for (int ch = 4; ch < 30; ++ch) {
            w->alarm(ch, 1);
            const QPoint pos = w->alarms->process(w->channel(ch))->popup->pos();
            if (pos != previous + QPoint(30, 30)) {
                QCOMPARE(pos.x(), screen.left() + 30);
                wrapped = true;
            }
            QVERIFY(pos.x() >= screen.left() && pos.y() >= screen.top());
            previous = pos;
        }
        QVERIFY(wrapped);
    }

    // 32 pop-ups at most; once one goes, by its frame's close button or by
    // Escape, the next alarm opens again.
    void thirtyTwoPopupsAtMost_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("closed by its button") << false;
        QTest::newRow("closed by Escape") << true;
    }
    void thirtyTwoPopupsAtMost()
    {
        QFETCH(bool, escape);
        makeWorld(33);
        QList<int> all;
        for (int i = 0; i < 33; ++i)
            all.append(i);
        w->strategy([](TQAlarmConfig* c) { c->TriggerPopup = true; }, all);
        for (int i = 0; i < 33; ++i)
            w->alarm(i, 1);
        QCOMPARE(w->alarms->popupCount(), 32);
        QVERIFY(!w->alarms->process(w->channel(32))->popup);

        auto* frame = qobject_cast<Dialog_Base*>(w->alarms->process(w->channel(5))->popup.data());
        QVERIFY(frame);
        QPointer<QWidget> gone = frame;
        if (escape)
            QTest::keyClick(frame, Qt::Key_Escape);
        else
            frame->closeDialog();
        QTRY_VERIFY(!gone);
        QCOMPARE(w->alarms->popupCount(), 31);
        QVERIFY(!w->alarms->process(w->channel(5))->popup);
        w->alarm(32, 1);
        QVERIFY(w->alarms->process(w->channel(32))->popup);
        QCOMPARE(w->alarms->popupCount(), 32);
        // The closed channel's next alarm is refused now, and crashes nothing.
        w->alarm(5, 1);
        QVERIFY(!w->alarms->process(w->channel(5))->popup);
        QCOMPARE(w->alarms->popupCount(), 32);
    }

    void popupsCloseWhenTheirTimeRunsOut()
    {
        makeWorld(4);
        w->strategy([](TQAlarmConfig* c) { c->TriggerPopup = true; }, {0});
        w->alarm(0, 1);
        QPointer<QWidget> popup = w->alarms->process(w->channel(0))->popup;
        QVERIFY(popup);
        QTRY_VERIFY_WITH_TIMEOUT(!popup, 10 * Minute);
        QCOMPARE(w->alarms->popupCount(), 0);
        w->alarm(0, 1);
        QVERIFY(w->alarms->process(w->channel(0))->popup);
        QCOMPARE(w->alarms->popupCount(), 1);
    }
};

QTEST_MAIN(TstAlarmLinkage)
#include "tst_alarm_linkage.moc"
