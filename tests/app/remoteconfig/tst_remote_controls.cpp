// The change-signalling controls and the page base: which operator edits
// reach the page and the dialog body, and what the base reads from the
// device information record.
#include "RemoteConfigTestSupport.h"

#include <ChangeControls.h>

#include <QApplication>
#include <QClipboard>
#include <QtTest>

namespace {

// Stands in for the dialog body: counts SaveEnableEvent.
class Body : public QWidget
{
public:
    Body() { resize(400, 300); }
    int saveEnables = 0;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == DialogEdits::SaveEnableEvent)
            ++saveEnables;
    }
};

// A page in a body, its edits counted on index 6 and listened to.
struct Fixture
{
    // The order of members matters: page takes body as its parent and edits is looked up from
    // both, so body must be built first. Members go in reverse order, so body outlives the others
    // and, as the parent, deletes the page.
    Body body;
    FakePage* page = new FakePage(&body);
    DialogEdits& edits = listenedEdits(page, &body);
    Fixture()
    {
        // The index must match the 6 that edited() and the tests read marks under, otherwise an
        // edit would reach the body with no mark found for it.
        page->setPageIndex(6);
        page->setGeometry(0, 0, 400, 300);
        page->show();
        body.show();
    }
    // Delivers what is posted; true when the edit reached the body.
    bool edited()
    {
        // The body hears of an edit through a posted event, so the queue has to be emptied before
        // its counter is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        // Both signs of an edit are read first and then cleared, so each call answers only for
        // what happened since the call before it. A test can therefore ask repeatedly on one
        // fixture.
        bool reached = body.saveEnables > 0;
        bool marked = edits.edited(6);
        body.saveEnables = 0;
        edits.setEdited(6, false);
        // qFail records the failure but does not leave the calling test function, so a value must
        // still be returned. As the two signs differ here, !reached is the same as the page's
        // mark.
        if (reached != marked) {
            QTest::qFail("the page's mark and the body's event disagree", __FILE__, __LINE__);
            return !reached;
        }
        return reached;
    }
};

