// The layer graph of the tree, read from the sources: what ships never
// includes from tools/ or tests/ nor climbs out of its own layer, the
// application reaches the SDKs only through the adapter, no application
// library links an SDK or a tool, and each application folder stands on one
// floor of the link graph.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QDir kRoot(QStringLiteral(TQ_SOURCE_DIR));

QStringList filesBelow(const QString& folder, const QStringList& patterns)
{
    QStringList out;
    QDirIterator it(kRoot.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QString textOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every #include of the file: the name as written.
QStringList includesOf(const QString& path)
{
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                       QRegularExpression::MultilineOption);
    QStringList out;
    auto m = re.globalMatch(textOf(path));
    while (m.hasNext())
        out << m.next().captured(1);
    return out;
}

// The layer a file belongs to: its first folder below the root, or for the
// application its subsystem folder (app/model and its target folders count
// as one layer here; their targets keep them apart).
QString layerOf(const QString& absolute)
{
    const QStringList parts = kRoot.relativeFilePath(absolute).split(QLatin1Char('/'));
    if (parts.size() > 2 && parts[0] == QLatin1String("app"))
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts[0];
}

// The application's libraries as their CMakeLists.txt declare them: the
// folder of each and the application libraries each one links.
struct AppLibraries
{
    QHash<QString, QString> folder;
    QHash<QString, QStringList> links;
};

AppLibraries appLibraries()
{
    static const QRegularExpression declared(QStringLiteral("add_library\\s*\\(\\s*(app_\\w+)"));
    static const QRegularExpression linked(QStringLiteral("target_link_libraries\\s*\\(\\s*(app_\\w+)([^)]*)\\)"));
    static const QRegularExpression appLib(QStringLiteral("\\bapp_\\w+"));
    AppLibraries out;
    for (const QString& file : filesBelow(QStringLiteral("app"), {"CMakeLists.txt"})) {
        const QString text = textOf(file);
        const QString folder = kRoot.relativeFilePath(QFileInfo(file).absolutePath());
        for (auto m = declared.globalMatch(text); m.hasNext();)
            out.folder.insert(m.next().captured(1), folder);
        for (auto m = linked.globalMatch(text); m.hasNext();) {
            const auto link = m.next();
            for (auto d = appLib.globalMatch(link.captured(2)); d.hasNext();)
                out.links[link.captured(1)] << d.next().captured(0);
        }
    }
    return out;
}

// The floor a library's folder stands on: a folder that holds a library of
// its own is a floor, and a folder holding none only groups the folders in
// it, which then stand on its floor (app/alarms holds the alarm linkage and
// the log pages; app/model's own library is the data model, its subfolders
// the floors around it).
QString floorOf(const QString& folder, const QSet<QString>& libraryFolders)
{
    QString floor = folder;
    for (;;) {
        const QString parent = QFileInfo(floor).path();
        if (parent == QLatin1String("app") || parent == QLatin1String(".") || libraryFolders.contains(parent))
            return floor;
        floor = parent;
    }
}

const QStringList kShipped{QStringLiteral("TQPlay"), QStringLiteral("TQNet"), QStringLiteral("adapter"),
                           QStringLiteral("app")};

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void shippedCodeStaysInItsLayer_data();
    void shippedCodeStaysInItsLayer();
    void applicationReachesTheSdksThroughTheAdapterOnly();
    void applicationLibrariesLinkNoSdkAndNoTool();
    void applicationFoldersStandOnOneFloor();
};

void TestLayers::shippedCodeStaysInItsLayer_data()
{
    QTest::addColumn<QString>("folder");
    for (const QString& folder : kShipped)
        QTest::newRow(qPrintable(folder)) << folder;
}

