// The four-corner region editor of the perimeter and stationary object
// pages, without a window: mouse sequences as tables of steps, its drawing
// through a recording painter, and what it writes back into a record.
#include "EditorSteps.h"
#include "RecordingPainter.h"

#include <ParamRecords.h>
#include <RegionEditor.h>

#include <QtTest>

namespace {

// The perimeter page uses the layout's defaults; all tests here run with it.
RegionEditor::Layout perimeterLayout()
{
    return RegionEditor::Layout{};
}

// "1:(50,50)(150,50)(150,150)(50,150)" for each rule with a set first
// corner, "*" after a complete one, "<" after the selected one.
QString state(const RegionEditor& e)
{
    QStringList rules;
    for (int k = 0; k < RuleEditor::Rules; ++k) {
        const AnalysisGeometry::Corners c = e.corners(k);
        // A rule counts as empty when either coordinate of its first corner is at or below the
        // empty value. With -1 an x of 0 is a corner, with 0 it is not.
        if (c[0].x() <= e.emptyValue() || c[0].y() <= e.emptyValue())
            continue;
        QString s = QString::number(k + 1) + ':';
        // Corners not set yet are left out, so a half-drawn rule shows as two or three pairs.
        for (const QPoint& p : c)
            if (p.x() > e.emptyValue() && p.y() > e.emptyValue())
                s += QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        if (e.complete(k))
            s += '*';
        if (e.selected() == k)
            s += '<';
        rules << s;
    }
    return rules.join(' ');
}

// The outcome is a set of bits. They are listed in a fixed order so that rows can compare one
// string, and an outcome of 0 gives an empty one.
QString outcomes(int o)
{
    QStringList s;
    if (o & RuleEditor::Redraw)
        s << "redraw";
    if (o & RuleEditor::Edited)
        s << "edited";
    if (o & RuleEditor::Invalid)
        s << "invalid";
    return s.join('|');
}

// A square of 100 pixels, drawn clockwise from its top left corner by presses alone.
const char* const kSquare = "p 50,50 p 150,50 p 150,150 p 50,150";

// Each of the four rules takes 16 bytes from byte 32 on: x and y of four corners, 16 bits each.
// The slots are filled with the empty value because a zero would be read as a corner when that
// value is -1.
QByteArray regionRecord(int emptyValue)
{
    QByteArray r = ParamRecords::emptyRecord(328);
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 8; ++c)
            RecordBytes::write(r, 32 + 16 * k + 2 * c, 2, quint16(emptyValue));
    return r;
}

// Needs eight values, x and y of each corner in turn. Slot 1 starts at byte 48.
void putSlot(QByteArray& r, int k, const QVector<int>& values)
{
    for (int c = 0; c < 8; ++c)
        RecordBytes::write(r, 32 + 16 * k + 2 * c, 2, quint16(values[c]));
}

// Reads the values back as signed numbers, so that a stored 0xFFFF compares as -1.
QVector<int> slotOf(const QByteArray& r, int k)
{
    QVector<int> v;
    for (int c = 0; c < 8; ++c)
        v << int(int16_t(RecordBytes::u16(r, 32 + 16 * k + 2 * c)));
    return v;
}

} // namespace

class tst_region_editor : public QObject
{
    Q_OBJECT
private slots:
    void mouse_data();
    void mouse();
    void drawing_data();
    void drawing();
    void writeBack_data();
    void writeBack();
    void loadsByTheEmptyValue_data();
    void loadsByTheEmptyValue();
};

