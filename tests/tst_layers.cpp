// The layer graph of the tree, read from the sources: what ships never
// includes from tools/ or tests/ nor climbs out of its own layer, the
// application reaches the SDKs only through the adapter, no application
// library links an SDK or a tool, each application folder stands on one
// floor of the link graph (a library in a folder inside another library's
// folder stands right on that library), a source includes only headers
// of its own library and of the libraries it links, and the configuration
// pages know the dialog only as their host, keep no device handle and ask
// the operator only through the questions it hands them.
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
// application its subsystem folder (the folders inside it are part of it).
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

// The floor a library stands on: its subsystem's folder (app/<subsystem>);
// the folders inside it (app/alarms/linkage, app/remoteconfig/<family>) are
// parts of that floor.
QString floorOf(const QString& folder)
{
    const QStringList parts = folder.split(QLatin1Char('/'));
    return parts.size() > 2 ? parts[0] + QLatin1Char('/') + parts[1] : folder;
}

// Every library a library links, directly or through others.
QSet<QString> reachedFrom(const AppLibraries& libs, const QString& start)
{
    QSet<QString> seen;
    QStringList todo{start};
    while (!todo.isEmpty())
        for (const QString& next : libs.links.value(todo.takeLast()))
            if (!seen.contains(next)) {
                seen << next;
                todo << next;
            }
    return seen;
}

// Paths of links that leave a floor and come back to it: a library of the
// floor would stand below another floor that the floor also stands on. One
// line per path: "start (floor) -> first library outside -> back on the floor".
QStringList floorFaults(const AppLibraries& libs)
{
    QStringList wrong;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it) {
        const QString& start = it.key();
        const QString home = floorOf(it.value());
        // Walk the links from the library; once the walk has left its floor,
        // reaching the floor again is the fault.
        QSet<QString> seen;
        QList<QPair<QString, QString>> todo{{start, QString()}};
        while (!todo.isEmpty()) {
            const auto [lib, via] = todo.takeLast();
            for (const QString& next : libs.links.value(lib)) {
                if (!libs.folder.contains(next))
                    continue;
                const bool outside = floorOf(libs.folder.value(next)) != home;
                if (!via.isEmpty() && !outside) {
                    wrong << QStringLiteral("%1 (%2) -> %3 -> %4").arg(start, home, via, next);
                    continue;
                }
                const QString nextVia = outside && via.isEmpty() ? next : via;
                if (seen.contains(next + QLatin1Char('|') + nextVia))
                    continue;
                seen << next + QLatin1Char('|') + nextVia;
                todo.append({next, nextVia});
            }
        }
    }
    wrong.removeDuplicates();
    wrong.sort();
    return wrong;
}

// A library in a folder inside another library's folder is a part of that
// library's floor laid on top of it: it reaches no library of another floor
// that the folder's own library does not reach. One line per library
// reached: "part (folder) reaches other, which the folder's library does not".
QStringList partFaults(const AppLibraries& libs)
{
    QHash<QString, QString> libraryIn;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it)
        libraryIn.insert(it.value(), it.key());
    QStringList wrong;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it) {
        QString owner;
        for (QString up = QFileInfo(it.value()).path(); owner.isEmpty() && up.count(QLatin1Char('/')) >= 1;
             up = QFileInfo(up).path())
            owner = libraryIn.value(up);
        if (owner.isEmpty())
            continue;
        const QString home = floorOf(it.value());
        const QSet<QString> ownerReaches = reachedFrom(libs, owner);
        for (const QString& other : reachedFrom(libs, it.key()))
            if (libs.folder.contains(other) && floorOf(libs.folder.value(other)) != home
                && !ownerReaches.contains(other))
                wrong << QStringLiteral("%1 (%2) reaches %3, which %4 does not")
                             .arg(it.key(), it.value(), other, owner);
    }
    wrong.sort();
    return wrong;
}

