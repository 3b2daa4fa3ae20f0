// The add and modify map dialog (offscreen): pictures chosen through a fake
// file chooser are copied into the e-map folder under names made from the
// typed name, never outside it and never over another map's picture.
#include "EmapTestEnv.h"
#include "ModelTestDb.h"

#include <EmapPictureChooser.h>
#include <TQEMapsModel.h>
#include <TQPicLable.h>
#include <TQSeam.h>
#include <Widget_AddEmap.h>
#include <ui_Widget_AddEmap.h>

#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <TqItemDelegate.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// Takes the place of the real chooser while a TQSeamPart holding it exists, so a click on the
// dialog's choose button gets these files without opening a window.
class ChosenFiles : public EmapPictureChooser
{
public:
    bool choosePictures(QStringList& out) override
    {
        // A cancelled choice leaves the caller's list as it was, which fileDialogInTheFrame also
        // demands of the real chooser.
        if (!accept)
            return false;
        out = files;
        return true;
    }
    QStringList files;
    bool accept = true;
};

QStringList emapFiles()
{
    // Hidden files are listed too, so a name starting with a dot would not go unnoticed. The order
    // is by name, which lets the tests compare with a literal list; a folder that does not exist
    // gives an empty one.
    return QDir(EmapTestEnv::emapFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One run of the dialog: what it handed back.
struct Outcome
{
    // Owned by the Outcome until takeMaps() is called. Copying an Outcome would delete the maps
    // twice, so runAdd fills one passed by reference.
    QList<TQEmap*> maps;
    // The number of doneRequest signals, which is one for each new map.
    int accepted = 0;
    // The object sent with the last signal. It is not owned here; after a successful add it is the
    // last entry of maps.
    QObject* last = nullptr;
    QString hint; // the tooltip shown at a field
    ~Outcome() { qDeleteAll(maps); }
    // Leaves an empty list behind, so the destructor does not delete maps that were handed on.
    QList<TQEmap*> takeMaps() { return std::exchange(maps, {}); }
    QStringList names() const
    {
        QStringList n;
        for (const TQEmap* m : maps)
            n << m->Name;
        return n;
    }
};

} // namespace

class TestEmapAddMap : public QObject
{
    Q_OBJECT

private slots:
    void adding_data();
    void adding();
    void hostileNamesStayInTheFolder_data();
    void hostileNamesStayInTheFolder();
    void secondAddKeepsFirstPicture();
    void cancelledChooserKeepsChoice();
    void modifying_data();
    void modifying();
    void modifyOntoAnotherMapsPicture();
    void fileDialogInTheFrame();

private:
    // Fills the add dialog, chooses files (none: types pathText by hand)
    // and confirms.
    void runAdd(TQEMapsModel& model, const QString& name, const QStringList& files, const QString& typed,
                Outcome& out);
    // Shared by all slots, unlike the environment each of them builds. A test that sets accept to
    // false must set it back.
    ChosenFiles m_chooser;
};

void TestEmapAddMap::runAdd(TQEMapsModel& model, const QString& name, const QStringList& files,
                            const QString& typed, Outcome& out)
{
    // Declared before the dialog, so the fake chooser is still in place while the dialog is
    // destroyed.
    TQSeamPart<EmapPictureChooser> chooser(&m_chooser);
    Widget_AddEmap dialog(&model);
    dialog.show();
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.form()->lineEdit->setText(name);
    if (!files.isEmpty()) {
        m_chooser.files = files;
        dialog.form()->toolButton->click();
        // With several files chosen, the field shows only the first. A failing check here returns
        // from runAdd alone: the caller goes on with an Outcome that is still empty.
        QCOMPARE(dialog.form()->m_pEmapPath->text(), files.first());
    } else {
        dialog.form()->m_pEmapPath->setText(typed);
    }
    dialog.form()->m_pAddEmap->click();
    // The tip goes with the dialog's window.
    out.hint = QToolTip::text();
    out.accepted = int(done.size());
    if (!done.isEmpty())
        out.last = done.last().at(1).value<QObject*>();
    // The maps pass from the dialog to the Outcome, which deletes them unless the test takes them
    // out.
    out.maps = dialog.takeNewMaps();
}

void TestEmapAddMap::adding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<QString>("hint");

    // The map name always gets an index, the file name only when several pictures are chosen. So
    // one picture gives map "Lobby(0)" in file "Lobby.PNG", with the suffix's case kept.
    QTest::newRow("one picture") << "Lobby" << QStringList{"plan.PNG"} << "" << QStringList{"Lobby.PNG"}
                                 << QStringList{"Lobby(0)"} << "";
    QTest::newRow("three pictures") << "Lobby" << QStringList{"a.jpg", "b.png", "c.jpg"} << ""
                                    << QStringList{"Lobby(0).jpg", "Lobby(1).png", "Lobby(2).jpg"}
                                    << QStringList{"Lobby(0)", "Lobby(1)", "Lobby(2)"} << "";
    // The dot is added even when there is no suffix to follow it, hence "Lobby.".
    QTest::newRow("picture without suffix") << "Lobby" << QStringList{"plan"} << "" << QStringList{"Lobby."}
                                            << QStringList{"Lobby(0)"} << "";
    QTest::newRow("name empty") << "" << QStringList{"plan.png"} << "" << QStringList{} << QStringList{}
                                << "t832";
    QTest::newRow("name used") << "Stored" << QStringList{"plan.png"} << "" << QStringList{} << QStringList{}
                               << "t831";
    QTest::newRow("no picture") << "Lobby" << QStringList{} << "" << QStringList{} << QStringList{} << "t833";
    // "typed", "missing" and "text" are markers, not paths: adding() replaces them with real paths
    // once the environment exists.
    QTest::newRow("path typed by hand") << "Lobby" << QStringList{} << "typed" << QStringList{"Lobby.png"}
                                        << QStringList{"Lobby(0)"} << "";
    QTest::newRow("typed path of no file") << "Lobby" << QStringList{} << "missing" << QStringList{}
                                           << QStringList{} << "t4311";
    QTest::newRow("typed path of no picture") << "Lobby" << QStringList{} << "text" << QStringList{}
                                              << QStringList{} << "t4311";
    QTest::newRow("read-only picture") << "Lobby" << QStringList{"readonly.png"} << "" << QStringList{"Lobby.png"}
                                       << QStringList{"Lobby(0)"} << "";
}

