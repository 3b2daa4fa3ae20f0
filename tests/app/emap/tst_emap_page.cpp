// The e-map page (offscreen, real database files): its button sets, the
// back and forward history through maps and a hot region, the e-map right
// on every road that changes a map, deleting the open map, the saved state
// and the export of the map pictures.
#include "EmapWorld.h"

#include <Model_Alarm.h>
#include <PageCatalog.h>
#include <TQEmap.h>
#include <TQEmapForwordAndBackup.h>
#include <TQEmapObject.h>
#include <TQEmapPreview.h>
#include <TQEmapShowWidget.h>
#include <TQEmapTreeView.h>
#include <TQUsersModel.h>
#include <Widget_ConfirmBox.h>
#include <Widget_emap_Object.h>
#include <widget_Emap.h>

#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

// The visible bar buttons, by their form texts (mode buttons by name).
QString barShows(const widget_Emap& page)
{
    // The words come out in the order in which the buttons are asked here, not in the order of the
    // layout, so the expected strings of the tests must follow it. The export button is not among
    // them; the tests that need it look at it directly.
    QStringList shown;
    // isHidden() tells whether this widget itself was hidden, whatever its parents do. isVisible()
    // would also depend on the page being on the screen.
    if (!page.m_pMapPreview->isHidden())
        shown << QStringLiteral("preview");
    if (!page.m_pMapEdit->isHidden())
        shown << QStringLiteral("edit");
    for (QToolButton* b : {page.m_pBackUpPicList, page.m_pAddMap, page.m_pEditMap, page.m_pDelMap,
                           page.m_pAddHotRegion, page.m_pModifyHotSPot, page.m_pDelhotSpot, page.m_pClearAlarm,
                           page.m_pBackupParMap, page.m_pNext})
        if (!b->isHidden())
            shown << b->text();
    return shown.join(QLatin1Char(' '));
}

int openMapId(const widget_Emap& page)
{
    // Without an open map the result is -1, the same value the history and the saved state use for
    // the list. The ID is cast to int so that it compares with those values without a mix of
    // types.
    TQPicLable* open = page.getEmapEditWidget()->getCurPicLable();
    return open ? int(open->getEmap()->ID) : -1;
}

} // namespace

class TestEmapPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<widget_Emap> makePage()
    {
        // The page has no parent and belongs to the caller. The tests declare their EmapWorld
        // before it, so the page is destroyed first, while the models it uses still exist.
        auto page = std::make_unique<widget_Emap>(nullptr);
        page->show();
        return page;
    }

private slots:
    void newPageIsTheList();
    void buttonSetsFollowTheState();
    void historyThroughAHotRegion();
    void backWithNowhereToGo();
    void withoutTheRightNothingChanges_data();
    void withoutTheRightNothingChanges();
    void userChangeSwitchesToPreview();
    void newMapStaysInPreviewWithoutTheRight();
    void deletingTheOpenMap();
    void savedStateComesBack();
    void copyingTheMapFolder();
    void exportThroughTheFolderDialog();
    void registeredAsAPageKind();
};

// A page that was given no map stands on the list, and both its history and the state it would
// save hold -1. The last check compares pointers: the tree shows the world's own model and not a
// copy.
void TestEmapPage::newPageIsTheList()
{
    EmapWorld w;
    auto page = makePage();
    QCOMPARE(barShows(*page), QStringLiteral("E_a E_m E_d"));
    QVERIFY(page->m_pMapExport->isHidden());
    QCOMPARE(page->mapList()->history()->curData(), -1);
    QCOMPARE(page->saveLastStatus().emapIDIndex, -1);
    QVERIFY(!page->listArea()->isHidden());
    QVERIFY(page->getEmapEditWidget()->isHidden());
    QCOMPARE(page->tree()->model(), w.groups());
}

