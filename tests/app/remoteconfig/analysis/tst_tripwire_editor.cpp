// The tripwire and perimeter page's editor, without a window: presses as
// tables of steps, its record slots and its drawing through a recording
// painter.
#include "RecordingPainter.h"

#include <ParamRecords.h>
#include <TripwireEditor.h>

#include <QtTest>

namespace {

// Steps: "p x,y" a press, "t n" rule n becomes a perimeter (its type bit),
// "l n" rule n becomes a line (the type list changed it), "x" Clear.
int tripwireRun(TripwireEditor& e, const QString& steps, int types = 0)
{
    // The results of the presses and Clears are ORed, so a step that returns nothing can't hide an
    // earlier one. What a single step returns has to be compared on its own, as clearIsNoEdit
    // does.
    int outcome = 0;
    e.setRuleBits(types, 0);
    const QStringList words = steps.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == "p") {
            const QStringList xy = words[++i].split(',');
            outcome |= e.press(QPoint(xy[0].toInt(), xy[1].toInt()), 0);
        } else if (w == "t" || w == "l") {
            // Rules are counted from 1 in the steps and from 0 in the bits: "t 1" on types 0 gives
            // 0x1, and "l 1" then gives 0 again.
            const int k = words[++i].toInt() - 1;
            types = w == "t" ? types | (1 << k) : types & ~(1 << k);
            // The editor hears of the change before the new bits are set, and its result is not
            // added to the outcome.
            e.typeChanged(k);
            e.setRuleBits(types, 0);
        } else if (w == "x") {
            outcome |= e.clear(0);
        }
    }
    return outcome;
}

// "1:L(10,10)(100,10)* 2:P(..)" : rule, L line or P perimeter with its
// placed points, * complete, < selected.
QString tripwireState(const TripwireEditor& e)
{
    QStringList s;
    // Rules not held are left out, so a lone first press of a line, which holds no rule yet, gives
    // an empty string.
    for (int k = 0; k < RuleEditor::Rules; ++k) {
        if (!e.holds(k))
            continue;
        QString t = QStringLiteral("%1:%2").arg(k + 1).arg(e.perimeter(k) ? 'P' : 'L');
        // A negative x marks a vertex not placed yet, while 0 is a real coordinate and is printed.
        for (const QPoint& p : e.points(k))
            if (p.x() >= 0)
                t += QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        if (e.complete(k))
            t += '*';
        if ((e.checkedMask() >> k) & 1u)
            t += '<';
        s << t;
    }
    return s.join(' ');
}

// Eight presses of a perimeter from (50, 50) on, 40 pixels apart.
QString eightPresses(int x0 = 50)
{
    // Two rows of four: v = 5 gives column 1, row 1, so (90, 90) from x0 = 50. No later press
    // comes near the first vertex, where it would select the rule instead of adding a vertex.
    QStringList p;
    for (int v = 0; v < 8; ++v)
        p << QStringLiteral("p %1,%2").arg(x0 + 40 * (v % 4)).arg(50 + 40 * (v / 4));
    return p.join(' ');
}

// Builds a record whose rule slots are empty except for the values given. Slot k starts at byte 32
// + 32 * k and holds sixteen 16-bit words, x and y in turn, so rule 3 starts at byte 96. A list
// shorter than sixteen leaves the rest of its slot at 0xFFFF, and an empty list leaves the whole
// slot empty.
QByteArray tripwireRecord(const QVector<QVector<int>>& ruleSlots)
{
    QByteArray r = ParamRecords::emptyRecord(328);
    // Bytes 32 to 287 are eight slots, twice as many as the editor has rules.
    for (int at = 32; at < 288; ++at)
        RecordBytes::write(r, at, 1, 0xFF);
    for (int k = 0; k < ruleSlots.size(); ++k)
        for (int i = 0; i < ruleSlots[k].size(); ++i)
            RecordBytes::write(r, 32 + 32 * k + 2 * i, 2, quint16(ruleSlots[k][i]));
    return r;
}

