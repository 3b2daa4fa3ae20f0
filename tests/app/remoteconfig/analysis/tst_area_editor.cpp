// The object left and removed page's area editor, without a window: mouse
// steps as tables, its record bytes and its drawing through a recording
// painter.
#include "EditorSteps.h"
#include "RecordingPainter.h"

#include <AreaEditor.h>
#include <ParamRecords.h>

#include <QtTest>

namespace {

// Rule slot 0: areas 1 and 2 drawn, 3 and 4 empty (0xFFFF); slot 1: area 1
// all zero (no area); slot 7: area 4 in the far corner. Flags: slot 0 area
// 1 in use, slot 7 area 4. Grid (80, 60, 300, 260) shows at (43, 31, 160,
// 135), (360, 300, 640, 540) at (192, 156, 341, 281).
QByteArray areaRecord(int flags0 = 0x01)
{
    QByteArray r = ParamRecords::emptyRecord(328);
    for (int at = 40; at < 296; ++at)
        RecordBytes::write(r, at, 1, 0xFF);
    const auto put = [&](int slot, int area, QVector<int> v) {
        for (int c = 0; c < 4; ++c)
            RecordBytes::write(r, 40 + 32 * slot + 8 * area + 2 * c, 2, quint16(v[c]));
    };
    put(0, 0, {80, 60, 300, 260});
    put(0, 1, {360, 300, 640, 540});
    put(1, 0, {0, 0, 0, 0});
    put(7, 3, {700, 570, 703, 575});
    RecordBytes::write(r, 32, 1, quint32(flags0));
    RecordBytes::write(r, 39, 1, 0x08);
    return r;
}

// The steps of runSteps(), and "f bits": the chosen rule's area boxes.
int areaRun(AreaEditor& e, const QString& steps, int* rule)
{
    return runSteps(e, steps, rule, [&](const QString& w, const QString& bits) {
        if (w == "f")
            e.setFlags(*rule, bits.toInt());
        return 0;
    });
}

// "1.2(x1,y1,x2,y2)<": rule slot, area, its view rectangle, < selected.
QString areaState(const AreaEditor& e)
{
    QStringList s;
    for (int r = 0; r < AreaEditor::RuleSlots; ++r)
        for (int k = 0; k < AreaEditor::AreasPerRule; ++k) {
            if (!e.exists(r, k))
                continue;
            const QRect a = e.area(r, k);
            s << QStringLiteral("%1.%2(%3,%4,%5,%6)%7")
                     .arg(r + 1)
                     .arg(k + 1)
                     .arg(a.left())
                     .arg(a.top())
                     .arg(a.right())
                     .arg(a.bottom())
                     .arg(e.isSelected(r, k) ? "<" : "");
        }
    return s.join(' ');
}

QVector<int> areaWords(const QByteArray& r, int slot, int area)
{
    QVector<int> v;
    for (int c = 0; c < 4; ++c)
        v << int(RecordBytes::u16(r, 40 + 32 * slot + 8 * area + 2 * c));
    return v;
}

const QString kLoaded = "1.1(43,31,160,135) 1.2(192,156,341,281) 8.4(373,297,374,299)";

} // namespace

class tst_area_editor : public QObject
{
    Q_OBJECT
private slots:
    void mouse_data();
    void mouse();
    void recordBytes();
    void drawing();
};