// Hands the event straight to the widget, so the result does not depend on where the real pointer
// is. Any type other than Enter is sent as Leave.
void sendEnterLeave(QWidget* w, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

// The tests share no members: those about edits build their own Fixture, those about the page base
// a bare FakePage. Qt Test runs a slot once for each row of the slot with the same name and the
// ending _data.
class TestRemoteControls : public QObject
{
    Q_OBJECT
private slots:
    void checkBoxCountsTheMouseOnly();
    void timeEditCountsWhileFocused();
    void dateEditIsSilentDuringAQuery();
    void setterChangesAreNoEdits();
    void lineEditLimit_data();
    void lineEditLimit();
    void lineEditPasteIsCut();
    void ancestorSearch_data();
    void ancestorSearch();
    void dragButtonPassesTheMouseOn();
    void saveEnableEvenWhenAlreadyChanged();
    void dialogsKeepTheirOwnEdits();
    void quietHoldsAndRestores_data();
    void quietHoldsAndRestores();
    void pageBase_data();
    void pageBase();
    void pageName_data();
    void pageName();
};

void TestRemoteControls::checkBoxCountsTheMouseOnly()
{
    Fixture f;
    auto* box = new CheckBox(f.page);
    box->setGeometry(10, 10, 100, 20);
    box->show();
    box->setFocus();
    // Space does toggle the box, as the next check proves, yet it counts as no edit because no
    // Enter has been sent to the box.
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QVERIFY(!f.edited());

    sendEnterLeave(box, QEvent::Enter);
    // The click lands 5 pixels from the left edge, on the square. It toggles the box just as the
    // one after Leave does; only the Enter before it makes this one count.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(!box->isChecked());
    QVERIFY(f.edited());
    sendEnterLeave(box, QEvent::Leave);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QVERIFY(box->isChecked());
    QVERIFY(!f.edited());
}

void TestRemoteControls::timeEditCountsWhileFocused()
{
    Fixture f;
    auto* edit = new TimeEdit(f.page);
    edit->show();
    // Each step sets a different time, so the value really changes every time and the focus state
    // alone decides whether it counts.
    edit->setTime(QTime(1, 2, 3));
    QVERIFY(!f.edited());

    // Sent directly rather than by setFocus(), so the test does not need its window to be
    // activated.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    edit->setTime(QTime(4, 5, 6));
    QVERIFY(f.edited());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    edit->setTime(QTime(7, 8, 9));
    QVERIFY(!f.edited());
}

void TestRemoteControls::dateEditIsSilentDuringAQuery()
{
    Fixture f;
    auto* edit = new DateEdit(f.page);
    // Unlike the time edit, the date edit counts a change made by code without focus. Switching
    // listening off is what keeps a fill from looking like an edit.
    edit->setDate(QDate(2020, 1, 1));
    QVERIFY(f.edited());
    f.edits.setListening(false); // a query fills the page
    edit->setDate(QDate(2021, 1, 1));
    QVERIFY(!f.edited());
}

void TestRemoteControls::setterChangesAreNoEdits()
{
    Fixture f;
    auto* combo = new ComboBox(f.page);
    combo->addItems({"a", "b"});
    // Adding items to the empty combo selects index 0, so going to 1 is a real change and not a
    // call without effect.
    combo->setCurrentIndex(1);
    auto* group = new GroupBox(f.page);
    QVERIFY(group->isCheckable());
    group->setChecked(false);
    auto* line = new LineEdit(f.page, 8);
    line->setText("abc");
    auto* check = new CheckBox(f.page);
    check->setChecked(true);
    QVERIFY(!f.edited());

    // The operator's own acts on each of them count.
    emit combo->activated(0);
    QVERIFY(f.edited());
    emit group->clicked(true);
    QVERIFY(f.edited());
    auto* button = new PushButton(f.page);
    button->click();
    QVERIFY(f.edited());
    // With listening off, even a click that counted a moment ago must leave no mark and send no
    // event.
    f.edits.setListening(false);
    button->click();
    QVERIFY(!f.edited());
}

void TestRemoteControls::lineEditLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("eighth character fits") << "abcdefg" << "h" << "abcdefgh";
    QTest::newRow("ninth character is taken back") << "abcdefgh" << "i" << "abcdefgh";
    // Two bytes each in UTF-8: the fifth does not fit in eight bytes.
    QTest::newRow("multi-byte characters count as bytes") << QString::fromUtf8("éééé") << QString::fromUtf8("é")
                                                          << QString::fromUtf8("éééé");
    // This character is two QChars and four bytes in UTF-8, so 7 + 4 = 11 exceeds 8. Taking back
    // just one QChar would leave half a surrogate pair in the field.
    QTest::newRow("a character beyond 16 bits is taken back whole")
        << "abcdefg" << QString::fromUtf8("\U0001F600") << "abcdefg";
}

void TestRemoteControls::lineEditLimit()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Fixture f;
    auto* edit = new LineEdit(f.page, 8);
    edit->show();
    // Setting text is no edit in itself, so the edit found at the end comes from the key press.
    edit->setText(start);
    edit->setFocus();
    edit->end(false);
    // Typed as one key with its text (keyClicks knows only ASCII keys).
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(edit, &key);
    QCOMPARE(edit->text(), kept);
    QVERIFY(edit->text().toUtf8().size() <= 8);
    // Even a refused character is an edit of the field.
    QVERIFY(f.edited());
}

void TestRemoteControls::lineEditPasteIsCut()
{
    Fixture f;
    auto* edit = new LineEdit(f.page, 8);
    edit->show();
    // The text holds 5 of 8 bytes, leaving room for 3. Pasting ten digits at position 2 keeps 012,
    // puts the cursor at 2 + 3 = 5 and leaves the tail |yz in place.
    edit->setText("ab|yz");
    edit->setFocus();
    edit->setCursorPosition(2);
    QApplication::clipboard()->setText("0123456789");
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("ab012|yz"));
    QCOMPARE(edit->cursorPosition(), 5);
    QVERIFY(f.edited());
}

