// The wireless alarm kit page and its editors: the editor of each kind, the
// siren found by its number, the siren board's cells under clicks and drags,
// and against a simulated recorder through the hidden button each editor's
// own bytes, names cut to the record's field, the number's range, channel
// words on small and large recorders, and a refresh that loses the sensor
// of the open editor.
#include <AlarmKit.h>
#include <AlarmKitMain.h>
#include <AlarmKitSub1.h>
#include <AlarmKitSub2.h>
#include <AlarmKitSub3.h>
#include <AlarmPages.h>
#include <SirenBoard.h>

#include <ChangeControls.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr quint32 kSeed = 6943;
constexpr int kKit = 43;
// The number of records in the simulated kit. It has to match the entries of kKinds, which
// kitFix() indexes by record.
constexpr int kSensors = 6;
// The position is the table row the tests open: 0 door, 1 PIR, 2 remote, 3 shock, 4 siren, 5 a
// kind without an editor. Inserting a kind shifts the rows and the siren's number with them.
const int kKinds[kSensors] = {0, 1, 2, 3, 4, 7};
// Follows from the siren's place in kKinds: numbers start at 101 and the siren is record 4, so 101
// + 4 = 105.
constexpr quint32 kSirenNumber = 105;

// Clears the 24-byte field before writing, so no seeded bytes remain behind a shorter name. Names
// have to stay within 23 bytes to keep a closing NUL; more than 24 would run into the bytes that
// follow.
void putName(QByteArray& r, const QByteArray& name)
{
    r.replace(4, 24, QByteArray(24, '\0'));
    r.replace(4, name.size(), name);
}

// The seeds made a kit: the kinds in order, UTF-8 names, sensor numbers
// 101-106 (the siren 105), the door sensor's siren set to it, list and
// switch bytes the controls can show, siren cells 0 or 1 (a 2 on Monday
// 00:00).
void kitFix(ParamType type, RecordBinder::Part, int item, QByteArray& r)
{
    // A negative item number belongs to no sensor, and its remainder would index kKinds below
    // zero.
    if (type != ParamType::AlarmKit || item < 0)
        return;
    const int i = item % kSensors;
    r[36] = char(kKinds[i]);
    RecordBytes::write(r, 32, 4, quint32(101 + i));
    putName(r, i == 0 ? QByteArray("Front garden") : QByteArray("Sensor ") + QByteArray::number(i + 1));
    // Kinds 0 to 2 share one editor, and these are the bytes it shows. The channel word at bytes
    // 44-47 is left as seeded, which channelWord() relies on.
    if (kKinds[i] <= 2) {
        RecordBytes::write(r, 40, 2, 1000u + quint32(i));
        r[42] = char(i % 4);
        // Alternating 0 and 1 gives neighbouring sensors opposite switches: byte 50, the group, is
        // 0 for the door and 1 for the PIR sensor.
        for (int at : {43, 48, 49, 50, 51})
            r[at] = char((at + i) % 2);
        // The PIR sensor names 999, a number no record of this kit has; the door and the remote
        // name the real siren.
        RecordBytes::write(r, 52, 4, i == 1 ? 999u : kSirenNumber);
    }
    if (kKinds[i] == 4) {
        // Every third cell is on, so the week holds cells of both states. Bytes after the week
        // keep their seeded values, which lets a test see whether they survive a save.
        for (int k = 0; k < ScheduleBoard::Bytes; ++k)
            r[40 + k] = char(k % 3 == 0 ? 1 : 0);
        r[40] = 2;
    }
}

// The event is delivered directly and handled before the call returns, independent of the real
// pointer. On release no button is reported as held any more, as Qt describes the state after the
// event.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseButtonRelease ? button : button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag over the siren editor, in the editor's coordinates (the board lies
// 30 pixels in from its top and left).
void drag(AlarmKitSub2* editor, QPoint from, QPoint to)
{
    QWidget* board = editor->board();
    // Mouse events carry positions relative to the widget that gets them, so the board's own
    // position is taken off.
    const QPoint offset = board->pos();
    mouse(board, QEvent::MouseButtonPress, from - offset);
    // A click is a drag with equal ends and is sent without a move.
    if (from != to)
        mouse(board, QEvent::MouseMove, to - offset);
    mouse(board, QEvent::MouseButtonRelease, to - offset);
}

} // namespace

class TestAlarmKitPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void editorByKind_data();
    void editorByKind();
    void sirenCellRule_data();
    void sirenCellRule();
    void sirenFoundByItsNumber();
    void sirenBoardCells_data();
    void sirenBoardCells();

    void eachEditorWritesItsOwnBytes_data();
    void eachEditorWritesItsOwnBytes();
    void namesFitTheField_data();
    void namesFitTheField();
    void editorCommitsOnExitAndOnSave();
    void kindWithoutEditorStaysOnTheTable();
    void unknownSirenKeepsItsNumber();
    void numberTakesOnlyU16();
    void channelWord_data();
    void channelWord();
    void sirenWeekKeepsItsTail();
    void refreshWithoutTheSensorReturnsToTheTable();

private:
    // A channel count of 0 keeps the preset's own.
    AlarmKit* start(int channels = 0);
    void open(AlarmKit* page, int row);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Declared after the environment and therefore destroyed before it; cleanup() also drops it
    // after every row.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestAlarmKitPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AlarmPages::install();
}

void TestAlarmKitPage::cleanup()
{
    m_trip.reset();
}

// Builds a recorder with the six-sensor kit and shows the page on it. Every step that fails logs
// its reason and gives a null page, which the tests check first.
AlarmKit* TestAlarmKitPage::start(int channels)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr", [channels](devsim::DeviceConfig& c) {
        if (channels > 0) {
            c.profile.channels = uint8_t(channels);
            c.profile.analogChannels = uint8_t(channels);
        }
    });
    // Given before the trip starts, so that the kit has its six records by the time the page reads
    // them.
    m_trip->setListCount(ParamType::AlarmKit, kSensors);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The kit's button is kept hidden on every device: the page is reached
    // through the registry's class behind it.
    QPushButton* button = m_trip->body()->pageButton(kKit);
    // A button that is missing and one that is visible both end the start, so each test that shows
    // the page also checks that the button stays hidden.
    if (!button || !button->isHidden()) {
        qWarning() << "the kit's button is missing or shown";
        return nullptr;
    }
    auto* page = m_trip->show<AlarmKit>(kKit, kSeed, &why, kitFix);
    if (!page)
        qWarning() << why;
    return page;
}

// Sends the table's own signal in place of a mouse click, so the row needs no place on the screen.
// The column matters: a click in another one opens no editor.
void TestAlarmKitPage::open(AlarmKit* page, int row)
{
    emit page->sensorTable->table->cellClicked(row, AlarmKitMain::EditorColumn);
}

// Three kinds share the action editor, shock and siren have one each, and kind 7 stands for those
// without an editor, which stay on the table.
void TestAlarmKitPage::editorByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("editor");
    QTest::newRow("door") << 0 << int(AlarmKit::Action);
    QTest::newRow("PIR") << 1 << int(AlarmKit::Action);
    QTest::newRow("remote") << 2 << int(AlarmKit::Action);
    QTest::newRow("shock") << 3 << int(AlarmKit::TypeName);
    QTest::newRow("siren") << 4 << int(AlarmKit::Schedule);
    QTest::newRow("kind 7") << 7 << int(AlarmKit::Table);
}

void TestAlarmKitPage::editorByKind()
{
    QFETCH(int, kind);
    QFETCH(int, editor);
    QCOMPARE(int(AlarmKit::editorOf(kind)), editor);
}

// Any value but 0 counts as on, so a toggle gives 0 or 1 and nothing else. Two toggles restore a 0
// or a 1, but a 2 would come back as 1.
void TestAlarmKitPage::sirenCellRule_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("off turns on") << 0 << 1;
    QTest::newRow("on turns off") << 1 << 0;
    QTest::newRow("2 counts as on") << 2 << 0;
    QTest::newRow("255 counts as on") << 255 << 0;
}

void TestAlarmKitPage::sirenCellRule()
{
    QFETCH(int, before);
    QFETCH(int, after);
    // The cast to uchar keeps 255 from turning negative where char is signed.
    QCOMPARE(int(SirenBoard::toggledCell(uchar(before))), after);
}