// Reads a slot back as signed words, so an empty word, 0xFFFF, compares as -1 with the expected
// lists.
QVector<int> tripwireSlot(const QByteArray& r, int k)
{
    QVector<int> v;
    for (int i = 0; i < 16; ++i)
        v << int(int16_t(RecordBytes::u16(r, 32 + 32 * k + 2 * i)));
    return v;
}

} // namespace

// Checks the editor by its results alone: each test makes its own TripwireEditor, loads a built
// record, runs a string of steps and compares the state text, the bytes written back or the
// recorded paint calls. The _data slots supply the rows for the tests they are named after. The
// class has no fields, so nothing carries over from one row to the next.
class tst_tripwire_editor : public QObject
{
    Q_OBJECT
private slots:
    void presses_data();
    void presses();
    void recordSlots_data();
    void recordSlots();
    void untouchedRulesKeepTheDevicesUnits();
    void clearIsNoEdit();
    void drawing_data();
    void drawing();
};

void tst_tripwire_editor::presses_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("outcome");
    // The outcome expected once a run has drawn something; a run that only marks a start gives 0.
    const int edited = RuleEditor::Redraw | RuleEditor::Edited;
    QTest::newRow("two presses make a line in the lowest slot")
        << "p 10,10 p 100,10" << 0 << "1:L(10,10)(100,10)*" << edited;
    QTest::newRow("one press only marks its start") << "p 10,10" << 0 << "" << 0;
    // The limit holds for x and y separately: (13, 7) is 3 away on both, about 4.2 in a straight
    // line, and is still ignored, while the next row's 4 along y alone counts.
    QTest::newRow("a second press within 3 pixels is ignored")
        << "p 10,10 p 13,7" << 0 << "" << 0;
    QTest::newRow("4 pixels away is a line") << "p 10,10 p 10,14" << 0 << "1:L(10,10)(10,14)*" << edited;
    QTest::newRow("the next line takes the next free slot")
        << "p 10,10 p 100,10 p 10,50 p 100,50" << 0 << "1:L(10,10)(100,10)* 2:L(10,50)(100,50)*" << edited;
    // Types 1 sets bit 0, which makes rule 1 a perimeter; without it these presses would pair up
    // into lines.
    QTest::newRow("seven presses leave the perimeter open")
        << "p 50,50 p 90,50 p 130,50 p 170,50 p 50,90 p 90,90 p 130,90" << 1
        << "1:P(50,50)(90,50)(130,50)(170,50)(50,90)(90,90)(130,90)" << edited;
    QTest::newRow("the eighth press closes it") << eightPresses() << 1
                                                << "1:P(50,50)(90,50)(130,50)(170,50)(50,90)(90,90)(130,90)(170,90)*"
                                                << edited;
    // Types 2 is bit 1, rule 2: the first two presses fill slot 1 as a line, and the next free
    // slot decides that the following eight are vertices.
    QTest::newRow("a perimeter slot after a line slot")
        << "p 10,10 p 100,10 " + eightPresses() << 2
        << "1:L(10,10)(100,10)* 2:P(50,50)(90,50)(130,50)(170,50)(50,90)(90,90)(130,90)(170,90)*" << edited;
    // (12, 11) is within 3 pixels of (10, 10), so the press toggles the selection and does not
    // mark the start of a new line.
    QTest::newRow("a press on a first point selects that rule")
        << "p 10,10 p 100,10 p 12,11" << 0 << "1:L(10,10)(100,10)*<" << edited;
    QTest::newRow("a second press there unselects it")
        << "p 10,10 p 100,10 p 12,11 p 8,8" << 0 << "1:L(10,10)(100,10)*" << edited;
    QTest::newRow("several rules are selected at once")
        << "p 10,10 p 100,10 p 10,50 p 100,50 p 10,10 p 10,50" << 0
        << "1:L(10,10)(100,10)*< 2:L(10,50)(100,50)*<" << edited;
    // Rules 1 and 3 go and rule 2 keeps its number: slots are freed in place, never moved up.
    QTest::newRow("Clear of two selected rules frees both ruleSlots")
        << "p 10,10 p 100,10 p 10,50 p 100,50 p 10,90 p 100,90 p 10,10 p 10,90 x" << 0
        << "2:L(10,50)(100,50)*" << edited;
    QTest::newRow("the freed slot takes the next line")
        << "p 10,10 p 100,10 p 10,50 p 100,50 p 10,10 x p 10,130 p 100,130" << 0
        << "1:L(10,130)(100,130)* 2:L(10,50)(100,50)*" << edited;
    // The outcome here comes from drawing the line; the Clear adds no bits to it.
    QTest::newRow("Clear with nothing selected changes nothing")
        << "p 10,10 p 100,10 x" << 0 << "1:L(10,10)(100,10)*" << edited;
    const QString four = "p 10,10 p 100,10 p 10,50 p 100,50 p 10,90 p 100,90 p 10,130 p 100,130";
    QTest::newRow("a fifth rule is ignored") << four + " p 10,170 p 100,170" << 0
                                              << "1:L(10,10)(100,10)* 2:L(10,50)(100,50)* "
                                                 "3:L(10,90)(100,90)* 4:L(10,130)(100,130)*"
                                              << edited;
    // The perimeter's first press takes the last free slot (types 8, bit 3, rule 4). The other
    // seven must still reach it, although a new rule would now be refused.
    QTest::newRow("a perimeter among the four goes on taking vertices")
        << "p 10,10 p 100,10 p 10,50 p 100,50 p 10,90 p 100,90 " + eightPresses(150) << 8
        << "1:L(10,10)(100,10)* 2:L(10,50)(100,50)* 3:L(10,90)(100,90)* "
           "4:P(150,50)(190,50)(230,50)(270,50)(150,90)(190,90)(230,90)(270,90)*"
        << edited;
    // The perimeter being drawn removed: the next presses start a rule afresh
    // instead of adding vertices to a perimeter that is gone.
    QTest::newRow("clearing the perimeter being drawn starts afresh")
        << "p 50,50 p 90,50 p 130,50 p 52,51 x p 10,200 p 100,200" << 0x1
        << "1:P(10,200)(100,200)" << edited;
    // The three vertices are dropped with the perimeter, so the next two presses are both ends of
    // a new line.
    QTest::newRow("its slot made a line starts afresh")
        << "p 50,50 p 90,50 p 130,50 l 1 p 10,200 p 100,200" << 0x1 << "1:L(10,200)(100,200)*" << edited;
    // The line's two ends are not taken over as the perimeter's first two vertices.
    QTest::newRow("a line's slot made a perimeter loses the line")
        << "p 10,10 p 100,10 t 1" << 0 << "" << edited;
}

