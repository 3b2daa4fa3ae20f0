// The log backup file: the bytes written, what is read back from documents
// of other shapes, a round trip through the page's Backup and View Backup,
// the save dialog's name, and a write that fails.
#include "LogPageEnv.h"

#include <Dialog_Base.h>
#include <LogBackupFile.h>
#include <TQLogWriter.h>
#include <TQLogsModel.h>
#include <Widget_Log.h>
#include <ui_Widget_Log.h>

#include <QFileDialog>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Checks the log backup on two levels: LogBackupFile turning records into XML bytes and back, and
// the log page with its Backup and View Backup, called directly or clicked. Records are built from
// six texts in a fixed order, time, content, user, group, device, channel, and compared as one
// line joined with '|'. A click opens a modal file dialog that blocks the test, so its answer is
// queued beforehand. init() gives each test a fresh environment with admin logged in and a new
// folder; cleanup() removes the toasts, which the tests read to see what the operator was told.
TQLogRow record(const QStringList& six)
{
    TQLogRow r;
    r.happenTime = six.value(0);
    r.content = six.value(1);
    r.userName = six.value(2);
    r.groupName = six.value(3);
    r.groupDeviceName = six.value(4);
    r.groupChannelName = six.value(5);
    return r;
}

// Uses the order of record(), so kPlain.join('|') equals the line of record(kPlain). Six fields
// make five bars: a record with only the content "x" reads "|x||||".
QString line(const TQLogRow& r)
{
    return QStringList{r.happenTime, r.content, r.userName, r.groupName, r.groupDeviceName, r.groupChannelName}
        .join('|');
}

QStringList linesOf(const TQLogRows& rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << line(rows.at(r));
    return out;
}

QStringList linesOf(const TQLogsModel* model)
{
    return linesOf(model->rows());
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure, since the number of bytes written has to match.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Answers the next file dialog of the page inside its frame: chooses the
// path and accepts, or cancels for an empty path. The folder it opened in
// goes into folder.
void answerFileDialog(QObject* context, const QString& path, QString* title, QString* folder = nullptr)
{
    // Must be called before the click that opens the dialog: the click returns only when the
    // dialog closes, and the timer fires in the dialog's own event loop. title and folder are
    // written from there, so they must live until the click returns.
    QTimer::singleShot(0, context, [=] {
        // The timer may fire before the dialog is up, so this keeps events running until a modal
        // window exists.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
        QVERIFY(frame);
        *title = frame->windowTitle();
        auto* files = frame->findChild<QFileDialog*>();
        QVERIFY(files);
        // Read before selectFile, which moves the dialog to the folder of an absolute path.
        if (folder)
            *folder = files->directory().absolutePath();
        if (path.isEmpty()) {
            QMetaObject::invokeMethod(files, "reject");
            return;
        }
        files->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
}

// Holds the characters that XML has to escape, non-Latin text and an empty field in the middle;
// kPlain ends with an empty field.
const QStringList kSpecial{"2026-03-10 08:00:00", "a < b & \"c\" > d", "管理员", "", "NVR-A", "Cam 1"};
const QStringList kPlain{"2026-03-11 09:30:00", "Start preview", "admin", "Lobby", "NVR-B", ""};

} // namespace

class TestLogBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writesTheExactBytes_data();
    void writesTheExactBytes();
    void readsDocumentsOfOtherShapes_data();
    void readsDocumentsOfOtherShapes();
    void readsNoExternalEntity();
    void backupRoundTripsThroughViewBackup();
    void viewBackupKeepsOrEmptiesTheTable_data();
    void viewBackupKeepsOrEmptiesTheTable();
    void saveDialogNameGetsTheSuffix_data();
    void saveDialogNameGetsTheSuffix();
    void failedWriteKeepsTheOldFile();
    void uncreatableFileIsReported();

private:
    std::unique_ptr<LogPageEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLogBackup::initTestCase()
{
    *GlobalArg::programName() = "TQCMS";
    TQLogWriter::instance()->flushAndStop();
}

// The order matters: the login looks the user up in the database and the users model that
// LogPageEnv sets up. Replacing m_dir also deletes the folder of the test before.
void TestLogBackup::init()
{
    m_env = std::make_unique<LogPageEnv>();
    QVERIFY(LogPageEnv::login("admin"));
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestLogBackup::cleanup()
{
    // Toasts are top-level windows of their own, and toasts() goes through all of these; one left
    // over would show up in the next test's comparison.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Widget_Popup*>(w))
            delete w;
    m_env.reset();
}

void TestLogBackup::writesTheExactBytes_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QByteArray>("bytes");

    // The exact form counts, down to four spaces per level and the blanks around '=' in the
    // declaration. Quotes in text become &quot;, the three Chinese characters nine UTF-8 bytes,
    // and an empty field is written as an opening and a closing tag, not as one short tag.
    QTest::newRow("two rows") << QList<QStringList>{kSpecial, kPlain}
                              << QByteArray("<?xml version = '1.0' encoding='UTF-8'?>\n"
                                            "<Logs>\n"
                                            "    <Log>\n"
                                            "        <HappenTime>2026-03-10 08:00:00</HappenTime>\n"
                                            "        <Content>a &lt; b &amp; &quot;c&quot; &gt; d</Content>\n"
                                            "        <UserName>\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98</UserName>\n"
                                            "        <GroupName></GroupName>\n"
                                            "        <GroupDeviceName>NVR-A</GroupDeviceName>\n"
                                            "        <GroupChannelName>Cam 1</GroupChannelName>\n"
                                            "    </Log>\n"
                                            "    <Log>\n"
                                            "        <HappenTime>2026-03-11 09:30:00</HappenTime>\n"
                                            "        <Content>Start preview</Content>\n"
                                            "        <UserName>admin</UserName>\n"
                                            "        <GroupName>Lobby</GroupName>\n"
                                            "        <GroupDeviceName>NVR-B</GroupDeviceName>\n"
                                            "        <GroupChannelName></GroupChannelName>\n"
                                            "    </Log>\n"
                                            "</Logs>\n");
    // Without records the root shrinks to the short tag, yet the result is still a complete
    // document.
    QTest::newRow("no rows") << QList<QStringList>{}
                             << QByteArray("<?xml version = '1.0' encoding='UTF-8'?>\n<Logs/>\n");
}

void TestLogBackup::writesTheExactBytes()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QByteArray, bytes);
    TQLogRows records;
    for (const QStringList& r : rows)
        records.append(record(r));
    QCOMPARE(LogBackupFile::write(records), bytes);
}

