// An alarm's pop-up in the real client on the demo devices, under a window
// manager, as the operator meets it: the demo recorder reports motion on a
// channel whose strategy asks for a pop-up and a recording. The pop-up with
// the channel's live video comes in front and stays there while the
// operator opens the alarm list in the main window; the recording the
// alarm list links to opens its player in front.
#include <ModelTestDb.h>
#include <OperatorClient.h>

#include <CXmlLanguage.h>
#include <DevHubFixture.h>
#include <InFront.h>
#include <Window_Main.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// The demo recorder's first channel records and pops up on motion.
void storeStrategy()
{
    RawSql sql;
    const QVariant channel = sql.scalar(QStringLiteral(
        "SELECT c.ID FROM TGroupChannel c JOIN TGroupDevice d ON c.GroupDeviceID = d.ID "
        "WHERE d.Name = 'Demo DVR' AND c.NO = 0"));
    const bool stored =
        channel.isValid() && sql.exec(QStringLiteral("INSERT INTO TAlarmConfigStrategy (ID, Name) VALUES (1, 'hall')"))
        && sql.exec(QStringLiteral("INSERT INTO TAlarmConfig (StrategyID, AlarmType, TriggerCapture, TriggerRecord, "
                                   "TriggerRecordTime, TriggerPopup, TriggerPopupTime, TriggerSound, SoundFilePath, "
                                   "CapturePicCount) VALUES (1, 0, 0, 1, 1, 1, 5, 0, '', 0)"))
        && sql.exec(QStringLiteral("INSERT INTO TChannelAlarmStrategy (ChannelID, StrategyID) VALUES (?, 1)"),
                    {channel});
    if (!stored)
        qFatal("the alarm strategy could not be stored");
}

bool showsVideo(QWidget* window)
{
    for (QObject* child : window->children())
        if (child->inherits("TQVideoSurface") && static_cast<QWidget*>(child)->isVisible())
            return true;
    return false;
}

} // namespace

class TestAlarmPopupOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The main window's "Alarm" button of the status bar.
    QWidget* alarmListButton() const
    {
        for (QWidget* w : op.widgetsWithText(QStringLiteral("Alarm")))
            if (qobject_cast<QPushButton*>(w) && w->window() == op.mainWindow())
                return w;
        return nullptr;
    }

    // The alarm list's table once it shows a row.
    QTableView* alarmTable() const
    {
        for (QTableView* table : op.mainWindow()->findChildren<QTableView*>())
            if (table->isVisible() && !table->visibleRegion().isEmpty() && table->model()
                && table->model()->columnCount() > 7 && table->model()->rowCount() > 0)
                return table;
        return nullptr;
    }

private slots:
    void popupStaysInFront();
};

void TestAlarmPopupOperatorGl::popupStaysInFront()
{
    QVERIFY(op.dismissFirmwareOffer());
    // The main window over the whole screen, as operators keep it: a double
    // click on its title row.
    QWidget* main = op.mainWindow();
    QVERIFY(op.doubleClick(op.findText(QStringLiteral("TQCMS"))));
    QVERIFY(op.waitUntil([main] { return main->geometry() == main->screen()->availableGeometry(); }, 10000));
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(dvr);
    QVERIFY(op.waitUntil([dvr] { return dvr->alarmSubscribed(); }, 30000));

    QVERIFY(dvr->sendReport(191, [] {
        const QByteArray b = plainReport(0, 1);
        return devsim::Bytes(b.begin(), b.end());
    }()) > 0);
    const QString title = LoadStringFromID(344) + QStringLiteral("(Demo DVR_1)");
    QWidget* popup = op.windowTitled(title, 30000);
    QVERIFY2(popup, qPrintable(op.saveScreen(QStringLiteral("no-popup"))));
    QString why;
    QVERIFY2(op.waitUntil([&] { return op.inFront(popup, &why); }, 15000),
             qPrintable(why + " " + op.saveScreen(QStringLiteral("popup-behind"))));
    // Its live video plays.
    QVERIFY2(op.waitUntil([popup] { return showsVideo(popup); }, 30000),
             qPrintable(op.saveScreen(QStringLiteral("popup-without-video"))));

    // The operator opens the alarm list in the main window. His click makes
    // the window manager raise the main window and give it the focus (the
    // harness's clicks reach the program, not the manager: the raise is
    // asked for as the manager does it); the pop-up stays on top of it.
    QWidget* button = alarmListButton();
    QVERIFY(button);
    QVERIFY(op.click(button));
    QVERIFY(tqtest::activateAgain(op.mainWindow()));
    QTableView* table = nullptr;
    QVERIFY2(op.waitUntil([&] { return (table = alarmTable()) != nullptr; }, 15000),
             qPrintable(op.saveScreen(QStringLiteral("no-alarm-list"))));
    QVERIFY2(tqtest::onTopOnScreen(popup, &why), qPrintable(why + " " + op.saveScreen(QStringLiteral("popup-dropped"))));
    QVERIFY(showsVideo(popup));

    // The row's recording link opens the player, in front of both.
    const QRect cell = table->visualRect(table->model()->index(0, 7));
    QVERIFY(!cell.isEmpty());
    QVERIFY(op.click(table->viewport(), cell.center()));
    QWidget* player = op.windowTitled(QStringLiteral("Video Player"), 15000);
    QVERIFY2(player, qPrintable(op.saveScreen(QStringLiteral("no-player"))));
    QVERIFY2(op.waitUntil([&] { return op.inFront(player, &why); }, 15000),
             qPrintable(why + " " + op.saveScreen(QStringLiteral("player-behind"))));
    QVERIFY(op.closeWindow(player));
    // Back in the main window, the pop-up is still over it, with its video.
    QVERIFY(tqtest::activateAgain(op.mainWindow()));
    QVERIFY2(tqtest::onTopOnScreen(popup, &why), qPrintable(why + " " + op.saveScreen(QStringLiteral("popup-dropped-later"))));
    QVERIFY(showsVideo(popup));
    QVERIFY(op.closeWindow(popup));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.prepare = storeStrategy;
    return tqtest::runOperatorTest<TestAlarmPopupOperatorGl>(argc, argv, setup);
}
#include "tst_alarm_popup_operator_gl.moc"
