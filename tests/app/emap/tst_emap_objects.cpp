// Map objects and the canvas's object operations (offscreen, real database
// files): names and colours as drawn, the alarm column, the modify dialog
// with its live preview, hot regions, deleting objects, double clicks and
// alarms on the open map.
#include "EmapWorld.h"

#include <DrawnContrast.h>

#include <Model_Alarm.h>
#include <Model_Alarms.h>
#include <TQEmap.h>
#include <TQEmapObject.h>
#include <TQEmapObjectTable.h>
#include <TQEmapTreeView.h>
#include <TqComboBox.h>
#include <Widget_ConfirmBox.h>
#include <Widget_emap_Object.h>
#include <Widget_emap_addHotRegion.h>
#include <Widget_emap_modify_object.h>

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Fills a record in memory only; no row is stored for it, and the fields not named here keep what
// the constructor gave them. Type 1 is a hot region, as the queries in hotRegions() count them.
TQEmapObject* record(quint8 type, const QString& name, const QString& colour)
{
    auto* o = new TQEmapObject;
    o->Type = type;
    o->Name = name;
    o->ColorName = colour;
    return o;
}

// An alarm of a kind, as the alarm list hands it on.
std::unique_ptr<Model_Alarm> alarmOf(int type)
{
    // The tests rely on these kinds: 0 lights Motion, 1 InputIO, 2 VideoLoss, and 3, a disk alarm,
    // lights no mark.
    auto alarm = std::make_unique<Model_Alarm>(nullptr, nullptr, ALARM_TYPE(type));
    alarm->type = ALARM_TYPE(type);
    // A fixed time and description let alarmColumn() compare the tooltip text exactly.
    alarm->time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    alarm->description = QStringLiteral("started");
    return alarm;
}

using Mark = Widget_emap_Object::AlarmMark;

// Whether anything of a mark is drawn: the object painted on white.
bool markDrawn(const Widget_emap_Object& object, Mark mark)
{
    // As wide as an object with its alarm column showing, so the mark areas lie inside the image
    // even while the object itself is narrow.
    QImage image(Widget_emap_Object::AlarmWidth, Widget_emap_Object::Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        // The object paints at its position on the canvas, while markRect() counts from the
        // object's own corner. Shifting by the negated position brings the two together.
        painter.translate(-object.pos());
        object.paint(painter, 1.0);
    }
    const QRect area = Widget_emap_Object::markRect(mark);
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

class TestEmapObjects : public QObject
{
    Q_OBJECT

    // A canvas with map a open in edit mode, channels 0 and 1 placed.
    struct Open
    {
        // After this, objects() holds channel 0 at index 0 and channel 1 at index 1, and the one
        // dropped last is selected. Tests below count on both.
        explicit Open(EmapWorld& w)
            : a(w.addMap(QStringLiteral("a")))
            , label(a)
        {
            canvas.resize(400, 300);
            canvas.show();
            // The map must be open before anything is dropped, and the size given matches the
            // resize above, which puts the centre of the visible part at (200, 150).
            canvas.init(&label, 400, 300);
            canvas.dropChannel(EmapWorld::dragOf(w.channelId(0)).get(), QPoint(100, 100), &tree);
            canvas.dropChannel(EmapWorld::dragOf(w.channelId(1)).get(), QPoint(200, 100), &tree);
        }
        // The order of the members matters: the label is made from the map, so the map comes
        // first, and the canvas is destroyed before the label whose address it was given.
        TQEmap* a;
        TQPicLable label;
        TQEditEmapWidget canvas;
        TQEmapTreeView tree;
    };

private slots:
    void namesAsDrawn_data();
    void namesAsDrawn();
    void nameReadsOnAnyGround_data();
    void nameReadsOnAnyGround();
    void coloursAsDrawn_data();
    void coloursAsDrawn();
    void alarmColumn();
    void colourPreselection_data();
    void colourPreselection();
    void modifyPreviewsThenStoresOrTakesBack();
    void hotRegions();
    void hotRegionColourEditor();
    void deletingHotspots();
    void doubleClicks();
    void liveViewNeedsTheRight();
    void alarmsOnTheOpenMap();
    void aDeviceAlarmThroughTheAlarmList();
    void channelsDeletedFromTheTree();
};

void TestEmapObjects::namesAsDrawn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("8 characters") << "Entrance" << "Entrance";
    // Names of one map often begin alike: each is drawn whole.
    QTest::newRow("a channel's name") << "Demo DVR 1" << "Demo DVR 1";
    QTest::newRow("empty") << "" << "";
}

