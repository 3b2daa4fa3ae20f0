// The log file viewer: files shown as written, in their own encoding, as
// plain text; a file it cannot read leaves the view alone.
#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <TQAppSettings.h>
#include <TqFileComboBox.h>
#include <Widget_Menu_OpenLog.h>
#include <ui_Widget_Menu_OpenLog.h>

#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// All tests share one temporary folder and one language file, and nothing is removed between them,
// so the files are told apart by name.
class TestOpenLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsInTheLogFolder();
    void showsFilesAsWritten_data();
    void showsFilesAsWritten();
    void unreadableFilesLeaveTheView_data();
    void unreadableFilesLeaveTheView();

private:
    // Returns the full path, or an empty string if the file could not be opened or was written
    // only in part. The file is closed on return, so the viewer finds all bytes on disk.
    QString fileWith(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

void TestOpenLog::initTestCase()
{
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    // The strings must be loaded before a test compares a label with LoadStringFromID. The path
    // depends on TQ_BUILD_DIR being set in the environment.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    TQAppSettings::instance()->fileLog.setValue(m_dir.filePath("logs"));
}

QString TestOpenLog::fileWith(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestOpenLog::startsInTheLogFolder()
{
    Widget_Menu_OpenLog viewer;
    // The folder is set in the settings, but no test creates it.
    QCOMPARE(viewer.form()->comboBox->currentDir(), m_dir.filePath("logs"));
    QCOMPARE(viewer.form()->label->text(), LoadStringFromID(1064));
    QVERIFY(viewer.form()->textEdit->toPlainText().isEmpty());
}

void TestOpenLog::showsFilesAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("UTF-8 Chinese") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD, log") << QString::fromUtf8("你好, log");
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xE6\x97\xA5\xE5\xBF\x97") << QString::fromUtf8("日志");
    // The same two characters as in the first row, in other bytes. C4 opens a two-byte sequence in
    // UTF-8, and E3 cannot continue it, so these bytes are not valid UTF-8.
    QTest::newRow("GBK") << QByteArray("\xC4\xE3\xBA\xC3") << QString::fromUtf8("你好");
    QTest::newRow("GBK among ASCII") << QByteArray("[Cam 1] \xC4\xE3\xBA\xC3\n") << QString::fromUtf8("[Cam 1] 你好\n");
    QTest::newRow("markup shown literally") << QByteArray("<b>x</b> &amp;") << QString("<b>x</b> &amp;");
    QTest::newRow("upper case kept") << QByteArray("Login ADMIN /Var/Log/ID-7F") << QString("Login ADMIN /Var/Log/ID-7F");
}

void TestOpenLog::showsFilesAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // The row's name becomes the file name, such as "GBK.log", so each row has its own file.
    const QString path = fileWith(QTest::currentDataTag() + QString(".log"), bytes);
    QVERIFY(!path.isEmpty());

    Widget_Menu_OpenLog viewer;
    QTextEdit* view = viewer.form()->textEdit;
    // The first item added to an empty combo becomes current by itself. Inserting the path before
    // it moves the placeholder to index 1, so setCurrentIndex(0) is a real change and is
    // signalled.
    viewer.form()->comboBox->addItem("placeholder");
    viewer.form()->comboBox->insertItem(0, path);
    viewer.form()->comboBox->setCurrentIndex(0);
    QCOMPARE(view->toPlainText(), shown);
    QCOMPARE(view->toHtml().contains("<b>x</b>"), false);
}

void TestOpenLog::unreadableFilesLeaveTheView_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("a folder") << "folder";
}

void TestOpenLog::unreadableFilesLeaveTheView()
{
    // "missing" matches neither condition below and stays a path where no file is made.
    QFETCH(QString, path);
    const QString shownFile = fileWith("shown.log", "first file");
    QString target = m_dir.filePath(path);
    if (path == "empty")
        target = fileWith("empty.log", QByteArray());
    if (path == "folder")
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));

    Widget_Menu_OpenLog viewer;
    TqFileComboBox* combo = viewer.form()->comboBox;
    combo->addItem(shownFile);
    // The first file must be on view before the switch, or an unchanged text would show nothing.
    QCOMPARE(viewer.form()->textEdit->toPlainText(), QString("first file"));
    combo->insertItem(0, target);
    combo->setCurrentIndex(0);
    QCOMPARE(viewer.form()->textEdit->toPlainText(), QString("first file"));
}

QTEST_MAIN(TestOpenLog)
#include "tst_openlog.moc"