void TestEmapAddMap::adding()
{
    QFETCH(QString, name);
    QFETCH(QStringList, pictures);
    QFETCH(QString, typed);
    QFETCH(QStringList, files);
    QFETCH(QStringList, maps);
    QFETCH(QString, hint);
    EmapTestEnv env;
    // Provides the used name for the "name used" row and the single map counted at the end. Its
    // picture lies outside the e-map folder, so it never shows up in emapFiles(). It must be
    // stored before the model is made.
    EmapTestEnv::storeMap(QStringLiteral("Stored"), env.scratch(QStringLiteral("elsewhere.png")));
    TQEMapsModel model(nullptr);
    QStringList chosen;
    for (const QString& p : pictures)
        chosen << env.picture(p);
    // Takes the write permission from the source picture; the check on the copy's permissions
    // further down shows that the copy does not inherit this.
    if (pictures.contains(QStringLiteral("readonly.png")))
        QVERIFY(QFile::setPermissions(chosen.first(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    if (typed == QLatin1String("typed"))
        typed = env.picture(QStringLiteral("typed.png"));
    else if (typed == QLatin1String("missing"))
        typed = env.scratch(QStringLiteral("gone.png"));
    else if (typed == QLatin1String("text")) {
        // The suffix says picture but the content does not, so the dialog has to look into the
        // file to refuse it.
        typed = env.scratch(QStringLiteral("notes.png"));
        QFile text(typed);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0);
    }

    Outcome out;
    runAdd(model, name, chosen, typed, out);

    QCOMPARE(emapFiles(), files);
    QCOMPARE(out.names(), maps);
    QCOMPARE(out.accepted, int(maps.size()));
    if (!maps.isEmpty())
        QCOMPARE(out.last, static_cast<QObject*>(out.maps.last()));
    // files[i] belongs to maps[i] only while the order by name matches the order of choosing. That
    // holds for single-digit indexes; "Lobby(10)" would sort before "Lobby(2)".
    for (int i = 0; i < out.maps.size(); ++i) {
        const TQEmap* map = out.maps[i];
        QCOMPARE(map->Path, EmapTestEnv::emapFolder() + QLatin1Char('/') + files[i]);
        QCOMPARE(EmapTestEnv::colourOf(map->Path), QStringLiteral("red"));
        // ID 0 marks a map that has no row in the database yet.
        QCOMPARE(map->ID, quint64(0));
        QCOMPARE(map->ZoomRate, 0.0);
        // The owner must be able to write the copy, or it could not be replaced later. None of the
        // three permissions named in the second check may be set.
        const auto perms = QFile::permissions(map->Path);
        QVERIFY(perms & QFileDevice::WriteOwner);
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::WriteOther | QFileDevice::ReadOther)));
    }
    QCOMPARE(out.hint, hint);
    // A refused entry is reported by the tooltip at its field, not by a toast.
    QVERIFY(env.toasts().isEmpty());
    // Nothing is stored by the dialog itself.
    QCOMPARE(model.toList().size(), 1);
}