void TestEmapObjects::namesAsDrawn()
{
    QFETCH(QString, name);
    QFETCH(QString, drawn);
    Widget_emap_Object object(record(0, name, QString()));
    QCOMPARE(object.getObjectNameDrawText(), drawn);
    QCOMPARE(object.toolTip(), name);
    // The point (30, 30) lies on the picture, which takes the first 60 pixels of the width.
    QCOMPARE(object.toolTipAt(QPoint(30, 30)), name);
}

void TestEmapObjects::nameReadsOnAnyGround_data()
{
    // An empty colour name stands for black, as coloursAsDrawn() checks, so the first row puts
    // black text over a nearly black map.
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QString>("colour");
    QTest::newRow("black on a dark map") << QColor(40, 40, 48) << "";
    QTest::newRow("black on a light map") << QColor(230, 230, 220) << "";
    QTest::newRow("white on a light map") << QColor(230, 230, 220) << "white";
    QTest::newRow("green on a dark map") << QColor(40, 40, 48) << "green";
}

// Painted on a map of any colour, the name stands whole on its plate and
// stands out from it (a contrast of at least 4.5:1), the map not showing
// through.
void TestEmapObjects::nameReadsOnAnyGround()
{
    QFETCH(QColor, ground);
    QFETCH(QString, colour);
    Widget_emap_Object object(record(0, QStringLiteral("Demo DVR 1"), colour));
    // Leaves room on each side, because the name's plate may reach beyond the object's own width.
    object.setPos(QPoint(100, 20));
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(ground);
    {
        QPainter painter(&image);
        object.paint(painter, 1.0);
    }
    const QRect area = object.paintArea();
    QVERIFY(area.contains(object.geometry()));
    // The name's line: below the picture, as wide as the name in the font.
    const QRect line(area.left(), object.pos().y() + Widget_emap_Object::Height - 20, area.width(), 18);
    // The painted area must be wider than the text itself, otherwise a long name would be cut off
    // at its ends.
    QVERIFY2(line.width() > QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Demo DVR 1")),
             qPrintable(QString::number(line.width())));
    // Counts how often each colour occurs in the strip. Plate and text are then told apart by
    // frequency, without knowing the plate's colour beforehand.
    QHash<QRgb, int> counts;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            ++counts[image.pixel(x, y)];
    // A single pixel in the exact colour of the map fails this, so the plate has to cover the
    // whole strip.
    QVERIFY2(!counts.contains(ground.rgb()), "the map shows through the name's plate");
    // Dereferencing a QHash iterator gives the value, so max_element compares the counts and key()
    // then yields the most frequent colour. That is the plate, as the letters cover less of the
    // strip than it does.
    const QRgb plate = std::max_element(counts.cbegin(), counts.cend()).key();
    const QRgb text = Widget_emap_Object::colourOf(colour).rgb();
    // At least one pixel must have the pure text colour. Smoothed edges of the letters are blends
    // and do not count.
    QVERIFY(counts.value(text) > 0);
    QVERIFY2(tqtest::contrast(text, plate) >= 4.5, qPrintable(QColor(text).name() + " on " + QColor(plate).name()));
}