void tst_area_editor::mouse_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("outcome");
    const int edited = RuleEditor::Redraw | RuleEditor::Edited;
    QTest::newRow("loaded: areas present, all-zero and 0xFFFF ones none") << 0x01 << "" << kLoaded << 0;
    QTest::newRow("a press inside an area selects it") << 0x01 << "p 50,40" << "1.1(43,31,160,135)< 1.2(192,156,341,281) 8.4(373,297,374,299)" << edited;
    QTest::newRow("a second press unselects it") << 0x01 << "p 50,40 p 159,134" << kLoaded << edited;
    QTest::newRow("the far edges are outside") << 0x01 << "p 160,40" << kLoaded << 0;
    QTest::newRow("Clear removes the two selected areas")
        << 0x01 << "p 50,40 p 200,200 x" << "8.4(373,297,374,299)" << edited;
    QTest::newRow("Clear with none selected changes nothing") << 0x01 << "x" << kLoaded << 0;
    QTest::newRow("a drag draws into the first free area in use")
        << 0x07 << "p 10,200 m 30,250 r" << kLoaded.left(39) + " 1.3(10,200,30,250) 8.4(373,297,374,299)" << edited;
    QTest::newRow("a drag only downward draws too")
        << 0x07 << "p 10,200 m 10,250 r" << kLoaded.left(39) + " 1.3(10,200,10,250) 8.4(373,297,374,299)" << edited;
    QTest::newRow("drawn backwards, the rectangle is put right")
        << 0x07 << "p 30,250 m 10,200 r" << kLoaded.left(39) + " 1.3(10,200,30,250) 8.4(373,297,374,299)" << edited;
    QTest::newRow("a drag within 3 pixels draws nothing") << 0x07 << "p 10,200 m 13,203 r" << kLoaded << 0;
    QTest::newRow("the band stays inside the picture")
        << 0x07 << "p 350,250 m 380,0 r" << kLoaded.left(39) + " 1.3(350,1,374,250) 8.4(373,297,374,299)" << edited;
    // Areas 1 and 2 are there but only area 1 is in use: the rule differs
    // from its flags, the drag runs (and, as any drag, marks the page), and
    // no free area takes it.
    QTest::newRow("a release without a free area in use adds nothing")
        << 0x01 << "p 10,200 m 30,250 r" << kLoaded << edited;
    QTest::newRow("a rule whose areas in use are all drawn draws none")
        << 0x03 << "p 10,200 m 30,250 r" << kLoaded << 0;
    QTest::newRow("choosing a rule selects its areas alone")
        << 0x01 << "c 2 c 1" << "1.1(43,31,160,135)< 1.2(192,156,341,281)< 8.4(373,297,374,299)" << 0;
    QTest::newRow("a rule's boxes decide where its area goes")
        << 0x01 << "c 2 f 2 p 10,200 m 30,250 r"
        << kLoaded.left(39) + " 2.2(10,200,30,250) 8.4(373,297,374,299)" << edited;
}

void tst_area_editor::mouse()
{
    QFETCH(int, flags);
    QFETCH(QString, steps);
    QFETCH(QString, state);
    QFETCH(int, outcome);
    AreaEditor e;
    e.load(areaRecord(flags));
    int rule = 0;
    QCOMPARE(areaRun(e, steps, &rule), outcome);
    QCOMPARE(areaState(e), state);
}

void tst_area_editor::recordBytes()
{
    const QByteArray loaded = areaRecord(0x07);
    AreaEditor e;
    e.load(loaded);
    // Left alone, twice: the device's units stay (grid 80 shows at 43,
    // which goes back as 81), all-zero areas stay zero.
    QByteArray out = loaded;
    for (int round = 0; round < 2; ++round) {
        e.writeBack(out);
        QCOMPARE(out, loaded);
        e.load(out);
    }
    // Area 2 cleared, area 3 drawn, the boxes of rules 1 and 2 set: only
    // their bytes move.
    int rule = 0;
    areaRun(e, "p 200,200 x f 5 p 10,10 m 60,40 r c 2 f 5", &rule);
    e.writeBack(out);
    QCOMPARE(areaWords(out, 0, 1), QVector<int>(4, 0xFFFF));
    // Rounded: 10 * 704 / 375 = 18.8 gives 19, 40 * 576 / 300 = 76.8 gives 77.
    QCOMPARE(areaWords(out, 0, 2), (QVector<int>{19, 19, 113, 77}));
    QByteArray expected = loaded;
    expected.replace(48, 16, out.mid(48, 16));
    expected[32] = 5;
    expected[33] = 5;
    QCOMPARE(out, expected);
}

void tst_area_editor::drawing()
{
    // Areas in use blue, selected red; areas not in use are not drawn; the
    // band blue while it is dragged.
    AreaEditor e;
    e.load(areaRecord(0x03));
    int rule = 0;
    areaRun(e, "p 200,200 f 7 p 10,10 m 60,40", &rule);
    RecordingPainter painter;
    int slot = 0;
    e.paint(painter, slot);
    QCOMPARE(painter.calls, (QStringList{"outline 43,31 4 0,0,255", "outline 192,156 4 255,0,0",
                                          "outline 373,297 4 0,0,255", "outline 10,10 4 0,0,255"}));
    QCOMPARE(slot, 0);
}

QTEST_MAIN(tst_area_editor)
#include "tst_area_editor.moc"