// One walk through the states, each step starting from what the last one left: stored map in
// preview, edit mode, an object pressed, preview again, the list, then a map without a view. Steps
// can't be moved without changing the expected bars.
void TestEmapPage::buttonSetsFollowTheState()
{
    EmapWorld w;
    TQEmap* stored = w.addMap(QStringLiteral("stored"));
    // The view is set through the pointer addMap returned, before the page opens the map. A zoom
    // rate other than 0 marks a map with a stored view, which opens in preview; "fresh" keeps its
    // 0.
    stored->ZoomRate = 1.0;
    stored->Width = 210;
    stored->Height = 180;
    TQEmap* fresh = w.addMap(QStringLiteral("fresh"));
    auto page = makePage();
    TQEditEmapWidget* canvas = page->getEmapEditWidget();

    page->mapList()->openEmapByID(int(stored->ID), false);
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L C_A B_p"));
    QVERIFY(!canvas->isEditMode());
    // The checked state is the reverse of what one may expect: the button of the current mode is
    // unchecked and the other one is checked.
    QVERIFY(!page->m_pMapPreview->isChecked() && page->m_pMapEdit->isChecked());

    page->m_pMapEdit->click();
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L E_m E_d O_a"));
    QVERIFY(canvas->isEditMode());
    QVERIFY(page->m_pMapPreview->isChecked() && !page->m_pMapEdit->isChecked());

    // Pressing an object in edit mode shows the object buttons of its type.
    QVERIFY(canvas->dropChannel(EmapWorld::dragOf(w.channelId(0)).get(), QPoint(60, 60), page->tree()));
    // The press goes to the canvas and not to the object widget. The object's position is its top
    // left corner on the canvas, so adding 30, 30 lands inside it.
    QTest::mousePress(canvas, Qt::LeftButton, {}, canvas->objects().first()->pos() + QPoint(30, 30));
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L E_m E_d O_a O_m O_d"));
    QCOMPARE(page->m_pModifyHotSPot->toolTip(), QStringLiteral("t1363"));
    // The tree shows the pressed object's channel, and offers it for no
    // second drag onto the map; a channel not on the map it offers.
    QCOMPARE(page->tree()->currentIndex(), w.groups()->indexFromObject(w.channel(0)));
    // channelDragData hands over a new object, or null where the tree offers no drag. The
    // unique_ptr deletes it, and its truth value is the answer the checks need.
    auto treeDrag = [&](int i) {
        return std::unique_ptr<QMimeData>(page->tree()->channelDragData(w.groups()->indexFromObject(w.channel(i))));
    };
    QVERIFY(!treeDrag(0));
    QVERIFY(treeDrag(1));

    page->m_pMapPreview->click();
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L C_A B_p"));
    // The same press that brought O_m and O_d in edit mode must leave the bar as it is in preview.
    QTest::mousePress(canvas, Qt::LeftButton, {}, canvas->objects().first()->pos() + QPoint(30, 30));
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L C_A B_p"));

    // The list was reached from a map, so B_p stays for the way back. A new page, which has no
    // earlier step, shows the same bar without it.
    page->m_pBackUpPicList->click();
    QCOMPARE(barShows(*page), QStringLiteral("E_a E_m E_d B_p"));

    // A map never stored: preview set with the new-map set on top, while
    // the canvas edits.
    page->mapList()->openEmapByID(int(fresh->ID), false);
    // The mix is what the two sets leave together: E_m, E_d and O_a come from the edit set, B_p
    // stays from the preview set, and C_A, which only preview has, is gone.
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L E_m E_d O_a B_p"));
    QVERIFY(canvas->isEditMode());
}