// "-" stands for a document that cannot be read at all.
void TestLogBackup::readsDocumentsOfOtherShapes_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("rows");

    // Fields are found by element name and not by position: the values arrive as c, x, t, d, u, g
    // and end up as t|x|u|g|d|c.
    QTest::newRow("children in another order")
        << QByteArray("<Logs><Log><GroupChannelName>c</GroupChannelName><Content>x</Content>"
                      "<HappenTime>t</HappenTime><GroupDeviceName>d</GroupDeviceName><UserName>u</UserName>"
                      "<GroupName>g</GroupName></Log></Logs>")
        << QStringList{"t|x|u|g|d|c"};
    // Names are case-sensitive, so the lower-case content does not overwrite "x". An empty Log
    // still counts as a record, with six empty fields.
    QTest::newRow("unknown and missing children")
        << QByteArray("<Logs><Log><Extra>e</Extra><Content>x</Content><content>lower</content></Log>"
                      "<Log/></Logs>")
        << QStringList{"|x||||", "|||||"};
    QTest::newRow("a later value replaces an earlier one")
        << QByteArray("<Logs><Log><UserName>first</UserName><UserName>second</UserName></Log></Logs>")
        << QStringList{"||second|||"};
    // The text is gathered through all levels in document order: a, b, c, d.
    QTest::newRow("complete text of nested elements")
        << QByteArray("<Logs><Log><Content>a<b>b<i>c</i></b>d</Content></Log></Logs>") << QStringList{"|abcd||||"};
    QTest::newRow("comments, text and instructions between rows")
        << QByteArray("<?xml version='1.0'?><Logs>\n  <!-- c --><?pi x?>text<Log><Content>1</Content></Log>"
                      "<Log><Content>2</Content></Log></Logs>")
        << QStringList{"|1||||", "|2||||"};
    // Reading stops at Note, so the second Log is lost, but the document still counts as read,
    // with the rows found so far.
    QTest::newRow("a foreign element ends the rows")
        << QByteArray("<Logs><Log><Content>1</Content></Log><Note/><Log><Content>2</Content></Log></Logs>")
        << QStringList{"|1||||"};
    QTest::newRow("escaped and character data")
        << QByteArray("<Logs><Log><Content>&lt;b&gt;&amp;&quot;<![CDATA[<raw>]]></Content></Log></Logs>")
        << QStringList{"|<b>&\"<raw>||||"};
    QTest::newRow("empty root") << QByteArray("<?xml version='1.0' encoding='UTF-8'?><Logs/>") << QStringList{};
    // Another root name is no error: the result is a list without rows, which differs from "-".
    QTest::newRow("root differing in case")
        << QByteArray("<logs><Log><Content>1</Content></Log></logs>") << QStringList{};
    QTest::newRow("malformed") << QByteArray("<Logs><Log><Content>1</Content></Log>") << QStringList{"-"};
    // The root alone would already mean no rows, but the unclosed Log below it makes the whole
    // document unreadable, so the rest is parsed as well.
    QTest::newRow("malformed with another root") << QByteArray("<logs><Log></logs>") << QStringList{"-"};
    QTest::newRow("not XML") << QByteArray("plain text") << QStringList{"-"};
    QTest::newRow("empty file") << QByteArray() << QStringList{"-"};
}