void TestEmapObjects::coloursAsDrawn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("empty is black") << "" << QColor(Qt::black);
    // This is the named colour "green", half as bright as Qt::green, which is (0, 255, 0). Lookup
    // ignores case, as the next two rows show.
    QTest::newRow("green") << "green" << QColor(0, 128, 0);
    QTest::newRow("Green") << "Green" << QColor(0, 128, 0);
    QTest::newRow("GREEN") << "GREEN" << QColor(0, 128, 0);
    // An unknown name does not fall back to black as an empty one does; the caller gets an invalid
    // QColor.
    QTest::newRow("unknown is invalid") << "greenish" << QColor();
}

void TestEmapObjects::coloursAsDrawn()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    Widget_emap_Object object(record(0, QStringLiteral("x"), name));
    QCOMPARE(object.paintColor(), colour);
}

void TestEmapObjects::alarmColumn()
{
    EmapTestEnv env;
    Widget_emap_Object object(record(0, QStringLiteral("cam"), QString()));
    QCOMPARE(object.width(), 60);
    // The blink timer runs from construction on, before any alarm has arrived.
    QVERIFY(object.flickerTimer()->isActive());

    // The alarm is a temporary that dies at the end of this statement, yet its time and text are
    // read from the tooltip further down. The object has to take what it needs during the call.
    object.setHotSpotWithLight(alarmOf(0).get());
    object.setHotSpotWithLight(alarmOf(2).get());
    // The alarm column adds 40 pixels to the plain 60, and the marks therefore start at x = 60.
    QCOMPARE(object.width(), 100);
    QVERIFY(object.isMarkShown(Mark::Motion));
    QVERIFY(object.isMarkShown(Mark::VideoLoss));
    QVERIFY(!object.isMarkShown(Mark::InputIO));
    QCOMPARE(Widget_emap_Object::markRect(Mark::Motion).topLeft(), QPoint(60, 0));
    QCOMPARE(Widget_emap_Object::markRect(Mark::VideoLoss).topLeft(), QPoint(60, 40));
    QVERIFY(markDrawn(object, Mark::Motion) && markDrawn(object, Mark::VideoLoss));
    QVERIFY(!markDrawn(object, Mark::InputIO));
    // Only the first line and the end of the text are pinned; what stands between them is left
    // open.
    QVERIFY(object.markToolTip(Mark::Motion).startsWith(QStringLiteral("AlarmTime : 2026-03-04 05:06:07  \n")));
    QVERIFY(object.markToolTip(Mark::Motion).endsWith(QStringLiteral("\nAlarmInfo  : started")));
    // Hovering a mark shows its alarm; the picture its name.
    QCOMPARE(object.toolTipAt(QPoint(70, 5)), object.markToolTip(Mark::Motion));
    // At y = 25 the point is in the alarm column but on neither lit mark, so the tip is empty and
    // does not fall back to the name.
    QCOMPARE(object.toolTipAt(QPoint(70, 25)), QString());
    QCOMPARE(object.toolTipAt(QPoint(30, 30)), QStringLiteral("cam"));

    // Both blink: blank on one tick, back on the next.
    object.AlarmLightFlicke();
    // The slot is called by hand, and no event loop runs in between, so the timer cannot add a
    // tick of its own and upset the phase.
    QVERIFY(!object.isMarkLit(Mark::Motion) && !object.isMarkLit(Mark::VideoLoss));
    QVERIFY(!markDrawn(object, Mark::Motion) && !markDrawn(object, Mark::VideoLoss));
    object.AlarmLightFlicke();
    QVERIFY(object.isMarkLit(Mark::Motion) && object.isMarkLit(Mark::VideoLoss));
    QVERIFY(markDrawn(object, Mark::Motion) && markDrawn(object, Mark::VideoLoss));

    // Hiding keeps the timer; the next alarm shows its own kind only.
    object.setEmapObjectOnly();
    QCOMPARE(object.width(), 60);
    QVERIFY(object.flickerTimer()->isActive());
    QVERIFY(!object.isMarkShown(Mark::Motion) && !object.isMarkShown(Mark::VideoLoss));
    QVERIFY(!markDrawn(object, Mark::Motion));
    object.setHotSpotWithLight(alarmOf(1).get());
    QVERIFY(object.isMarkShown(Mark::InputIO));
    // Hiding forgets the earlier alarms: Motion stays off although the column is wide again for
    // the new one.
    QVERIFY(!object.isMarkShown(Mark::Motion));

    // Clearing stops the timer; a disk alarm lights nothing but the width.
    object.clearAlarmLight();
    // Here lies the difference from setEmapObjectOnly(), which also hides the marks but lets the
    // timer run on.
    QVERIFY(!object.flickerTimer()->isActive());
    QVERIFY(!object.isMarkShown(Mark::InputIO));
    object.setHotSpotWithLight(alarmOf(3).get());
    QVERIFY(!object.isMarkShown(Mark::Motion) && !object.isMarkShown(Mark::InputIO)
            && !object.isMarkShown(Mark::VideoLoss));
}

