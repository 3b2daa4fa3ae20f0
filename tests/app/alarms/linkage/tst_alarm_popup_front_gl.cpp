// An alarm's live pop-up on an X server of the test's own with a window
// manager: over a main window that covers the screen and has the focus, the
// pop-up of an alarm is the active window and lies on top, the first one
// centred and the next ones down the cascade, and a repeated alarm brings
// its open pop-up back in front after the operator went back to the main
// window.
#include "AlarmWorld.h"

#include <Dialog_Base.h>
#include <InFront.h>
#include <OwnDisplay.h>

#include <QtTest>

class TstAlarmPopupFrontGl : public QObject
{
    Q_OBJECT

private slots:
    void popupsComeInFront();
};

void TstAlarmPopupFrontGl::popupsComeInFront()
{
    AlarmWorld w(4);
    std::unique_ptr<QWidget> main = tqtest::showMainWindowStandIn();
    QVERIFY(main);
    w.alarms->setWinMain(main.get());
    w.strategy([](TQAlarmConfig* c) { c->TriggerPopup = true; }, {0, 1});
    QString why;

    w.alarm(0, 1);
    QWidget* first = w.alarms->process(w.channel(0))->popup;
    QVERIFY(first);
    QTRY_VERIFY2(tqtest::shownInFront(first, &why), qPrintable(why));
    QCOMPARE(first->geometry().center(), main->screen()->availableGeometry().center());

    w.alarm(1, 1);
    QWidget* second = w.alarms->process(w.channel(1))->popup;
    QVERIFY(second);
    QTRY_VERIFY2(tqtest::shownInFront(second, &why), qPrintable(why));
    QTRY_COMPARE(second->geometry().topLeft(), first->geometry().topLeft() + QPoint(30, 30));

    QVERIFY(tqtest::activateAgain(main.get()));
    w.alarm(0, 1);
    QCOMPARE(w.alarms->process(w.channel(0))->popup.data(), first);
    QTRY_VERIFY2(tqtest::shownInFront(first, &why), qPrintable(why));
}

int main(int argc, char** argv)
{
    // With a window manager, which once mapped an alarm's pop-up under the
    // main window, where it was never seen.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QApplication app(argc, argv);
    TstAlarmPopupFrontGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_alarm_popup_front_gl.moc"