// The third column is the outcome of the last step alone; what the steps before it returned is not
// compared.
void tst_region_editor::mouse_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("lastOutcome");
    const QString square = kSquare;
    QTest::newRow("four corners make a complete rule") << square << "1:(50,50)(150,50)(150,150)(50,150)*" << "redraw|edited";
    QTest::newRow("a fifth press does nothing") << square + " p 200,200" << "1:(50,50)(150,50)(150,150)(50,150)*" << "";
    QTest::newRow("the next corner follows the pointer") << "p 50,50 p 150,50 m 150,120"
                                                          << "1:(50,50)(150,50)(150,120)" << "redraw|edited";
    // The first corner follows the pointer before anything is pressed. It shows up in the rule,
    // but counts as a redraw and not as an edit.
    QTest::newRow("a pointer before the first press edits nothing") << "m 120,80" << "1:(120,80)" << "redraw";
    QTest::newRow("a move of 3 pixels from the press is ignored") << "p 50,50 p 150,50 m 153,53"
                                                                  << "1:(50,50)(150,50)" << "";
    // Together with the row above this fixes the limit: 3 pixels in both directions are ignored, 4
    // in one direction are enough.
    QTest::newRow("a move of 4 pixels straight up is acted on") << "p 50,50 p 150,50 m 150,46"
                                                                 << "1:(50,50)(150,50)(150,46)" << "redraw|edited";
    QTest::newRow("a press on the label selects the rule") << square + " p 60,60"
                                                            << "1:(50,50)(150,50)(150,150)(50,150)*<" << "redraw|edited";
    QTest::newRow("a second press on the label lets it go") << square + " p 60,60 p 60,60"
                                                             << "1:(50,50)(150,50)(150,150)(50,150)*" << "redraw|edited";
    // The pointer goes 10 pixels right and down from where it grabbed, and every corner moves by
    // the same amount.
    QTest::newRow("a grab inside moves the whole region") << square + " p 60,60 p 100,100 m 110,110"
                                                           << "1:(60,60)(160,60)(160,160)(60,160)*<" << "redraw";
    // The press lies 2 pixels off the third corner, which is near enough to grab it. The corner
    // then jumps to the pointer at 170,170.
    QTest::newRow("a grab of a corner moves that corner") << square + " p 60,60 p 152,148 m 170,170"
                                                           << "1:(50,50)(150,50)(170,170)(50,150)*<" << "redraw";
    // A shift of 225 would put the right-hand corners at x 375. The move is refused as a whole, so
    // the region is never squeezed against the edge.
    QTest::newRow("a move past the right edge is refused") << square + " p 60,60 p 100,100 m 325,100"
                                                            << "1:(50,50)(150,50)(150,150)(50,150)*<" << "";
    // A shift of 49 upwards would bring the top corners from y 50 to y 1, which is already too
    // close to the edge.
    QTest::newRow("a move to y 1 is refused") << square + " p 60,60 p 100,100 m 100,51"
                                               << "1:(50,50)(150,50)(150,150)(50,150)*<" << "";
    // The corners at 150,50 and 50,150 span the diagonal. At 70,70 the third corner lies on the
    // same side of it as the first, so the shape is no longer convex. It is still drawn there and
    // still complete, but reported as invalid.
    QTest::newRow("a corner dragged across the diagonal is invalid") << square + " p 60,60 p 150,150 m 70,70"
                                                                      << "1:(50,50)(150,50)(70,70)(50,150)*<"
                                                                      << "redraw|invalid";
    // In this order the first and the third side cross at 100,100. The rule is completed all the
    // same, and the outcome carries the warning.
    QTest::newRow("a bow tie is drawn and reported") << "p 50,50 p 150,150 p 150,50 p 50,150"
                                                      << "1:(50,50)(150,150)(150,50)(50,150)*" << "redraw|edited|invalid";
    QTest::newRow("after a release a move grabs nothing") << square + " p 60,60 p 100,100 r m 110,110"
                                                           << "1:(50,50)(150,50)(150,150)(50,150)*<" << "";
    QTest::newRow("a grab outside the region moves nothing") << square + " p 60,60 p 250,250 m 260,260"
                                                              << "1:(50,50)(150,50)(150,150)(50,150)*<" << "";
    // The selection keeps hold of the mouse even after another rule is chosen, so rule 2 gets no
    // corners.
    QTest::newRow("nothing is drawn while a rule is selected") << square + " p 60,60 c 2 p 200,200 p 300,200"
                                                                << "1:(50,50)(150,50)(150,150)(50,150)*<" << "";
    QTest::newRow("delete takes the rule and its selection") << square + " p 60,60 d"
                                                              << "" << "redraw|edited";
    QTest::newRow("after delete presses draw again") << square + " p 60,60 d p 20,20 p 60,20"
                                                      << "1:(20,20)(60,20)" << "redraw|edited";
    QTest::newRow("delete without a selection does nothing") << square + " d"
                                                              << "1:(50,50)(150,50)(150,150)(50,150)*" << "";
    QTest::newRow("another rule is drawn beside") << square + " c 2 p 200,40 p 300,40 p 300,120 p 200,120"
                                                   << "1:(50,50)(150,50)(150,150)(50,150)* 2:(200,40)(300,40)(300,120)(200,120)*"
                                                   << "redraw|edited";
    QTest::newRow("a half-drawn rule stays while another is chosen") << "p 50,50 p 150,50 c 2 p 200,40"
                                                                      << "1:(50,50)(150,50) 2:(200,40)" << "redraw|edited";
    // The two corners from the first attempt are dropped, and the next press sets the first corner
    // again. The row above shows that choosing a different rule leaves them alone.
    QTest::newRow("choosing the half-drawn rule again restarts it") << "p 50,50 p 150,50 c 2 c 1 p 30,30"
                                                                     << "1:(30,30)" << "redraw|edited";
    QTest::newRow("clear takes every rule and the selection") << square + " c 2 p 200,40 p 60,60 x" << "" << "redraw|edited";
}

