// The password re-entry dialogs in their frame.
#include "CXmlLanguage.h"
#include "CheckCurrentPassword.h"
#include "Dialog_Base.h"
#include "Dialog_TitleBar.h"
#include "TextResult.h"
#include "Widget_Check_Password.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Types text into w key by key; QTest's own typing knows only ASCII.
void typeText(QWidget* w, const QString& text)
{
    // The key code is 0, so the characters arrive through the event's text alone. Each QChar is
    // one UTF-16 unit, which is enough for the umlauts and the euro sign used here.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

// Puts the password contents into a Dialog_Base and reads the outcome from the code run() returns:
// 1 when the password was accepted, 12345 when the content left the frame open. The language file
// loaded in initTestCase() must be there first, because wrongThenRight() compares the label with
// its strings.
class TestPasswordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exactMatchPasses_data();
    void exactMatchPasses();
    void wrongThenRight();
    void returnChecksOnce_data();
    void returnChecksOnce();
    void endings_data();
    void endings();
    void currentPasswordHandedBack_data();
    void currentPasswordHandedBack();

private:
    // Runs the frame with act fired once it shows; a frame still open after
    // act has run is reported and ended.
    static int run(Dialog_Base& frame, const std::function<void(Dialog_Base&)>& act, bool* stayedOpen = nullptr);
};

// The callback is queued before exec() blocks. Visibility is checked directly after act, with no
// waiting time, so act has to end the frame before it returns, as a click() does; otherwise the
// result is 12345.
int TestPasswordDialogs::run(Dialog_Base& frame, const std::function<void(Dialog_Base&)>& act, bool* stayedOpen)
{
    QTimer::singleShot(0, &frame, [&frame, act, stayedOpen] {
        QTRY_VERIFY(frame.isVisible());
        act(frame);
        if (stayedOpen)
            *stayedOpen = frame.isVisible();
        if (frame.isVisible())
            frame.done(12345);
    });
    return frame.exec();
}

void TestPasswordDialogs::initTestCase()
{
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    // Without this, a language file that failed to load could leave both sides of the later label
    // comparisons empty and equal.
    QVERIFY(!LoadStringFromID(309).isEmpty());
}

void TestPasswordDialogs::cleanupTestCase()
{
    UnInitXmlLanguage();
}

// Rows with 12345 are refused passwords. The field holds 35 characters: 35 typed match an expected
// 35, but of 36 typed the last is lost, so even the same 36 character password does not pass.
void TestPasswordDialogs::exactMatchPasses_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::newRow("8 characters") << "abcd1234" << "abcd1234" << 1;
    QTest::newRow("9 characters") << "abcd12345" << "abcd12345" << 1;
    QTest::newRow("35 characters") << QString(35, 'x') << QString(35, 'x') << 1;
    QTest::newRow("non-ASCII") << QString::fromUtf8("pässwört€") << QString::fromUtf8("pässwört€") << 1;
    QTest::newRow("case differs") << "Admin" << "admin" << 12345;
    QTest::newRow("prefix only") << "abcd12345" << "abcd1234" << 12345;
    QTest::newRow("36th character cut off") << QString(36, 'x') << QString(36, 'x') << 12345;
}

void TestPasswordDialogs::exactMatchPasses()
{
    QFETCH(QString, expected);
    QFETCH(QString, typed);
    QFETCH(int, code);
    auto* box = new Widget_Check_Password(expected);
    Dialog_Base frame(box, QString(), nullptr);
    const int r = run(frame, [&](Dialog_Base&) {
        box->setDefaultFouce();
        // The events go straight to the field, so typing works even if the window manager has not
        // made the frame active.
        typeText(box->passwordEdit(), typed);
        box->okButton()->click();
    });
    QCOMPARE(r, code);
}

// A wrong password keeps the frame open, empties the field, gives it the focus and changes the
// label from text 308 to 309; the right one then ends the same frame with 1.
void TestPasswordDialogs::wrongThenRight()
{
    auto* box = new Widget_Check_Password("secret99");
    Dialog_Base frame(box, QString(), nullptr);
    const QString askText = box->label()->text();
    QCOMPARE(askText, LoadStringFromID(308));
    bool cleared = false;
    bool focused = false;
    QString said;
    const int r = run(frame, [&](Dialog_Base&) {
        box->setDefaultFouce();
        typeText(box->passwordEdit(), "secret98");
        // Moves the focus away from the field, so that finding it there after the click proves the
        // box put it back.
        box->okButton()->setFocus();
        box->okButton()->click();
        cleared = box->passwordEdit()->text().isEmpty();
        // Asks the frame and not the application, so the answer does not depend on the window
        // being active.
        focused = frame.focusWidget() == box->passwordEdit();
        said = box->label()->text();
        QVERIFY(frame.isVisible());
        // Works only because the field was emptied; otherwise it would hold "secret98secret99" and
        // be refused again.
        typeText(box->passwordEdit(), "secret99");
        box->okButton()->click();
    });
    QVERIFY(cleared);
    QVERIFY(focused);
    QCOMPARE(said, LoadStringFromID(309));
    QCOMPARE(r, 1);
}