// The history grows to three steps: the list (-1), A, B. Two steps back lead from B over A to the
// list, two steps forward lead to B again, and at either end the button that would go further is
// hidden.
void TestEmapPage::historyThroughAHotRegion()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("A"));
    TQEmap* b = w.addMap(QStringLiteral("B"));
    a->ZoomRate = 1.0;
    b->ZoomRate = 1.0;
    // The region is stored before the page opens A, so that it is among the objects the canvas
    // loads. For a hot region the third argument is the ID of the map it leads to.
    EmapTestEnv::storeObject(a->ID, TQEmapObject::HotRegion, b->ID, QStringLiteral("to B"));
    auto page = makePage();
    TQEditEmapWidget* canvas = page->getEmapEditWidget();

    page->mapList()->openEmapByID(int(a->ID), false);
    QCOMPARE(openMapId(*page), int(a->ID));
    // In preview a double click on a region follows its link. Both maps have a zoom rate, so
    // neither of them opens in edit mode.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, canvas->objects().first()->pos() + QPoint(30, 30));
    QCOMPARE(openMapId(*page), int(b->ID));
    QVERIFY(!canvas->isHidden());

    page->m_pBackupParMap->click();
    QCOMPARE(openMapId(*page), int(a->ID));
    // This step goes from A to the list, the first entry of the history, so the back button
    // disappears and the forward button is offered.
    page->m_pBackupParMap->click();
    QVERIFY(!page->listArea()->isHidden());
    QVERIFY(canvas->isHidden());
    QVERIFY(page->m_pBackupParMap->isHidden());
    QVERIFY(!page->m_pNext->isHidden());

    page->m_pNext->click();
    QCOMPARE(openMapId(*page), int(a->ID));
    QVERIFY(!page->m_pNext->isHidden());
    page->m_pNext->click();
    QCOMPARE(openMapId(*page), int(b->ID));
    QVERIFY(page->m_pNext->isHidden());
    QVERIFY(!page->m_pBackupParMap->isHidden());
}

void TestEmapPage::backWithNowhereToGo()
{
    EmapWorld w;
    auto page = makePage();
    // Called directly, because a new page hides the back button. The refused step gives a message
    // and still shows the forward button; next() then answers with its own message, as nothing
    // lies ahead.
    page->backup();
    QVERIFY(w.env.toasts().contains(QStringLiteral("t1377")));
    QVERIFY(page->m_pBackupParMap->isHidden());
    QVERIFY(!page->m_pNext->isHidden());
    page->next();
    QVERIFY(w.env.toasts().contains(QStringLiteral("t1376")));
}

void TestEmapPage::withoutTheRightNothingChanges_data()
{
    // Each row's text is compared word for word in the test's if chain. A row that matches no
    // branch would run only the common checks and pass, so a new road needs both its row and its
    // branch.
    QTest::addColumn<QString>("road");
    for (const char* road : {"map preview button", "map edit button", "add map button", "list's add button",
                             "modify map button", "canvas double click", "delete map button", "add hot region",
                             "modify object", "delete object", "clear alarms", "back", "back to the list",
                             "drop", "object move"})
        QTest::newRow(road) << QString::fromLatin1(road);
}

