// The file-management page's two heavy paths, side by side with a reference
// on the same input in one run:
// - a page of 40 thumbnails of 1080p PNG snapshots drawn by the browser, on
//   the first visit and cached, against QImageReader decoding the same files
//   at the cell size (goal: first visit at most 1.2 times the reference);
// - Save As of 20 files (1 GiB by default) by the copy dialog against cp(1)
//   of the same files (goal: at least 0.9 times cp's throughput), each
//   after sync(2), so that neither inherits the other's dirty pages, and
//   each ending with fsync(2) of every copy, so that the disk is timed and
//   not the page cache; every copy is checked whole.
// The sides take turns, R rounds, each giving a ratio; each goal is judged
// on the median of the rounds' ratios, inside the noise where their spread
// covers it.
//
//   bench_localfiles [--dir DIR] [--mib-per-file N] [--rounds R]
//
// Runs offscreen. DIR (default: a temporary folder) receives the inputs
// and the copies.
#include "BenchUtil.h"
#include "Rounds.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <ProgressDialog.h>
#include <TQPictureView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPictures = 40;
constexpr int kFiles = 20;

// Snapshots with detail everywhere, so that decoding is real work.
QStringList makePictures(const QString& dir)
{
    QStringList files;
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int i = 0; i < kPictures; ++i) {
        QPainter p(&image);
        for (int y = 0; y < 1080; y += 40)
            for (int x = 0; x < 1920; x += 40)
                p.fillRect(x, y, 40, 40, QColor::fromRgb(QRandomGenerator::global()->generate()));
        p.end();
        files << QDir(dir).filePath(QStringLiteral("Gate_CH1_2_7_9_20240305%1.png").arg(100000 + i));
        image.save(files.last());
    }
    return files;
}

QStringList makeFiles(const QString& dir, int mib)
{
    QStringList files;
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < kFiles; ++i) {
        files << QDir(dir).filePath(QStringLiteral("clip%1.rf").arg(i));
        QFile f(files.last());
        f.open(QIODevice::WriteOnly);
        for (int m = 0; m < mib; ++m) {
            for (int k = 0; k < block.size(); k += 4)
                *reinterpret_cast<quint32*>(block.data() + k) = QRandomGenerator::global()->generate();
            f.write(block);
        }
    }
    return files;
}

double thumbnailsByBrowser(const QStringList& files, bool cached)
{
    static TQPictureView* view = nullptr;
    if (!view || !cached) {
        delete view;
        view = new TQPictureView;
        // Eight columns and five rows: one page of 40.
        view->resize(9 + 8 * 195, 9 + 5 * 146);
        view->show();
        QCoreApplication::processEvents();
        view->addFiles(files);
    }
    QImage target(view->size(), QImage::Format_RGB32);
    const auto a = bench::Clock::now();
    view->render(&target);
    return bench::Seconds(a, bench::Clock::now());
}

double thumbnailsByReader(const QStringList& files)
{
    const auto a = bench::Clock::now();
    for (const QString& file : files) {
        QImageReader reader(file);
        reader.setScaledSize(QSize(186, 137));
        const QImage image = reader.read();
        if (image.isNull())
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
    }
    return bench::Seconds(a, bench::Clock::now());
}

// Flushes the copies of the files in target to the disk.
void syncCopies(const QStringList& files, const QString& target)
{
    for (const QString& file : files) {
        const QString copy = QDir(target).filePath(QFileInfo(file).fileName());
        if (!bench::SyncFile(copy.toStdString()))
            std::fprintf(stderr, "cannot flush %s\n", qPrintable(copy));
    }
}