void tst_tripwire_editor::presses()
{
    QFETCH(QString, steps);
    QFETCH(int, types);
    QFETCH(QString, state);
    QFETCH(int, outcome);
    TripwireEditor e;
    e.load(tripwireRecord({}));
    QCOMPARE(tripwireRun(e, steps, types), outcome);
    QCOMPARE(tripwireState(e), state);
}

void tst_tripwire_editor::recordSlots_data()
{
    QTest::addColumn<QVector<QVector<int>>>("ruleSlots");
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QVector<QVector<int>>>("written");
    const QVector<int> empty(16, -1);
    // Fills a short list up to a slot's sixteen words with -1, as an empty word reads back.
    auto padded = [](QVector<int> v) {
        v.resize(16, -1);
        return v;
    };
    // 352 * 375 / 704 is 187.5 and loads as 187. Scaled back, 187 would give 351, so the 352
    // expected in the record shows that the stored value is kept.
    QTest::newRow("a line (704 x 576 to 375 x 300)")
        << QVector<QVector<int>>{{704, 576, 352, 288}} << 0 << "" << "1:L(375,300)(187,150)*"
        << QVector<QVector<int>>{padded({704, 576, 352, 288}), empty, empty, empty};
    // The tripwire page takes (0, 0) for a rule: only negative values are
    // empty, so the line crossing page's empty ruleSlots load as lines.
    QTest::newRow("a slot at (0, 0) is a rule")
        << QVector<QVector<int>>{{0, 0, 0, 0}} << 0 << "" << "1:L(0,0)(0,0)*"
        << QVector<QVector<int>>{padded({0, 0, 0, 0}), empty, empty, empty};
    // The six unset vertices show as (0, 0) and the perimeter counts as complete, but they go back
    // as -1 and not as 0.
    QTest::newRow("unset vertices of a stored perimeter load at (0, 0)")
        << QVector<QVector<int>>{empty, padded({704, 0, 704, 576})} << 2 << ""
        << "2:P(375,0)(375,300)(0,0)(0,0)(0,0)(0,0)(0,0)(0,0)*"
        << QVector<QVector<int>>{empty, padded({704, 0, 704, 576}), empty, empty};
    // Fractions are cut off: 100 * 704 / 375 = 187.7 gives 187, 200 gives 375.5 and so 375; y
    // scales by 576 / 300, so 150 gives 288.
    QTest::newRow("a drawn line goes to the grid")
        << QVector<QVector<int>>{} << 0 << "p 100,100 p 200,150" << "1:L(100,100)(200,150)*"
        << QVector<QVector<int>>{padded({187, 192, 375, 288}), empty, empty, empty};
    // The editor still holds the three vertices, yet the slot is written empty.
    QTest::newRow("a perimeter not closed is not written")
        << QVector<QVector<int>>{} << 1 << "p 50,50 p 90,50 p 130,50" << "1:P(50,50)(90,50)(130,50)"
        << QVector<QVector<int>>{empty, empty, empty, empty};
}

