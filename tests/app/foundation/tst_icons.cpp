// Every icon and resource picture the program names is compiled in.
#include "Model_IconProvider.h"
#include "SourceScan.h"

#include <QIcon>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

// Checks that icon paths built by Model_IconProvider, named in the program's sources or used in
// its style sheet exist in the compiled-in resources. Missing source icons are gathered and
// reported together, while the style sheet test stops at the first one.
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void paths();
    void everyReferencedIconExists();
    void styleSheetPicturesExist();
};

void TestIcons::paths()
{
    // A name gets folder and suffix added, while an alias only gets ":/icons/" in front.
    QCOMPARE(Model_IconProvider::GetByName("add"), QString(":/icons/res/gray1/add.png"));
    QCOMPARE(Model_IconProvider::GetByAlias("res/gray/channel.png"), QString(":/icons/res/gray/channel.png"));
    QImageReader reader(Model_IconProvider::GetByName("add"));
    QCOMPARE(reader.format(), QByteArray("png"));
    QVERIFY(!reader.read().isNull());
}

void TestIcons::everyReferencedIconExists()
{
    // The forms by which the code names an icon: by name, by alias, or by its
    // resource path.
    const QRegularExpression byName(QStringLiteral(R"re(GetByName\s*\(\s*"([^"]+)"\s*\))re"));
    // The "re" delimiter is needed because the pattern itself contains )", which would end a plain
    // raw string.
    const QRegularExpression byAlias(QStringLiteral(R"re(GetByAlias\s*\(\s*"([^"]+)"\s*\))re"));
    // The colon is left out of the capture, so the check below puts it back.
    const QRegularExpression byPath(QStringLiteral(R"re(":(/icons/[A-Za-z0-9_./-]+)")re"));
    QStringList missing;
    int references = 0;
    auto check = [&](const QRegularExpression& re, const std::function<QString(const QString&)>& toPath) {
        scanAppSources(re, [&](const QString& name, const QString& file) {
            ++references;
            if (!QFile::exists(toPath(name)))
                missing << toPath(name) + " (" + file + ")";
        });
    };
    check(byName, [](const QString& n) { return Model_IconProvider::GetByName(n); });
    check(byAlias, [](const QString& a) { return Model_IconProvider::GetByAlias(a); });
    check(byPath, [](const QString& p) { return ":" + p; });
    // A scan that matched nothing would leave the list empty and pass unnoticed.
    QVERIFY(references > 0);
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable("add to resources/icons/icons.tsv: " + missing.join(", ")));
}

void TestIcons::styleSheetPicturesExist()
{
    QFile qss(":/qss/res/gray1/Quorbel_gray1.qss");
    QVERIFY(qss.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(qss.readAll());
    QVERIFY(sheet.contains("dialog_base"));
    // Quotes are optional; a url() without a leading colon is no resource path and is skipped.
    const QRegularExpression url(QStringLiteral(R"re(url\(\s*"?(:[^")]+)"?\s*\))re"));
    auto m = url.globalMatch(sheet);
    while (m.hasNext()) {
        const QString resource = m.next().captured(1);
        QVERIFY2(QFile::exists(resource), qPrintable(resource));
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