// Each road is tried by a user without the e-map right on an open map in preview. The checks at
// the end are the same for all: no dialog, no edit mode, A still open, and the row counts
// unchanged.
void TestEmapPage::withoutTheRightNothingChanges()
{
    QFETCH(QString, road);
    EmapWorld w(3, TQUser::Operator);
    TQEmap* a = w.addMap(QStringLiteral("A"));
    w.addMap(QStringLiteral("B"));
    EmapTestEnv::storeObject(a->ID, TQEmapObject::Hotspot, quint64(w.channelId(0)), QStringLiteral("cam"));
    a->ZoomRate = 1.0;
    auto page = makePage();
    TQEditEmapWidget* canvas = page->getEmapEditWidget();
    page->mapList()->openEmapByID(int(a->ID), false);
    QVERIFY(!canvas->isEditMode());
    // Every button of the Part is disabled; the slots refuse on their own.
    for (QWidget* b : std::initializer_list<QWidget*>{page->m_pMapPreview, page->m_pMapEdit, page->m_pAddMap,
                                                      page->m_pEditMap, page->m_pDelMap, page->m_pAddHotRegion,
                                                      page->m_pBackupParMap, page->m_pBackUpPicList,
                                                      page->m_pClearAlarm, page->m_pDelhotSpot,
                                                      page->m_pModifyHotSPot})
        QVERIFY(!b->isEnabled());
    // Forward is the one bar button not tied to the right.
    QVERIFY(page->m_pNext->isEnabled());
    // An object is selected first, so that modifying and deleting have a target. Without it a
    // refusal could come from the missing selection and would say nothing about the right.
    canvas->choiceEmapObject(w.channelId(0));
    Widget_emap_Object* object = canvas->selectedObject();
    QVERIFY(object);
    const QPoint objectAt = object->pos();

    // A dialog that opens is a road that was not closed: it is counted and
    // ended.
    int dialogs = 0;
    QTimer watch;
    // A modal dialog runs its own event loop inside the slot that opened it, so the code after the
    // call would wait for ever. The timer also fires in that inner loop, closes the dialog and
    // lets the test reach the check of the count.
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget())) {
            ++dialogs;
            frame->closeDialog(-1);
        }
    });
    watch.start(0);

    // The slots are called directly because click() on a disabled button does nothing, which would
    // test the button and not the slot behind it.
    if (road == QLatin1String("map preview button"))
        page->showMapPreview(false);
    else if (road == QLatin1String("map edit button"))
        page->showMapEdit(false);
    else if (road == QLatin1String("add map button"))
        page->addMap();
    else if (road == QLatin1String("list's add button"))
        page->mapList()->addEmapResponse();
    else if (road == QLatin1String("modify map button"))
        page->modifyEmapResponse();
    else if (road == QLatin1String("canvas double click"))
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(300, 30));
    else if (road == QLatin1String("delete map button"))
        page->deleteMap();
    else if (road == QLatin1String("add hot region"))
        canvas->addHotRegion();
    else if (road == QLatin1String("modify object"))
        canvas->modifyEmapObject();
    else if (road == QLatin1String("delete object"))
        canvas->deleteEmapObject();
    else if (road == QLatin1String("clear alarms")) {
        // An alarm must arrive first so that there is something to clear. The object's flicker
        // timer still running afterwards shows that clearing was refused.
        auto alarm = std::make_unique<Model_Alarm>(nullptr, nullptr, ALARM_MOTION);
        canvas->processArrivedAlarm(alarm.get(), w.channel(0));
        canvas->clearAllAlarm();
        QVERIFY(object->flickerTimer()->isActive());
    } else if (road == QLatin1String("back"))
        page->backup();
    else if (road == QLatin1String("back to the list"))
        page->showPicList();
    else if (road == QLatin1String("drop")) {
        // Edit mode is forced on the canvas, past the page, so that the refusal comes from the
        // missing right and not from preview mode. It is switched off again because the common
        // checks expect preview. Channel 1 is not on the map yet, so the drop is no duplicate
        // either.
        canvas->setEditMode(true);
        QVERIFY(!canvas->dropChannel(EmapWorld::dragOf(w.channelId(1)).get(), QPoint(60, 60), page->tree()));
        canvas->setEditMode(false);
    } else if (road == QLatin1String("object move")) {
        canvas->setEditMode(true);
        QTest::mousePress(canvas, Qt::LeftButton, {}, object->pos() + QPoint(30, 30));
        // QTest::mouseMove takes no buttons, and a drag needs the left one held, so the event is
        // built by hand.
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 150), QPointF(150, 150), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
        QCOMPARE(object->pos(), objectAt);
        canvas->setEditMode(false);
    }
    // Lets queued work run while the watch is still active, so that a dialog opened late is
    // counted too.
    QCoreApplication::processEvents();
    watch.stop();

    QCOMPARE(dialogs, 0);
    QVERIFY(!canvas->isEditMode());
    QCOMPARE(openMapId(*page), int(a->ID));
    QVERIFY(page->listArea()->isHidden());
    // Two maps and one object were stored above, so an added or a deleted row on any road shows in
    // these counts.
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmap")), 2);
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")), 1);
    QCOMPARE(canvas->objects().size(), 1);
}

void TestEmapPage::userChangeSwitchesToPreview()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("A"));
    a->ZoomRate = 1.0;
    auto page = makePage();
    page->mapList()->openEmapByID(int(a->ID), false);
    page->m_pMapEdit->click();
    QVERIFY(page->getEmapEditWidget()->isEditMode());
    const QString bar = barShows(*page);
    // The signal is emitted by hand and the user stays the same, with the right. Leaving edit mode
    // thus follows from the change itself, not from a lost right. The bar keeps the buttons it
    // had.
    emit Model_ServiceLocator::getUsers()->curUserChangeSingal();
    QVERIFY(!page->getEmapEditWidget()->isEditMode());
    QCOMPARE(barShows(*page), bar);
}

