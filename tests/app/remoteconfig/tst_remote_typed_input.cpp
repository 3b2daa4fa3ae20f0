// What an operator types into the pages' fields: the rules of TypedInput as
// tables, and the demo devices' dialog in the language the operator reads,
// driven by the mouse and the keyboard. A value outside what its field's
// label allows stays as typed; Save names the field in a box, puts the focus
// there and sends the device nothing; the value the operator types next goes
// out.
#include "network/NetPageFixture.h"
#include "ToastCounter.h"

#include <ListTreeWidget.h>
#include <RemoteNetworkPages.h>
#include <StreamPages.h>
#include <TypedInput.h>

#include <CXmlLanguage.h>
#include <ParamType.h>
#include <TQAppSettings.h>

#include <QLineEdit>
#include <QPushButton>

using namespace nettest;

namespace {

// Looks the string up in the language file that initTestCase() loads. QtTest runs that function
// before it calls the _data functions, so their tables can use this too.
QString text(int n)
{
    return LoadStringFromID(n);
}

// The page toolkit's refusal of a number outside its field's range.
QString fieldOutOfRange(QString label, int low, int high)
{
    // A label may carry blanks on either side of its colon. "Interval :" loses the colon here and
    // the blank left behind it in the second trimmed() below, so the message gets "Interval".
    label = label.trimmed();
    while (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    // The form of arg() that takes several strings fills all places in one pass. A label that
    // itself held "%2" would stay as it is instead of swallowing the lower bound.
    return text(4850).arg(label.trimmed(), QString::number(low), QString::number(high));
}

// The visible label of a page that reads `caption`.
QLabel* labelReading(QWidget* page, const QString& caption)
{
    // The caption must match exactly, colon and range included. isVisible() is true only once the
    // dialog is on screen, so this finds nothing before openDemoPage() has shown it; hidden labels
    // with the same text are passed over.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == caption)
            return l;
    return nullptr;
}

// The visible line edit in the label's row, nearest right of it.
QLineEdit* fieldBeside(QWidget* page, const QLabel* label)
{
    // Label and fields may sit in different containers, so both are mapped into the page's
    // coordinates before they are compared. The label has to be a descendant of the page for
    // mapTo() to work.
    const QRect at(label->mapTo(page, QPoint(0, 0)), label->size());
    QLineEdit* best = nullptr;
    int bestGap = 0;
    for (QLineEdit* f : page->findChildren<QLineEdit*>()) {
        if (!f->isVisible())
            continue;
        const QRect r(f->mapTo(page, QPoint(0, 0)), f->size());
        // QRect::right() is left + width - 1. A label at x 10 and 100 wide ends at 109, so a field
        // starting at 120 has a gap of 11. A negative gap means the field starts left of the
        // label's end; centres more than 6 pixels apart in height count as another row.
        const int gap = r.left() - at.right();
        if (gap < 0 || qAbs(r.center().y() - at.center().y()) > 6)
            continue;
        if (!best || gap < bestGap) {
            best = f;
            bestGap = gap;
        }
    }
    // Null when the label's row has no visible field to its right, which is why the callers verify
    // the result before typing.
    return best;
}

QPushButton* buttonReading(QWidget* root, const QString& caption)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == caption)
            return b;
    return nullptr;
}

// A click into the field, everything in it selected and typed over.
void typeInto(QLineEdit* field, const QString& typed)
{
    // The click gives the field the keyboard focus first. Delete is a step of its own because
    // keyClicks() sends nothing for an empty string: the row that empties the platform server
    // relies on it to clear the field.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, typed);
}

// What the field says without its input mask's blanks.
QString typedText(const QLineEdit* field)
{
    return QString(field->text()).remove(QLatin1Char(' '));
}

// One case of refusedInTheDialog(): a refused value, how the refusal shows, and the value that
// then passes. The table fills it by position, so a new member belongs at the end with a default,
// or every row has to change.
struct Row
{
    QString device;
    // The page's number in the dialog, used for its button as well as for the page itself.
    int index;
    QString label;   // the field's label as the operator reads it
    QString typed;   // refused
    // Compared in full, both with the box or toast and with the tail of the status line, so one
    // wording has to serve both places.
    QString message; // the box's text
    QString focused; // the label of the field the focus goes to ("": the field's own)
    QString good;    // then accepted
    // Searched for among the writes made after the refusal, to show that the accepted value
    // reached the device.
    int type;        // the record the page writes
    bool toast = false; // refused by the page toolkit's field check: the message is a toast, not a box
};

} // namespace

