// What the SDKs write (recordings of the three formats, snapshots, the
// network trace) is readable by its owner only even in a program that keeps
// the usual umask 022; a file that exists keeps its mode.
#include "RecordFile/BaseRecordFile.h"
#include "OwnerOnlyFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "TQNetLog.h"
#include "TQPlay.h"
#include "Video/PictureSaver.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Each writer returns the mode of the file it wrote (a recording's while it
// is open: a recording without frames may be taken away at its close), or
// -1 when it could not write.
mode_t writeRecord(const QString& path)
{
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(QFile::encodeName(path).constData()));
    if (!file || file->Open(QFile::encodeName(path).constData(), false) != 0)
        return mode_t(-1);
    const mode_t mode = modeOf(path);
    file->Close();
    return mode;
}

mode_t writeSnapshot(const QString& path)
{
    std::vector<unsigned char> y(16 * 16, 0x80), u(8 * 8, 0x80), v(8 * 8, 0x80);
    __TQ_DEC_FRAME_S__ picture = {y.data(), u.data(), v.data(), 0, 16, 16, 16, 8};
    return tqplay::SaveImageWithoutLock(&picture, QFile::encodeName(path).constData()) ? modeOf(path) : mode_t(-1);
}

mode_t writeTrace(const QString& path)
{
    const QString ini = path + ".ini";
    QFile settings(ini);
    if (!settings.open(QIODevice::WriteOnly))
        return mode_t(-1);
    settings.write(QString("[TQNetLogConig]\ngEnableNetErr=true\nlog_path=%1\n").arg(path).toUtf8());
    settings.close();
    const bool opened = tqnet::TQNetLog::Configure(ini.toStdString());
    tqnet::TQNetLog::Close();
    return opened ? modeOf(path) : mode_t(-1);
}

} // namespace

using Writer = std::function<mode_t(const QString&)>;
Q_DECLARE_METATYPE(Writer)

class TestSdkFileModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_umask = ::umask(022); }
    void cleanupTestCase() { ::umask(m_umask); }

    void createdOwnerOnly_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QString>("name");
        QTest::newRow("private record") << Writer(writeRecord) << "a.rf";
        QTest::newRow("AVI record") << Writer(writeRecord) << "a.avi";
        QTest::newRow("MP4 record") << Writer(writeRecord) << "a.mp4";
        QTest::newRow("snapshot") << Writer(writeSnapshot) << "a.png";
        QTest::newRow("network trace") << Writer(writeTrace) << "trace.log";
    }

    void createdOwnerOnly()
    {
        QFETCH(Writer, write);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(write(path), mode_t(0600));

        // Written again over a file the user made readable: left as it is.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QCOMPARE(write(path), mode_t(0640));
    }

    void openModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("after"); // the file's bytes after writing "new"
        QTest::newRow("w truncates") << "w" << QByteArray("new");
        QTest::newRow("wb+ truncates") << "wb+" << QByteArray("new");
        QTest::newRow("a appends") << "a" << QByteArray("oldnew");
        QTest::newRow("ab+ appends") << "ab+" << QByteArray("oldnew");
    }

    void openModes()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("f"));
        FILE* f = tqfile::openOwnerOnly(path.constData(), "w");
        QVERIFY(f);
        std::fputs("old", f);
        std::fclose(f);
        f = tqfile::openOwnerOnly(path.constData(), mode.toLatin1().constData());
        QVERIFY(f);
        std::fputs("new", f);
        std::fclose(f);
        QFile back(QString::fromLocal8Bit(path));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), after);
        QVERIFY(!tqfile::openOwnerOnly(dir.filePath("missing").toLocal8Bit().constData(), "rb"));
        QVERIFY(!tqfile::openOwnerOnly(path.constData(), "x"));
    }

private:
    mode_t m_umask = 0;
};

QTEST_GUILESS_MAIN(TestSdkFileModes)
#include "tst_sdk_file_modes.moc"