void TestEmapObjects::colourPreselection_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("onYes");
    // The index is the place in the dialog's list: red, green, gray, black, yellow, blue, white,
    // counted from 0. The stored name is matched without regard to case, and the answer is in
    // lower case.
    QTest::newRow("hot region default Green") << "Green" << 1 << "green";
    QTest::newRow("dropped hotspot Black") << "Black" << 3 << "black";
    QTest::newRow("red") << "red" << 0 << "red";
    QTest::newRow("GRAY") << "GRAY" << 2 << "gray";
    QTest::newRow("yellow") << "yellow" << 4 << "yellow";
    QTest::newRow("Blue") << "Blue" << 5 << "blue";
    QTest::newRow("white") << "white" << 6 << "white";
    // Pressing Yes on such an object without touching the list would answer "red" in place of the
    // unknown name.
    QTest::newRow("unknown opens at Red") << "mauve" << 0 << "red";
}

void TestEmapObjects::colourPreselection()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(QString, onYes);
    EmapTestEnv env;
    // Declared before the dialog, so the record outlives the dialog that was given its pointer.
    std::unique_ptr<TQEmapObject> o(record(1, QStringLiteral("to B"), stored));
    Widget_emap_modify_object dialog(o.get());
    QCOMPARE(dialog.m_comboBox->currentIndex(), index);
    QCOMPARE(dialog.getColorName(), onYes);
    QCOMPARE(dialog.m_objectNamelable->text(), QStringLiteral("t1229"));
    QCOMPARE(dialog.getObjectName(), QStringLiteral("to B"));
}