void TestAlarmKitPage::sirenFoundByItsNumber()
{
    // A siren is chosen by its sensor number, never by digits in a name.
    const QVector<AlarmKit::Siren> sirens{{QStringLiteral("Garage 12"), 7}, {QStringLiteral("Hall"), 12}};
    QCOMPARE(AlarmKit::sirenEntry(sirens, 12), 1);
    QCOMPARE(AlarmKit::sirenEntry(sirens, 7), 0);
    // Part of a number is no match, and an empty list has no entry even for 0; both give -1.
    QCOMPARE(AlarmKit::sirenEntry(sirens, 1), -1);
    QCOMPARE(AlarmKit::sirenEntry({}, 0), -1);
}

// A cell's byte is 48 * day + half-hour, both from zero and with Monday as day 0. The first row's
// click is Tuesday 02:30, byte 48 + 5 = 53.
void TestAlarmKitPage::sirenBoardCells_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QVector<int>>("cells"); // bytes toggled
    QTest::newRow("click (100, 100): day 1, half-hour 5") << QPoint(100, 100) << QPoint(100, 100) << QVector<int>{53};
    // The dragged rectangle covers the half-hours 0 to 14 on each of two days, 30 cells in all,
    // and not the run of time between its two ends.
    QVector<int> block;
    for (int d = 0; d <= 1; ++d)
        for (int h = 0; h <= 14; ++h)
            block << 48 * d + h;
    QTest::newRow("drag (40, 40)-(200, 130)") << QPoint(40, 40) << QPoint(200, 130) << block;
    // The drag ends outside the board and is held at the last half-hour and the last day: bytes
    // 286, 287, 334 and 335, the last being the end of the week.
    QVector<int> corner;
    for (int d = 5; d <= 6; ++d)
        for (int h = 46; h <= 47; ++h)
            corner << 48 * d + h;
    QTest::newRow("drag past the right and bottom edges") << QPoint(580, 300) << QPoint(700, 500) << corner;
}

void TestAlarmKitPage::sirenBoardCells()
{
    // On the 600 x 400 editor a click or drag toggles the cells under it;
    // the same drag again restores them.
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QVector<int>, cells);
    AlarmKitSub2 editor(nullptr);
    // The pixel positions in the table hold for this size alone, so it is fixed before the editor
    // is shown.
    editor.setFixedSize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QByteArray setup(AlarmKitSub2::SetupSize, '\0');
    // Byte 300 is day 6, half-hour 12, since 6 * 48 + 12 = 300, and lies outside each row's cells.
    setup[300] = 2; // a cell no drag reaches keeps its 2
    editor.SetScheduleData(setup);
    drag(&editor, from, to);
    // The set-up is longer than the week; cells() gives just the week, so the comparisons cut the
    // set-up to that length.
    QByteArray expected = setup.left(ScheduleBoard::Bytes);
    for (int c : cells)
        expected[c] = char(SirenBoard::toggledCell(uchar(expected[c])));
    QCOMPARE(editor.cells().toHex(), expected.toHex());
    // The second drag restores the week because each cell it reaches began as 0 and goes from 0 to
    // 1 and back.
    drag(&editor, from, to);
    QCOMPARE(editor.cells().toHex(), setup.left(ScheduleBoard::Bytes).toHex());

    // A drag with another button than the left one toggles nothing.
    QWidget* board = editor.board();
    mouse(board, QEvent::MouseButtonPress, QPoint(150, 150), Qt::RightButton);
    mouse(board, QEvent::MouseMove, QPoint(200, 200), Qt::RightButton);
    mouse(board, QEvent::MouseButtonRelease, QPoint(200, 200), Qt::RightButton);
    QCOMPARE(editor.cells().toHex(), setup.left(ScheduleBoard::Bytes).toHex());

    // Left of and above the grid nothing is a cell.
    drag(&editor, QPoint(20, 100), QPoint(20, 100));
    drag(&editor, QPoint(100, 20), QPoint(100, 20));
    QCOMPARE(editor.cells().toHex(), setup.left(ScheduleBoard::Bytes).toHex());
}