// Needed before Row can be a test data column or be fetched with QFETCH. It has to stand outside
// the unnamed namespace and after the complete struct.
Q_DECLARE_METATYPE(Row)

class TestRemoteTypedInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls this after each row, failed ones included, so no row inherits another's dialog
    // or half-typed field.
    void cleanup();

    void wholeNumbers_data();
    void wholeNumbers();
    void addresses_data();
    void addresses();
    void emailAddresses_data();
    void emailAddresses();
    void fieldNames_data();
    void fieldNames();

    void refusedInTheDialog_data();
    void refusedInTheDialog();
    void gbAddressShownWithoutGaps();
    void captionsAndLabels_data();
    void captionsAndLabels();

private:
    // The demo device's dialog on screen, page `index` opened by a click on
    // its button (its section opened first when closed).
    QWidget* openDemoPage(const QString& device, int index);
    ParamDlg* openPage(int index);


    // Its trip, the open dialog with its simulated device, lasts for one row; the environment
    // below is made once and serves all rows.
    Fixture m_f;
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestRemoteTypedInput::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // The texts the operator reads, labels and messages alike.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    // Guards everything after it: if the language file did not load, for example because
    // TQ_BUILD_DIR is unset, this fails and QtTest skips the remaining tests, rather than letting
    // labels and messages be compared with wrong texts.
    QCOMPARE(text(613), QStringLiteral("Save"));
    RemoteNetworkPages::install();
    StreamPages::install();
}

void TestRemoteTypedInput::cleanup()
{
    m_f.trip.reset();
}

// ---- the rules ---------------------------------------------------------------

void TestRemoteTypedInput::wholeNumbers_data()
{
    QTest::addColumn<QString>("typed");
    // The values are streamed as qint64(...) because QtTest insists that the type streamed matches
    // the column's type; a plain int would stop the run.
    QTest::addColumn<qint64>("value"); // -1: none
    QTest::newRow("a port") << "9000" << qint64(9000);
    QTest::newRow("blanks around") << " 80 " << qint64(80);
    // Read as octal, "010" would give 8.
    QTest::newRow("leading zeros are decimal") << "010" << qint64(10);
    // This is 2 to the power of 32. A 32-bit conversion would wrap it to 0, and the number typed
    // would be lost.
    QTest::newRow("above 32 bits still a number") << "4294967296" << qint64(4294967296LL);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("a sign") << "-1" << qint64(-1);
    QTest::newRow("plus") << "+5" << qint64(-1);
    QTest::newRow("letters") << "12a" << qint64(-1);
    QTest::newRow("a blank inside") << "1 2" << qint64(-1);
    QTest::newRow("a point") << "1.5" << qint64(-1);
    // Nineteen nines lie above 9223372036854775807, the largest qint64, so the result has to be no
    // value rather than an overflowed one.
    QTest::newRow("too long to be a value") << "9999999999999999999" << qint64(-1);
}

void TestRemoteTypedInput::wholeNumbers()
{
    QFETCH(QString, typed);
    QFETCH(qint64, value);
    const std::optional<qint64> v = TypedInput::wholeNumber(typed);
    QCOMPARE(v.value_or(-1), value);
}

void TestRemoteTypedInput::addresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "10.1.2.3" << true;
    // The zero-padded form matters because the GB28181 address field shows its groups this way, as
    // gbAddressShownWithoutGaps() checks.
    QTest::newRow("padded, decimal") << "010.001.002.009" << true;
    // The rule judges the form of an address, not whether it suits a host: every group is within 0
    // to 255, so it passes.
    QTest::newRow("broadcast is an address") << "255.255.255.255" << true;
    QTest::newRow("a group over 255") << "300.1.2.3" << false;
    QTest::newRow("four digits") << "1000.1.2.3" << false;
    QTest::newRow("three groups") << "10.1.2" << false;
    QTest::newRow("five groups") << "1.2.3.4.5" << false;
    QTest::newRow("an empty group") << "10..2.3" << false;
    QTest::newRow("a letter") << "10.1.2.x" << false;
    QTest::newRow("a sign") << "10.1.2.-3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRemoteTypedInput::addresses()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(TypedInput::addressOctets(typed).has_value(), accepted);
}