void TestLogBackup::readsDocumentsOfOtherShapes()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, rows);
    const std::optional<TQLogRows> read = LogBackupFile::read(document);
    // Unreadable means no value at all, as opposed to an empty list. The return keeps the lines
    // below from dereferencing an empty optional.
    if (rows == QStringList{"-"}) {
        QVERIFY(!read);
        return;
    }
    QVERIFY(read);
    QCOMPARE(linesOf(*read), rows);
}

// A backup file names no outside file whose text would be pulled in.
void TestLogBackup::readsNoExternalEntity()
{
    // The file really exists, so the entity in the document has something it could resolve to.
    const QString secret = m_dir->filePath("secret.txt");
    QVERIFY(writeFile(secret, "the secret"));
    const QByteArray document = "<?xml version='1.0'?><!DOCTYPE Logs [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() +
                                "\">]><Logs><Log><Content>&x;</Content></Log></Logs>";
    const std::optional<TQLogRows> read = LogBackupFile::read(document);
    // Two outcomes are accepted: the document is refused, or it is read without the file's text in
    // any record.
    if (read) {
        for (qsizetype r = 0; r < read->size(); ++r)
            QVERIFY(!read->text(r, TQLogRows::Content).contains("secret"));
    }
}

void TestLogBackup::backupRoundTripsThroughViewBackup()
{
    Widget_Log page;
    const QStringList chinese{"2026-03-12 00:00:00", "报警输入", "", "大厅", "", "通道 1"};
    page.logsModel()->resetLogModel({record(kSpecial), record(kPlain), record(chinese)});
    // Taken before the backup, as the model's content is replaced further down.
    const QStringList shown = linesOf(page.logsModel());
    const QString path = m_dir->filePath("round.xml");
    QVERIFY(page.backupTo(path));
    // The operator learns where the backup went.
    QCOMPARE(LogPageEnv::toasts(), QStringList{LoadStringFromID(4312).arg(path)});

    // Puts one different row in the table, so the three rows seen afterwards can only have come
    // from the file.
    page.logsModel()->resetLogModel({record(kPlain)});
    QVERIFY(page.viewBackup(path));
    QCOMPARE(linesOf(page.logsModel()), shown);
    // Row numbers are not part of the backup; the model counts them anew from 1.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(page.logsModel()->index(row, 0).data().toInt(), row + 1);
}

void TestLogBackup::viewBackupKeepsOrEmptiesTheTable_data()
{
    QTest::addColumn<QByteArray>("document"); // "missing": no such file
    // The value viewBackup has to return: whether the document could be read, not whether it held
    // any rows.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("rows");

    // The table starts with kPlain, so a failed reading must leave exactly this line.
    const QString before = kPlain.join('|');
    QTest::newRow("malformed XML keeps the rows") << QByteArray("<Logs><Log>") << false << QStringList{before};
    QTest::newRow("a missing file keeps the rows") << QByteArray("missing") << false << QStringList{before};
    // Well-formed with another root counts as read and yields no rows, so unlike a malformed file
    // it clears the table.
    QTest::newRow("root logs empties the table") << QByteArray("<logs/>") << true << QStringList{};
    QTest::newRow("rows replace the rows")
        << QByteArray("<Logs><Log><Content>new</Content></Log></Logs>") << true << QStringList{"|new||||"};
}