// A relative include may go up only as far as its own layer, and nothing
// shipped names tools/ or tests/.
void TestLayers::shippedCodeStaysInItsLayer()
{
    QFETCH(QString, folder);
    QStringList wrong;
    const QStringList files = filesBelow(folder, {"*.cpp", "*.h"});
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        for (const QString& name : includesOf(file)) {
            if (name.contains(QLatin1String("tools/")) || name.contains(QLatin1String("tests/"))) {
                wrong << kRoot.relativeFilePath(file) + ": " + name;
                continue;
            }
            if (!name.startsWith(QLatin1String("../")))
                continue;
            const QString target = QDir::cleanPath(QFileInfo(file).absolutePath() + QLatin1Char('/') + name);
            if (!target.startsWith(kRoot.absolutePath() + QLatin1Char('/')) || layerOf(target) != layerOf(file))
                wrong << kRoot.relativeFilePath(file) + ": " + name;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// No application source includes a header of either SDK or declares one of
// their entry points itself.
void TestLayers::applicationReachesTheSdksThroughTheAdapterOnly()
{
    QSet<QString> sdkHeaders;
    for (const QString& folder : {QStringLiteral("TQPlay"), QStringLiteral("TQNet")})
        for (const QString& file : filesBelow(folder, {"*.h"}))
            sdkHeaders << QFileInfo(file).fileName();
    QSet<QString> ownHeaders;
    for (const QString& folder : {QStringLiteral("app"), QStringLiteral("adapter")})
        for (const QString& file : filesBelow(folder, {"*.h"}))
            ownHeaders << QFileInfo(file).fileName();
    QVERIFY(sdkHeaders.contains(QStringLiteral("TQPlay.h")));

    static const QRegularExpression entryPoint(QStringLiteral("\\b(TQPlay|TQNet)[A-Z]\\w*\\s*\\("));
    QStringList wrong;
    for (const QString& file : filesBelow(QStringLiteral("app"), {"*.cpp", "*.h"})) {
        for (const QString& name : includesOf(file)) {
            const QString base = QFileInfo(name).fileName();
            if (sdkHeaders.contains(base) && !ownHeaders.contains(base))
                wrong << kRoot.relativeFilePath(file) + ": includes " + name;
        }
        const QString text = textOf(file);
        auto m = entryPoint.globalMatch(text);
        while (m.hasNext())
            wrong << kRoot.relativeFilePath(file) + ": calls " + m.next().captured(0);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestLayers::applicationLibrariesLinkNoSdkAndNoTool()
{
    static const QRegularExpression linked(
        QStringLiteral("target_link_libraries\\s*\\(([^)]*)\\)"));
    static const QRegularExpression forbidden(
        QStringLiteral("\\b(tqplay|tqplay_qtview|tqnet|tq_protocol|devsim|mediaframes|tqtest_support)\\b"));
    QStringList wrong;
    for (const QString& file : filesBelow(QStringLiteral("app"), {"CMakeLists.txt"})) {
        auto m = linked.globalMatch(textOf(file));
        while (m.hasNext()) {
            const QString args = m.next().captured(1);
            const auto bad = forbidden.match(args);
            if (bad.hasMatch())
                wrong << kRoot.relativeFilePath(file) + ": " + bad.captured(1);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// No path of links leaves a floor and comes back to it: a library of the
// folder would stand below another floor that the folder also stands on.
void TestLayers::applicationFoldersStandOnOneFloor()
{
    const AppLibraries libs = appLibraries();
    QVERIFY(libs.folder.value(QStringLiteral("app_log")) == QLatin1String("app/log"));
    QVERIFY(libs.links.value(QStringLiteral("app_shell")).contains(QStringLiteral("app_log")));
    QSet<QString> libraryFolders;
    for (const QString& folder : libs.folder)
        libraryFolders << folder;
    QHash<QString, QString> floor;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it)
        floor.insert(it.key(), floorOf(it.value(), libraryFolders));

    QStringList wrong;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it) {
        const QString& start = it.key();
        const QString home = floor.value(start);
        // Walk the links from the library; once the walk has left its floor,
        // reaching the floor again is the fault.
        QSet<QString> seen;
        QList<QPair<QString, QString>> todo{{start, QString()}};
        while (!todo.isEmpty()) {
            const auto [lib, via] = todo.takeLast();
            for (const QString& next : libs.links.value(lib)) {
                if (!libs.folder.contains(next))
                    continue;
                const bool outside = floor.value(next) != home;
                if (!via.isEmpty() && !outside) {
                    wrong << QStringLiteral("%1 (%2) -> %3 -> %4").arg(start, home, via, next);
                    continue;
                }
                const QString key = next + QLatin1Char('|') + (outside ? (via.isEmpty() ? next : via) : QString());
                if (seen.contains(key))
                    continue;
                seen << key;
                todo.append({next, outside ? (via.isEmpty() ? next : via) : QString()});
            }
        }
    }
    wrong.removeDuplicates();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
