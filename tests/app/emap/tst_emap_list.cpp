// The map list (offscreen) over a real database file: thumbnails, the add
// button, selecting, opening, highlighting, adding and deleting maps.
#include "EmapTestEnv.h"
#include "ModelTestDb.h"

#include <Dialog_Base.h>
#include <Dialog_TitleBar.h>
#include <EmapPictureChooser.h>
#include <TQEMapsModel.h>
#include <TQEmapForwordAndBackup.h>
#include <TQEmapPreview.h>
#include <TQEmapShowWidget.h>
#include <TQPicLable.h>
#include <TQSeam.h>
#include <Widget_AddEmap.h>
#include <ui_Widget_AddEmap.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Drives the map list with mouse events and direct calls, then compares thumbnails, model,
// database rows, picture files, signals and toasts. Unless a test starts with an empty list, it
// stores its maps first and only then builds the model and the list on top of it. ChosenFiles
// answers the add dialog's request for pictures with a prepared list, so no file dialog waits for
// input. Thumbnails are looked up by map ID, and their selected look is read from the style sheet.
class ChosenFiles : public EmapPictureChooser
{
public:
    bool choosePictures(QStringList& out) override
    {
        out = files;
        return true;
    }
    QStringList files;
};

// A picture copy in the e-map folder, as the add dialog leaves it.
QString emapPicture(EmapTestEnv& env, const QString& name, QColor colour = Qt::red)
{
    // QFile::copy neither creates the folder nor overwrites a file, so the folder is made first
    // and each name should be used once per environment.
    QDir().mkpath(EmapTestEnv::emapFolder());
    const QString path = EmapTestEnv::emapFolder() + QLatin1Char('/') + name;
    QFile::copy(env.picture(name, colour), path);
    return path;
}

// Returns null if no thumbnail shows the map. Several callers use the result unchecked, so they
// must pass an ID that is on the list.
TQEmapShowWidget* thumbnailOf(const TQEmapPreview& list, quint64 id)
{
    for (TQEmapShowWidget* t : list.thumbnails())
        if (t->getEmap()->ID == id)
            return t;
    return nullptr;
}

// Tells only how the thumbnail looks. The list's current thumbnail is kept separately, and the two
// can differ, as after a channel highlight.
bool selected(const TQEmapShowWidget* t)
{
    return t->styleSheet() == TQEmapShowWidget::selectedStyle();
}

} // namespace

class TestEmapList : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy has to store the TQPicLable pointer that editEmapRequest carries, which needs its
    // type registered.
    void initTestCase() { qRegisterMetaType<TQPicLable*>(); }
    void thumbnailsOfStoredMaps();
    void emptyListShowsAddButton();
    void addingThroughTheButton();
    void doubleClickOpensOnce();
    void pressSelects();
    void channelHighlight();
    void deleteTakesRowObjectsAndCopy();
    void deleteKeepsPicturesItDoesNotOwn();
    void modifyRefreshesThumbnail();
    void unreadablePictures();
};

void TestEmapList::thumbnailsOfStoredMaps()
{
    EmapTestEnv env;
    const QString lobby = emapPicture(env, QStringLiteral("Lobby.png"));
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("Lobby(0)"), lobby);
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("Hall(0)"), emapPicture(env, QStringLiteral("Hall.png")));
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(700, 600);
    list.show();

    QCOMPARE(list.thumbnails().size(), 2);
    // With maps stored, the button does not exist at all, rather than being hidden.
    QVERIFY(!list.addButton());
    QCOMPARE(list.currentThumbnail(), nullptr);
    // Nothing has been opened yet, so the history stands at its first entry, -1.
    QCOMPARE(list.history()->curData(), -1);
    TQEmapShowWidget* first = thumbnailOf(list, a);
    QVERIFY(first && thumbnailOf(list, b));
    QCOMPARE(list.thumbnails().first(), first);
    QCOMPARE(first->objectName(), QStringLiteral("TQEmapShowWidget"));
    QCOMPARE(first->picLable()->objectName(), QStringLiteral("TQPicLable"));
    QCOMPARE(first->size(), QSize(200, 236));
    // The picture is a square of 200, which leaves 36 of the thumbnail's 236 pixels of height.
    QCOMPARE(first->picLable()->pixmap().size(), QSize(200, 200));
    QCOMPARE(first->nameLabel()->text(), QStringLiteral("Lobby(0)"));
    QCOMPARE(first->toolTip(), QStringLiteral("t472") + lobby);
    QCOMPARE(first->styleSheet(), TQEmapShowWidget::normalStyle());
    QVERIFY(env.toasts().isEmpty());
}

