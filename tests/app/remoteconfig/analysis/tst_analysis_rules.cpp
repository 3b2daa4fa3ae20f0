// The analysis rule pages' rules as tables, without a window or a device:
// the per-rule fields of the mask bytes, the lists a rule offers, and the
// switched-on rules that can never raise an alarm.
#include <AnalysisRules.h>

#include <QtTest>

// Checks three functions of AnalysisRules from tables: reading and writing one rule's bits in a
// mask byte, choosing which lists a rule offers, and finding rules that are on with nothing drawn.
// Each test function runs once per row added by its _data partner. Rules count from 0 in the
// arguments but from 1 in the row names, so rule 3 is index 2.
class TestAnalysisRules : public QObject
{
    Q_OBJECT
private slots:
    void ruleFields_data();
    void ruleFields();
    void listsOffered_data();
    void listsOffered();
    void rulesThatCannotFire_data();
    void rulesThatCannotFire();
};

void TestAnalysisRules::ruleFields_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("after"); // the byte with the rule's field set to value
    // The field starts at bit rule * width, here 2 * 2 = 4. Bits 4-5 of 0b11100100 hold 0b10 = 2,
    // and writing 1 changes those two alone.
    QTest::newRow("direction of rule 3 (bits 4-5)") << 0b11100100 << 2 << 2 << 2 << 1 << 0b11010100;
    QTest::newRow("rule 1 keeps the others") << 0xFF << 0 << 2 << 3 << 0 << 0xFC;
    QTest::newRow("rule 4, the top two bits") << 0x40 << 3 << 2 << 1 << 2 << 0x80;
    QTest::newRow("two-way of rule 2, one bit") << 0b0101 << 1 << 1 << 0 << 1 << 0b0111;
    // 7 is masked to two bits, giving 3, and shifted by 2 to 0b1100. Uncut, its third bit would
    // land in rule 3's field.
    QTest::newRow("a value wider than the field is cut to it") << 0 << 1 << 2 << 0 << 7 << 0b1100;
}

void TestAnalysisRules::ruleFields()
{
    QFETCH(int, bits);
    QFETCH(int, rule);
    QFETCH(int, width);
    QFETCH(int, value);
    // QTEST fetches the expected value from the named column itself, so field and after need no
    // QFETCH.
    QTEST(AnalysisRules::ruleField(bits, rule, width), "field");
    QTEST(AnalysisRules::withRuleField(bits, rule, value, width), "after");
}

void TestAnalysisRules::listsOffered_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("follows");
    QTest::addColumn<bool>("typeList");
    QTest::addColumn<bool>("fieldList");
    QTest::newRow("off: nothing") << false << 0 << true << false << false;
    QTest::newRow("on, type 0") << true << 0 << true << true << true;
    // Type 1 loses the field list only while follows is true; the next row keeps it with follows
    // false.
    QTest::newRow("on, type 1: no direction") << true << 1 << true << true << false;
    QTest::newRow("on, a field for every type") << true << 1 << false << true << true;
}

void TestAnalysisRules::listsOffered()
{
    QFETCH(bool, on);
    QFETCH(int, type);
    QFETCH(bool, follows);
    const AnalysisRules::Offered offered = AnalysisRules::listsOffered(on, type, follows);
    QTEST(offered.type, "typeList");
    QTEST(offered.field, "fieldList");
}

void TestAnalysisRules::rulesThatCannotFire_data()
{
    QTest::addColumn<bool>("analysisOn");
    QTest::addColumn<int>("switches");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QVector<int>>("rules");
    QTest::newRow("every rule on is drawn") << true << 0b0101 << 0b0111 << QVector<int>{};
    QTest::newRow("rule 1 on, its area cleared") << true << 0b0001 << 0b0000 << QVector<int>{0};
    // 0b1011 without the drawn 0b0001 leaves 0b1010, so indexes 1 and 3 are expected, in ascending
    // order.
    QTest::newRow("rules 2 and 4 on without lines") << true << 0b1011 << 0b0001 << QVector<int>{1, 3};
    QTest::newRow("a drawn rule switched off is fine") << true << 0b0000 << 0b1111 << QVector<int>{};
    QTest::newRow("the analysis off: nothing fires anyway") << false << 0b1111 << 0 << QVector<int>{};
    QTest::newRow("bits above rule 4 are no rules") << true << 0xF0 << 0 << QVector<int>{};
}

void TestAnalysisRules::rulesThatCannotFire()
{
    QFETCH(bool, analysisOn);
    QFETCH(int, switches);
    QFETCH(int, drawn);
    QTEST(AnalysisRules::rulesThatCannotFire(analysisOn, switches, drawn), "rules");
}

QTEST_MAIN(TestAnalysisRules)
#include "tst_analysis_rules.moc"
