// The line crossing page's line editor, without a window: drags as tables of
// steps, its drawing through a recording painter, and its record slots.
#include "EditorSteps.h"
#include "RecordingPainter.h"

#include <LineEditor.h>
#include <ParamRecords.h>

#include <QtTest>

namespace {

// The steps of runSteps(), and "t n": rule n of type 1.
int run(LineEditor& e, const QString& steps, int* rule)
{
    // Collects the type bits over one call because setRuleBits() takes the bits of all rules at
    // once: "t 1" sends 1, and a following "t 3" sends 5. Each call of run() starts again from
    // none.
    int types = 0;
    return runSteps(e, steps, rule, [&](const QString& w, const QString& n) {
        if (w == "t")
            e.setRuleBits(types |= 1 << (n.toInt() - 1), 0);
        // Setting a type is not a mouse action, so this step reports no outcome.
        return 0;
    });
}

// Writes the lines as text, so that a row can give its expected result in one string. Rules count
// from 1 as in the steps, "*" follows a complete line and "<" the selected one.
QString state(const LineEditor& e)
{
    QStringList s;
    for (int k = 0; k < RuleEditor::Rules; ++k) {
        const QLine l = e.line(k);
        // QLine counts as null when its two ends are equal, so a rule without a line leaves no
        // text.
        if (l.isNull())
            continue;
        QString t = QStringLiteral("%1:(%2,%3)(%4,%5)").arg(k + 1).arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
        if (e.complete(k))
            t += '*';
        if (e.selected() == k)
            t += '<';
        s << t;
    }
    return s.join(' ');
}

// A record whose first rule holds the given numbers, as 16-bit values from byte 32 on in the order
// x1, y1, x2, y2. Fewer than four leave the rest at zero, and an empty list gives a record without
// lines.
QByteArray lineRecord(const QVector<int>& first)
{
    QByteArray r = ParamRecords::emptyRecord(328);
    for (int i = 0; i < first.size(); ++i)
        RecordBytes::write(r, 32 + 2 * i, 2, quint16(first[i]));
    return r;
}

} // namespace

// Each test makes its own editor on the stack, so the rows share no state and no setup is needed.
class tst_line_editor : public QObject
{
    Q_OBJECT
private slots:
    void drag_data();
    void drag();
    void recordSlots_data();
    void recordSlots();
    void drawsSidesAndDirections_data();
    void drawsSidesAndDirections();
};

// In the steps p presses, m moves, r releases, c chooses a rule, d deletes the selected line and x
// clears all of them.
void tst_line_editor::drag_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a drag draws the rule's line") << "p 50,50 m 200,60 r" << "1:(50,50)(200,60)*";
    QTest::newRow("an upward drag draws too") << "p 100,200 m 100,40 r" << "1:(100,200)(100,40)*";
    // The pointer has gone 3 pixels both ways, which still counts as a click and not as a drag.
    QTest::newRow("a drag within 3 pixels draws nothing") << "p 50,50 m 53,53 r" << "";
    QTest::newRow("a second drag on a drawn rule does nothing") << "p 50,50 m 200,60 r p 60,100 m 200,200 r"
                                                                << "1:(50,50)(200,60)*";
    QTest::newRow("the next rule beside") << "p 50,50 m 200,60 r c 2 p 60,100 m 200,200 r"
                                          << "1:(50,50)(200,60)* 2:(60,100)(200,200)*";
    QTest::newRow("a rule of type 1 cannot be drawn") << "t 1 p 50,50 m 200,60 r" << "";
    // While a line is being drawn, its end is held at the border: 400,320 becomes 369,299. Moving
    // a finished line past the border is refused instead, as a later row shows.
    QTest::newRow("the drag stops inside the picture") << "p 50,50 m 400,320 r" << "1:(50,50)(369,299)*";
    QTest::newRow("the badge selects the line") << "p 50,50 m 200,60 r p 55,55" << "1:(50,50)(200,60)*<";
    // The press at 55,55 selects, and the one at 120,55 grabs the line between its ends. The
    // pointer then goes 10 right and 20 down, and both ends follow: 50,50 becomes 60,70 and 200,60
    // becomes 210,80.
    QTest::newRow("a selected line moves whole") << "p 50,50 m 200,60 r p 55,55 p 120,55 m 130,75 r"
                                                 << "1:(60,70)(210,80)*<";
    // The press is one pixel off the end at 200,60, which is near enough to grab it. The end then
    // takes the pointer's own position, so that pixel is not carried along.
    QTest::newRow("an end of a selected line moves alone") << "p 50,50 m 200,60 r p 55,55 p 201,59 m 250,100 r"
                                                           << "1:(50,50)(250,100)*<";
    // A shift of 180 would put the right end at x 380. The whole move is dropped and the line
    // stays where it was.
    QTest::newRow("a move past the right edge is refused") << "p 50,50 m 200,60 r p 55,55 p 120,55 m 300,55 r"
                                                           << "1:(50,50)(200,60)*<";
    QTest::newRow("after the release the line moves no more") << "p 50,50 m 200,60 r p 55,55 p 120,55 r m 160,95"
                                                              << "1:(50,50)(200,60)*<";
    QTest::newRow("delete takes the line and its selection") << "p 50,50 m 200,60 r p 55,55 d" << "";
    QTest::newRow("after delete the rule is drawn again") << "p 50,50 m 200,60 r p 55,55 d p 20,20 m 90,90 r"
                                                          << "1:(20,20)(90,90)*";
    QTest::newRow("clear takes every line") << "p 50,50 m 200,60 r c 2 p 60,100 m 200,200 r x" << "";
}