void TestRemoteTypedInput::emailAddresses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "ops@example.net" << true;
    QTest::newRow("dotted name, subdomain") << "night.shift@mail.example.net" << true;
    QTest::newRow("no at") << "not-an-email" << false;
    QTest::newRow("nothing before the at") << "@example.net" << false;
    QTest::newRow("two ats") << "a@b@example.net" << false;
    // The domain needs at least two parts joined by a dot, so a bare host name is refused.
    QTest::newRow("a domain without a dot") << "ops@localhost" << false;
    QTest::newRow("an empty domain part") << "ops@example..net" << false;
    // Split at its dots, this domain ends in an empty part, and is refused like the one with two
    // dots in a row.
    QTest::newRow("a trailing dot") << "ops@example.net." << false;
    QTest::newRow("a blank") << "ops @example.net" << false;
}

void TestRemoteTypedInput::emailAddresses()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(TypedInput::isEmailAddress(typed), accepted);
}

void TestRemoteTypedInput::fieldNames_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::newRow("colon") << "Media Port:" << "Media Port";
    // Only the closing colon goes. The range in brackets is part of the name and stays.
    QTest::newRow("range kept") << "System ID (0-999):" << "System ID (0-999)";
    QTest::newRow("no colon") << "SIP Server IP" << "SIP Server IP";
    // U+FF1A is the colon of East Asian typography, a different character from ':', so it needs
    // handling of its own.
    QTest::newRow("full-width colon") << QStringLiteral("Port\uFF1A") << "Port";
}

void TestRemoteTypedInput::fieldNames()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QCOMPARE(TypedInput::fieldName(label), name);
}

// ---- the dialog ------------------------------------------------------------------

QWidget* TestRemoteTypedInput::openDemoPage(const QString& device, int index)
{
    // Null stands for any step that failed here or in openPage(), so a caller needs just one
    // check. The dialog must be exposed before openPage() runs, since that decides by isVisible()
    // and clicks with the mouse.
    if (!m_f.beginDemo(DEVSIM_DEMO_CONF, device))
        return nullptr;
    RemoteConfigDialogBase* dialog = m_f.trip->dialog();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return openPage(index);
}

