// The dialog frame's result codes through exec(), and the confirmation boxes.
#include "Confirm_Widget.h"
#include "Dialog_Base.h"
#include "Dialog_TitleBar.h"
#include "Widget_ConfirmBox.h"
#include "Widget_DialogBase.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

// Runs dialog frames and checks the code exec() returns, the object kept in m_pResult and how
// often sendCloseReq is emitted. execWith() is the shared path: it queues an action, enters the
// modal loop and gives back the code the frame ended with. The tests with rows build a new frame
// and content for each row, so no state passes between them. The title bar and drag tests need no
// modal loop: they look at the frame directly or send mouse events to its bar.
class TestDialogFrame : public QObject
{
    Q_OBJECT

private slots:
    void resultCodes_data();
    void resultCodes();
    void lockedFrameRefusesEscapeAndClose();
    void confirmBoxes_data();
    void confirmBoxes();
    void fileDialogContent_data();
    void fileDialogContent();
    void titleBar();
    void dragMovesByMouseDelta();

private:
    // Runs exec() with action fired from the event loop once the frame shows;
    // a guard timer ends a frame that stays open with 12345.
    static int execWith(Dialog_Base& frame, const std::function<void(Dialog_Base&)>& action);
};

int TestDialogFrame::execWith(Dialog_Base& frame, const std::function<void(Dialog_Base&)>& action)
{
    // Queued before exec(), which blocks until the frame ends, so the action runs inside the modal
    // loop. The frame is the timer's context object: if it is destroyed first, the callback is
    // dropped.
    QTimer::singleShot(0, &frame, [&frame, action] {
        QTRY_VERIFY_WITH_TIMEOUT(frame.isVisible(), 5000);
        action(frame);
        // Whatever the action did, the frame must not hang the test.
        QTimer::singleShot(300, &frame, [&frame] {
            // A frame that has already ended keeps its own code. This timer may also fire while a
            // later frame is running in the same test, and then finds the old one hidden and does
            // nothing.
            if (frame.isVisible()) {
                // Unlocked before done(), so that a test which locked the frame still gets out of
                // exec().
                frame.m_bCloseLocked = false;
                frame.done(12345);
            }
        });
    });
    return frame.exec();
}

// Sends the key where a keyboard would send it, to the widget with the focus. When the application
// has no focus widget, the frame's content gets it instead, so the key still arrives.
static void pressKey(Dialog_Base& frame, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame.getMainWidget();
    QTest::keyClick(target, key);
}

// The close button ends the frame with -1 and one sendCloseReq, while Escape and a close event end
// it with 0 and no signal. For example, "cancelled drops object" hands over an object with
// ResultCancel and expects -1, a null m_pResult and one signal.
void TestDialogFrame::resultCodes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("resultKept");
    QTest::addColumn<int>("closeSignals");
    QTest::newRow("accepted with object") << "done1" << 1 << true << 1;
    QTest::newRow("cancelled drops object") << "done-1" << -1 << false << 1;
    QTest::newRow("yes drops object") << "done0" << 0 << false << 1;
    QTest::newRow("close button") << "closeButton" << -1 << false << 1;
    QTest::newRow("escape") << "escape" << 0 << false << 0;
    QTest::newRow("close event") << "close" << 0 << false << 0;
}

void TestDialogFrame::resultCodes()
{
    QFETCH(QString, action);
    QFETCH(int, code);
    QFETCH(bool, resultKept);
    QFETCH(int, closeSignals);
    // Lives on the stack and is declared before the frame, so the pointer stays valid for the
    // comparison below; whoever receives it must not delete it.
    QObject handedOver;
    auto* content = new Widget_DialogBase(nullptr);
    content->setFixedSize(200, 100);
    Dialog_Base frame(content, "Title", nullptr);
    QSignalSpy closeReq(&frame, &Dialog_Base::sendCloseReq);
    const int r = execWith(frame, [&](Dialog_Base& f) {
        if (action == "done1")
            emit content->doneRequest(ResultAccepted, &handedOver);
        else if (action == "done-1")
            emit content->doneRequest(ResultCancel, &handedOver);
        else if (action == "done0")
            emit content->doneRequest(ResultYes, &handedOver);
        else if (action == "closeButton")
            f.titleBar()->closeButton()->click();
        else if (action == "escape")
            pressKey(f, Qt::Key_Escape);
        else if (action == "close")
            f.close();
    });
    QCOMPARE(r, code);
    // The rows that end by button, key or close event hand nothing over, so null is expected there
    // as well as where the object is dropped.
    QCOMPARE(frame.m_pResult, resultKept ? &handedOver : nullptr);
    QCOMPARE(closeReq.count(), closeSignals);
}