void tst_region_editor::mouse()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    QFETCH(QString, lastOutcome);
    RegionEditor e(perimeterLayout());
    // The record is filled with -1, which is also the editor's empty value as long as
    // setEmptyValue() is not called.
    e.load(regionRecord(-1));
    int rule = 0;
    // Everything but the last step, then the last step's own outcome.
    const int cut = steps.lastIndexOf(QRegularExpression("(^| )[pmrcxd]( |$)"));
    // The cut lies before the last step letter. In "m 120,80" that is position 0, so this call
    // gets no steps and the next one runs them all. Both calls share the variable rule, so a "c 2"
    // in the first part still holds for the last step.
    runSteps(e, steps.left(cut), &rule);
    const int last = runSteps(e, steps.mid(cut), &rule);
    QCOMPARE(state(e), expected);
    QCOMPARE(outcomes(last), lastOutcome);
}

// The expected lists give every painter call in order, with coordinates and colour. A text call
// starts with its running slot, here 0, and the rule's number.
void tst_region_editor::drawing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a complete rule, unselected: yellow, its label at (68, 63)")
        << QString(kSquare)
        << QStringList{"line 50,50 150,50 255,255,0", "line 150,50 150,150 255,255,0", "line 150,150 50,150 255,255,0",
                       "line 50,150 50,50 255,255,0",  "text 0 1 68,63 255,0,0",       "outline 50,50 4 255,0,0",
                       "fill 75,58 255,0,0",           "fill 75,58 255,255,255"};
    // Sides are drawn between corners that are set, but the label waits for the complete rule.
    QTest::newRow("two corners: one line, no label") << "p 50,50 p 150,50"
                                                     << QStringList{"line 50,50 150,50 255,255,0"};
    // The mark on each corner comes before the side that ends there, and the first corner's mark
    // follows the label. The last two lines are the tick.
    QTest::newRow("the selected rule is red with marks and a tick")
        << QString(kSquare) + " p 60,60"
        << QStringList{"fill 150,50 255,0,0",         "line 50,50 150,50 255,0,0",   "fill 150,150 255,0,0",
                       "line 150,50 150,150 255,0,0", "fill 50,150 255,0,0",         "line 150,150 50,150 255,0,0",
                       "line 50,150 50,50 255,0,0",   "text 0 1 68,63 255,0,0",      "outline 50,50 4 255,0,0",
                       "fill 75,58 255,0,0",          "fill 75,58 255,255,255",      "fill 50,50 255,0,0",
                       "line 52,58 58,64 255,255,0",  "line 58,64 64,52 255,255,0"};
    // The same kind of square, started at its bottom right corner. The label moves up and left of
    // the first corner, so that it still lies inside the region.
    QTest::newRow("corner 3 up and left: label case 4") << "p 200,200 p 100,200 p 100,100 p 200,100"
                                                       << QStringList{"line 200,200 100,200 255,255,0",
                                                                      "line 100,200 100,100 255,255,0",
                                                                      "line 100,100 200,100 255,255,0",
                                                                      "line 200,100 200,200 255,255,0",
                                                                      "text 0 1 166,196 255,0,0",
                                                                      "outline 183,183 4 255,0,0",
                                                                      "fill 174,191 255,0,0",
                                                                      "fill 173,190 255,255,255"};
    QTest::newRow("deleted: nothing drawn") << QString(kSquare) + " p 60,60 d" << QStringList{};
}

void tst_region_editor::drawing()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);
    RegionEditor e(perimeterLayout());
    e.load(regionRecord(-1));
    int rule = 0;
    runSteps(e, steps, &rule);
    RecordingPainter painter;
    int slot = 0;
    e.paint(painter, slot);
    // The whole list is compared and not just its contents, because later calls paint over earlier
    // ones: the white fill of the label has to come after the red one.
    QCOMPARE(painter.calls, expected);
}