ParamDlg* TestRemoteTypedInput::openPage(int index)
{
    RemoteSetWidget* body = m_f.trip->body();
    QPushButton* button = body->pageButton(index);
    // isHidden() is true only for a button hidden itself. One inside a closed section is not
    // visible yet not hidden either, and goes on to the loop below.
    if (!button || button->isHidden())
        return nullptr;
    auto* tree = body->findChild<ListTreeWidget*>();
    // Clicks just the section that contains the button, and only while its list is closed, because
    // a click on an open one could close it again. The loop ends as soon as the button is visible.
    for (int s = 0; tree && s < ListTreeWidget::Sections && !button->isVisible(); ++s)
        if (tree->sectionLists[s]->isAncestorOf(button) && !tree->sectionLists[s]->isVisible())
            QTest::mouseClick(tree->sectionButtons[s], Qt::LeftButton);
    if (!button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // The click starts an exchange with the device, so the page can be judged only when that has
    // ended.
    if (!m_f.trip->settled())
        return nullptr;
    ParamDlg* page = body->page(index);
    // A page that still needs its query did not get the device's values. It counts as not opened,
    // so that no test types over unread fields.
    return page && !body->needsQuery(index) ? page : nullptr;
}

void TestRemoteTypedInput::refusedInTheDialog_data()
{
    QTest::addColumn<Row>("row");
    // Labels and messages in the operator's language.
    const auto row = [](const char* name, Row r) { QTest::newRow(name) << r; };
    // Page numbers in the dialog. The tests further down pass some of them as plain literals (42,
    // 10, 5 and 45), so a renumbering has to be made there too.
    const int kNetwork = 6, kMobile = 11, kRtsp = 13, kEmail = 10, kSystemId = 25, kMain = 5, kGb = 42,
              kPlatform = 45;
    row("network address 300.1.2.3 (was saved as 30.1.2.3)",
        {"Demo DVR", kNetwork, text(355), "300.1.2.3", text(371), "", "10.1.2.3", 511});
    row("network mask with a group over 255",
        {"Demo DVR", kNetwork, text(356), "255.255.300.0", TypedInput::notAnAddress(text(356)), "", "255.255.0.0", 511});
    // The two values lie on either side of the limit: 99999 is above 65535 and refused, 6002 is
    // within 1 to 65535 and goes out.
    row("media port 99999",
        {"Demo DVR", kNetwork, text(353), "99999", TypedInput::outOfRange(text(353), 1, 65535), "", "6002", 511});
    // The accepted value is the top of the range itself, so this row also shows that 999 is
    // included.
    row("system ID 1500 (was saved as 150)",
        {"Demo DVR", kSystemId, text(715), "1500", TypedInput::outOfRange(text(715), 0, 999), "", "999", 558});
    row("mobile client port 70000",
        {"Demo DVR", kMobile, text(313), "70000", TypedInput::outOfRange(text(313), 1, 65535), "", "18001", 527});
    row("e-mail receiver that is no address",
        {"Demo DVR", kEmail, text(57), "not-an-email", TypedInput::notAnEmail(text(57)), "", "ops@example.org", 514});
    // Letters give no number at all, yet the message is the same range message as for a number
    // that is too large.
    row("e-mail port not a number",
        {"Demo DVR", kEmail, text(53), "smtp", TypedInput::outOfRange(text(53), 1, 65535), "", "587", 514});
    // The one row where the focus moves elsewhere: the password is typed, but the user name gets
    // the focus. Five characters are refused and six accepted.
    row("RTSP password of five: back to the user name",
        {"Demo DVR", kRtsp, text(1458), "abcde", text(1669), text(1457), "abcdef", 548});
    // The test does not switch platform access on. It relies on the demo device reporting it as
    // on, since the refusal applies only then.
    row("platform access on with its server emptied",
        {"Demo Mobile DVR", kPlatform, text(2096), "", TypedInput::emptyWhileOn(text(2096), text(2094)), "",
         "platform.example.org", 529});
    // The only row with toast set. The page toolkit's own check answers here, so the expected text
    // comes from fieldOutOfRange() and not from TypedInput.
    row("camera I-frame interval 500 beside (1~100)",
        {"Demo Camera", kMain, text(1956), "500", fieldOutOfRange(text(1956), 1, 100), "", "50", 570, true});
    row("GB28181 SIP server with a group over 255",
        {"Demo Camera", kGb, "SIP Server IP", "300.168.1.10", TypedInput::notAnAddress("SIP Server IP"), "",
         "192.168.1.20", 1002});
    row("GB28181 port 70000",
        {"Demo Camera", kGb, "SIP Server Port", "70000", TypedInput::outOfRange("SIP Server Port", 1, 65535), "",
         "5061", 1002});
}

void TestRemoteTypedInput::refusedInTheDialog()
{
    QFETCH(Row, row);
    QWidget* page = openDemoPage(row.device, row.index);
    QVERIFY(page);
    RemoteSetWidget* body = m_f.trip->body();
    QLabel* label = labelReading(page, row.label);
    QVERIFY2(label, qPrintable(row.label));
    QLineEdit* field = fieldBeside(page, label);
    QVERIFY(field);
    // The focus is expected on the field typed into, unless the row names another label.
    QLineEdit* focused = field;
    if (!row.focused.isEmpty()) {
        QLabel* other = labelReading(page, row.focused);
        QVERIFY(other);
        focused = fieldBeside(page, other);
        QVERIFY(focused);
    }
    QPushButton* save = buttonReading(body, text(613));
    QVERIFY(save);

    typeInto(field, row.typed);
    // The field must keep the whole text. Had it cut 1500 down to 150, Save would see a valid
    // number and there would be nothing to refuse.
    QCOMPARE(typedText(field), row.typed);
    QTRY_VERIFY(save->isEnabled());
    // Taken before the first Save. It serves twice: the count must be unchanged after the refusal,
    // and the search for the accepted write starts from it.
    const size_t writes = m_f.writes();
    if (row.toast) {
        // Has to exist before the click, or a toast raised during Save would be missed. The
        // comparison with a one-element list also rules out a second toast.
        ToastCounter toasts;
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(m_f.trip->settled());
        QCOMPARE(toasts.texts(), QStringList{row.message});
    } else {
        // Set up before the click because a modal box holds up the click until someone answers it.
        AnsweredPages answered(body);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(m_f.trip->settled());
        BoxAnswer box;
        noteAnswer(answered.answers, &box);
        // Tells a box that never appeared from one with the wrong text.
        QVERIFY(box.ran);
        QCOMPARE(box.text, row.message);
    }
    // The status line says why, as the toast or the box did.
    QCOMPARE(body->statusLabel()->text(), text(613) + ' ' + text(650) + ' ' + row.message);
    // focusWidget() of the window names the field that holds the focus within it even when the
    // window is not the active one, which hasFocus() would require. The retry allows for focus
    // that arrives through the event loop.
    QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget*>(focused));
    // The refused text must still be there for correction, neither cut nor replaced by the saved
    // value.
    QCOMPARE(typedText(field), row.typed);
    QCOMPARE(m_f.writes(), writes);
    QVERIFY(save->isEnabled());

    // The correction goes into the field that was refused, not the one focused: in the RTSP row
    // the focus is on the user name while the password has to change. The click in typeInto()
    // brings the focus back.
    typeInto(field, row.good);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(m_f.trip->settled());
    QVERIFY2(body->statusLabel()->text().startsWith(text(613) + ' '), qPrintable(body->statusLabel()->text()));
    QVERIFY2(!body->statusLabel()->text().endsWith(text(650)), qPrintable(body->statusLabel()->text()));
    // The status line alone does not show what was sent. This looks for a record of the row's type
    // among the writes made since the count above.
    QVERIFY(lastWrite(m_f.trip->sim(), row.type, writes));
}