void tst_tripwire_editor::recordSlots()
{
    QFETCH(QVector<QVector<int>>, ruleSlots);
    QFETCH(int, types);
    QFETCH(QString, steps);
    QFETCH(QString, state);
    QFETCH(QVector<QVector<int>>, written);
    TripwireEditor e;
    // The types are set before the load, so that the stored slots are read with their kind known.
    e.setRuleBits(types, 0);
    const QByteArray loaded = tripwireRecord(ruleSlots);
    e.load(loaded);
    tripwireRun(e, steps, types);
    QCOMPARE(tripwireState(e), state);
    QByteArray out = loaded;
    // Bytes the editor does not own stay; its own ruleSlots are rebuilt.
    RecordBytes::write(out, 300, 4, 0xA5A5A5A5u);
    e.writeBack(out);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(tripwireSlot(out, k), written[k]);
    // The editor has four rules; the record's other four slots must stay empty.
    for (int k = 4; k < 8; ++k)
        QCOMPARE(tripwireSlot(out, k), QVector<int>(16, -1));
    QCOMPARE(RecordBytes::u32(out, 300), 0xA5A5A5A5u);
}

void tst_tripwire_editor::untouchedRulesKeepTheDevicesUnits()
{
    // (703, 575) shows at (374, 299), which goes back as (701, 574): the
    // rule the operator left alone keeps the device's units, save after save.
    TripwireEditor e;
    // (101, 99) would drift too, showing at (53, 51) and scaling back to (99, 97). Slot 2 is left
    // empty for the line drawn later.
    const QByteArray loaded = tripwireRecord({{703, 575, 101, 99}, {}, {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35}});
    // Bit 2 makes rule 3 the perimeter. The run below passes 0x4 again because tripwireRun sets
    // the bits itself, and its default of 0 would turn rule 3 into a line.
    e.setRuleBits(0x4, 0);
    e.load(loaded);
    QByteArray out = loaded;
    // The second round loads what the first wrote, so the kept units must survive a reload as
    // well.
    for (int round = 0; round < 2; ++round) {
        e.writeBack(out);
        QCOMPARE(out, loaded);
        e.load(out);
    }
    // A line drawn beside them adds its slot and changes nothing else.
    tripwireRun(e, "p 100,100 p 200,150", 0x4);
    e.writeBack(out);
    QCOMPARE(tripwireSlot(out, 1).mid(0, 4), (QVector<int>{187, 192, 375, 288}));
    // Bytes 32 to 63 are rule 1's slot, and everything from 96 on is rule 3's slot and the rest of
    // the record; only rule 2's bytes 64 to 95 may differ.
    QCOMPARE(out.mid(32, 32), loaded.mid(32, 32));
    QCOMPARE(out.mid(96), loaded.mid(96));
}