// The counterpart of the last step in buttonSetsFollowTheState: the same kind of map, without a
// stored view, opens for editing with the right and in plain preview without it.
void TestEmapPage::newMapStaysInPreviewWithoutTheRight()
{
    EmapWorld w(3, TQUser::Operator);
    TQEmap* fresh = w.addMap(QStringLiteral("fresh"));
    auto page = makePage();
    page->mapList()->openEmapByID(int(fresh->ID), false);
    QVERIFY(!page->getEmapEditWidget()->isEditMode());
    QCOMPARE(barShows(*page), QStringLiteral("preview edit B_L C_A B_p"));
}

void TestEmapPage::deletingTheOpenMap()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("A"));
    TQEmap* b = w.addMap(QStringLiteral("B"));
    a->ZoomRate = 1.0;
    // One object lies on A and one on B leads to A. Deleting A must remove both rows, and the
    // channel must no longer count as being on a map.
    EmapTestEnv::storeObject(a->ID, TQEmapObject::Hotspot, quint64(w.channelId(0)));
    EmapTestEnv::storeObject(b->ID, TQEmapObject::HotRegion, a->ID);
    w.maps()->addChannelInEmapPair(w.channelId(0), int(a->ID));
    // The ID is kept as a number because it is needed after the deletion, when the pointer may no
    // longer be used.
    const int aId = int(a->ID);
    auto page = makePage();
    // Another thumbnail is current in the list; the open map is deleted.
    page->mapList()->select(page->mapList()->thumbnails().last());
    page->mapList()->openEmapByID(aId, false);
    QVERIFY(w.channel(0)->m_onEmap);

    bool ran = false;
    // The answer has to be arranged before deleteMap(), which returns only once the question is
    // closed. The flag shows that the question was really asked.
    EmapWorld::answerNextDialog([](Dialog_Base* frame) {
        qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget())->yesButton()->click();
    }, &ran);
    page->deleteMap();
    QVERIFY(ran);
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmap")), 1);
    // One arg() call fills both places marked %1, so the count covers A's own objects as well as
    // regions on other maps that lead to A.
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject WHERE EmapID = %1 OR LinkMapID = %1")
                                  .arg(aId)),
             0);
    QVERIFY(!w.channel(0)->m_onEmap);
    QVERIFY(!page->listArea()->isHidden());
    QVERIFY(page->getEmapEditWidget()->isHidden());
    QVERIFY(!page->getEmapEditWidget()->getCurPicLable());
    QCOMPARE(page->mapList()->thumbnails().size(), 1);
    // The page lands on the list with a way back and none forward, so the return to the list is a
    // step at the end of the history.
    QVERIFY(!page->m_pBackupParMap->isHidden());
    QVERIFY(page->m_pNext->isHidden());

    // Without a current thumbnail in the list: 1371 and no question.
    page->mapList()->select(nullptr);
    page->deleteMap();
    QVERIFY(w.env.toasts().contains(QStringLiteral("t1371")));
}

void TestEmapPage::savedStateComesBack()
{
    EmapWorld w;
    TQEmap* a = w.addMap(QStringLiteral("A"));
    a->ZoomRate = 1.0;
    EmapViewStatus saved;
    {
        // The inner block destroys the first page before the second one is made, so the map can
        // come back only through the saved value.
        auto page = makePage();
        page->mapList()->openEmapByID(int(a->ID), false);
        saved = page->saveLastStatus();
        ViewStatus view;
        page->saveStatus(view);
        QCOMPARE(view.Emap_status.size(), 1);
        QCOMPARE(view.Emap_status.first().emapIDIndex, int(a->ID));
    }
    QCOMPARE(saved.emapIDIndex, int(a->ID));
    auto page = makePage();
    page->restorLastStatus(saved);
    QCOMPARE(openMapId(*page), int(a->ID));
    // A restored page has the list behind its map in the history, so one step back leads there.
    page->m_pBackupParMap->click();
    QVERIFY(!page->listArea()->isHidden());

    // A map that is gone opens nothing.
    auto other = makePage();
    other->restorLastStatus(EmapViewStatus{4242});
    QVERIFY(!other->listArea()->isHidden());
}