void TestEmapObjects::modifyPreviewsThenStoresOrTakesBack()
{
    EmapWorld w;
    Open o(w);
    // The hotspot dropped last, channel 1, which bears the name "Hall-2".
    Widget_emap_Object* object = o.canvas.selectedObject();
    QVERIFY(object);

    // Typing previews the name, choosing previews the colour; Cancel takes
    // both back.
    bool ran = false;
    // The answer is set up before the call that opens the dialog, because the call comes back only
    // once the dialog is closed. The flag proves that a dialog did appear and the checks inside
    // were run.
    EmapWorld::answerNextDialog([object](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_emap_modify_object*>(frame->getMainWidget());
        // Key clicks add to the text already in the field, so "Hall-2" becomes "Hall-2X".
        QTest::keyClicks(d->m_objectname_edit, QStringLiteral("X"));
        d->m_comboBox->setCurrentIndex(4);
        QCOMPARE(object->getObjectNameDrawText(), QStringLiteral("Hall-2X"));
        QCOMPARE(object->paintColor(), QColor(Qt::yellow));
        d->pushButton_2->click();
    }, &ran);
    o.canvas.modifyEmapObject();
    QVERIFY(ran);
    QCOMPARE(object->getObjectNameDrawText(), QStringLiteral("Hall-2"));
    QCOMPARE(object->paintColor(), QColor(Qt::black));

    // Yes stores the name and the lower-case colour name.
    ran = false;
    EmapWorld::answerNextDialog([](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_emap_modify_object*>(frame->getMainWidget());
        d->m_objectname_edit->setText(QStringLiteral("Door"));
        d->m_comboBox->setCurrentIndex(5);
        d->pushButton->click();
    }, &ran);
    o.canvas.modifyEmapObject();
    QVERIFY(ran);
    const quint64 id = object->getEmapObject()->ID;
    // Index 5 is blue. Name and colour are read back from the row in one query, so both must have
    // been written.
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT Name || '/' || ColorName FROM TEmapObject WHERE ID = %1").arg(id))
                 .toString(),
             QStringLiteral("Door/blue"));
    QCOMPARE(object->toolTip(), QStringLiteral("Door"));

    // A write that fails takes the preview back, as Cancel does.
    RawSql().exec(QStringLiteral("DROP TRIGGER IF EXISTS no_update"));
    // The trigger makes each update of the table fail while reading still works, so the dialog
    // opens as usual and only the store is refused.
    RawSql().exec(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON TEmapObject BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END"));
    ran = false;
    EmapWorld::answerNextDialog([](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_emap_modify_object*>(frame->getMainWidget());
        QTest::keyClicks(d->m_objectname_edit, QStringLiteral("Z"));
        d->pushButton->click();
    }, &ran);
    o.canvas.modifyEmapObject();
    QVERIFY(ran);
    QCOMPARE(object->getObjectNameDrawText(), QStringLiteral("Door"));
    // The record itself must be back at "Door" as well, not only the text drawn from it.
    QCOMPARE(object->getEmapObject()->Name, QStringLiteral("Door"));
    RawSql().exec(QStringLiteral("DROP TRIGGER no_update"));

    // Without a selection: 454.
    QTest::mousePress(&o.canvas, Qt::LeftButton, {}, QPoint(5, 5));
    // The press at (5, 5) hit neither hotspot and so dropped the selection. No answer is set up
    // because no dialog is expected.
    o.canvas.modifyEmapObject();
    QVERIFY(w.env.toasts().contains(QStringLiteral("t454")));
}

void TestEmapObjects::hotRegions()
{
    EmapWorld w;
    Open o(w);
    w.addMap(QStringLiteral("b"));
    w.addMap(QStringLiteral("c"));
    w.addMap(QStringLiteral("d"));
    // Two, the hotspots dropped by Open.
    const int before = int(o.canvas.objects().size());

    // Yes with nothing checked adds nothing.
    bool ran = false;
    EmapWorld::answerNextDialog([](Dialog_Base* frame) {
        qobject_cast<Widget_emap_addHotRegion*>(frame->getMainWidget())->m_pYes->click();
    }, &ran);
    o.canvas.addHotRegion();
    QVERIFY(ran);
    // Cancelling is not the only way to add nothing: Yes with an empty choice must leave the
    // canvas as it was.
    QCOMPARE(o.canvas.objects().size(), before);

    // Three checked: three objects on the centre of the visible part.
    QSignalSpy shown(&o.canvas, &TQEditEmapWidget::showEditEmapObjectButton);
    ran = false;
    EmapWorld::answerNextDialog([](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_emap_addHotRegion*>(frame->getMainWidget());
        // Four maps exist, but the open one is not offered as a target for itself, which leaves b,
        // c and d.
        QCOMPARE(d->getTableWidget()->rowCount(), 3);
        for (int i = 0; i < 3; ++i)
            d->getTableWidget()->item(i, 0)->setCheckState(Qt::Checked);
        d->m_pYes->click();
    }, &ran);
    o.canvas.addHotRegion();
    QVERIFY(ran);
    QCOMPARE(o.canvas.objects().size(), before + 3);
    // The signal comes once for each object added, not once for the whole dialog.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).at(1).toInt(), 1);
    // Joining x and y into one text and counting the distinct results gives 1 only if all three
    // regions share the same point.
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(DISTINCT CoordinateX || ',' || CoordinateY) FROM "
                                             "TEmapObject WHERE Type = 1")),
             1);
    // The default colour is stored as "Green" with a capital, unlike the lower-case names the
    // modify dialog writes, so code reading the column must ignore case.
    QCOMPARE(RawSql().scalar(QStringLiteral("SELECT group_concat(Name || ':' || ColorName) FROM TEmapObject "
                                            "WHERE Type = 1 ORDER BY ID")).toString(),
             QStringLiteral("b:Green,c:Green,d:Green"));
    // The visible part is 400 by 300 with its centre at (200, 150). The object's corner lies 20
    // pixels up and left of that, at (180, 130).
    for (int i = before; i < before + 3; ++i)
        QCOMPARE(o.canvas.objects().at(i)->pos(), QPoint(200 - 20, 150 - 20));

    // Every map is linked now: 460.
    o.canvas.addHotRegion();
    // Maps already linked from this one are not offered again. With b, c and d used up there is
    // nothing to list, so a message appears instead of the dialog.
    QVERIFY(w.env.toasts().contains(QStringLiteral("t460")));
}