void TestRemoteTypedInput::gbAddressShownWithoutGaps()
{
    // The device's 192.168.1.10 in the field's three-digit groups.
    QWidget* page = openDemoPage("Demo Camera", 42);
    QVERIFY(page);
    QLabel* label = labelReading(page, "SIP Server IP");
    QVERIFY(label);
    QLineEdit* field = fieldBeside(page, label);
    QVERIFY(field);
    // displayText() is what the operator sees, mask included. Without the padding, the group 1
    // would appear as a digit followed by two blanks.
    QCOMPARE(field->displayText(), QStringLiteral("192.168.001.010"));
}

void TestRemoteTypedInput::captionsAndLabels_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("index");
    // Chooses where the texts are gathered from: "label" and "once" both read the visible labels,
    // but "once" also demands a single occurrence.
    QTest::addColumn<QString>("kind"); // label, once, item or title
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("misspelt"); // must not be shown
    QTest::newRow("e-mail encryption of the newer settings") << "Demo DVR" << 10 << "label" << "Encryption"
                                                             << "Encription";
    QTest::newRow("mobile recorder's main stream: one Resolution row") << "Demo Mobile DVR" << 5 << "once"
                                                                        << text(255) << "";
    QTest::newRow("mobile recorder's main stream: the Level row") << "Demo Mobile DVR" << 5 << "label" << text(2088)
                                                                   << "";
    QTest::newRow("platform type") << "Demo Mobile DVR" << 45 << "item" << "Platform" << "Platfrom";
    // The last column is not just for misspellings: here it holds a different title that the page
    // must not carry.
    QTest::newRow("3G status page's title") << "Demo Mobile DVR" << 47 << "title" << text(2111) << text(2101);
    QTest::newRow("802.1X page's title") << "Demo Camera" << 54 << "title" << text(2144) << "";
}

void TestRemoteTypedInput::captionsAndLabels()
{
    QFETCH(QString, device);
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QFETCH(QString, misspelt);
    // openDemoPage() returns the ParamDlg from openPage() as a plain QWidget, so the cast back is
    // exact, and null stays null for the check that follows.
    auto* page = static_cast<ParamDlg*>(openDemoPage(device, index));
    QVERIFY(page);
    QStringList shown;
    if (kind == "item") {
        // Takes the items of every combo box on the page, visible or not, whereas labels count
        // only when visible.
        for (QComboBox* box : page->findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
    } else if (kind == "title") {
        // The heading, and with it the page's name in the status line.
        shown << page->pageName();
    } else {
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisible())
                shown << l->text();
    }
    // Both checks compare whole texts, not parts of them: a label "Encryption:" would not satisfy
    // "Encryption".
    if (kind == "once")
        QCOMPARE(shown.count(expected), 1);
    else
        QVERIFY2(shown.contains(expected), qPrintable(shown.join('|')));
    // An empty entry means the row has no text to rule out.
    if (!misspelt.isEmpty())
        QVERIFY2(!shown.contains(misspelt), qPrintable(shown.join('|')));
}

QTEST_MAIN(TestRemoteTypedInput)
#include "tst_remote_typed_input.moc"