// Whether target holds a whole copy of every file: a copy that stopped
// early would look fast.
bool copiedWhole(const QStringList& files, const QString& target)
{
    for (const QString& file : files) {
        QFile a(file), b(QDir(target).filePath(QFileInfo(file).fileName()));
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) {
            std::fprintf(stderr, "%s: no whole copy in %s\n", qPrintable(file), qPrintable(target));
            return false;
        }
        // The last mebibyte, where a cut copy differs first.
        const qint64 tail = std::max<qint64>(0, a.size() - 1024 * 1024);
        a.seek(tail);
        b.seek(tail);
        if (a.readAll() != b.readAll()) {
            std::fprintf(stderr, "%s: the copy in %s differs\n", qPrintable(file), qPrintable(target));
            return false;
        }
    }
    return true;
}

double copyByDialog(const QStringList& files, const QString& target)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    ::sync();
    const auto a = bench::Clock::now();
    auto* dialog = new ProgressDialog(files, target);
    Dialog_Base frame(dialog, QString());
    dialog->startCopy();
    frame.exec();
    syncCopies(files, target);
    return bench::Seconds(a, bench::Clock::now());
}

double copyByCp(const QStringList& files, const QString& target)
{
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    ::sync();
    const auto a = bench::Clock::now();
    QProcess cp;
    cp.start(QStringLiteral("cp"), QStringList(files) << target);
    cp.waitForFinished(-1);
    syncCopies(files, target);
    return bench::Seconds(a, bench::Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitXmlLanguage(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Language/ENU.xml"));
    QString dir;
    int mib = 1024 / kFiles;
    int rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--mib-per-file"))
            mib = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
    }
    QTemporaryDir temp;
    if (dir.isEmpty())
        dir = temp.path();
    QDir().mkpath(dir + QStringLiteral("/pictures"));
    QDir().mkpath(dir + QStringLiteral("/files"));

    const QStringList pictures = makePictures(dir + QStringLiteral("/pictures"));
    std::vector<double> first, cached, reader;
    thumbnailsByReader(pictures); // warm the page cache
    bench::alternate(
        rounds,
        [&](int) {
            first.push_back(thumbnailsByBrowser(pictures, false));
            cached.push_back(thumbnailsByBrowser(pictures, true));
        },
        [&](int) { reader.push_back(thumbnailsByReader(pictures)); });
    std::printf("40 thumbnails of 1080p PNG: first visit %.1f ms, cached %.1f ms, QImageReader %.1f ms (medians)\n",
                bench::median(first) * 1000, bench::median(cached) * 1000, bench::median(reader) * 1000);
    const bench::Judged thumbnails =
        bench::report("first visit / reader", bench::ratios(first, reader), bench::Goal::AtMost, 1.2, "x");

    const QStringList files = makeFiles(dir + QStringLiteral("/files"), mib);
    const double total = double(kFiles) * mib;
    std::vector<double> ours, cp;
    bool whole = true;
    bench::alternate(
        rounds,
        [&](int) {
            ours.push_back(copyByDialog(files, dir + QStringLiteral("/out-dialog")));
            whole = copiedWhole(files, dir + QStringLiteral("/out-dialog")) && whole;
        },
        [&](int) {
            cp.push_back(copyByCp(files, dir + QStringLiteral("/out-cp")));
            whole = copiedWhole(files, dir + QStringLiteral("/out-cp")) && whole;
        });
    std::printf("Save As of %d files, %.0f MiB: copy dialog %.0f MiB/s, cp %.0f MiB/s (medians)%s\n", kFiles, total,
                total / bench::median(ours), total / bench::median(cp), whole ? "" : "; a copy was not whole");
    // Throughput is the inverse of the time: dialog / cp = cp's time / the dialog's.
    const bench::Judged saveAs = bench::report("Save As, dialog / cp throughput",
                                               whole ? bench::ratios(cp, ours) : std::vector<double>{0},
                                               bench::Goal::AtLeast, 0.9, "x");
    std::printf("verdict: thumbnails %s, Save As %s\n", bench::said(thumbnails.verdict), bench::said(saveAs.verdict));
    QDir(dir + QStringLiteral("/out-dialog")).removeRecursively();
    QDir(dir + QStringLiteral("/out-cp")).removeRecursively();
    return 0;
}