void TestEmapObjects::hotRegionColourEditor()
{
    EmapTestEnv env;
    TQEmap b(QStringLiteral("b"), QString()), c(QStringLiteral("c"), QString());
    // Rows follow the order of the list passed in, so b is row 0 and c row 1. Column 1 holds the
    // name and column 2 the colour.
    Widget_emap_addHotRegion d(nullptr, {&b, &c});
    QTableWidget* t = d.getTableWidget();
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("b"));
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("Green"));
    d.show();

    t->setCurrentItem(t->item(0, 2));
    d.clickItemResponse(t->item(0, 2));
    auto* chooser = qobject_cast<QComboBox*>(t->cellWidget(0, 2));
    QVERIFY(chooser);
    // Opening the chooser already writes its first entry into the cell, turning "Green" into
    // "green" before anything is picked.
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("green"));
    // Index 3 is yellow in this list but black in the modify dialog. The two lists are ordered
    // differently, so an index must not be carried from one to the other.
    chooser->setCurrentIndex(3);
    t->setCurrentItem(t->item(1, 1));
    // Moving to another cell closes the chooser and leaves the choice behind as the cell's text.
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("yellow"));
    QVERIFY(!t->cellWidget(0, 2));
    QCOMPARE(Widget_emap_addHotRegion::colourIcon(t->item(0, 2)->text()), QStringLiteral("yellow-color"));
    // Opening the chooser again starts from the first entry.
    t->setCurrentItem(t->item(0, 2));
    d.clickItemResponse(t->item(0, 2));
    // The yellow picked before is lost by merely opening the chooser again.
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("green"));
}

void TestEmapObjects::deletingHotspots()
{
    EmapWorld w;
    Open o(w);
    // Channel 0 stands on map b too.
    TQEmap* b = w.addMap(QStringLiteral("b"));
    EmapTestEnv::storeObject(b->ID, TQEmapObject::Hotspot, quint64(w.channelId(0)));
    // The maps model already exists and does not notice a row written straight to the table, so
    // the placement is entered in both. Without this line the model would think channel 0 is on
    // map a alone.
    w.maps()->addChannelInEmapPair(w.channelId(0), int(b->ID));

    // Only sets up the answer for the next dialog, so it has to be called anew before each
    // deletion.
    auto confirm = [](bool* ran) {
        EmapWorld::answerNextDialog([](Dialog_Base* frame) {
            QCOMPARE(frame->windowTitle(), QStringLiteral("t1633"));
            qobject_cast<Widget_ConfirmBox*>(frame->getMainWidget())->yesButton()->click();
        }, ran);
    };
    for (int i : {0, 1}) {
        // Deleting works on the selected object, so each hotspot is picked by its channel id
        // first.
        o.canvas.choiceEmapObject(w.channelId(i));
        bool ran = false;
        confirm(&ran);
        o.canvas.deleteEmapObject();
        QVERIFY(ran);
    }
    QVERIFY(o.canvas.objects().isEmpty());
    QVERIFY(w.channel(0)->m_onEmap);  // still on b
    QVERIFY(!w.channel(1)->m_onEmap); // its last placement went
    // The remaining row is the hotspot on map b. Deleting on the open map leaves other maps alone.
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject")), 1);
}