// A locked frame stays open on Escape, on a close event and on a direct reject(), but the title
// bar's button and the content's own buttons still end it.
void TestDialogFrame::lockedFrameRefusesEscapeAndClose()
{
    auto* content = new Widget_DialogBase(nullptr);
    Dialog_Base frame(content, QString(), nullptr);
    frame.m_bCloseLocked = true;
    bool stayedOpen = false;
    const int r = execWith(frame, [&](Dialog_Base& f) {
        pressKey(f, Qt::Key_Escape);
        f.close();
        f.reject();
        stayedOpen = f.isVisible();
        f.titleBar()->closeButton()->click();
    });
    QVERIFY(stayedOpen);
    // The button's -1, and not the guard's 12345, shows that the click itself ended the locked
    // frame.
    QCOMPARE(r, -1);

    // The same lock with a confirmation box inside: Escape is refused although this box turns it
    // into a cancel when unlocked, and the yes button still gives 0.
    auto* box = new Widget_ConfirmBox("Delete?");
    Dialog_Base locked(box, QString(), nullptr);
    locked.m_bCloseLocked = true;
    const int viaContent = execWith(locked, [&](Dialog_Base& f) {
        pressKey(f, Qt::Key_Escape);
        stayedOpen = f.isVisible();
        box->yesButton()->click();
    });
    QVERIFY(stayedOpen);
    QCOMPARE(viaContent, 0);
}

// The two boxes differ in their codes: accepting gives 0 in the question box and 1 in the ok box.
// Escape counts as cancel (-1) in the question box, while the ok box leaves the frame to end with
// 0. A close event on the question box gives -1 too, unlike the 0 of a plain content.
void TestDialogFrame::confirmBoxes_data()
{
    QTest::addColumn<bool>("questionBox");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::newRow("question: yes") << true << "yes" << 0;
    QTest::newRow("question: cancel") << true << "cancel" << -1;
    QTest::newRow("question: return on the box") << true << "return" << 0;
    QTest::newRow("question: enter on the box") << true << "enter" << 0;
    QTest::newRow("question: escape cancels") << true << "escape" << -1;
    QTest::newRow("question: close event cancels") << true << "close" << -1;
    QTest::newRow("question: close button") << true << "closeButton" << -1;
    QTest::newRow("ok box: ok") << false << "yes" << 1;
    QTest::newRow("ok box: cancel") << false << "cancel" << -1;
    QTest::newRow("ok box: return on the box") << false << "return" << 1;
    QTest::newRow("ok box: escape") << false << "escape" << 0;
    QTest::newRow("ok box: close button") << false << "closeButton" << -1;
}

void TestDialogFrame::confirmBoxes()
{
    QFETCH(bool, questionBox);
    QFETCH(QString, action);
    QFETCH(int, code);
    // The boxes name their accepting button differently, so the pointers are gathered here and one
    // action below serves both.
    QWidget* content = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* cancel = nullptr;
    if (questionBox) {
        auto* box = new Widget_ConfirmBox("A question long enough to need a second line in the box");
        yes = box->yesButton();
        cancel = box->cancelButton();
        content = box;
    } else {
        auto* box = new Confirm_Widget("Go on?");
        yes = box->okButton();
        cancel = box->cancelButton();
        content = box;
    }
    Dialog_Base frame(content, QString(), nullptr);
    // Keys go to the box itself and not to the focused button, so what is tested is how the box
    // answers them.
    const int r = execWith(frame, [&](Dialog_Base& f) {
        if (action == "yes")
            yes->click();
        else if (action == "cancel")
            cancel->click();
        else if (action == "return")
            QTest::keyClick(content, Qt::Key_Return);
        else if (action == "enter")
            QTest::keyClick(content, Qt::Key_Enter);
        else if (action == "escape")
            QTest::keyClick(content, Qt::Key_Escape);
        else if (action == "close")
            f.close();
        else if (action == "closeButton")
            f.titleBar()->closeButton()->click();
    });
    QCOMPARE(r, code);
}