// Row numbers are places in kKinds, and each edit works on the editor that the kind of that row
// opens.
void TestAlarmKitPage::eachEditorWritesItsOwnBytes_data()
{
    using Edit = std::function<QVector<const QWidget*>(AlarmKit*)>;
    QTest::addColumn<int>("row");
    QTest::addColumn<Edit>("edit");
    QTest::newRow("door: name, bytes 4-27") << 0 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        pagetest::type(p->actionEditor->name, QStringLiteral("Back door"));
        return {p->actionEditor->name};
    });
    QTest::newRow("PIR: number, bytes 40-41") << 1 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        // The largest number the two bytes can hold, so both of them are filled.
        pagetest::type(p->actionEditor->number, QStringLiteral("65535"));
        return {p->actionEditor->number};
    });
    QTest::newRow("remote: text 1470, byte 42") << 2 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        // Stepping on by one and wrapping at four entries gives a different entry whatever the
        // seed shows: the remote starts at 2 and goes to 3.
        pagetest::choose(p->actionEditor->recordList, (p->actionEditor->recordList->currentIndex() + 1) % 4);
        return {p->actionEditor->recordList};
    });
    QTest::newRow("door: text 1998, byte 51") << 0 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        pagetest::click(p->actionEditor->box1998);
        return {p->actionEditor->box1998};
    });
    QTest::newRow("door: group, byte 50") << 0 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        pagetest::click(p->actionEditor->group1469);
        return {p->actionEditor->group1469};
    });
    // The PIR sensor starts with the unknown number 999, so choosing the kit's one siren is a real
    // change, to 105. The door already names that siren.
    QTest::newRow("PIR: the siren chosen, bytes 52-55") << 1 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        pagetest::choose(p->actionEditor->sirens, 0);
        return {p->actionEditor->sirens};
    });
    QTest::newRow("shock: name, bytes 4-27") << 3 << Edit([](AlarmKit* p) -> QVector<const QWidget*> {
        pagetest::type(p->typeNameEditor->name, QStringLiteral("Shed window"));
        return {p->typeNameEditor->name};
    });
}

// The editor is still open when Save is pressed, so each row also depends on Save taking the open
// editor's edit into the record.
void TestAlarmKitPage::eachEditorWritesItsOwnBytes()
{
    using Edit = std::function<QVector<const QWidget*>(AlarmKit*)>;
    QFETCH(int, row);
    QFETCH(Edit, edit);
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, row);
    QCOMPARE(page->currentSensor(), row);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // A save sends the whole kit, all six records, even though one sensor was edited.
    QCOMPARE(m_trip->sim().params().writes().back().items.size(), size_t(kSensors));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

// The field has 24 bytes, the last kept for a NUL, so 23 bytes of UTF-8 are the most a name can
// have. Bytes count and not letters: eleven umlauts and an x make 2 * 11 + 1 = 23.
void TestAlarmKitPage::namesFitTheField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("field"); // empty: refused, nothing written
    // The 20 NULs show that nothing of the longer seeded name Front garden is left behind the new
    // one.
    QTest::newRow("twelve letters replaced by four") << 0 << "Gate" << QByteArray("Gate").append(20, '\0');
    const QString umlauts(14, QChar(0xE4)); // 28 bytes
    QTest::newRow("shock: 28 bytes refused, not cut") << 3 << umlauts << QByteArray();
    QTest::newRow("shock: 23 bytes and the NUL") << 3 << QString(11, QChar(0xE4)) + QLatin1Char('x')
                                                 << (QString(11, QChar(0xE4)) + QLatin1Char('x')).toUtf8().append('\0');
    QTest::newRow("door: the field stops typing at 23 bytes") << 0 << QString(30, QLatin1Char('x'))
                                                               << QByteArray(23, 'x').append('\0');
}

void TestAlarmKitPage::namesFitTheField()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, field);
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, row);
    // The two editors' name fields have different types; the cast gives both branches one pointer
    // type.
    QLineEdit* name = row == 3 ? page->typeNameEditor->name : static_cast<QLineEdit*>(page->actionEditor->name);
    if (row == 3) {
        name->setText(typed); // the shock sensor's field takes any length
    } else {
        // Typed with real key events, so that the field's own limit takes part; the old name is
        // selected and deleted first to make room.
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, typed);
    }
    // Taken before leaving the editor, so that the refusal can be shown to have written nothing.
    const size_t before = m_trip->sim().params().writes().size();
    page->exitButton->click();
    if (field.isEmpty()) {
        // Leaving the editor with a name its field cannot hold: refused,
        // said, and nothing of it kept or written.
        QVERIFY2(page->notice().startsWith(QStringLiteral("t4851")), qPrintable(page->notice()));
        QCOMPARE(m_trip->sim().params().writes().size(), before);
        return;
    }
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->writtenItem(row).mid(4, 24).toHex(' '), field.toHex(' '));
}