void TestEmapObjects::doubleClicks()
{
    EmapWorld w;
    Open o(w);
    TQEmap* b = w.addMap(QStringLiteral("b"));
    EmapTestEnv::storeObject(o.a->ID, TQEmapObject::HotRegion, b->ID, QStringLiteral("to b"));
    // The hot region was written straight to the table, so the canvas has to close the map and
    // load it again to show it. Reopening also leaves edit mode, in which the double clicks below
    // are made.
    o.canvas.saveStateToDB();
    o.canvas.init(&o.label, 400, 300);
    QVERIFY(!o.canvas.isEditMode());
    // The two hotspots keep indexes 0 and 1, and the hot region stored after them is at 2.
    QCOMPARE(o.canvas.objects().size(), 3);

    // A hot region opens the linked map.
    QSignalSpy jump(&o.canvas, &TQEditEmapWidget::jumpTOTargetMap);
    QTest::mouseDClick(&o.canvas, Qt::LeftButton, {}, o.canvas.objects().at(2)->pos() + QPoint(30, 30));
    QCOMPARE(jump.size(), 1);
    QCOMPARE(jump.at(0).at(0).toInt(), int(b->ID));
    QVERIFY(o.canvas.isHidden());
    // The jump hid the canvas, so it is shown again before the next click is sent to it.
    o.canvas.show();

    // A hotspot whose device is not online: 463, no window.
    QTest::mouseDClick(&o.canvas, Qt::LeftButton, {}, o.canvas.objects().at(0)->pos() + QPoint(30, 30));
    QVERIFY(w.env.toasts().contains(QStringLiteral("t463")));
    QVERIFY(!o.canvas.liveWindow());

}

void TestEmapObjects::liveViewNeedsTheRight()
{
    EmapWorld w(3, TQUser::Operator);
    TQEmap* a = w.addMap(QStringLiteral("a"));
    a->ZoomRate = 1.0;
    // Must be stored before init(), which loads the objects of the map; the double click then
    // finds it at index 0.
    EmapTestEnv::storeObject(a->ID, TQEmapObject::Hotspot, quint64(w.channelId(0)));
    TQPicLable label(a);
    TQEditEmapWidget canvas;
    canvas.resize(400, 300);
    canvas.show();
    canvas.init(&label, 400, 300);
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, canvas.objects().at(0)->pos() + QPoint(30, 30));
    // The operator is refused with a message of its own, different from the t463 given for a
    // device that is not online.
    QVERIFY(w.env.toasts().contains(QStringLiteral("t1482")));
    QVERIFY(!canvas.liveWindow());
}