void TestRemoteControls::ancestorSearch_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("onPage");
    QTest::addColumn<bool>("reaches");
    // depth = the number of plain widgets between the control and the page
    // (or the body, for a control beside the page); the first of them is
    // named as pages are.
    QTest::newRow("directly on the page") << 0 << true << true;
    QTest::newRow("nine levels down") << 9 << true << true;
    QTest::newRow("twelve levels down") << 12 << true << true;
    QTest::newRow("on the body beside the page") << 0 << false << false;
    // The chain is body, plain widget with the page's name, plain widget, button. The real page is
    // only a sibling, so a search going by object name alone would wrongly report an edit.
    QTest::newRow("under a plain widget named as a page") << 2 << false << false;
}

void TestRemoteControls::ancestorSearch()
{
    QFETCH(int, depth);
    QFETCH(bool, onPage);
    QFETCH(bool, reaches);
    Fixture f;
    // The cast gives both branches a common type; FakePage* and Body* do not convert to each
    // other.
    QWidget* parent = onPage ? static_cast<QWidget*>(f.page) : &f.body;
    for (int i = 0; i < depth; ++i) {
        parent = new QWidget(parent);
        // On the page rows this decoy lies between the button and the real page, so the search has
        // to go past it.
        if (i == 0)
            parent->setObjectName(f.page->objectName());
    }
    auto* button = new PushButton(parent);
    button->click();
    QCOMPARE(f.edited(), reaches);
}

void TestRemoteControls::dragButtonPassesTheMouseOn()
{
    Fixture f;
    auto* onPage = new DragPushButton(f.page);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    // Starting as accepted makes the later check meaningful: the event can only end up ignored
    // because the button let it go. No release is sent, so the press alone is the edit.
    press.accept();
    QApplication::sendEvent(onPage, &press);
    QVERIFY(!press.isAccepted());
    QVERIFY(f.edited());

    // Outside a page: nothing is reported; the press still goes on to what
    // lies beneath.
    auto* onBody = new DragPushButton(&f.body);
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    again.accept();
    QApplication::sendEvent(onBody, &again);
    QVERIFY(!again.isAccepted());
    QVERIFY(!f.edited());
}

void TestRemoteControls::saveEnableEvenWhenAlreadyChanged()
{
    Fixture f;
    // The page is already marked, so the mark cannot show whether the click did anything. The
    // body's count is read directly because edited() would clear it and could not tell one event
    // from two.
    f.edits.setEdited(6, true);
    auto* button = new PushButton(f.page);
    button->click();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.body.saveEnables, 1);
}

void TestRemoteControls::dialogsKeepTheirOwnEdits()
{
    // Two dialogs open at once: an edit in one marks nothing in the other,
    // and one filling its page leaves the other listening.
    Fixture first;
    Fixture second;
    auto* button = new PushButton(first.page);
    {
        const DialogEdits::Quiet quiet(&second.edits);
        button->click();
        QVERIFY(first.edits.listening());
    }
    // Marks and counts are read directly before edited() is called on either fixture, since that
    // call clears them.
    QCoreApplication::sendPostedEvents();
    QVERIFY(first.edits.edited(6));
    QVERIFY(!second.edits.anyEdited());
    QCOMPARE(second.body.saveEnables, 0);
    QVERIFY(first.edited());
    QVERIFY(!second.edited());
}

void TestRemoteControls::quietHoldsAndRestores_data()
{
    QTest::addColumn<bool>("before");
    QTest::newRow("listening before") << true;
    QTest::newRow("quiet before") << false;
}

void TestRemoteControls::quietHoldsAndRestores()
{
    QFETCH(bool, before);
    Fixture f;
    f.edits.setListening(before);
    auto* button = new PushButton(f.page);
    {
        const DialogEdits::Quiet outer(&f.edits);
        {
            const DialogEdits::Quiet inner(&f.edits);
            button->click();
        }
        // The inner guard has ended but the outer one still holds. Ending the inner must restore
        // the quiet it found, not switch listening on.
        QVERIFY(!f.edits.listening());
        button->click();
    }
    QVERIFY(!f.edited());
    QCOMPARE(f.edits.listening(), before);
    // A click after both guards shows that the restored state takes effect: it counts in the row
    // that began listening and not in the other.
    button->click();
    QCOMPARE(f.edited(), before);
    // A page outside a dialog has no state to quiet.
    const DialogEdits::Quiet none(nullptr);
}