void tst_line_editor::drag()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    LineEditor e;
    // The editor starts from a record without lines, so everything in the result comes from the
    // steps.
    e.load(lineRecord({}));
    int rule = 0;
    run(e, steps, &rule);
    QCOMPARE(state(e), expected);
}

void tst_line_editor::recordSlots_data()
{
    QTest::addColumn<QVector<int>>("loaded");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QVector<int>>("written");
    // The numbers in the record are finer than the view's pixels, so a line that no step touched
    // has to go back from the loaded values and not from its pixels.
    QTest::newRow("an untouched line keeps the device's values") << QVector<int>{187, 97, 401, 301} << ""
                                                                 << QVector<int>{187, 97, 401, 301};
    // An x of 0 makes the slot free even though the other three numbers are set. The new line
    // shows the two scales: pixel 20 is written as 37 across and 38 down, pixel 90 as 168 and 172.
    QTest::newRow("x 0 is no line, and its slot is free")
        << QVector<int>{0, 97, 401, 301} << "p 20,20 m 90,90 r" << QVector<int>{37, 38, 168, 172};
    QTest::newRow("the picture's corners are the grid's") << QVector<int>{} << "p 0,0 m 375,300 r"
                                                          << QVector<int>{1, 1, 692, 576};
    // The loaded start lies at about pixel 100,50, so the press at 100,52 hits the badge and
    // selects the line for the delete.
    QTest::newRow("a deleted line writes zeros") << QVector<int>{187, 97, 401, 301} << "p 100,52 d"
                                                 << QVector<int>{0, 0, 0, 0};
}

void tst_line_editor::recordSlots()
{
    QFETCH(QVector<int>, loaded);
    QFETCH(QString, steps);
    QFETCH(QVector<int>, written);
    QByteArray record = lineRecord(loaded);
    // Whatever the device left in the rest of the rule slots is not the
    // page's: they go back zero.
    RecordBytes::write(record, 32 + 12, 4, 0xDEADBEEF);
    RecordBytes::write(record, 32 + 32 * 6, 4, 0xDEADBEEF);
    // Byte 300 lies behind the rule slots, so this mark has to survive the write.
    RecordBytes::write(record, 300, 4, 0x01020304);
    LineEditor e;
    e.load(record);
    int rule = 0;
    run(e, steps, &rule);
    // writeBack() changes a record in place, so it gets a copy of the loaded one, as a page would
    // save it.
    QByteArray out = record;
    e.writeBack(out);
    QVector<int> got;
    for (int i = 0; i < 4; ++i)
        got << int(int16_t(RecordBytes::u16(out, 32 + 2 * i)));
    QCOMPARE(got, written);
    QCOMPARE(RecordBytes::u32(out, 32 + 12), 0u);
    QCOMPARE(RecordBytes::u32(out, 32 + 32 * 6), 0u);
    QCOMPARE(RecordBytes::u32(out, 300), 0x01020304u);
}

// Only the number of arrows is compared. A direction of 3 is no choice of the page, but a device
// can send it and the drawing has to cope.
void tst_line_editor::drawsSidesAndDirections_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("arrows");
    QTest::newRow("A->B") << 0 << 1;
    QTest::newRow("B->A") << 1 << 1;
    QTest::newRow("both ways") << 2 << 2;
    QTest::newRow("3 from the device: none") << 3 << 0;
}

void tst_line_editor::drawsSidesAndDirections()
{
    QFETCH(int, direction);
    QFETCH(int, arrows);
    LineEditor e;
    e.load(lineRecord({}));
    // The first argument leaves every rule free of type 1; otherwise the drag below would draw
    // nothing.
    e.setRuleBits(0, direction);
    int rule = 0;
    run(e, "p 100,100 m 200,100 r", &rule);
    RecordingPainter painter;
    int slot = 0;
    e.paint(painter, slot);
    // The line runs level from 100,100 to 200,100, so its middle is 150,100. The side letters
    // stand 30 pixels below and above it, A at y 130 and B at y 70.
    QCOMPARE(painter.matching("text"), (QStringList{"text 0 1 118,113 255,0,0", "text 1 A 150,130 255,255,0",
                                                    "text 2 B 150,70 255,255,0"}));
    // Each arrow is its shaft and two head strokes.
    QCOMPARE(painter.matching("line .* 80,241,241").size(), 3 * arrows);
    // paint() moves the counter on by one for each text. The number, A and B have used 0, 1 and 2.
    QCOMPARE(slot, 3);
}

// The editor is no widget and paints through an interface, so a plain core application without a
// display will do.
QTEST_GUILESS_MAIN(tst_line_editor)
#include "tst_line_editor.moc"