void TestEmapObjects::alarmsOnTheOpenMap()
{
    EmapWorld w;
    Open o(w);
    auto motion = alarmOf(0);
    // The channel passed along decides which object lights up, so only the one at index 1 may
    // change.
    o.canvas.processArrivedAlarm(motion.get(), w.channel(1));
    Widget_emap_Object* lit = o.canvas.objects().at(1);
    QVERIFY(lit->isMarkShown(Mark::Motion));
    QVERIFY(!o.canvas.objects().at(0)->isMarkShown(Mark::Motion));
    // The alarm list cleared: hidden, blinking on unseen.
    o.canvas.ProcessClearAllAlarmReq();
    QVERIFY(!lit->isMarkShown(Mark::Motion));
    // The timer still runs after this kind of clearing; clearAllAlarm() below is the one that
    // stops it and brings the width back to 60.
    QVERIFY(lit->flickerTimer()->isActive());
    // The clear-alarm button stops it.
    o.canvas.processArrivedAlarm(motion.get(), w.channel(1));
    o.canvas.clearAllAlarm();
    QVERIFY(!lit->flickerTimer()->isActive());
    QCOMPARE(lit->width(), 60);
    // No map open: nothing to light, nothing fails.
    o.canvas.saveStateToDB();
    // The same alarm and channel lit an object a moment ago. After saveStateToDB() the canvas has
    // none left to find, and the call must simply return.
    o.canvas.processArrivedAlarm(motion.get(), w.channel(1));
}

// The alarm list the locator makes, as the program has it.
class AlarmListPart : public LocatorServices
{
public:
    Model_Alarms* makeAlarms(QObject* parent) override { return new Model_Alarms(parent); }
};

void TestEmapObjects::aDeviceAlarmThroughTheAlarmList()
{
    AlarmListPart alarmList;
    // Put in place before the world is built and, being declared earlier, removed only after the
    // world is gone.
    TQSeamPart<LocatorServices> alarmPart(&alarmList);
    EmapWorld w;
    Open o(w);
    TQGroupDevice* hall = w.groups()->toList().first()->devices().first();
    // A video-loss report of channel number 1 (the second channel), ended:
    // starts and ends light the mark alike.
    qint32 record[2] = {1, 0};
    // The report is passed as raw bytes of two 32-bit numbers, the channel number counted from 0
    // and then the state. {1, 0} therefore means the second channel, whose hotspot is at index 1.
    Model_ServiceLocator::getAlarms()->addAlarm(hall, reinterpret_cast<char*>(record), ALARM_VIDEOLOSS);
    Widget_emap_Object* lit = o.canvas.objects().at(1);
    QVERIFY(lit->isMarkShown(Mark::VideoLoss));
    QVERIFY(!o.canvas.objects().at(0)->isMarkShown(Mark::VideoLoss));
    // Clearing the list reaches the canvas by itself; the test makes no call on the canvas here.
    Model_ServiceLocator::getAlarms()->clearList();
    QVERIFY(!lit->isMarkShown(Mark::VideoLoss));
}

void TestEmapObjects::channelsDeletedFromTheTree()
{
    EmapWorld w;
    Open o(w);
    TQEmap* b = w.addMap(QStringLiteral("b"));
    EmapTestEnv::storeObject(b->ID, TQEmapObject::Hotspot, quint64(w.channelId(1)));
    // Tells the loaded model about the row just stored, so that channel 1 stands on both maps
    // there too.
    w.maps()->addChannelInEmapPair(w.channelId(1), int(b->ID));

    emit w.groups()->deleteItemForhotSpotDeleted({w.channelId(1)});
    // The canvas has already reacted when the emit returns: of two hotspots, the one for channel 0
    // remains.
    QCOMPARE(o.canvas.objects().size(), 1);
    QVERIFY(!o.canvas.channelMap().contains(w.channelId(1)));
    // The hotspot on map b, which is not open, goes too.
    QCOMPARE(EmapWorld::count(QStringLiteral("SELECT COUNT(*) FROM TEmapObject WHERE ChannelID = %1")
                                  .arg(w.channelId(1))),
             0);
    // Table and model must agree. A placement left in the model would keep naming maps for a
    // channel that no longer exists.
    QVERIFY(w.maps()->emapsOfChannel(w.channelId(1)).isEmpty());
}

QTEST_MAIN(TestEmapObjects)
#include "tst_emap_objects.moc"