void TestEmapList::emptyListShowsAddButton()
{
    EmapTestEnv env;
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    settings->bool_support_company_MUDREK = true;
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    // The flag is on only while the list is constructed, so whatever the checks below owe to it
    // was settled there.
    settings->bool_support_company_MUDREK = false;
    list.show();
    QPushButton* button = list.addButton();
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->pos(), QPoint(9, 9));
    QCOMPARE(button->text(), QStringLiteral("t468"));
    QCOMPARE(button->objectName(), QStringLiteral("pushbutton"));
    QCOMPARE(button->styleSheet(), QStringLiteral("color:rgb(1,193,172)"));
    QVERIFY(list.thumbnails().isEmpty());
}

void TestEmapList::addingThroughTheButton()
{
    EmapTestEnv env;
    env.logIn(TQUser::SuperUser);
    ChosenFiles chooser;
    // Two pictures are chosen in one go, so a single confirmed dialog has to add two maps.
    chooser.files = {env.picture(QStringLiteral("a.png")), env.picture(QStringLiteral("b.png"), Qt::blue)};
    // Declared after chooser and therefore destroyed before it.
    TQSeamPart<EmapPictureChooser> chooserPart(&chooser);
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(1000, 800);
    list.show();
    QSignalSpy opened(&list, &TQEmapPreview::editEmapRequest);

    // The dialog, cancelled first, then filled and confirmed.
    for (bool confirm : {false, true}) {
        bool acted = false;
        // click() below does not return while the modal dialog is open, so the dialog's handling
        // is queued beforehand and runs in the dialog's own event loop.
        QTimer::singleShot(0, &list, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            QVERIFY(frame);
            QCOMPARE(frame->titleBar()->titleLabel()->text(), QStringLiteral("t468"));
            auto* dialog = qobject_cast<Widget_AddEmap*>(frame->getMainWidget());
            QVERIFY(dialog);
            // A failed check inside the lambda only leaves the lambda. This flag lets the outer
            // test notice that the dialog was never reached.
            acted = true;
            if (!confirm) {
                // Closing the dialog is what lets the outer click() return, and the second round
                // then starts from an unchanged list.
                dialog->form()->m_pCancel->click();
                return;
            }
            dialog->form()->lineEdit->setText(QStringLiteral("Floor"));
            dialog->form()->toolButton->click();
            dialog->form()->m_pAddEmap->click();
        });
        list.addButton()->click();
        QVERIFY(acted);
    }

    // Both maps come from the confirmed round; the cancelled one added nothing.
    QCOMPARE(model.toList().size(), 2);
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT COUNT(*) FROM TEmap")).toInt(), 2);
    QCOMPARE(list.thumbnails().size(), 2);
    // The button made for the empty list still exists here and is only hidden.
    QVERIFY(!list.addButton()->isVisible());
    TQEmapShowWidget* last = list.thumbnails().last();
    // Both maps get the one name typed in, told apart by a number in brackets; the second is 1.
    QCOMPARE(last->nameLabel()->text(), QStringLiteral("Floor(1)"));
    QCOMPARE(last->toolTip(), QString());
    QCOMPARE(list.currentThumbnail(), last);
    // The last added map is current without having the selected look.
    QCOMPARE(last->styleSheet(), TQEmapShowWidget::normalStyle());
    // One request for each added map, the last of them for the last thumbnail's picture.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last().at(0).value<TQPicLable*>(), last->picLable());
    QCOMPARE(opened.last().at(1).toBool(), false);
    // The current entry is -1 again, but there are entries behind it to step back to.
    QCOMPARE(list.history()->curData(), -1);
    QVERIFY(list.history()->canBackup());
}

void TestEmapList::doubleClickOpensOnce()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("A"), emapPicture(env, QStringLiteral("A.png")));
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(1000, 800);
    list.show();
    QSignalSpy opened(&list, &TQEmapPreview::editEmapRequest);
    TQPicLable* picture = thumbnailOf(list, a)->picLable();

    // Only the left button opens a map.
    QTest::mouseDClick(picture, Qt::RightButton);
    QCOMPARE(opened.size(), 0);
    QTest::mouseDClick(picture, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last().at(0).value<TQPicLable*>(), picture);
    QVERIFY(model.emapById(int(a))->isOpen);

    // The map is marked open by now, so a second double click brings a toast instead of another
    // request.
    QTest::mouseDClick(picture, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(env.toasts(), QStringList{"t530"});

    // The history and hot regions open it all the same.
    list.openEmapByID(int(a), true);
    // openEmapByID does not stop at a map already open, and its second argument comes out as the
    // signal's second argument. jumpTOTargetMapRes sends false there.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last().at(1).toBool(), true);
    list.jumpTOTargetMapRes(int(a));
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.last().at(1).toBool(), false);
    // No map has this ID, so no request is sent.
    list.openEmapByID(int(a) + 100, false);
    QCOMPARE(opened.size(), 3);
}

