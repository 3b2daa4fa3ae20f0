// The language text table, the generated English file, and that every text
// number the program uses has a text.
#include "CXmlLanguage.h"
#include "SourceScan.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Most tests fill a CXmlLanguage of their own; processTableLifecycle() works on the table shared
// by the whole process.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void readXml_data();
    void readXml();
    void missingFileGivesEmptyTable();
    void processTableLifecycle();
    void englishFileKeepsCatalogueNumbers();
    void everyTextNumberUsedInCodeHasAText();

private:
    QString write(const QByteArray& content);
    QTemporaryDir m_dir;
    int m_files = 0;
};

// The counter gives every call a new name, lang0.xml, lang1.xml and so on, so no data row reads
// what another one wrote.
QString TestTexts::write(const QByteArray& content)
{
    const QString path = m_dir.path() + QString("/lang%1.xml").arg(m_files++);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    // The file is closed, and so written out, when f goes out of scope, before the caller opens
    // the path.
    return path;
}

void TestTexts::readXml_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("two texts") << QByteArray("<root><string>A</string><string>B</string></root>")
                               << QStringList{"A", "B"};
    // Numbers follow the order in the document, whatever the depth: A is 0, B is 1, C is 2.
    QTest::newRow("nested at different depths")
        << QByteArray("<r><g><string>A</string><h><string>B</string></h></g><string>C</string></r>")
        << QStringList{"A", "B", "C"};
    QTest::newRow("other letter case is no text")
        << QByteArray("<r><String>X</String><string>A</string></r>") << QStringList{"A"};
    // An empty element still takes a number. Otherwise all texts after it would move down by one.
    QTest::newRow("attributes ignored, entities resolved")
        << QByteArray("<r a='1'><string id='7'>a &amp; b</string><string/></r>") << QStringList{"a & b", ""};
    // The third text is never closed, so it does not count, while the two complete ones before it
    // stay.
    QTest::newRow("not well-formed stops reading")
        << QByteArray("<r><string>A</string><string>B</string><string>C</r>") << QStringList{"A", "B"};
    // The text with the element inside is dropped as a whole, and C after it is never reached.
    QTest::newRow("element inside a text stops reading")
        << QByteArray("<r><string>A</string><string>B<b>x</b></string><string>C</string></r>")
        << QStringList{"A"};
    QTest::newRow("UTF-8 and placeholders")
        << QByteArray("<?xml version='1.0' encoding='UTF-8'?><r><string>Kan\xc3\xa4l %1</string></r>")
        << QStringList{QString::fromUtf8("Kan\xc3\xa4l %1")};
}

void TestTexts::readXml()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, texts);
    CXmlLanguage table;
    table.ReadXml(write(xml));
    QCOMPARE(table.count, texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(table.LoadStringFromID(i), texts.at(i));
    // One past the end and a negative number both give an empty text.
    QCOMPARE(table.LoadStringFromID(texts.size()), QString());
    QCOMPARE(table.LoadStringFromID(-1), QString());
}

void TestTexts::missingFileGivesEmptyTable()
{
    CXmlLanguage table;
    table.ReadXml(m_dir.path() + "/absent.xml");
    QCOMPARE(table.count, 0);
    QCOMPARE(table.LoadStringFromID(0), QString());
}

void TestTexts::processTableLifecycle()
{
    // Holds only while nothing in this process has called InitXmlLanguage(), which this test alone
    // does.
    QCOMPARE(LoadStringFromID(0), QString());
    InitXmlLanguage(write("<r><string>A</string><string>B</string></r>"));
    QCOMPARE(LoadStringFromID(1), QString("B"));
    QCOMPARE(LoadStringFromID(2), QString());
    QCOMPARE(LoadedStringCount(), 2);
    UnInitXmlLanguage();
    QCOMPARE(LoadStringFromID(1), QString());
    // A second release with no table loaded must do no harm.
    UnInitXmlLanguage();
}

// Reads lines of a number, a tab and a text, in which a written "\n" stands for a line break. A
// file that cannot be opened gives an empty map, which the caller checks for.
static QMap<int, QString> readCatalogue()
{
    QMap<int, QString> texts;
    QFile f(QStringLiteral(TQ_SOURCE_DIR "/resources/Language/texts.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    while (!f.atEnd()) {
        // Takes off just the line feed, so spaces at the end of a text survive. This relies on
        // every line, the last included, ending in one.
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        const int tab = line.indexOf('\t');
        if (tab > 0)
            texts.insert(line.left(tab).toInt(), line.mid(tab + 1).replace("\\n", "\n"));
    }
    return texts;
}

// The generated file is found through an environment variable read at run time, so TQ_BUILD_DIR
// must be set for the tests that use it.
static QString englishFile()
{
    return qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml";
}

void TestTexts::englishFileKeepsCatalogueNumbers()
{
    const QMap<int, QString> catalogue = readCatalogue();
    QVERIFY(!catalogue.isEmpty());
    CXmlLanguage table;
    table.ReadXml(englishFile());
    // The map is sorted, so lastKey() is the highest number. Counting starts at 0, and gaps need
    // entries too: with the keys 0, 1 and 5 the file must hold 6 texts.
    QCOMPARE(table.count, catalogue.lastKey() + 1);
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
        QCOMPARE(table.LoadStringFromID(it.key()), it.value());
}

void TestTexts::everyTextNumberUsedInCodeHasAText()
{
    CXmlLanguage table;
    table.ReadXml(englishFile());
    // The call forms by which the program takes a text by number.
    const QRegularExpression use(QStringLiteral(R"(\bLoadStringFromID\s*\(\s*(\d+)\s*\))"));
    QStringList missing;
    int uses = 0;
    scanAppSources(use, [&](const QString& number, const QString& file) {
        ++uses;
        if (table.LoadStringFromID(number.toInt()).isEmpty())
            missing << QString("%1 (%2)").arg(number, file);
    });
    // If the scan found no call at all, the empty list of missing texts would prove nothing.
    QVERIFY(uses > 0);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(),
             qPrintable("no text in resources/Language/texts.tsv for: " + missing.join(", ")));
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