// A link graph written as "lib@folder: linked linked; lib@folder; ...".
AppLibraries parseGraph(const QString& text)
{
    AppLibraries out;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString lib = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString name = lib.section(QLatin1Char('@'), 0, 0);
        out.folder.insert(name, lib.section(QLatin1Char('@'), 1));
        out.links.insert(name, entry.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return out;
}

const QStringList kShipped{QStringLiteral("TQPlay"), QStringLiteral("TQNet"), QStringLiteral("adapter"),
                           QStringLiteral("app")};

// The application classes whose member definitions still lie in several
// sources: a class spread that way hides its size and its many concerns
// behind files that each look small. The way out is a class per concern;
// the list only shrinks.
const QStringList kSpreadClasses{};

// The classes each source defines members of: "Class::member(" with the
// declaration starting the line (bodies are indented, so calls inside them
// do not count), the innermost class for a nested one.
QHash<QString, QStringList> sourcesByClass(const QStringList& sources)
{
    static const QRegularExpression definition(
        QStringLiteral("^[A-Za-z_][\\w:<>,*& \\t]*?\\b([A-Z]\\w*)::(~?\\w+|operator\\S+)\\s*\\("),
        QRegularExpression::MultilineOption);
    QHash<QString, QStringList> out;
    for (const QString& file : sources) {
        QSet<QString> classes;
        for (auto m = definition.globalMatch(textOf(file)); m.hasNext();)
            classes << m.next().captured(1);
        for (const QString& c : classes)
            out[c] << kRoot.relativeFilePath(file);
    }
    return out;
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void shippedCodeStaysInItsLayer_data();
    void shippedCodeStaysInItsLayer();
    void applicationReachesTheSdksThroughTheAdapterOnly();
    void applicationLibrariesLinkNoSdkAndNoTool();
    void floorRules_data();
    void floorRules();
    void applicationFoldersStandOnOneFloor();
    void applicationIncludesFollowTheLinks();
    void configurationReachesDevicesThroughTheCallGate();
    void applicationClassesLiveInOneSource();
    void configurationPagesStandOnTheirToolkit();
    void configurationPagesKnowOnlyTheirHost();
    void configurationPagesHoldNoDeviceHandle();
    void configurationPagesAskThroughTheirQuestions();
    void configurationPagesNameTheirFields_data();
    void configurationPagesNameTheirFields();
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

void TestLayers::floorRules_data()
{
    QTest::addColumn<QString>("graph");
    QTest::addColumn<QStringList>("floorWrong");
    QTest::addColumn<QStringList>("partWrong");

    QTest::newRow("the database inside the model, below the log")
        << "app_model@app/model: app_log app_db; app_db@app/model/database; app_log@app/log: app_db"
        << QStringList{"app_model (app/model) -> app_log -> app_db"} << QStringList();
    QTest::newRow("the database on a floor of its own")
        << "app_model@app/model: app_log app_db; app_db@app/db; app_log@app/log: app_db" << QStringList()
        << QStringList();
    QTest::newRow("a page inside the accounts, above the shell")
        << "app_accounts@app/accounts; app_accountpages@app/accounts/pages: app_shell app_accounts;"
           "app_shell@app/shell: app_accounts"
        << QStringList{"app_accountpages (app/accounts) -> app_shell -> app_accounts"}
        << QStringList{"app_accountpages (app/accounts/pages) reaches app_shell, which app_accounts does not"};
    QTest::newRow("a player inside the files, above the playback")
        << "app_localfiles@app/localfiles: app_shell; app_localplayback@app/localfiles/player: app_playback app_shell;"
           "app_playback@app/playback: app_shell; app_shell@app/shell"
        << QStringList()
        << QStringList{"app_localplayback (app/localfiles/player) reaches app_playback, which app_localfiles does not"};
    QTest::newRow("a hub on the model")
        << "app_model@app/model: app_log; app_devhub@app/model/hub: app_model app_log; app_log@app/log"
        << QStringList() << QStringList();
    QTest::newRow("families on their kit, one on another")
        << "app_remoteconfig@app/remoteconfig: app_liveview; app_liveview@app/liveview;"
           "app_remoteconfig_display@app/remoteconfig/display: app_remoteconfig;"
           "app_remoteconfig_network@app/remoteconfig/network: app_remoteconfig app_remoteconfig_display"
        << QStringList() << QStringList();
    QTest::newRow("the parts of a folder without a library, at two heights")
        << "app_alarmlinkage@app/alarms/linkage: app_liveview; app_logpage@app/alarms/logpage: app_shell;"
           "app_liveview@app/liveview: app_shell; app_shell@app/shell"
        << QStringList() << QStringList();
    QTest::newRow("the parts of a folder without a library, around another floor")
        << "app_alarmlinkage@app/alarms/linkage: app_liveview; app_liveview@app/liveview: app_logpage;"
           "app_logpage@app/alarms/logpage"
        << QStringList{"app_alarmlinkage (app/alarms) -> app_liveview -> app_logpage"} << QStringList();
}

// The rules themselves, on small link graphs of the faults they are there
// to catch and of the shapes the tree keeps on purpose.
void TestLayers::floorRules()
{
    QFETCH(QString, graph);
    QFETCH(QStringList, floorWrong);
    QFETCH(QStringList, partWrong);
    const AppLibraries libs = parseGraph(graph);
    QCOMPARE(floorFaults(libs), floorWrong);
    QCOMPARE(partFaults(libs), partWrong);
}

void TestLayers::applicationFoldersStandOnOneFloor()
{
    const AppLibraries libs = appLibraries();
    QCOMPARE(libs.folder.value(QStringLiteral("app_log")), QStringLiteral("app/log"));
    QVERIFY(libs.links.value(QStringLiteral("app_shell")).contains(QStringLiteral("app_log")));
    QVERIFY(libs.folder.value(QStringLiteral("app_devhub")).startsWith(QLatin1String("app/model/")));
    const QStringList wrong = floorFaults(libs) + partFaults(libs);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// An application source includes the headers of its own library and of the
// libraries its library links, directly or through others: an include of
// any other library's header is a link the build does not know of, and
// would let a folder climb onto a floor above it unseen.
void TestLayers::applicationIncludesFollowTheLinks()
{
    const AppLibraries libs = appLibraries();
    // The library of a folder: the deepest library folder holding it.
    auto libraryOf = [&](const QString& file) {
        QString best;
        const QString rel = kRoot.relativeFilePath(file);
        for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it)
            if (rel.startsWith(it.value() + QLatin1Char('/'))
                && (best.isEmpty() || it.value().size() > libs.folder.value(best).size()))
                best = it.key();
        return best;
    };
    QHash<QString, QString> headerLibrary;
    for (const QString& header : filesBelow(QStringLiteral("app"), {"*.h"})) {
        const QString lib = libraryOf(header);
        if (!lib.isEmpty())
            headerLibrary.insert(QFileInfo(header).fileName(), lib);
    }
    QVERIFY(headerLibrary.value(QStringLiteral("TQDataBase.h")) == QLatin1String("app_db"));
    QHash<QString, QSet<QString>> reaches;
    for (const QString& lib : libs.folder.keys())
        reaches.insert(lib, reachedFrom(libs, lib));

    QStringList wrong;
    for (const QString& file : filesBelow(QStringLiteral("app"), {"*.cpp", "*.h"})) {
        const QString lib = libraryOf(file);
        if (lib.isEmpty())
            continue;
        for (const QString& name : includesOf(file)) {
            const QString other = headerLibrary.value(QFileInfo(name).fileName());
            if (!other.isEmpty() && other != lib && !reaches.value(lib).contains(other))
                wrong << QStringLiteral("%1 (%2): %3 of %4").arg(kRoot.relativeFilePath(file), lib, name, other);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The configuration dialog's device calls (queries, saves, device-side
// tests, commands, upgrades, the log) go through the page toolkit's exchange
// or the call gate's detached run, both of which hand the work the device's
// TQDeviceAdapter on a worker: no source of the dialog calls the adapter's
// free functions itself. What may stay is named here with its file: the
// play instance's drawing, which never reaches the device, and the start and
// stop of a page's preview stream, which runs as a session of its own beside
// the connection's requests.
void TestLayers::configurationReachesDevicesThroughTheCallGate()
{
    static const QRegularExpression call(QStringLiteral("\\bQTQAdapter(\\w+)\\s*\\("));
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    const QSet<QString> allowed{
        QStringLiteral("PreviewAdapter.cpp:PlayRegisterDrawFun"),
        QStringLiteral("PreviewAdapter.cpp:PlayNSynchroRePaint"),
        QStringLiteral("PreviewAdapter.cpp:GetCurPlayedTime"),
        QStringLiteral("PreviewAdapter.cpp:SetOsdString"),
        QStringLiteral("PreviewAdapter.cpp:RemoveOsdstring"),
        QStringLiteral("PreviewAdapter.cpp:StartPreview"),
        QStringLiteral("PreviewAdapter.cpp:StopPreview"),
    };
    const QStringList files = filesBelow(QStringLiteral("app/remoteconfig"), {"*.cpp", "*.h"});
    QVERIFY(files.size() > 50);
    QStringList wrong;
    for (const QString& file : files) {
        const QString text = textOf(file).remove(comment);
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (!allowed.contains(QFileInfo(file).fileName() + QLatin1Char(':') + name))
                wrong << kRoot.relativeFilePath(file) + ": calls QTQAdapter" + name;
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The configuration pages' toolkit is the floor: each page family stands on
// it, and the dialog stands on it beside them (it makes their pages by name,
// so it needs no link to them). The toolkit reaches no family, not the
// dialog and not the live view; no family reaches the dialog.
void TestLayers::configurationPagesStandOnTheirToolkit()
{
    const AppLibraries libs = appLibraries();
    const QString kit = QStringLiteral("app_remoteconfig");
    const QString dialog = QStringLiteral("app_remoteconfig_dialog");
    QCOMPARE(libs.folder.value(kit), QStringLiteral("app/remoteconfig"));
    QCOMPARE(libs.folder.value(dialog), QStringLiteral("app/remoteconfig/dialog"));
    const QSet<QString> kitReaches = reachedFrom(libs, kit);
    QStringList wrong;
    int families = 0;
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it) {
        if (!it.value().startsWith(QLatin1String("app/remoteconfig/")) || it.key() == dialog)
            continue;
        ++families;
        const QSet<QString> reaches = reachedFrom(libs, it.key());
        if (!reaches.contains(kit))
            wrong << it.key() + QStringLiteral(" does not stand on the toolkit");
        if (reaches.contains(dialog))
            wrong << it.key() + QStringLiteral(" reaches the dialog");
        if (kitReaches.contains(it.key()))
            wrong << QStringLiteral("the toolkit reaches ") + it.key();
    }
    QVERIFY(families >= 6);
    for (const QString& above : {dialog, QStringLiteral("app_liveview")})
        if (kitReaches.contains(above))
            wrong << QStringLiteral("the toolkit reaches ") + above;
    if (!reachedFrom(libs, dialog).contains(kit))
        wrong << QStringLiteral("the dialog does not stand on the toolkit");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The toolkit and the page families reach the configuration dialog through
// the page host the toolkit declares: none names the dialog's classes, so no
// page can call into the dialog, hold it or look for it among its parents.
void TestLayers::configurationPagesKnowOnlyTheirHost()
{
    static const QRegularExpression dialogClass(QStringLiteral("\\b(RemoteSetWidget|RemoteConfigDialogBase)\\b"));
    const AppLibraries libs = appLibraries();
    const QDir kit(kRoot.filePath(QStringLiteral("app/remoteconfig")));
    QStringList pages;
    for (const QString& name : kit.entryList({"*.cpp", "*.h"}, QDir::Files))
        pages << kit.filePath(name);
    for (auto it = libs.folder.cbegin(); it != libs.folder.cend(); ++it)
        if (it.value().startsWith(QLatin1String("app/remoteconfig/"))
            && it.key() != QLatin1String("app_remoteconfig_dialog"))
            pages += filesBelow(it.value(), {"*.cpp", "*.h"});
    QVERIFY(pages.size() > 50);
    QStringList wrong;
    for (const QString& file : pages) {
        const QStringList lines = textOf(file).split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n)
            if (dialogClass.match(lines[n]).hasMatch())
                wrong << QStringLiteral("%1:%2: %3")
                             .arg(kRoot.relativeFilePath(file))
                             .arg(n + 1)
                             .arg(lines[n].trimmed());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Each line of files that matches re outside its comment, as
// "file:line: text".
static QStringList linesMatching(const QStringList& files, const QRegularExpression& re)
{
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    QStringList out;
    for (const QString& file : files) {
        const QStringList lines = textOf(file).split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n)
            if (re.match(QString(lines[n]).remove(comment)).hasMatch())
                out << QStringLiteral("%1:%2: %3").arg(kRoot.relativeFilePath(file)).arg(n + 1).arg(lines[n].trimmed());
    }
    return out;
}

// A page reaches its device through the exchange, which hands a work the
// connection for that call alone, and opens its preview through the page
// base: no page family's source keeps, reads or looks up a connection of
// its own (a page's copy went stale when the device logged in again).
void TestLayers::configurationPagesHoldNoDeviceHandle()
{
    static const QRegularExpression handle(QStringLiteral(
        "\\b(devHandle|DevHandle|m_handle)\\b|(->|\\.)handle\\b|\\bdevConnection\\s*\\(|\\bgetDevice\\s*\\("));
    QStringList files;
    for (const char* family : {"display", "network", "stream", "alarmpages", "analysis", "device"})
        files += filesBelow(QStringLiteral("app/remoteconfig/") + QLatin1String(family), {"*.cpp", "*.h"});
    QVERIFY(files.size() > 50);
    const QStringList wrong = linesMatching(files, handle);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// The toolkit and the page families put their questions to the operator
// through the questions the dialog hands them (PageQuestions): none runs a
// modal box of its own, so that a test answers a page without a screen.
void TestLayers::configurationPagesAskThroughTheirQuestions()
{
    static const QRegularExpression modal(QStringLiteral("\\bexec\\s*\\(\\s*\\)"));
    QStringList files;
    for (const QString& file : filesBelow(QStringLiteral("app/remoteconfig"), {"*.cpp", "*.h"}))
        if (!kRoot.relativeFilePath(file).startsWith(QLatin1String("app/remoteconfig/dialog/")))
            files << file;
    QVERIFY(files.size() > 50);
    const QStringList wrong = linesMatching(files, modal);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// A record's fields are declared once, in its layout header beside its
// pages (a file named after the record, <Name>Record.h): no other source of
// the configuration pages hands the record accessors or a binding row an
// offset as a number.
void TestLayers::configurationPagesNameTheirFields_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("byNumber"); // a line the rule refuses
    QTest::addColumn<QString>("byName");   // and the same by its field
    QTest::newRow("numbers") << "RecordBytes::(read|write|u8|u16|u32)" << "RecordBytes::u8(*m_records.item(n), 36)"
                             << "RecordBytes::u8(*m_records.item(n), AlarmKitRecord::Kind)";
    QTest::newRow("texts") << "RecordBytes::(text|writeText)" << "RecordBytes::writeText(r, 4, 36, name)"
                           << "RecordBytes::writeText(r, EmailRecord::Server, name)";
    QTest::newRow("binding rows") << "(RecordBinder|\\w*F)::(block|item)" << "ScheduleF::item(m_schedule, 140, 8)"
                                  << "F::item(m_schedule, ScheduleRecord::ValuesA.span())";
}

void TestLayers::configurationPagesNameTheirFields()
{
    QFETCH(QString, call);
    QFETCH(QString, byNumber);
    QFETCH(QString, byName);
    const QRegularExpression offset(QStringLiteral("\\b%1\\s*\\([^,]*,\\s*\\d").arg(call));
    QVERIFY(offset.match(byNumber).hasMatch());
    QVERIFY(!offset.match(byName).hasMatch());
    QStringList files;
    for (const QString& file : filesBelow(QStringLiteral("app/remoteconfig"), {"*.cpp", "*.h"}))
        if (!file.endsWith(QLatin1String("Record.h")))
            files << file;
    QVERIFY(files.size() > 50);
    const QStringList wrong = linesMatching(files, offset);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Each application class defines its members in one source; the classes
// still spread over several are listed, and one that no longer is leaves
// the list, so that it cannot spread again unseen.
void TestLayers::applicationClassesLiveInOneSource()
{
    const QHash<QString, QStringList> sources = sourcesByClass(filesBelow(QStringLiteral("app"), {"*.cpp"}));
    QVERIFY(sources.value(QStringLiteral("TQDevice")).contains(QStringLiteral("app/model/TQDevice.cpp")));
    QStringList wrong;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        const bool spread = it.value().size() > 1;
        if (spread && !kSpreadClasses.contains(it.key()))
            wrong << QStringLiteral("%1 is defined in %2").arg(it.key(), it.value().join(QLatin1String(", ")));
    }
    for (const QString& listed : kSpreadClasses)
        if (sources.value(listed).size() <= 1)
            wrong << QStringLiteral("%1 lies in one source now: take it off the list").arg(listed);
    wrong.sort();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