void TestEmapList::pressSelects()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("A"), emapPicture(env, QStringLiteral("A.png")));
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("B"), emapPicture(env, QStringLiteral("B.png")));
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(900, 600);
    list.show();
    // Waits until the layout has moved B to the right of A, so that the clicks below hit the
    // intended thumbnail.
    QTRY_VERIFY(thumbnailOf(list, b)->geometry().x() > 0);
    TQEmapShowWidget* ta = thumbnailOf(list, a);
    TQEmapShowWidget* tb = thumbnailOf(list, b);

    QTest::mouseClick(ta->picLable(), Qt::LeftButton);
    QCOMPARE(list.currentThumbnail(), ta);
    QVERIFY(selected(ta) && !selected(tb));
    // A press on the name selects just as one on the picture does, and it takes the selected look
    // from the other thumbnail.
    QTest::mouseClick(tb->nameLabel(), Qt::LeftButton);
    QCOMPARE(list.currentThumbnail(), tb);
    QVERIFY(!selected(ta) && selected(tb));

    // Between and below the thumbnails: nothing is selected, and a delete
    // does nothing.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(850, 500));
    QCOMPARE(list.currentThumbnail(), nullptr);
    QVERIFY(!selected(ta) && !selected(tb));
    list.deleteMap();
    QCOMPARE(model.toList().size(), 2);
    QCOMPARE(list.thumbnails().size(), 2);
}

void TestEmapList::channelHighlight()
{
    EmapTestEnv env;
    QList<quint64> ids;
    for (const QString n : {"A", "B", "C"})
        ids << EmapTestEnv::storeMap(n, emapPicture(env, n + QStringLiteral(".png")));
    // Channel 5 has hotspots on A and C. B has only a hot region, whose number is the ID of map C
    // and not a channel.
    EmapTestEnv::storeObject(ids[0], TQEmapObject::Hotspot, 5);
    EmapTestEnv::storeObject(ids[2], TQEmapObject::Hotspot, 5);
    EmapTestEnv::storeObject(ids[1], TQEmapObject::HotRegion, ids[2]);
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(1000, 800);
    list.show();
    // B is selected first, to show that highlighting takes away its look but not its place as
    // current thumbnail.
    QTest::mouseClick(thumbnailOf(list, ids[1])->picLable(), Qt::LeftButton);

    list.pressEmapStyleSheet(5);
    QCOMPARE((QList<bool>{selected(thumbnailOf(list, ids[0])), selected(thumbnailOf(list, ids[1])),
                          selected(thumbnailOf(list, ids[2]))}),
             (QList<bool>{true, false, true}));
    QCOMPARE(list.currentThumbnail(), thumbnailOf(list, ids[1]));

    // No map has a hotspot for channel 99, so the earlier highlight is cleared and nothing
    // replaces it.
    list.pressEmapStyleSheet(99);
    for (quint64 id : ids)
        QVERIFY(!selected(thumbnailOf(list, id)));
}

void TestEmapList::deleteTakesRowObjectsAndCopy()
{
    EmapTestEnv env;
    const QString aPicture = emapPicture(env, QStringLiteral("A.png"));
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("A"), aPicture);
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("B"), emapPicture(env, QStringLiteral("B.png")));
    // Channel 5 is used on A alone and channel 6 on both maps, so deleting A frees 5 but not 6. Of
    // the four objects only B's hotspot for 6 may remain.
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 5);
    EmapTestEnv::storeObject(a, TQEmapObject::Hotspot, 6);
    EmapTestEnv::storeObject(b, TQEmapObject::Hotspot, 6);
    EmapTestEnv::storeObject(b, TQEmapObject::HotRegion, a);
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(1000, 800);
    list.show();
    QSignalSpy channelsFreed(&list, &TQEmapPreview::deleteEmapUpdateTree);
    // QPointer turns null when the widget is destroyed, so the check after the delete does not
    // touch a dead object.
    QPointer<TQEmapShowWidget> thumbnail = thumbnailOf(list, a);

    QTest::mouseClick(thumbnail->picLable(), Qt::LeftButton);
    list.deleteMap();

    QVERIFY(thumbnail.isNull());
    QCOMPARE(list.currentThumbnail(), nullptr);
    QCOMPARE(list.thumbnails().size(), 1);
    QVERIFY(!model.checkEmapIdIsValid(int(a)));
    QVERIFY(!QFile::exists(aPicture));
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT COUNT(*) FROM TEmap")).toInt(), 1);
    // Its hotspots and the hot region linking it are gone.
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")).toInt(), 1);
    QCOMPARE(channelsFreed.size(), 1);
    QCOMPARE(channelsFreed.first().at(0).value<QList<int>>(), QList<int>{5});
    QCOMPARE(model.emapsOfChannel(6), QList<int>{int(b)});
    QCOMPARE(env.toasts(), QStringList{"t469"});
    // One map is left, so the add button does not appear yet.
    QVERIFY(!list.addButton());
}