void TestEmapAddMap::hostileNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // Each ".." and each slash turns into one underscore: "../../x" gives four of them and then
    // the x.
    QTest::newRow("climbs up") << "../../x" << "____x.png";
    QTest::newRow("separator") << "a/b" << "a_b.png";
    QTest::newRow("backslash") << "a\\b" << "a_b.png";
    QTest::newRow("dot dot") << ".." << "_.png";
    // A leading dot is replaced as well, since it would make the file hidden.
    QTest::newRow("hidden") << ".x" << "_x.png";
    // The literal is split because a hex escape takes every hex digit after it: "\x01b" would be
    // the single character 0x1b.
    QTest::newRow("control character") << QStringLiteral("a\x01") + "b" << "a_b.png";
    QTest::newRow("300 characters") << QString(300, QLatin1Char('n')) << QString(120, QLatin1Char('n')) + ".png";
    // The limit fits a count of UTF-8 bytes, not characters: this letter takes two bytes, so 60 of
    // them fill the same 120 bytes as the 120 letters in the row above.
    QTest::newRow("300 wide characters") << QString(300, QChar(0x00e9)) << QString(60, QChar(0x00e9)) + ".png";
}

void TestEmapAddMap::hostileNamesStayInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    EmapTestEnv env;
    // A file beside the folder that a name climbing out would hit.
    const QString sentinel = EmapTestEnv::settingsFolder() + QStringLiteral("/x.png");
    {
        QFile f(sentinel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sentinel");
    }
    TQEMapsModel model(nullptr);
    Outcome out;
    runAdd(model, name, {env.picture(QStringLiteral("plan.png"))}, QString(), out);

    // Only the file name is changed. The map keeps the name exactly as typed, with its index.
    QCOMPARE(out.names(), QStringList{name + QStringLiteral("(0)")});
    QCOMPARE(emapFiles(), QStringList{file});
    QCOMPARE(out.maps[0]->Path, EmapTestEnv::emapFolder() + QLatin1Char('/') + file);
    QFile f(sentinel);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("sentinel"));
    f.close();
    // The settings folder is shared by all tests of the process and the fixture empties only the
    // e-map folder, so this file has to be removed here.
    QFile::remove(sentinel);
}