void tst_region_editor::writeBack_data()
{
    QTest::addColumn<QVector<int>>("loaded");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QVector<int>>("written");
    // Values that do not fall on whole view pixels, with 400 next to 401 and 300 next to 301, so
    // that any rounding becomes visible.
    const QVector<int> device{187, 96, 400, 97, 401, 300, 188, 301};
    const QVector<int> empty(8, -1);
    // Each trip to view pixels and back would move it one unit up-left.
    QTest::newRow("an untouched rule keeps the device's coordinates") << device << "" << device;
    // The first press selects by the label, the second grabs the inside, and the move shifts by 10
    // pixels each way. Unlike an untouched rule, this one is computed from pixels: 400 and 401
    // fall on the same pixel and both come back as 418, while 187 and 188 come back as 204 and
    // 206.
    QTest::newRow("a moved rule goes back by the grid")
        << device << "p 105,60 p 140,100 m 150,110" << QVector<int>{204, 115, 418, 115, 418, 318, 206, 318};
    // The move sets a third corner that only follows the pointer. Without the fourth the rule is
    // not complete, and nothing of it reaches the record.
    QTest::newRow("a half-drawn rule writes the empty value") << empty << "p 50,50 p 150,50 m 150,150" << empty;
    // Pixel 50 is written as 93 across and 96 down, pixel 150 as 281 and 288.
    QTest::newRow("a drawn rule is written by the grid")
        << empty << kSquare << QVector<int>{93, 96, 281, 96, 281, 288, 93, 288};
    QTest::newRow("a deleted rule writes the empty value") << device << "p 105,60 d" << empty;
}

void tst_region_editor::writeBack()
{
    QFETCH(QVector<int>, loaded);
    QFETCH(QString, steps);
    QFETCH(QVector<int>, written);
    QByteArray record = regionRecord(-1);
    putSlot(record, 0, loaded);
    RegionEditor e(perimeterLayout());
    e.load(record);
    int rule = 0;
    runSteps(e, steps, &rule);
    // writeBack() changes a record in place. Starting from a copy of the loaded one lets the
    // comparisons below see what it left alone.
    QByteArray out = record;
    e.writeBack(out);
    // Slot 0 is bytes 32 to 47. The two comparisons that follow cover everything after it and
    // before it.
    QCOMPARE(slotOf(out, 0), written);
    // The other slots and bytes stay.
    QCOMPARE(out.mid(48), record.mid(48));
    QCOMPARE(out.left(32), record.left(32));
}

void tst_region_editor::loadsByTheEmptyValue_data()
{
    QTest::addColumn<int>("emptyValue");
    QTest::addColumn<QVector<int>>("slot");
    QTest::addColumn<bool>("complete");
    // The first and the last corner lie at x 0, so one slot tests both readings of zero.
    const QVector<int> atLeftEdge{0, 10, 100, 10, 100, 100, 0, 100};
    QTest::newRow("x 0 on a recorder is a corner") << -1 << atLeftEdge << true;
    QTest::newRow("x 0 on a camera is empty") << 0 << atLeftEdge << false;
    QTest::newRow("-1 on a recorder is empty") << -1 << QVector<int>(8, -1) << false;
}

void tst_region_editor::loadsByTheEmptyValue()
{
    QFETCH(int, emptyValue);
    QFETCH(QVector<int>, slot);
    QFETCH(bool, complete);
    QByteArray record = regionRecord(emptyValue);
    // The slot goes to the second rule, which leaves the first one free for the presses at the
    // end.
    putSlot(record, 1, slot);
    RegionEditor e(perimeterLayout());
    // Set before load(), which needs it to tell an empty slot from a region.
    e.setEmptyValue(emptyValue);
    e.load(record);
    QCOMPARE(e.complete(1), complete);
    if (emptyValue == 0) {
        // A press at x 0 on a camera would read as unset: it is taken as 1.
        int rule = 0;
        runSteps(e, "p 0,40 p 80,40", &rule);
        // Only x is raised to 1; the y of 40 is kept as pressed.
        QCOMPARE(e.corners(0)[0], QPoint(1, 40));
    }
}

// As the editor needs no window, the test runs on a core application and works without a display.
QTEST_GUILESS_MAIN(tst_region_editor)
#include "tst_region_editor.moc"