void TestEmapPage::copyingTheMapFolder()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("E-Map"));
    QDir().mkpath(source + QStringLiteral("/sub"));
    // Each file holds its own name as content, which later tells a fresh copy from the old file.
    for (const char* name : {"a.png", "b.jpg", "sub/c.png"}) {
        QFile f(source + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    // Neither "out" nor "deeper" exists yet, so the copy has to create the whole path.
    const QString target = dir.filePath(QStringLiteral("out/deeper"));
    QVERIFY(widget_Emap::copyDirectoryFiles(source, target, true));
    // The filter would list folders too. That "sub" is missing shows that only the files directly
    // in the source are copied.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"a.png", "b.jpg"}));

    // Replacing overwrites; without it an existing file stops the copy.
    QFile old(target + QStringLiteral("/a.png"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(!widget_Emap::copyDirectoryFiles(source, target, false));
    QVERIFY(widget_Emap::copyDirectoryFiles(source, target, true));
    QFile copied(target + QStringLiteral("/a.png"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("a.png"));

    // No source folder: nothing copied, no failure.
    QVERIFY(widget_Emap::copyDirectoryFiles(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("t")),
                                            true));
    QVERIFY(QDir(dir.filePath(QStringLiteral("t"))).isEmpty());
}

void TestEmapPage::exportThroughTheFolderDialog()
{
    EmapWorld w;
    // The setting counts only while the page is built: it is switched off again below and the
    // button is still there. As the settings are shared, leaving it on would change the pages of
    // later tests.
    Model_ServiceLocator::getSettings()->bool_support_company_KQ = true;
    w.addMap(QStringLiteral("A"));
    QDir().mkpath(EmapTestEnv::emapFolder());
    QFile picture(EmapTestEnv::emapFolder() + QStringLiteral("/floor.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    auto page = makePage();
    Model_ServiceLocator::getSettings()->bool_support_company_KQ = false;
    QVERIFY(!page->m_pMapExport->isHidden());

    QTemporaryDir target;
    bool ran = false;
    EmapWorld::answerNextDialog([&](Dialog_Base* frame) {
        QCOMPARE(frame->windowTitle(), QStringLiteral("t102"));
        auto* chooser = qobject_cast<QFileDialog*>(frame->getMainWidget());
        QVERIFY(chooser);
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        chooser->setDirectory(target.path());
        // QFileDialog makes accept() protected, so it is called by name through the meta object.
        // No entry is picked before it, so the dialog's current directory is the choice.
        QMetaObject::invokeMethod(chooser, "accept");
    }, &ran);
    page->m_pMapExport->click();
    QVERIFY(ran);
    QVERIFY(QFile::exists(target.filePath(QStringLiteral("floor.png"))));
}

void TestEmapPage::registeredAsAPageKind()
{
    EmapWorld w;
    // The catalog outlives a single test. It is emptied first so that the entry found comes from
    // install(), and again at the end so that nothing stays registered.
    PageCatalog::clear();
    EmapServices::install();
    const PageCatalog::Entry* entry = PageCatalog::find(QStringLiteral("emap"));
    QVERIFY(entry);
    QCOMPARE(entry->viewType, 8);
    QCOMPARE(entry->icon, QStringLiteral("emap-manager"));
    QCOMPARE(entry->title(), QStringLiteral("t1313"));
    QCOMPARE(entry->instanceLimit, 0);
    QWidget host;
    // The pointer is declared after the host and so is destroyed before it. A child deleted first
    // leaves its parent's list, so the host does not delete it again.
    std::unique_ptr<QWidget> page(entry->create(&host));
    auto* emap = qobject_cast<widget_Emap*>(page.get());
    QVERIFY(emap);
    PageCatalog::setHost(page.get(), &host);
    QCOMPARE(emap->getParent1(), &host);
    PageCatalog::clear();
}

QTEST_MAIN(TestEmapPage)
#include "tst_emap_page.moc"