void TestEmapAddMap::secondAddKeepsFirstPicture()
{
    EmapTestEnv env;
    TQEMapsModel model(nullptr);
    {
        Outcome first;
        runAdd(model, QStringLiteral("Lobby"), {env.picture(QStringLiteral("plan.png"), Qt::red)}, QString(), first);
        QCOMPARE(first.maps.size(), 1);
        // Taken out of the Outcome before they go to the model; otherwise the Outcome's destructor
        // would delete them at the end of this block.
        for (TQEmap* m : first.takeMaps())
            QVERIFY(model.addEmap(m));
    }
    // The stored name carries an index, so the same typed name passes.
    Outcome second;
    runAdd(model, QStringLiteral("Lobby"), {env.picture(QStringLiteral("other.png"), Qt::blue)}, QString(), second);
    QCOMPARE(second.names(), QStringList{"Lobby(0)"});
    // Lobby.png belongs to the stored map, so the second picture gets the first free index, 1. It
    // is listed first because "(" sorts before ".".
    QCOMPARE(emapFiles(), (QStringList{"Lobby(1).png", "Lobby.png"}));
    QCOMPARE(EmapTestEnv::colourOf(model.toList().first()->Path), QStringLiteral("red"));
    QCOMPARE(EmapTestEnv::colourOf(second.maps[0]->Path), QStringLiteral("blue"));

    // Now Lobby(0) is a stored name.
    Outcome third;
    // The name check compares the text as typed with the stored names: "Lobby" passed above,
    // "Lobby(0)" is taken.
    runAdd(model, QStringLiteral("Lobby(0)"), {env.picture(QStringLiteral("third.png"))}, QString(), third);
    QVERIFY(third.maps.isEmpty());
    QCOMPARE(third.hint, QStringLiteral("t831"));

    // A leftover no map uses is taken over.
    QFile leftover(EmapTestEnv::emapFolder() + QStringLiteral("/Hall.png"));
    // The open succeeds because the adds above have already created the e-map folder.
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    Outcome fourth;
    runAdd(model, QStringLiteral("Hall"), {env.picture(QStringLiteral("hall.png"), Qt::green)}, QString(), fourth);
    QCOMPARE(fourth.maps.size(), 1);
    // No stored map points to Hall.png, so its name counts as free and no index is added, unlike
    // Lobby.png above.
    QCOMPARE(fourth.maps[0]->Path, leftover.fileName());
    QCOMPARE(EmapTestEnv::colourOf(leftover.fileName()), QStringLiteral("green"));
}

void TestEmapAddMap::cancelledChooserKeepsChoice()
{
    EmapTestEnv env;
    TQEMapsModel model(nullptr);
    TQSeamPart<EmapPictureChooser> chooser(&m_chooser);
    Widget_AddEmap dialog(&model);
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    const QString first = env.picture(QStringLiteral("first.png"));
    m_chooser.files = {first};
    dialog.form()->toolButton->click();
    m_chooser.accept = false;
    m_chooser.files = {env.picture(QStringLiteral("second.png"))};
    dialog.form()->toolButton->click();
    // Set back before the first check, so that a failure below cannot leave the shared chooser
    // refusing in later tests.
    m_chooser.accept = true;
    QCOMPARE(dialog.form()->m_pEmapPath->text(), first);
    dialog.form()->lineEdit->setText(QStringLiteral("Lobby"));
    dialog.form()->m_pAddEmap->click();
    const QList<TQEmap*> maps = dialog.takeNewMaps();
    QCOMPARE(maps.size(), 1);
    QCOMPARE(EmapTestEnv::colourOf(maps[0]->Path), QStringLiteral("red"));
    qDeleteAll(maps);

    dialog.form()->m_pCancel->click();
    // Cancel also sends doneRequest, but with ResultCancel and no object.
    QCOMPARE(done.last().at(0).value<ResultType>(), ResultCancel);
    QCOMPARE(done.last().at(1).value<QObject*>(), nullptr);
}

void TestEmapAddMap::modifying_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("action"); // "keep", "typed", "choose", "empty"
    QTest::addColumn<QString>("resultPath"); // file name in the folder; empty: no result
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("toast");
    // A new name alone does not rename the picture: the map becomes "Hall" while its file stays
    // Lobby.png.
    QTest::newRow("rename only") << "Hall" << "keep" << "Lobby.png" << QStringList{"Lobby.png"} << "";
    // A new picture is named after the new map name, and the old file goes: Hall.png is left alone
    // in the folder.
    QTest::newRow("typed path is the new picture") << "Hall" << "typed" << "Hall.png" << QStringList{"Hall.png"}
                                                   << "";
    QTest::newRow("typed path of no picture") << "Hall" << "typed text" << "" << QStringList{"Lobby.png"} << "";
    QTest::newRow("new picture") << "Hall" << "choose" << "Hall.jpg" << QStringList{"Hall.jpg"} << "";
    // Lobby.png is in use, but by the very map being modified, so it may be overwritten.
    QTest::newRow("new picture over its own") << "Lobby" << "choose png" << "Lobby.png" << QStringList{"Lobby.png"}
                                              << "";
    QTest::newRow("hostile name") << "../Hall" << "choose" << "__Hall.jpg" << QStringList{"__Hall.jpg"} << "";
    // An empty path is reported by a toast, while a path that is no picture gets a tooltip at the
    // field and no toast.
    QTest::newRow("path empty") << "Hall" << "empty" << "" << QStringList{"Lobby.png"} << "t827";
}

