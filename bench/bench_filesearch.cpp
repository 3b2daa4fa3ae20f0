// The search of local files over a month of day folders, side by side with
// find(1) on the same folders in one run: 30 day folders of 5,000 record
// files of 16 channels; one channel's month is searched by FileSearch (name
// pattern, group device and channel) and by
//   find ROOT -name '*.rf' -name '*_<device>_<channel>_*'
// Both are run once to warm the cache, then R times each, taking turns;
// each round gives a ratio, judged on their median (goal: at most 1.5 times
// find; inside the noise where the rounds' spread covers it).
//
//   bench_filesearch [--dir DIR] [--rounds R]
//
// DIR is made and filled when it holds no day folders (default: a
// temporary folder).
#include "Rounds.h"

#include <FileSearch.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDays = 30;
constexpr int kFilesPerDay = 5000;
constexpr int kChannels = 16;
constexpr qint64 kDeviceId = 12;
constexpr qint64 kFirstChannelId = 100;
const QDate kFirstDay(2024, 3, 1);

void fill(const QString& root)
{
    for (int d = 0; d < kDays; ++d) {
        const QDate day = kFirstDay.addDays(d);
        QDir dir(root);
        dir.mkpath(day.toString(QStringLiteral("yyyyMMdd")));
        dir.cd(day.toString(QStringLiteral("yyyyMMdd")));
        for (int i = 0; i < kFilesPerDay; ++i) {
            const int channel = i % kChannels;
            const QTime t = QTime(0, 0).addSecs(i * 86400 / kFilesPerDay);
            const QString name = QStringLiteral("Gate_CH%1_5_%2_%3_%4.rf")
                                     .arg(channel + 1)
                                     .arg(kDeviceId)
                                     .arg(kFirstChannelId + channel)
                                     .arg(QDateTime(day, t).toString(QStringLiteral("yyyyMMddhhmmss")));
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString root;
    int rounds = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--dir"))
            root = args[i + 1];
        else if (args[i] == QLatin1String("--rounds"))
            rounds = qMax(1, args[i + 1].toInt());
    }
    QTemporaryDir tmp;
    if (root.isEmpty())
        root = tmp.path();
    if (!QDir(root).exists(kFirstDay.toString(QStringLiteral("yyyyMMdd")))) {
        std::printf("making %d day folders of %d files in %s\n", kDays, kFilesPerDay, qPrintable(root));
        fill(root);
    }

    TQGroup group(QStringLiteral("G"), 0, nullptr);
    auto* device = new TQGroupDevice(QStringLiteral("Gate"), int(kDeviceId), &group);
    group.toList()->append(device);
    const int wanted = 5;
    auto* channel = new TQGroupChannel(QStringLiteral("ch"), ushort(wanted), kDeviceId, 0, device);
    channel->ID = kFirstChannelId + wanted;
    device->getChannels()->append(channel);
    const QDateTime from(kFirstDay, QTime(0, 0));
    const QDateTime to(kFirstDay.addDays(kDays - 1), QTime(23, 59, 59));
    const QStringList filters{QStringLiteral("*.rf")};
    const QStringList findArgs{root, QStringLiteral("-name"), QStringLiteral("*.rf"), QStringLiteral("-name"),
                               QStringLiteral("*_%1_%2_*").arg(kDeviceId).arg(channel->ID)};

    auto ours = [&](int& count) {
        QElapsedTimer t;
        t.start();
        QStringList out;
        FileSearch::searchFilesInDirList(out, device, channel, 0, {root}, from, to, filters);
        count = int(out.size());
        return t.nsecsElapsed() / 1e6;
    };
    auto find = [&](int& count) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("find"), findArgs);
        p.waitForFinished(-1);
        const QByteArray out = p.readAllStandardOutput();
        count = int(out.count('\n'));
        return t.nsecsElapsed() / 1e6;
    };

    int oursCount = 0;
    int findCount = 0;
    ours(oursCount);
    find(findCount);
    std::vector<double> oursMs;
    std::vector<double> findMs;
    bench::alternate(
        rounds, [&](int) { oursMs.push_back(ours(oursCount)); }, [&](int) { findMs.push_back(find(findCount)); });
    std::printf("one channel's month of %d x %d names: %d files found by FileSearch, %d by find\n", kDays,
                kFilesPerDay, oursCount, findCount);
    std::printf("FileSearch %.1f ms, find %.1f ms (medians of %d)\n", bench::median(oursMs), bench::median(findMs),
                rounds);
    const bench::Judged j = bench::report("FileSearch against find", bench::ratios(oursMs, findMs),
                                          bench::Goal::AtMost, 1.5, "x");
    std::printf("verdict: search %s%s\n", oursCount == findCount ? bench::said(j.verdict) : "NOT met",
                oursCount == findCount ? "" : " (the two found different files)");
    return oursCount == findCount ? 0 : 1;
}
