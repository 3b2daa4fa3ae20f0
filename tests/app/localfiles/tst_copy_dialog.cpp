// The copy and conversion dialog as the file-management page runs it: in
// its frame, modally, until it closes by itself. Copies are checked on real
// files; conversions through the adapter with ffmpeg as the oracle.
#include "LocalFilesTestEnv.h"

#include <Dialog_Base.h>
#include <ProgressDialog.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

struct Run
{
    QStringList messages; // as each copy is handed to the worker
    QList<int> bars;      // the bar's values, in order
    int code = 0;
};

// Runs the dialog as the page does; `onCopy` is called as each copy is
// handed to the worker (with the copy's number, from 1), `onBar` at each
// value of the bar.
Run runDialog(const QStringList& files, const QString& target,
              const std::function<void(ProgressDialog*, int)>& onCopy = {},
              const std::function<void(ProgressDialog*, int)>& onBar = {})
{
    Run run;
    auto* dialog = new ProgressDialog(files, target);
    dialog->setObjectName("fileCopyDialog");
    int copies = 0;
    QObject::connect(dialog, &ProgressDialog::addCopyFile, dialog, [&] {
        run.messages << dialog->messageLabel()->text();
        run.bars << dialog->progressBar()->value();
        if (onCopy)
            onCopy(dialog, ++copies);
    });
    QObject::connect(dialog->progressBar(), &QProgressBar::valueChanged, dialog, [&](int v) {
        if (dialog->progressBar()->maximum() == 100)
            run.bars << v;
        if (onBar)
            onBar(dialog, v);
    });
    Dialog_Base frame(dialog, LoadStringFromID(111));
    frame.setCloseEnabled(false);
    dialog->startCopy();
    run.code = frame.exec();
    return run;
}

} // namespace

class TstCopyDialog : public QObject
{
    Q_OBJECT
private slots:
    void init() { LocalFilesTestEnv::closeToasts(); }
    void conversionChoice_data();
    void conversionChoice();
    void severalFilesIntoAFolder();
    void cancelDuringTheSecondOfFive();
    void failuresAreCountedOnce();
    void oneFileToAPath();
    void privateRecordingToAvi();
    void cancelStopsAConversion();
    void aConversionThatCannotStart();

private:
    LocalFilesTestEnv env;
};

void TstCopyDialog::conversionChoice_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("converts");
    QTest::newRow(".rf as .avi") << "/d/a.rf" << "/e/a.avi" << true;
    QTest::newRow(".rf as .mp4") << "/d/a.rf" << "/e/a.mp4" << true;
    QTest::newRow(".avi as .rf") << "/d/a.avi" << "/e/a.rf" << true;
    QTest::newRow(".avi as .avi") << "/d/a.avi" << "/e/b.avi" << false;
    QTest::newRow(".rf as .rf") << "/d/a.rf" << "/e/b.rf" << false;
    QTest::newRow(".mp4 as .avi") << "/d/a.mp4" << "/e/a.avi" << false;
    QTest::newRow("mp4 from x.rf.d as .avi") << "/d/x.rf.d/a.mp4" << "/e/a.avi" << false;
    QTest::newRow("mp4 from x.avi.d as .rf") << "/d/x.avi.d/a.mp4" << "/e/a.rf" << false;
    QTest::newRow("a picture as .avi") << "/d/a.png" << "/e/a.avi" << false;
}

void TstCopyDialog::conversionChoice()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, converts);
    QCOMPARE(ProgressDialog::needsConversion(source, target), converts);
}

void TstCopyDialog::severalFilesIntoAFolder()
{
    const QString from = env.home() + "/several";
    const QString to = env.home() + "/several-out";
    QDir().mkpath(to);
    QStringList files;
    for (int i = 1; i <= 3; ++i) {
        files << QString("%1/f%2.png").arg(from).arg(i);
        QVERIFY(LocalFilesTestEnv::writeFile(files.last(), QByteArray(1000 * i, char('a' + i))));
    }
    const Run run = runDialog(files, to);
    QCOMPARE(run.messages, (QStringList{LoadStringFromID(429).arg(1).arg(3) + "f1.png",
                                        LoadStringFromID(429).arg(2).arg(3) + "f2.png",
                                        LoadStringFromID(429).arg(3).arg(3) + "f3.png"}));
    QCOMPARE(run.bars, (QList<int>{0, 1, 2}));
    for (const QString& f : files)
        QCOMPARE(LocalFilesTestEnv::readFile(to + "/" + QFileInfo(f).fileName()), LocalFilesTestEnv::readFile(f));
    QVERIFY(LocalFilesTestEnv::toasts().isEmpty());
}

void TstCopyDialog::cancelDuringTheSecondOfFive()
{
    const QString from = env.home() + "/five";
    const QString to = env.home() + "/five-out";
    QDir().mkpath(to);
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << QString("%1/f%2.jpg").arg(from).arg(i);
        QVERIFY(LocalFilesTestEnv::writeFile(files.last(), QByteArray(64 * 1024, char('0' + i))));
    }
    const Run run = runDialog(files, to, [](ProgressDialog* d, int copy) {
        if (copy == 2)
            d->cancelButton()->click();
    });
    QCOMPARE(run.messages.size(), 2);
    QVERIFY(QFile::exists(to + "/f1.jpg"));
    QCOMPARE(LocalFilesTestEnv::readFile(to + "/f2.jpg"), LocalFilesTestEnv::readFile(files[1]));
    for (int i = 3; i <= 5; ++i)
        QVERIFY(!QFile::exists(QString("%1/f%2.jpg").arg(to).arg(i)));
}