void TestAlarmKitPage::editorCommitsOnExitAndOnSave()
{
    // Leaving the editor takes the edit into the record; Save takes the
    // edit of the editor still open, which stays open.
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, 0);
    QVERIFY(page->actionEditor->isVisibleTo(page));
    QVERIFY(page->exitButton->isVisibleTo(page));
    QCOMPARE(page->actionEditor->name->text(), QStringLiteral("Front garden"));
    pagetest::type(page->actionEditor->name, QStringLiteral("Porch"));
    page->exitButton->click();
    QVERIFY(page->sensorTable->isVisibleTo(page));
    QVERIFY(!page->exitButton->isVisibleTo(page));
    // The first sensor's edit is in its record but not yet sent; the one Save below has to carry
    // both sensors' changes.
    open(page, 1);
    pagetest::click(page->actionEditor->box1475);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QVERIFY(page->actionEditor->isVisibleTo(page));
    // The length is given because the text ends in a NUL of its own, which has to be compared too:
    // it closes the name where Front garden went on.
    QCOMPARE(m_trip->writtenItem(0).mid(4, 6), QByteArray("Porch\0", 6));
    QCOMPARE(int(m_trip->writtenItem(1)[48]), page->actionEditor->box1475->isChecked() ? 1 : 0);
    // Shows that the click really changed the byte; the comparison with the box alone would also
    // hold if both had stayed as they were.
    QVERIFY(m_trip->writtenItem(1)[48] != m_trip->seededItem(ParamType::AlarmKit, 1)[48]);
}

void TestAlarmKitPage::kindWithoutEditorStaysOnTheTable()
{
    AlarmKit* page = start();
    QVERIFY(page);
    emit page->sensorTable->table->cellClicked(5, 2); // another column opens nothing
    QCOMPARE(page->currentSensor(), 0);
    // The row becomes the current sensor although no editor opens for it.
    open(page, 5);
    QCOMPARE(page->currentPage(), int(AlarmKit::Table));
    QCOMPARE(page->currentSensor(), 5);
    QVERIFY(page->sensorTable->isVisibleTo(page));
    QCOMPARE(page->sensorTable->table->rowCount(), kSensors);
    QVERIFY(!page->sensorTable->table->item(5, 1)); // no icon for kind 7
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why)); // opening marked the page
    QCOMPARE(m_trip->unchanged(), QString());
}

void TestAlarmKitPage::unknownSirenKeepsItsNumber()
{
    // The PIR sensor names siren 999, which the kit does not have: the
    // list shows text 2000 and an untouched Save keeps the number.
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, 1);
    ComboBox* sirens = page->actionEditor->sirens;
    // One entry for the kit's single siren and one for text 2000, which stands for a number that
    // no siren has.
    QCOMPARE(sirens->count(), 2);
    QCOMPARE(sirens->currentText(), QStringLiteral("t2000"));
    // Each siren's number travels with its entry as item data, so it does not have to be read from
    // the shown text.
    QCOMPARE(sirens->itemData(0).toUInt(), kSirenNumber);
    open(page, 0);
    QCOMPARE(sirens->currentIndex(), 0);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->unchanged(), QString());
}

// Typing stops where the number would pass 65535: 7000 is taken, and the last 0 would make it
// 70000, so that key is dropped.
void TestAlarmKitPage::numberTakesOnlyU16()
{
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, 0);
    LineEdit* number = page->actionEditor->number;
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Delete);
    QTest::keyClicks(number, QStringLiteral("70000"));
    QCOMPARE(number->text(), QStringLiteral("7000"));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(RecordBytes::u16(m_trip->writtenItem(0), 40), quint16(7000));
}

// One count below and one above the 32 bits of the stored word.
void TestAlarmKitPage::channelWord_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("16 channels") << 16;
    QTest::newRow("40 channels") << 40;
}

