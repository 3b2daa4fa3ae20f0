// The device log query page: a 4000-entry answer turned into the page's
// table (number, time and type cells and an info icon with its tooltip per
// row) and written to its report file, beside a reference of the same rows
// as plain table items with an icon and tooltip, writing the same file.
// The two take turns; target: at most 3x the reference, on the median of
// the rounds' ratios (inside the noise where their spread covers it).
#include "Rounds.h"

#include <DevLogRules.h>
#include <NewIPCDevLog.h>

#include <QQueryLogEvent.h>
#include <QTQAdapterEvents.h>
#include <TQAppSettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray devLogBenchAnswer(int count)
{
    QByteArray a(8, '\0');
    qToLittleEndian<quint32>(quint32(count), a.data());
    qToLittleEndian<quint32>(64, a.data() + 4);
    for (int i = 0; i < count; ++i) {
        QByteArray e(64, '\0');
        e.replace(0, 8, DevLogRules::packedTime(QDate(2024, 5, 1), QTime(i / 3600 % 24, i / 60 % 60, i % 60)));
        e[9] = char(i % 7);
        e[12] = char(i % 76);
        e.replace(16, 5, "admin");
        e.replace(48, 9, "something");
        a += e;
    }
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TQAppSettings::instance()->fileReport.setValue(dir.path());
    const int entries = 4000;
    const QByteArray answer = devLogBenchAnswer(entries);
    const QString text = QStringLiteral("text");
    const int runs = 7;

    std::vector<double> reference, page;
    bool shown = true;
    bench::alternate(runs, [&](int) {
        QTableWidget table(0, 4);
        QElapsedTimer t;
        t.start();
        const auto rows = DevLogRules::rows(answer, false, [&text](int) { return text; });
        QFile report(dir.filePath(QStringLiteral("reference.txt")));
        report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        table.setRowCount(rows.size());
        const QIcon icon(QStringLiteral(":/icons/res/gray1/info.png"));
        for (int r = 0; r < rows.size(); ++r) {
            table.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            table.setItem(r, 1, new QTableWidgetItem(rows[r].time));
            table.setItem(r, 2, new QTableWidgetItem(text));
            auto* info = new QTableWidgetItem(icon, QString());
            info->setToolTip(rows[r].details);
            table.setItem(r, 3, info);
            report.write(DevLogRules::reportLine(r + 1, rows[r].time, text).toUtf8());
        }
        report.close();
        reference.push_back(double(t.nsecsElapsed()) / 1e6);
    }, [&](int) {
        NewIPCDevLog p(nullptr, nullptr);
        p.OnInitDlg();
        QElapsedTimer t;
        t.start();
        QCoreApplication::postEvent(&p, new QQueryLogEvent(QTQEvent::QueryLog, answer.constData(),
                                                           quint32(answer.size()), &p));
        QCoreApplication::sendPostedEvents(&p);
        page.push_back(double(t.nsecsElapsed()) / 1e6);
        if (p.table->rowCount() != entries) {
            std::fprintf(stderr, "the page shows %d rows\n", p.table->rowCount());
            shown = false;
        }
    });
    if (!shown)
        return 1;
    std::printf("%d log entries, median of %d runs\n", entries, runs);
    std::printf("%-56s %10s\n", "", "median ms");
    std::printf("%-56s %10.1f\n", "plain icon items with tooltips, same report file", bench::median(reference));
    std::printf("%-56s %10.1f\n", "log page: its table and report file", bench::median(page));
    const bench::Judged j =
        bench::report("log page against the plain items", bench::ratios(page, reference), bench::Goal::AtMost, 3.0, "x");
    std::printf("verdict: %s\n", bench::said(j.verdict));
    return 0;
}