void TstCopyDialog::failuresAreCountedOnce()
{
    // An existing destination stays as it was, a missing source is skipped;
    // the others are copied and one toast tells how many failed.
    const QString from = env.home() + "/fail";
    const QString to = env.home() + "/fail-out";
    QStringList files;
    for (int i = 1; i <= 4; ++i)
        files << QString("%1/f%2.png").arg(from).arg(i);
    QVERIFY(LocalFilesTestEnv::writeFile(files[0], "one"));
    QVERIFY(LocalFilesTestEnv::writeFile(files[1], "two"));
    QVERIFY(LocalFilesTestEnv::writeFile(files[3], "four"));
    QVERIFY(LocalFilesTestEnv::writeFile(to + "/f2.png", "kept"));
    runDialog(files, to);
    QCOMPARE(LocalFilesTestEnv::readFile(to + "/f1.png"), QByteArray("one"));
    QCOMPARE(LocalFilesTestEnv::readFile(to + "/f2.png"), QByteArray("kept"));
    QVERIFY(!QFile::exists(to + "/f3.png"));
    QCOMPARE(LocalFilesTestEnv::readFile(to + "/f4.png"), QByteArray("four"));
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(4301).arg(2).arg(4)});

}

void TstCopyDialog::oneFileToAPath()
{
    // One .avi saved as .avi is copied, not converted; the same for an MP4
    // from a folder whose name holds ".rf".
    const QString avi = env.home() + "/one/a.avi";
    QVERIFY(LocalFilesTestEnv::writeRecord(avi, "h264_cif.264", 25));
    const QString mp4 = env.home() + "/one/x.rf.d/b.mp4";
    QVERIFY(LocalFilesTestEnv::writeRecord(mp4, "h264_cif.264", 25));
    for (const auto& [source, target] : {std::pair{avi, env.home() + "/one-out/copy.avi"},
                                         std::pair{mp4, env.home() + "/one-out/b.avi"}}) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        const Run run = runDialog({source}, target);
        QCOMPARE(run.messages, QStringList{LoadStringFromID(428) + QFileInfo(target).fileName()});
        QCOMPARE(LocalFilesTestEnv::readFile(target), LocalFilesTestEnv::readFile(source));
    }
}

void TstCopyDialog::privateRecordingToAvi()
{
    const QString rf = env.home() + "/conv/a.rf";
    QVERIFY(LocalFilesTestEnv::writeRecord(rf));
    const QString avi = env.home() + "/conv-out/a.avi";
    QDir().mkpath(QFileInfo(avi).absolutePath());
    const Run run = runDialog({rf}, avi);
    QCOMPARE(run.bars, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    QVERIFY(run.messages.isEmpty()); // no copy was handed to the worker
    const auto clip = tqtest::ReadFrameMd5(tqtest::FixturePath("h264_cif.264.framemd5"));
    QVERIFY(!clip.empty());
    QCOMPARE(LocalFilesTestEnv::decodedPictures(avi), clip);
    QVERIFY(LocalFilesTestEnv::toasts().isEmpty());
}

void TstCopyDialog::cancelStopsAConversion()
{
    const QString rf = env.home() + "/conv2/a.rf";
    QVERIFY(LocalFilesTestEnv::writeRecord(rf, "h264_1080p.264"));
    const QString avi = env.home() + "/conv2-out/a.avi";
    QDir().mkpath(QFileInfo(avi).absolutePath());
    bool converting = false;
    runDialog({rf}, avi, {}, [&](ProgressDialog* d, int) {
        if (d->cancelButton()->isEnabled()) {
            converting = d->converting();
            d->cancelButton()->click();
        }
    });
    QVERIFY(converting);
    QVERIFY(!QFile::exists(avi));
}

void TstCopyDialog::aConversionThatCannotStart()
{
    // A source that cannot be read: the dialog names it as damaged and
    // closes.
    const QString avi = env.home() + "/conv3-out/a.avi";
    QDir().mkpath(QFileInfo(avi).absolutePath());
    QVERIFY(LocalFilesTestEnv::writeFile(env.home() + "/conv3/broken.rf", "not a record file"));
    runDialog({env.home() + "/conv3/broken.rf"}, avi);
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(4341).arg("broken.rf")});
    QVERIFY(!QFile::exists(avi));

    // A good recording whose target cannot be made: the conversion fails.
    LocalFilesTestEnv::closeToasts();
    const QString rf = env.home() + "/conv3/good.rf";
    QVERIFY(LocalFilesTestEnv::writeRecord(rf));
    const QString nowhere = env.home() + "/no-such-folder/a.avi";
    runDialog({rf}, nowhere);
    QCOMPARE(LocalFilesTestEnv::toasts(), QStringList{LoadStringFromID(4302)});
    QVERIFY(!QFile::exists(nowhere));
}

QTEST_MAIN(TstCopyDialog)
#include "tst_copy_dialog.moc"