void TestDialogFrame::fileDialogContent_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("code");
    // These are QDialog's own codes, Accepted (1) and Rejected (0), which the frame has to pass on
    // from the dialog inside it.
    QTest::newRow("accepted") << true << 1;
    QTest::newRow("rejected") << false << 0;
}

void TestDialogFrame::fileDialogContent()
{
    QFETCH(bool, accept);
    QFETCH(int, code);
    QTemporaryDir dir;
    QFile picked(dir.path() + "/picked.txt");
    QVERIFY(picked.open(QIODevice::WriteOnly));
    picked.close();
    auto* files = new QFileDialog(nullptr, QString(), dir.path());
    Dialog_Base frame(files, QString(), nullptr);
    files->selectFile(picked.fileName());
    QSignalSpy closeReq(&frame, &Dialog_Base::sendCloseReq);
    // Read after the frame has taken the dialog in and before exec(), so this size must hold
    // before anything is shown.
    QCOMPARE(files->size(), QSize(590, 365));
    // accept() is protected in QFileDialog, so it is called by name through the meta object; a
    // direct call would not compile.
    const int r = execWith(frame, [&](Dialog_Base&) { QMetaObject::invokeMethod(files, accept ? "accept" : "reject"); });
    QCOMPARE(r, code);
    // Rejecting the file dialog also emits the signal once, unlike Escape on a plain content,
    // which ends with 0 and no signal.
    QCOMPARE(closeReq.count(), 1);
}

void TestDialogFrame::titleBar()
{
    auto* content = new Widget_DialogBase(nullptr);
    content->setFixedSize(300, 100);
    Dialog_Base frame(content, "Centred", nullptr);
    Dialog_TitleBar* bar = frame.titleBar();
    QCOMPARE(bar->minimumSizeHint(), QSize(0, 30));
    QCOMPARE(frame.windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
    QVERIFY(!(frame.windowFlags() & Qt::X11BypassWindowManagerHint));
    // Done before show(), because Qt hides a visible window when its flags are set anew.
    frame.setWindowStaysOnTopHint(false);
    QVERIFY(!(frame.windowFlags() & Qt::WindowStaysOnTopHint));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // A child counts as visible only while its window is shown, so this needs the exposed frame
    // above.
    QVERIFY(bar->closeButton()->isVisible());
    frame.setCloseEnabled(false);
    QVERIFY(!bar->closeButton()->isVisible());
    QCOMPARE(bar->titleLabel()->text(), QString("Centred"));
    const QRect label = bar->titleLabel()->geometry();
    // The title is centred on the whole bar, with integer division: a bar 300 wide and a label 61
    // wide would give x = 119.
    QCOMPARE(label.x(), (bar->width() - label.width()) / 2);
    // The 300 x 100 content grows by 2 in width and 32 in height: the bar's 30 plus one pixel on
    // each side.
    QCOMPARE(frame.size(), QSize(302, 132));
}

void TestDialogFrame::dragMovesByMouseDelta()
{
    auto* content = new Widget_DialogBase(nullptr);
    content->setFixedSize(300, 100);
    Dialog_Base frame(content, "Drag", nullptr);
    Dialog_TitleBar* bar = frame.titleBar();
    QSignalSpy moves(bar, &Dialog_TitleBar::moveWindowRequest);
    // The local position stays at (10, 10) while the global one changes, so a drag worked out from
    // local positions would give no movement.
    auto send = [bar](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(10, 10), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    // A right button press must not start a drag, even if the mouse then moves with that button
    // held.
    send(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {130, 110}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(moves.count(), 0);
    send(QEvent::MouseButtonRelease, {130, 110}, Qt::RightButton, Qt::NoButton);

    frame.move(200, 200);
    const QPoint start = frame.pos();
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {135, 95}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {135, 95}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
    // The move to (300, 300) comes after the release and must not count. The two that do are steps
    // from the previous position: (100, 100) to (130, 90) is (30, -10), then to (135, 95) is (5,
    // 5), together (35, -5). Measured from the press each time, the frame would end at (65, -15)
    // from its start.
    QCOMPARE(moves.count(), 2);
    QCOMPARE(moves.at(0).at(0).toPoint(), QPoint(30, -10));
    QCOMPARE(frame.pos(), start + QPoint(35, -5));
}

QTEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