void TestPasswordDialogs::returnChecksOnce_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("ends");
    QTest::newRow("right") << "secret99" << "secret99" << 1 << 1;
    // A second check would see the field the first one cleared.
    QTest::newRow("wrong against an empty password") << "" << "guess" << 12345 << 0;
}

// Return in the field must lead to one check. In the second row "guess" differs from the empty
// password and the field is cleared; another check would compare empty with empty and end with 1.
void TestPasswordDialogs::returnChecksOnce()
{
    QFETCH(QString, expected);
    QFETCH(QString, typed);
    QFETCH(int, code);
    QFETCH(int, ends);
    auto* box = new Widget_Check_Password(expected);
    Dialog_Base frame(box, QString(), nullptr);
    QSignalSpy done(box, &Widget_DialogBase::doneRequest);
    const int r = run(frame, [&](Dialog_Base&) {
        box->setDefaultFouce();
        typeText(box->passwordEdit(), typed);
        QTest::keyClick(box->passwordEdit(), Qt::Key_Return);
    });
    QCOMPARE(r, code);
    // A right password reported twice would show as 2 here, though the code would still be 1.
    QCOMPARE(done.count(), ends);
}

// Both contents are expected to end alike: -1 for the cancel and close buttons, 0 for Escape.
void TestPasswordDialogs::endings_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    QTest::newRow("device: cancel") << false << "cancel" << -1;
    QTest::newRow("device: close button") << false << "closeButton" << -1;
    QTest::newRow("device: escape") << false << "escape" << 0;
    QTest::newRow("current: cancel") << true << "cancel" << -1;
    QTest::newRow("current: close button") << true << "closeButton" << -1;
    QTest::newRow("current: escape") << true << "escape" << 0;
}

void TestPasswordDialogs::endings()
{
    QFETCH(bool, current);
    QFETCH(QString, how);
    QFETCH(int, code);
    QWidget* content = nullptr;
    QPushButton* cancel = nullptr;
    QLineEdit* field = nullptr;
    if (current) {
        auto* box = new CheckCurrentPassword;
        cancel = box->cancelButton();
        field = box->passwordEdit();
        content = box;
    } else {
        auto* box = new Widget_Check_Password("secret99");
        cancel = box->cancelButton();
        field = box->passwordEdit();
        content = box;
    }
    Dialog_Base frame(content, QString(), nullptr);
    const int r = run(frame, [&](Dialog_Base& f) {
        // The field holds the right password when the dialog is left, so the test shows that it is
        // neither accepted nor handed over without OK.
        typeText(field, "secret99");
        if (how == "cancel")
            cancel->click();
        else if (how == "closeButton")
            f.titleBar()->closeButton()->click();
        else
            QTest::keyClick(field, Qt::Key_Escape);
    });
    QCOMPARE(r, code);
    QCOMPARE(frame.m_pResult, nullptr);
}

// This content does not judge the text: an empty field also ends with 1, and a text of 12
// characters must come back whole.
void TestPasswordDialogs::currentPasswordHandedBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty field") << QString();
    QTest::newRow("longer than 8") << "abcdefghij12";
    QTest::newRow("non-ASCII") << QString::fromUtf8("ĳsbeer€");
}

void TestPasswordDialogs::currentPasswordHandedBack()
{
    QFETCH(QString, typed);
    auto* box = new CheckCurrentPassword;
    Dialog_Base frame(box, "Password Verification", nullptr);
    QCOMPARE(box->passwordEdit()->echoMode(), QLineEdit::Password);
    const int r = run(frame, [&](Dialog_Base&) {
        typeText(box->passwordEdit(), typed);
        box->okButton()->click();
    });
    QCOMPARE(r, 1);
    // The result object is the caller's to delete, so it goes into a unique_ptr. A missing result
    // or one of another type becomes null in the cast and fails the next check.
    std::unique_ptr<TextResult> result(qobject_cast<TextResult*>(frame.m_pResult));
    QVERIFY(result);
    QCOMPARE(result->text(), typed);
}

QTEST_MAIN(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