void TestRemoteControls::pageBase_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("hybridDvr");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<int>("ipc0406");
    QTest::addColumn<int>("variant");
    // Copies the bytes, so a row keeps its reply after the temporary builder is gone.
    auto bytes = [](const tqtest::LoginRspBuilder& b) {
        return QByteArray(reinterpret_cast<const char*>(b.bytes().data()), int(b.bytes().size()));
    };
    // In every row the expected class is the second lowest byte of the code: 0x54510600 gives 6,
    // 0x54510300 gives 3.
    QTest::newRow("class 6 stays 6 and is no hybrid")
        << bytes(deviceReply(0x54510600, 0, 8).byteAt(0xF4, 1).byteAt(0xF5, 4)) << 6 << false << false << false << 0 << 0;
    QTest::newRow("hybrid with IP channels")
        << bytes(deviceReply(0x54510000, 0, 8).byteAt(0xF4, 0x81).byteAt(0xF5, 4)) << 0 << true << false << false << 0 << 0;
    QTest::newRow("hybrid with analog channels only")
        << bytes(deviceReply(0x54510000, 0, 8).byteAt(0xF4, 1).byteAt(0xF5, 8)) << 0 << false << false << false << 0 << 0;
    QTest::newRow("right bit 0 and administrator")
        << bytes(deviceReply(0x54510300, 0, 8).byteAt(0x78, 1).byteAt(0xAD, 1)) << 3 << false << true << true << 0 << 0;
    // Every bit but bit 0 is set in the byte at 0x78, and all bits in the next one. A test for a
    // nonzero value would grant the right here.
    QTest::newRow("right bits other than bit 0")
        << bytes(deviceReply(0x54510300, 0, 8).byteAt(0x78, 0xFE).byteAt(0x79, 0xFF)) << 3 << false << false << false << 0 << 0;
    QTest::newRow("camera 0x54510406 with variant 2")
        << bytes(deviceReply(0x54510406, 0, 1).byteAt(0xEA, 2)) << 4 << false << false << false << 1 << 2;
}

void TestRemoteControls::pageBase()
{
    QFETCH(QByteArray, reply);
    FakePage page(nullptr);
    // Made, not yet prepared.
    QCOMPARE(page.ipcInfo, 1);
    QCOMPARE(page.channelCount, 0);
    // Without a record the queries must answer false rather than read through the null pointer.
    QVERIFY(!page.pServerInfo);
    QVERIFY(!page.HaveParametersRight());
    QVERIFY(!page.IsAdmin());
    QVERIFY(!page.isHyDvr());
    QVERIFY(!page.ipChannel(0));
    QVERIFY(!page.isVisible());
    QCOMPARE(page.objectName(), QStringLiteral("pageWidget"));

    _SERVER_INFO_ info;
    // Copies a fixed TQLoginReply::Size bytes, so each row's reply must be at least that long.
    std::memcpy(info.rsp.bytes(), reply.constData(), TQLoginReply::Size);
    page.SetServerInfo(&info);
    QTEST(page.deviceClass, "deviceClass");
    QTEST(page.isHyDvr(), "hybridDvr");
    QTEST(page.HaveParametersRight(), "right");
    QTEST(page.IsAdmin(), "admin");
    QTEST(page.isIpc0406, "ipc0406");
    // QTEST needs the value to have the column's type, hence the cast to int.
    QTEST(int(page.analysisVariant), "variant");

    // Taking the record away must also take the right away, even in the row where it was just
    // granted.
    page.SetServerInfo(nullptr);
    QVERIFY(!page.pServerInfo);
    QVERIFY(!page.HaveParametersRight());
}

void TestRemoteControls::pageName_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("name");
    QTest::newRow("up to the colon") << "Network: addresses and ports" << "Network";
    QTest::newRow("no colon") << "Network" << "Network";
    // Nothing stands before the colon, so the name is empty; it does not fall back to the text
    // after it.
    QTest::newRow("colon first") << ": Network" << "";
}

void TestRemoteControls::pageName()
{
    QFETCH(QString, heading);
    FakePage page(nullptr, heading);
    QTEST(page.pageName(), "name");
}

// Creates the QApplication that widgets need before any test runs. The moc include below is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestRemoteControls)
#include "tst_remote_controls.moc"
