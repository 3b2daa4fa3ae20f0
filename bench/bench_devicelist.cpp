// The device list import at 10,000 and 100,000 devices, side by side with a
// plain parse of the same file in one run.
//
// Reference: QXmlStreamReader over the file, every token read and every
// element's attributes taken: what any reader of the file must do.
// Measured on the same file, page cache warm:
// 1. reading: the file to checked entries (ports and addresses checked,
//    passwords deciphered), the import's own handling of the file;
// 2. the import: the file to devices stored in a fresh database and listed
//    by the devices model, each with its operation-log row (written by the
//    log writer's thread, as in the program) and its login started on an
//    adapter that connects nowhere, through the import itself with its
//    progress frame;
// 3. at the smaller size only, in every round right after the import alone,
//    the same import with the import page open, whose device list shows
//    each new device as an item (time and memory per device).
// Goals: reading at most 3 times the reference; the import linear, its time
// per device at the larger size at most 1.5 times that at the smaller; with
// the page open at most 2 times the import alone, and at most 2 KiB of
// memory a device. The import's multiple of the reference is printed beside:
// storing a device is a database row with a sealed password, a log row and
// a session, each far dearer than parsing its element.
//
//   bench_devicelist [--dir DIR] [--sizes 10000,100000] [--runs N]
#include "GroupTreeFill.h"

#include <CXmlLanguage.h>
#include <DeviceListFile.h>
#include <DeviceListImport.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Items.h>
#include <Widget_Wizard_ImportGroup.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDeviceAdapter.h>
#include <TQDevicesModel.h>
#include <TQLogWriter.h>
#include <TQModelServices.h>
#include <TQSeam.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QList<DeviceListEntry> entriesOf(int devices)
{
    QList<DeviceListEntry> out;
    out.reserve(devices);
    for (int i = 0; i < devices; ++i) {
        DeviceListEntry e;
        e.name = QStringLiteral("Recorder %1").arg(i + 1);
        e.address = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
        e.port = quint16(6000 + i % 1000);
        e.user = QStringLiteral("admin");
        e.password = QStringLiteral("pw%1").arg(i % 97);
        for (int c = 1; c <= 4; ++c)
            e.channels << QStringLiteral("Camera %1").arg(c);
        out << e;
    }
    return out;
}

// The reference: every token, every element's attributes.
int plainParse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(&file);
    int elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            elements += a.isEmpty() ? 0 : 1;
        }
    }
    return xml.hasError() ? -1 : elements;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every device row gone (the log rows stay): each run imports into the
// same empty list, and the log writer keeps its file.
bool clearDevices(const QString& path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-clear"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("DELETE FROM TDevice"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-clear"));
    if (!ok)
        std::fprintf(stderr, "the device rows could not be cleared\n");
    return ok;
}

template <class F>
double msOf(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Figures
{
    int devices = 0;
    double fileMiB = 0;
    double reference = 0;
    double reading = 0;
    double import = 0;
    double withPage = 0;
    long pageKiB = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    QString dir = temp.path();
    QList<int> sizes{10000, 100000};
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& s : args[i + 1].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    // The import's progress texts, as the program loads them.
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    const QString database = bench::freshDatabase(dir);
    // As in the program, log rows go to the database on the log writer's
    // thread, a second's worth at a time.
    TQLogWriter::instance()->startThread();
    bench::NowhereAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);

    std::vector<Figures> all;
    for (const int devices : sizes) {
        Figures f;
        f.devices = devices;
        const QString file = dir + QStringLiteral("/Device-%1.xml").arg(devices);
        if (!DeviceListFile::write(file, entriesOf(devices)))
            return 1;
        f.fileMiB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        plainParse(file); // page cache
        std::vector<double> ref, read, import, withPage;
        for (int r = 0; r < runs; ++r) {
            int elements = 0;
            ref.push_back(msOf([&] { elements = plainParse(file); }));
            if (elements != devices) {
                std::fprintf(stderr, "reference parse found %d elements\n", elements);
                return 1;
            }
            DeviceListReading reading;
            read.push_back(msOf([&] { reading = DeviceListFile::read(file); }));
            if (reading.entries.size() != devices) {
                std::fprintf(stderr, "read %lld entries\n", qlonglong(reading.entries.size()));
                return 1;
            }
            if (!clearDevices(database))
                return 1;
            {
                Model_ServiceLocator locator;
                locator.createServices();
                DeviceListImport job(file);
                import.push_back(msOf([&] { job.run(); }));
                if (job.outcome().added != devices || Model_ServiceLocator::getDevices()->rowCount() != devices) {
                    std::fprintf(stderr, "import added %d devices\n", job.outcome().added);
                    return 1;
                }
            }
            if (devices != sizes.first())
                continue;
            // At the smaller size, in every round right after the import
            // alone: the same import with the import page open, one item
            // per device, so that both are judged on rounds alike.
            if (!clearDevices(database))
                return 1;
            Model_ServiceLocator locator;
            locator.createServices();
            auto page = std::make_unique<Widget_Wizard_ImportGroup>();
            const long before = residentKiB();
            DeviceListImport job(file);
            withPage.push_back(msOf([&] { job.run(); }));
            if (r == 0)
                f.pageKiB = residentKiB() - before;
            if (page->deviceItems()->items().size() != devices) {
                std::fprintf(stderr, "the page shows %lld items\n", qlonglong(page->deviceItems()->items().size()));
                return 1;
            }
        }
        if (!withPage.empty())
            f.withPage = bench::median(withPage);
        f.reference = bench::median(ref);
        f.reading = bench::median(read);
        f.import = bench::median(import);
        all.push_back(f);
    }

    // The log rows are stored before the temporary folder, and the database
    // in it, go at the end of main: a writer still running then finds its
    // file gone and its process ends without its figures.
    TQLogWriter::instance()->flushAndStop();

    std::printf("%-10s %9s %14s %12s %12s %8s %8s %14s\n", "devices", "file MiB", "reference ms", "reading ms",
                "import ms", "read x", "import x", "import us/dev");
    bool readingMet = true;
    for (const Figures& f : all) {
        readingMet = readingMet && f.reading <= 3.0 * f.reference;
        std::printf("%-10d %9.1f %14.1f %12.1f %12.1f %8.2f %8.2f %14.2f\n", f.devices, f.fileMiB, f.reference,
                    f.reading, f.import, f.reading / f.reference, f.import / f.reference,
                    1000.0 * f.import / f.devices);
    }
    const Figures& small = all.front();
    const double pageRatio = small.withPage / std::max(small.import, 1e-9);
    const double pageKiB = double(small.pageKiB) / small.devices;
    std::printf("with the import page open, %d devices: %.1f ms, %.2fx the import alone (goal <= 2x); %.0f us and "
                "%.2f KiB per device (goal <= 2 KiB)\n",
                small.devices, small.withPage, pageRatio, 1000.0 * small.withPage / small.devices, pageKiB);
    bool linear = true;
    if (all.size() >= 2) {
        const Figures& large = all.back();
        const double growth = (large.import / large.devices) / (small.import / small.devices);
        linear = growth <= 1.5;
        std::printf("import time per device, %d against %d devices: %.2f times\n", large.devices, small.devices,
                    growth);
    }
    std::printf("verdict: reading %s, import linear %s, with the page open %s, page memory %s\n",
                readingMet ? "met" : "NOT met", linear ? "met" : "NOT met", pageRatio <= 2.0 ? "met" : "NOT met",
                pageKiB <= 2.0 ? "met" : "NOT met");
    return 0;
}