void TestLogBackup::viewBackupKeepsOrEmptiesTheTable()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, read);
    QFETCH(QStringList, rows);

    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    // A search that found rows enables Backup; viewing a file leaves it so.
    ui->m_pBtnBackup->setEnabled(true);
    page.logsModel()->resetLogModel({record(kPlain)});
    const QString path = m_dir->filePath("view.xml");
    if (document == "missing") {
        // The open dialog offers existing files only; one may vanish after.
        QVERIFY(!page.viewBackup(path));
    } else {
        QVERIFY(writeFile(path, document));
        QString title;
        // The click takes the way through the dialog but returns nothing. The direct call below
        // reads the same file again for its return value; the rows are replaced, not added, so
        // reading twice does not change the outcome.
        answerFileDialog(&page, path, &title);
        QTest::mouseClick(ui->m_pBtnImport, Qt::LeftButton);
        QCOMPARE(title, LoadStringFromID(1028));
        QCOMPARE(page.viewBackup(path), read);
    }
    QCOMPARE(linesOf(page.logsModel()), rows);
    QVERIFY(ui->m_pBtnBackup->isEnabled());
    // Holds for the failing cases too: viewing a file raises no toast, whatever became of it.
    QVERIFY(LogPageEnv::toasts().isEmpty());
}

void TestLogBackup::saveDialogNameGetsTheSuffix_data()
{
    QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("written");

    QTest::newRow("without suffix") << "logs" << "logs.xml";
    // The suffix is added without looking at the name, so "a.xml" becomes "a.xml.xml".
    QTest::newRow("with the suffix") << "a.xml" << "a.xml.xml";
    QTest::newRow("cancelled") << "" << "";
}

void TestLogBackup::saveDialogNameGetsTheSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    Widget_Log page;
    Ui::Widget_Log* ui = page.form();
    page.logsModel()->resetLogModel({record(kPlain)});
    ui->m_pBtnBackup->setEnabled(true);
    const QString backups = "SELECT COUNT(*) FROM TOperationLog WHERE LogType = 15";

    QString title;
    QString folder;
    // The empty path is passed as such, because joined with the folder it would no longer be empty
    // and the dialog would not be cancelled.
    answerFileDialog(&page, chosen.isEmpty() ? QString() : m_dir->filePath(chosen), &title, &folder);
    QTest::mouseClick(ui->m_pBtnBackup, Qt::LeftButton);
    QCOMPARE(title, LoadStringFromID(1028));
    // Backups are the operator's files: the dialog starts at home, not in
    // the program's folder.
    QCOMPARE(folder, QDir::homePath());
    // The toast names the file actually written, suffix included; a cancelled dialog raises none.
    QCOMPARE(LogPageEnv::toasts(), written.isEmpty() ? QStringList()
                                                     : QStringList{LoadStringFromID(4312).arg(m_dir->filePath(written))});

    // The whole folder is listed, so a second file under the name without suffix would be noticed
    // as well.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) {
        const std::optional<TQLogRows> rows = LogBackupFile::read(readFile(m_dir->filePath(written)));
        QVERIFY(rows);
        QCOMPARE(linesOf(*rows), QStringList{kPlain.join('|')});
    }
    // A backup written leaves its row in the operation log.
    QCOMPARE(m_env->db.column(backups).value(0).toInt(), written.isEmpty() ? 0 : 1);
}

// The disk fills while the backup is written (a file size limit here): the
// backup of the day before stays whole.
void TestLogBackup::failedWriteKeepsTheOldFile()
{
    const QString path = m_dir->filePath("day.xml");
    const QByteArray old = "<?xml version = '1.0' encoding='UTF-8'?>\n<Logs/>\n";
    QVERIFY(writeFile(path, old));

    Widget_Log page;
    TQLogRows many;
    // Each of these records takes 282 bytes in the file, so 50 make about 14,000, far beyond the
    // limit of 512 set below.
    for (int i = 0; i < 50; ++i)
        many.append(record(kPlain));
    page.logsModel()->resetLogModel(many);

    struct rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
    // backupTo can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again.
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = page.backupTo(path);
    // Limit and handler apply to the whole process and are restored before the first check,
    // because a failing QVERIFY leaves the function at once.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QCOMPARE(readFile(path), old);
    // Nothing else may lie in the folder either, such as a half-written file under another name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"day.xml"});
    QCOMPARE(LogPageEnv::toasts(), QStringList{LoadStringFromID(1029)});
}

void TestLogBackup::uncreatableFileIsReported()
{
    Widget_Log page;
    page.logsModel()->resetLogModel({record(kPlain)});
    // backupTo does not create missing folders; the operator gets the same message as for a write
    // that fails midway.
    QVERIFY(!page.backupTo(m_dir->filePath("no-such-folder/a.xml")));
    QCOMPARE(LogPageEnv::toasts(), QStringList{LoadStringFromID(1029)});
}

QTEST_MAIN(TestLogBackup)
#include "tst_logbackup.moc"