void TestEmapAddMap::modifying()
{
    QFETCH(QString, newName);
    QFETCH(QString, action);
    QFETCH(QString, resultPath);
    QFETCH(QStringList, files);
    QFETCH(QString, toast);
    EmapTestEnv env;
    // QFile::copy does not create folders, and the fixture has removed this one.
    QVERIFY(QDir().mkpath(EmapTestEnv::emapFolder()));
    const QString lobby = EmapTestEnv::emapFolder() + QStringLiteral("/Lobby.png");
    QVERIFY(QFile::copy(env.picture(QStringLiteral("old.png"), Qt::red), lobby));
    const quint64 id = EmapTestEnv::storeMap(QStringLiteral("Lobby(0)"), lobby);
    TQEMapsModel model(nullptr);
    TQEmap* map = model.emapById(int(id));
    QVERIFY(map);
    // A value other than the default, so the check on the result shows that the zoom is carried
    // over and not reset.
    map->ZoomRate = 1.5;

    TQSeamPart<EmapPictureChooser> chooser(&m_chooser);
    // The label tells the dialog which map to modify; without one, as in runAdd, the dialog adds.
    TQPicLable label(map);
    Widget_AddEmap dialog(&model, &label);
    QCOMPARE(dialog.form()->lineEdit->text(), QStringLiteral("Lobby(0)"));
    QCOMPARE(dialog.form()->m_pEmapPath->text(), lobby);
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.form()->lineEdit->setText(newName);
    if (action == QLatin1String("typed")) {
        dialog.form()->m_pEmapPath->setText(env.picture(QStringLiteral("typed.png"), Qt::blue));
    } else if (action == QLatin1String("typed text")) {
        const QString text = env.scratch(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture\n") > 0);
        file.close();
        dialog.form()->m_pEmapPath->setText(text);
    } else if (action.startsWith(QLatin1String("choose"))) {
        m_chooser.files = {env.picture(action.endsWith(QLatin1String("png")) ? QStringLiteral("new.png")
                                                                              : QStringLiteral("new.jpg"),
                                       Qt::blue)};
        dialog.form()->toolButton->click();
    } else if (action == QLatin1String("empty")) {
        dialog.form()->m_pEmapPath->clear();
    }
    dialog.form()->m_pAddEmap->click();

    // The old picture's removal is already complete here, when the dialog has confirmed and before
    // anyone has stored the result.
    QCOMPARE(emapFiles(), files);
    QCOMPARE(env.toasts(), toast.isEmpty() ? QStringList() : QStringList{toast});
    if (resultPath.isEmpty()) {
        // A refused change sends no doneRequest at all, so there is no result to look at.
        QVERIFY(done.isEmpty());
        // A typed path that is no picture is refused at the field.
        if (action == QLatin1String("typed text"))
            QCOMPARE(QToolTip::text(), QStringLiteral("t4311"));
        return;
    }
    QCOMPARE(done.size(), 1);
    // The receiver of doneRequest owns the object in its second argument, so the test has to
    // delete it.
    std::unique_ptr<QObject> result(done.first().at(1).value<QObject*>());
    auto* changed = qobject_cast<TQEmap*>(result.get());
    // The result is a separate object with the same ID, not the model's own map.
    QVERIFY(changed && changed != map);
    QCOMPARE(changed->ID, id);
    QCOMPARE(changed->Name, newName);
    QCOMPARE(changed->ZoomRate, 1.5);
    QCOMPARE(changed->Path, EmapTestEnv::emapFolder() + QLatin1Char('/') + resultPath);
    const bool newPicture = action.startsWith(QLatin1String("choose")) || action == QLatin1String("typed");
    QCOMPARE(EmapTestEnv::colourOf(changed->Path), newPicture ? QStringLiteral("blue") : QStringLiteral("red"));
    // The dialog changes no stored map itself.
    QCOMPARE(map->Name, QStringLiteral("Lobby(0)"));
    QCOMPARE(map->Path, lobby);
}

void TestEmapAddMap::modifyOntoAnotherMapsPicture()
{
    EmapTestEnv env;
    QVERIFY(QDir().mkpath(EmapTestEnv::emapFolder()));
    const QString lobby = EmapTestEnv::emapFolder() + QStringLiteral("/Lobby.png");
    const QString hall = EmapTestEnv::emapFolder() + QStringLiteral("/Hall.png");
    QVERIFY(QFile::copy(env.picture(QStringLiteral("lobby.png"), Qt::red), lobby));
    QVERIFY(QFile::copy(env.picture(QStringLiteral("hall.png"), Qt::green), hall));
    const quint64 id = EmapTestEnv::storeMap(QStringLiteral("Lobby(0)"), lobby);
    EmapTestEnv::storeMap(QStringLiteral("Hall(0)"), hall);
    TQEMapsModel model(nullptr);

    TQSeamPart<EmapPictureChooser> chooser(&m_chooser);
    TQPicLable label(model.emapById(int(id)));
    Widget_AddEmap dialog(&model, &label);
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    // "Hall" differs from the stored name "Hall(0)" and passes the name check. The clash appears
    // only at the file, since Hall.png belongs to the other map.
    dialog.form()->lineEdit->setText(QStringLiteral("Hall"));
    m_chooser.files = {env.picture(QStringLiteral("new.png"), Qt::blue)};
    dialog.form()->toolButton->click();
    dialog.form()->m_pAddEmap->click();

    QVERIFY(done.isEmpty());
    // Adding would move on to a free index here, but modifying refuses with a toast and writes
    // nothing.
    QCOMPARE(env.toasts(), QStringList{"t835"});
    QCOMPARE(emapFiles(), (QStringList{"Hall.png", "Lobby.png"}));
    QCOMPARE(EmapTestEnv::colourOf(hall), QStringLiteral("green"));
    QCOMPARE(EmapTestEnv::colourOf(lobby), QStringLiteral("red"));
}

void TestEmapAddMap::fileDialogInTheFrame()
{
    EmapTestEnv env;
    const QString a = env.picture(QStringLiteral("a.png"));
    const QString b = env.picture(QStringLiteral("b.jpg"));
    for (bool accept : {true, false}) {
        bool acted = false;
        // choosePictures() blocks while its dialog is open, so the answer is queued first. A
        // failing check inside the lambda returns from the lambda only; acted then stays false and
        // fails the slot below.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            QVERIFY(frame);
            QCOMPARE(frame->titleBar()->titleLabel()->text(), QStringLiteral("t828"));
            auto* files = frame->findChild<QFileDialog*>();
            QVERIFY(files);
            // A native dialog would have no Qt child widgets, so neither the item views nor the
            // selection could be reached.
            QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(files->fileMode(), QFileDialog::ExistingFiles);
            QCOMPARE(files->nameFilters(), QStringList{"*.jpg *.jpeg *.png"});
            // Pictures are the operator's files: the dialog starts at home.
            QCOMPARE(files->directory().absolutePath(), QDir::homePath());
            for (QAbstractItemView* view : files->findChildren<QAbstractItemView*>())
                QVERIFY(qobject_cast<TqItemDelegate*>(view->itemDelegate()));
            acted = true;
            if (!accept) {
                QMetaObject::invokeMethod(files, "reject");
                return;
            }
            // The directory comes first, because the names selected next are relative to it.
            files->setDirectory(QFileInfo(a).absolutePath());
            // Several files are given as quoted names with a space between, here "a.png" "b.jpg".
            files->selectFile(QStringLiteral("\"%1\" \"%2\"").arg(QFileInfo(a).fileName(), QFileInfo(b).fileName()));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(files, "accept");
        });
        // The entry set beforehand shows both rules: accepting replaces the list instead of adding
        // to it, and cancelling leaves it alone.
        QStringList chosen{QStringLiteral("before")};
        const bool answered = EmapPictureChooser().choosePictures(chosen);
        QVERIFY(acted);
        QCOMPARE(answered, accept);
        const QStringList expected = accept ? QStringList{a, b} : QStringList{QStringLiteral("before")};
        QCOMPARE(chosen, expected);
    }
}

QTEST_MAIN(TestEmapAddMap)
#include "tst_emap_addmap.moc"