void TestEmapList::deleteKeepsPicturesItDoesNotOwn()
{
    EmapTestEnv env;
    // A picture outside the e-map folder, and one copy two maps share.
    const QString outside = env.picture(QStringLiteral("outside.png"));
    const QString shared = emapPicture(env, QStringLiteral("shared.png"));
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("A"), outside);
    const quint64 b = EmapTestEnv::storeMap(QStringLiteral("B"), shared);
    const quint64 c = EmapTestEnv::storeMap(QStringLiteral("C"), shared);
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    settings->bool_support_company_MUDREK = true;
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    list.resize(1000, 800);
    list.show();

    // A's picture lies outside the e-map folder, and B's is still used by C, so both files must
    // survive these deletes.
    for (quint64 id : {a, b}) {
        QTest::mouseClick(thumbnailOf(list, id)->picLable(), Qt::LeftButton);
        list.deleteMap();
    }
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFile::exists(shared));
    QVERIFY(!list.addButton());

    // C is the last map using the shared copy, so this time the file goes too. The list is then
    // empty and gets its add button.
    QTest::mouseClick(thumbnailOf(list, c)->picLable(), Qt::LeftButton);
    list.deleteMap();
    settings->bool_support_company_MUDREK = false;
    QVERIFY(!QFile::exists(shared));
    QVERIFY(list.thumbnails().isEmpty());
    QVERIFY(list.addButton() && list.addButton()->isVisible());
    QCOMPARE(list.addButton()->pos(), QPoint(9, 9));
    // The flag was on here as well, yet a button made after the last delete has no style sheet,
    // unlike the one made with an empty list.
    QCOMPARE(list.addButton()->styleSheet(), QString());
    QCOMPARE(env.toasts(), (QStringList{"t469", "t469", "t469"}));
}

void TestEmapList::modifyRefreshesThumbnail()
{
    EmapTestEnv env;
    const quint64 a = EmapTestEnv::storeMap(QStringLiteral("A"), emapPicture(env, QStringLiteral("A.png")));
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    // Edits a copy, so the model's own map keeps its old name until modifyEmapResponse. The copy
    // lives on the stack and the model's map is checked separately below.
    TQEmap changed(*model.emapById(int(a)));
    changed.Name = QStringLiteral("Renamed");
    changed.Path = emapPicture(env, QStringLiteral("R.png"), Qt::blue);
    list.modifyEmapResponse(&changed);
    TQEmapShowWidget* t = thumbnailOf(list, a);
    QCOMPARE(t->nameLabel()->text(), QStringLiteral("Renamed"));
    // The centre of the 200 x 200 picture, which was red before the change.
    QCOMPARE(t->picLable()->pixmap().toImage().pixelColor(100, 100), QColor(Qt::blue));
    QCOMPARE(model.emapById(int(a))->Name, QStringLiteral("Renamed"));
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT Name FROM TEmap")).toString(), QStringLiteral("Renamed"));
}

void TestEmapList::unreadablePictures()
{
    EmapTestEnv env;
    // Two kinds of failure: this file does not exist (t473), while the next one exists but holds
    // no picture data (t474).
    EmapTestEnv::storeMap(QStringLiteral("missing"), EmapTestEnv::emapFolder() + QStringLiteral("/none.png"));
    QDir().mkpath(EmapTestEnv::emapFolder());
    const QString garbage = EmapTestEnv::emapFolder() + QStringLiteral("/garbage.png");
    QFile f(garbage);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    EmapTestEnv::storeMap(QStringLiteral("garbage"), garbage);
    TQEMapsModel model(nullptr);
    TQEmapPreview list(&model);
    // Once when each thumbnail is made, once when it is placed.
    QCOMPARE(env.toasts(), (QStringList{"t473", "t473", "t474", "t474"}));
    // The map keeps its thumbnail even so, just with an empty picture.
    QVERIFY(list.thumbnails().first()->picLable()->pixmap().isNull());
}

// A full application is needed, as the tests create widgets.
QTEST_MAIN(TestEmapList)
#include "tst_emap_list.moc"
