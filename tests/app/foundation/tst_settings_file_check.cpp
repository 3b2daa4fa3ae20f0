// The start-up's look at the settings file: one written by the settings
// object reads as whole; empty, cut and garbled ones are told apart, and
// the check changes nothing.
#include <SettingsFileCheck.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives a null array, which compares equal to an empty one; files()
// therefore checks existence separately.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettingsFileCheck : public QObject
{
    Q_OBJECT
private slots:
    void files_data();
    void files();
    void notice();

private:
    QTemporaryDir m_dir;
};

void TestSettingsFileCheck::files_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<int>("problem");

    const QString written = m_dir.filePath(QStringLiteral("written.ini"));
    {
        // The block ends the object's life before bytesOf reads: QSettings writes pending values
        // to disk when it is destroyed.
        QSettings s(written, QSettings::IniFormat);
        s.setValue(QStringLiteral("function-customize/company_name"), QStringLiteral("quorbel"));
        s.setValue(QStringLiteral("gen/autolive"), true);
        s.setValue(QStringLiteral("file/picture"), QStringLiteral("/home/op/TQCMS/picture"));
    }
    const QByteArray good = bytesOf(written);
    QVERIFY(good.endsWith('\n'));

    QTest::newRow("none yet") << QByteArray() << int(SettingsFileCheck::None);
    QTest::newRow("written by the settings object") << good << int(SettingsFileCheck::None);
    // Empty but not null, so files() creates a file of zero bytes; the null array of the first row
    // means no file at all.
    QTest::newRow("empty") << QByteArray("") << int(SettingsFileCheck::Empty);
    QTest::newRow("blank lines") << QByteArray("\n  \n\n") << int(SettingsFileCheck::Empty);
    // Takes off the final newline and the four characters before it.
    QTest::newRow("cut inside a value") << good.left(good.size() - 5) << int(SettingsFileCheck::CutShort);
    // Keeps three characters from the bracket on, so the file ends in "[ge" with the section name
    // unclosed.
    QTest::newRow("cut inside a section name") << good.left(good.indexOf("[gen") + 3)
                                               << int(SettingsFileCheck::CutShort);
    // The newline at the end keeps this from looking like a cut file by its last byte; only the
    // 4096 zero bytes in the middle give it away.
    QTest::newRow("a block never written") << good.left(30) + QByteArray(4096, '\0') + "\n"
                                           << int(SettingsFileCheck::Garbled);
}

void TestSettingsFileCheck::files()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    // The row's name becomes the file name, so no row finds a file left by another.
    const QString path = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentDataTag()));
    if (!bytes.isNull()) {
        // Goes out of scope before the check, which closes the file and flushes what was written.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QCOMPARE(int(SettingsFileCheck::check(path)), problem);
    // The check must not create a missing file either.
    QCOMPARE(QFile::exists(path), !bytes.isNull());
    if (!bytes.isNull())
        QCOMPARE(bytesOf(path), bytes);
}

void TestSettingsFileCheck::notice()
{
    // Every fault is named with the file; a sound file has nothing to say.
    QCOMPARE(SettingsFileCheck::noticeFor("/opt/tq/tqcms.ini", SettingsFileCheck::None), QString());
    // Collects the texts so that no two faults can share one. Unreadable is covered only here, as
    // files() has no row for it.
    QStringList seen;
    for (auto p : {SettingsFileCheck::Unreadable, SettingsFileCheck::Empty, SettingsFileCheck::CutShort,
                   SettingsFileCheck::Garbled}) {
        const QString text = SettingsFileCheck::noticeFor("/opt/tq/tqcms.ini", p);
        QVERIFY2(text.contains("/opt/tq/tqcms.ini"), qPrintable(text));
        QVERIFY(!seen.contains(text));
        seen << text;
    }
}

QTEST_GUILESS_MAIN(TestSettingsFileCheck)
#include "tst_settings_file_check.moc"