void tst_tripwire_editor::clearIsNoEdit()
{
    // Clear removes the selected rules and redraws; it marks nothing edited
    // (the removal reaches the device with the next Save of the channel).
    TripwireEditor e;
    e.load(tripwireRecord({}));
    tripwireRun(e, "p 10,10 p 100,10 p 10,50 p 100,50 p 12,11");
    // Compared exactly and not ORed, so an Edited bit would fail here.
    QCOMPARE(e.clear(0), int(RuleEditor::Redraw));
    QCOMPARE(tripwireState(e), QStringLiteral("2:L(10,50)(100,50)*"));
    // The selection went with the rule, so a second Clear finds nothing to remove.
    QCOMPARE(e.clear(0), int(RuleEditor::Nothing));
}

void tst_tripwire_editor::drawing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("types");
    QTest::addColumn<int>("twoWay");
    QTest::addColumn<QStringList>("calls");
    // The line comes first, then its discs, second end before first. For the mark, M is the middle
    // of the line and Q lies (-12, -5) from it, back towards the start. Pa and Pb are that offset
    // turned a quarter either way, (5, -12) and (-5, 12), so the mark stands square to the line.
    const QStringList line{"line 10,10 100,50 255,255,0", "fill 100,50 255,0,0", "fill 10,10 255,0,0"};
    // M (55, 30); Q (43, 25); Pa (60, 18); Pb (50, 42).
    QTest::newRow("one-way: the mark from Pa to M")
        << "p 10,10 p 100,50" << 0 << 0 << (QStringList(line) << "line 60,18 55,30 80,241,241");
    QTest::newRow("two-way: the mark from Pa to Pb")
        << "p 10,10 p 100,50" << 0 << 1 << (QStringList(line) << "line 60,18 50,42 80,241,241");
    // Only the line changes colour; the discs are red already and the mark keeps its own.
    QTest::newRow("selected: red")
        << "p 10,10 p 100,50 p 10,10" << 0 << 0
        << QStringList{"line 10,10 100,50 255,0,0", "fill 100,50 255,0,0", "fill 10,10 255,0,0",
                       "line 60,18 55,30 80,241,241"};
    QTest::newRow("an open perimeter: its chain only")
        << "p 50,50 p 90,50 p 130,50" << 1 << 0
        << QStringList{"line 50,50 90,50 255,255,0", "line 90,50 130,50 255,255,0"};
    // The eighth segment runs from the last vertex back to the first. Unlike a line, the perimeter
    // has one disc and no direction mark.
    QTest::newRow("a closed perimeter: closed, a disc on its first vertex")
        << eightPresses() << 1 << 0
        << QStringList{"line 50,50 90,50 255,255,0",   "line 90,50 130,50 255,255,0",
                       "line 130,50 170,50 255,255,0", "line 170,50 50,90 255,255,0",
                       "line 50,90 90,90 255,255,0",   "line 90,90 130,90 255,255,0",
                       "line 130,90 170,90 255,255,0", "line 170,90 50,50 255,255,0",
                       "fill 50,50 255,0,0"};
}

void tst_tripwire_editor::drawing()
{
    QFETCH(QString, steps);
    QFETCH(int, types);
    QFETCH(int, twoWay);
    QFETCH(QStringList, calls);
    TripwireEditor e;
    e.load(tripwireRecord({}));
    tripwireRun(e, steps, types);
    // Set again after the steps, because tripwireRun passes 0 for the two-way bits and would wipe
    // them.
    e.setRuleBits(types, twoWay);
    RecordingPainter painter;
    int slot = 0;
    e.paint(painter, slot);
    // The whole list is compared, so the order of the calls counts as well as their values.
    QCOMPARE(painter.calls, calls);
    QCOMPARE(slot, 0);
}

QTEST_MAIN(tst_tripwire_editor)
#include "tst_tripwire_editor.moc"