void TestAlarmKitPage::channelWord()
{
    // One button per channel; buttons 0-31 show and store the set-up's
    // word, further buttons are disabled, and bits without a button stay.
    QFETCH(int, channels);
    AlarmKit* page = start(channels);
    QVERIFY(page);
    open(page, 0);
    RecScheduleBox* row = page->actionEditor->channels;
    QCOMPARE(row->count(), channels);
    // The word at bytes 44-47 comes straight from the seed, so the expected buttons are read from
    // the record and not written down here.
    const quint32 seeded = RecordBytes::u32(m_trip->seededItem(ParamType::AlarmKit, 0), 44);
    for (int i = 0; i < std::min(channels, 32); ++i)
        QCOMPARE(row->cell(i)->isChecked(), bool(seeded & (1u << i)));
    for (int i = 32; i < channels; ++i)
        QVERIFY(!row->cell(i)->isEnabled());
    // The click on a button below goes to its place on the screen, so the window has to be shown
    // and laid out first.
    row->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(row->window()));
    if (!page->actionEditor->group1469->isChecked())
        pagetest::click(page->actionEditor->group1469); // its unchecked group disables the row
    QTest::mouseClick(row->cell(3), Qt::LeftButton);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Just bit 3 may differ. With 16 channels this also proves that bits 16 to 31, which have no
    // button, are written back as read.
    QCOMPARE(RecordBytes::u32(m_trip->writtenItem(0), 44), seeded ^ (1u << 3));
}

void TestAlarmKitPage::sirenWeekKeepsItsTail()
{
    // The siren's week edited on the board goes into bytes 40-375; bytes
    // 376-423 go back as read.
    AlarmKit* page = start();
    QVERIFY(page);
    open(page, 4);
    QVERIFY(page->scheduleEditor->isVisibleTo(page));
    // The board needs its real size before pixel positions mean anything; the click below is the
    // one sirenBoardCells() maps to cell 53.
    page->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page->window()));
    const QByteArray seeded = m_trip->seededItem(ParamType::AlarmKit, 4);
    QCOMPARE(page->scheduleEditor->cells(), seeded.mid(40, ScheduleBoard::Bytes));
    drag(page->scheduleEditor, QPoint(100, 100), QPoint(100, 100));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QByteArray expected = seeded;
    // The week starts at byte 40, so cell 53 is byte 93 of the record. The fix left it 0, as 53 is
    // no multiple of 3, and it turns to 1; the 2 in byte 40 has to come back untouched.
    expected[40 + 53] = char(SirenBoard::toggledCell(uchar(seeded[40 + 53])));
    QCOMPARE(m_trip->writtenItem(4).toHex(' '), expected.toHex(' '));
}

void TestAlarmKitPage::refreshWithoutTheSensorReturnsToTheTable()
{
    AlarmKit* page = start();
    QVERIFY(page);
    // Row 4 is the siren, which the shortened kit below no longer has.
    open(page, 5 - 1);
    QCOMPARE(page->currentPage(), int(AlarmKit::Schedule));
    // The new list holds the first two seeded records unchanged, so sensor 0 can still be
    // recognised after the refresh.
    devsim::ParamSeed fewer;
    fewer.paramType = quint16(ParamType::AlarmKit);
    fewer.itemSize = AlarmKit::RecordSize;
    for (int i = 0; i < 2; ++i) {
        const QByteArray r = m_trip->seededItem(ParamType::AlarmKit, i);
        fewer.items.emplace_back(r.begin(), r.end());
    }
    // Replaces the recorder's list behind the page's back; the page learns of it from the refresh
    // alone.
    m_trip->sim().params().set(fewer);
    m_trip->body()->refreshButton()->click();
    // The refresh is answered later, so the page is looked at once the exchange has finished.
    QVERIFY(m_trip->settled());
    QCOMPARE(page->currentPage(), int(AlarmKit::Table));
    QVERIFY(page->sensorTable->isVisibleTo(page));
    QCOMPARE(page->sensorTable->table->rowCount(), 2);
    // The page has to stay usable: a sensor that is still there opens, with its fields enabled and
    // filled from the new records.
    open(page, 0);
    QVERIFY(page->actionEditor->name->isEnabled());
    QCOMPARE(page->actionEditor->name->text(), QStringLiteral("Front garden"));
}

// Defines main(), so this test builds as a program of its own.
QTEST_MAIN(TestAlarmKitPage)
#include "tst_alarmkit_page.moc"
