// Table titles the operator must be able to read, in the real client on the
// demo devices at the main window's sizes: every title of a header whole in
// its section, and the check box a header carries wholly on screen. And the
// texts of the windows the operator met on a first day, at the window's
// default size: each whole in its place and in a colour that stands out
// from its ground. Texts of the e-map, whole and standing out from what is
// under them.
#include <DrawnContrast.h>
#include <OperatorClient.h>

#include <RequestLog.h>
#include <TQEmap.h>
#include <TQEmapTable.h>
#include <TQPlayQtView.h>
#include <TQUserTable.h>
#include <TQUser.h>
#include <Window_Main.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The visible table whose header shows these titles, in any shown window.
QTableView* tableTitled(const QStringList& titles)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QTableView* table : top->findChildren<QTableView*>()) {
            QHeaderView* h = table->horizontalHeader();
            if (!table->isVisible() || !h->isVisible() || h->viewport()->visibleRegion().isEmpty())
                continue;
            QStringList shown;
            for (int i = 0; i < h->count(); ++i)
                shown << h->model()->headerData(i, Qt::Horizontal).toString();
            if (shown == titles)
                return table;
        }
    }
    return nullptr;
}

// The titles that the header cannot show whole: a section narrower than its
// title in the header's font with the style's margins, or reaching past the
// header's right edge.
QStringList cutTitles(QHeaderView* h)
{
    const QFontMetrics fm(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    QStringList cut;
    for (int i = 0; i < h->count(); ++i) {
        const QString title = h->model()->headerData(i, Qt::Horizontal).toString();
        const int needed = fm.horizontalAdvance(title) + 2 * margin;
        const int left = h->sectionViewportPosition(i);
        if (h->sectionSize(i) < needed || left < 0 || left + h->sectionSize(i) > h->viewport()->width())
            cut << QStringLiteral("\"%1\" %2 of %3 pixels at %4 in %5")
                       .arg(title)
                       .arg(h->sectionSize(i))
                       .arg(needed)
                       .arg(left)
                       .arg(h->viewport()->width());
    }
    return cut;
}

// A line of text as the screen shows it in `area` of the picture: its ground
// (the commonest colour), the colour standing out most from it that at least
// two pixels have, their contrast, and how wide the pixels standing out
// (3:1 and more) spread.
struct Ink
{
    double contrast = 1.0;
    int width = 0;
    QString colours;
};

Ink inkOf(const QImage& picture, const QRect& area)
{
    using tqtest::contrast;
    const QRect r = area & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[picture.pixel(x, y)];
    Ink ink;
    if (counts.isEmpty())
        return ink;
    const QRgb ground = std::max_element(counts.cbegin(), counts.cend()).key();
    QRgb text = ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() >= 2 && contrast(it.key(), ground) > contrast(text, ground))
            text = it.key();
    ink.contrast = contrast(text, ground);
    ink.colours = QStringLiteral("%1 on %2").arg(QColor(text).name(), QColor(ground).name());
    int left = r.right(), right = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (contrast(picture.pixel(x, y), ground) >= 3.0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ink.width = std::max(0, right - left + 1);
    return ink;
}

// A dark map picture in the client's folder and its map, stored before the
// start as a map the operator added earlier.
void storeDarkMap()
{
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(QColor(34, 36, 42));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("dark-map.png"));
    picture.save(path);
    TQEmap map(QStringLiteral("Dark map"), path);
    TQEmapTable().addEmap(&map);
}

// A text as the screen shows it: the width it needs and the width it has,
// and how its ink stands out from its ground there.
struct ShownText
{
    QString where;
    QString text;
    int needed = 0;
    int room = 0;
    tqtest::TextContrast contrast;
    // The wording the text must have, where the window fixes one.
    QString expected;

    QString fault() const
    {
        QStringList faults;
        if (!expected.isEmpty() && text != expected)
            faults << QStringLiteral("not \"%1\"").arg(expected);
        if (needed > room)
            faults << QStringLiteral("cut: %1 of %2 pixels").arg(room).arg(needed);
        if (contrast.ratio < 4.5)
            faults << contrast.describe();
        return faults.isEmpty() ? QString()
                                : QStringLiteral("%1 \"%2\": %3").arg(where, text, faults.join(QStringLiteral(", ")));
    }
};

// The contrast of what the screen shows there; a window just shown may
// still be on its way to the screen, so the text is looked at until it
// stands out or 3 s have passed.
tqtest::TextContrast contrastAt(QWidget* on, const QRect& place)
{
    tqtest::TextContrast seen;
    tqtest::OperatorClient::waitUntil(
        [&] {
            const QPoint origin = on->mapToGlobal(place.topLeft());
            const QImage picture = on->screen()
                                       ->grabWindow(0, origin.x(), origin.y(), place.width(), place.height())
                                       .toImage()
                                       .convertToFormat(QImage::Format_RGB32);
            seen = tqtest::textContrast(picture);
            return seen.ratio >= 4.5;
        },
        3000);
    return seen;
}

// A label's or a button's text; the room it has is what of it is on screen.
ShownText shownBy(QWidget* w, const QString& where)
{
    ShownText t;
    t.where = where;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QTextDocument plain;
        plain.setHtml(label->text());
        t.text = Qt::mightBeRichText(label->text()) ? plain.toPlainText() : label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        t.text = button->text();
    }
    t.needed = w->sizeHint().width();
    t.room = w->visibleRegion().boundingRect().width();
    if (w->visibleRegion().boundingRect().height() < w->height())
        t.room = 0;
    t.contrast = contrastAt(w, w->contentsRect());
    return t;
}

// A header section's title.
ShownText shownBy(QHeaderView* h, int section, const QString& where)
{
    ShownText t;
    t.where = where;
    t.text = h->model()->headerData(section, h->orientation()).toString();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    t.needed = QFontMetrics(h->font()).horizontalAdvance(t.text) + 2 * margin;
    const QRect place(h->sectionViewportPosition(section), 0, h->sectionSize(section), h->height());
    t.room = place.intersected(h->viewport()->rect()).width();
    t.contrast = contrastAt(h->viewport(), place.adjusted(2, 2, -2, -2).intersected(h->viewport()->rect()));
    return t;
}

// A cell's text, with the margins the style keeps around it.
ShownText shownBy(QAbstractItemView* v, const QModelIndex& index, const QString& where)
{
    ShownText t;
    t.where = where;
    t.text = index.data().toString();
    const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    t.needed = QFontMetrics(v->font()).horizontalAdvance(t.text) + 2 * margin;
    const QRect place = v->visualRect(index);
    t.room = place.intersected(v->viewport()->rect()).width();
    t.contrast = contrastAt(v->viewport(), place.adjusted(2, 2, -2, -2).intersected(v->viewport()->rect()));
    return t;
}

// The first start's dialog, as it showed before the super user was made.
QList<ShownText>& firstStartTexts()
{
    static QList<ShownText> texts;
    return texts;
}

} // namespace

class TestReadableOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();
    bool m_cameraShown = false;

    // The PTZ dialog of the wall, opened as the operator opens it: the demo
    // camera on the wall, its tile clicked, PTZ on the tile's bar.
    bool openPtz()
    {
        if (!showPage(QStringLiteral("Live View"), QStringLiteral("Live View")))
            return false;
        QWidget* wall = nullptr;
        for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
            if (w->inherits("TQVideoScreen") && w->isVisible())
                wall = w;
        if (!wall)
            return false;
        if (!m_cameraShown) {
            if (!op.expandItem(QStringLiteral("Demo")) || !op.dragItem(QStringLiteral("Demo Camera"), wall))
                return false;
            m_cameraShown = true;
        }
        if (!op.click(wall, QPoint(wall->width() / 4, wall->height() / 4)))
            return false;
        QToolButton* ptz = nullptr;
        op.waitUntil([&] {
            for (QToolButton* b : wall->window()->findChildren<QToolButton*>())
                if (b->toolTip() == QStringLiteral("PTZ") && b->isVisible() && b->isEnabled())
                    ptz = b;
            return ptz != nullptr;
        }, 30000);
        return ptz && op.click(ptz) && op.windowTitled(QStringLiteral("PTZ"));
    }

    // The page's tab when the page is open, else its control panel button.
    bool showPage(const QString& tab, const QString& button)
    {
        for (QTabBar* bar : op.mainWindow()->findChildren<QTabBar*>())
            if (bar->isVisible())
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i).trimmed() == tab)
                        return op.click(bar, bar->tabRect(i).center());
        return op.openPage(button);
    }

    // The dark map open on the e-map page with channel 1 of the demo DVR
    // placed at its middle: the map's thumbnail double-clicked, the channel
    // dragged from the page's tree. The canvas and the point where the
    // channel was dropped.
    QWidget* m_canvas = nullptr;
    QPoint m_marker;
    bool openDarkMap()
    {
        if (m_canvas)
            return showPage(QStringLiteral("E-Map"), QStringLiteral("E-Map"));
        if (!showPage(QStringLiteral("E-Map"), QStringLiteral("E-Map")))
            return false;
        QWidget* thumbnail = nullptr;
        op.waitUntil([&] {
            for (QLabel* l : op.mainWindow()->findChildren<QLabel*>(QStringLiteral("TQPicLable")))
                if (l->isVisible())
                    thumbnail = l;
            return thumbnail != nullptr;
        });
        if (!thumbnail || !op.doubleClick(thumbnail))
            return false;
        QWidget* canvas = nullptr;
        op.waitUntil([&] {
            canvas = op.mainWindow()->findChild<QWidget*>(QStringLiteral("widget_2"));
            return canvas && canvas->isVisible();
        });
        // A map opened for the first time is in edit mode: channels are
        // dragged onto it.
        if (!canvas || !op.expandItem(QStringLiteral("Demo")) || !op.expandItem(QStringLiteral("Demo DVR")))
            return false;
        const QPoint at(canvas->width() / 2, canvas->height() / 2);
        if (!op.dragItem(QStringLiteral("Demo DVR 1"), canvas, at))
            return false;
        m_canvas = canvas;
        m_marker = at;
        return true;
    }

    bool chooseSize()
    {
        QFETCH(QString, size);
        if (size.isEmpty())
            return true;
        if (!op.chooseMenu({QStringLiteral("View"), size}))
            return false;
        QWidget* window = op.mainWindow();
        const QStringList sides = size.split(QStringLiteral(" × "));
        const QSize wanted = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt())
                                               : window->screen()->availableGeometry().size();
        return op.waitUntil([&] { return window->size() == wanted; }, 10000);
    }

    // The operator's texts of a window, shown as the operator shows it.
    bool textsOf(const QString& window, QList<ShownText>& texts, QString& why);
    bool alarmWithSnapshot(QString& why);

private slots:
    void initTestCase();
    void textsRead_data();
    void textsRead();
    void localRecordTitles_data() { sizes(); }
    void localRecordTitles();
    void ptzTitles_data() { sizes(); }
    void ptzTitles();
    void emapTexts_data();
    void emapTexts();
    void healthyRecorderShowsNoDiskMark();

private:
    static void sizes();
};

void TestReadableOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
}

void TestReadableOperatorGl::textsRead_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"first start", "PTZ presets", "alarm list", "Files", "System Configuration",
                               "Accounts", "add user", "local record schedule"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

// Each text of the window whole in its place and standing out from its
// ground, with the main window at the size it opens with.
void TestReadableOperatorGl::textsRead()
{
    QFETCH(QString, window);
    QWidget* main = op.mainWindow();
    if (main->size() != QSize(1024, 768)) {
        QVERIFY(op.chooseMenu({QStringLiteral("View"), QStringLiteral("1024 × 768")}));
        QVERIFY(op.waitUntil([&] { return main->size() == QSize(1024, 768); }));
    }
    QList<ShownText> texts;
    QString why;
    const bool shown = textsOf(window, texts, why);
    QVERIFY2(shown, qPrintable(why));
    QVERIFY(!texts.isEmpty());
    QStringList faults;
    for (const ShownText& t : std::as_const(texts))
        if (!t.fault().isEmpty())
            faults << t.fault();
    if (!faults.isEmpty())
        op.saveScreen(QStringLiteral("texts-") + QString(window).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

bool TestReadableOperatorGl::textsOf(const QString& window, QList<ShownText>& texts, QString& why)
{
    const auto fail = [&](const QString& reason) {
        why = reason;
        return false;
    };
    if (window == QLatin1String("first start")) {
        texts = firstStartTexts();
        if (texts.isEmpty())
            return fail(QStringLiteral("the first start's dialog was never shown"));
        // Its fields' labels end in a colon, the confirmation's as the others.
        QStringList labels;
        for (const ShownText& t : std::as_const(texts))
            labels << t.text;
        return labels.contains(QStringLiteral("Confirm password:"))
            || fail(QStringLiteral("the labels read: %1").arg(labels.join(QStringLiteral(" / "))));
    }
    if (window == QLatin1String("PTZ presets")) {
        if (!openPtz())
            return fail(QStringLiteral("no PTZ window"));
        QTableView* presets = nullptr;
        for (QTableView* t : op.windowTitled(QStringLiteral("PTZ"))->findChildren<QTableView*>())
            if (t->isVisible() && t->model() && t->model()->columnCount() == 2)
                presets = t;
        if (!presets)
            return fail(QStringLiteral("no preset list"));
        for (int c = 0; c < 2; ++c)
            texts << shownBy(presets->horizontalHeader(), c, QStringLiteral("the preset list's title"));
        texts.last().expected = QStringLiteral("Status");
        return op.closeWindow(op.windowTitled(QStringLiteral("PTZ"))) || fail(QStringLiteral("the PTZ window stays"));
    }
    if (window == QLatin1String("alarm list")) {
        if (!alarmWithSnapshot(why))
            return false;
        QTableView* alarms = nullptr;
        for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
            if (w->inherits("TQAlarmTableView") && w->isVisible() && static_cast<QTableView*>(w)->model()->rowCount())
                alarms = static_cast<QTableView*>(w);
        if (!alarms)
            return fail(QStringLiteral("no alarm in the alarm list"));
        // The snapshot and the recording a linkage made, as links.
        QAbstractItemModel* m = alarms->model();
        texts << shownBy(alarms->horizontalHeader(), 5, QStringLiteral("the alarm list's title"));
        texts.last().expected = QStringLiteral("Description");
        for (int c : {6, 7}) {
            alarms->scrollTo(m->index(0, c));
            QCoreApplication::processEvents();
            texts << shownBy(alarms, m->index(0, c), QStringLiteral("an alarm's file"));
        }
        return true;
    }
    if (window == QLatin1String("Files")) {
        // The alarm's snapshot found on the snapshots' tab.
        if (!alarmWithSnapshot(why) || !showPage(QStringLiteral("Files"), QStringLiteral("Files")))
            return false;
        if (!op.clickText(QStringLiteral("Snapshots")) || !op.clickItem(QStringLiteral("Demo"))
            || !op.clickText(QStringLiteral("Search")))
            return fail(QStringLiteral("no search of the group's snapshots"));
        QWidget* pages = op.findText(QStringLiteral("Pages: "), 10000, true);
        if (!pages)
            return fail(QStringLiteral("no page count after the search"));
        texts << shownBy(pages, QStringLiteral("the page count"));
        QTabBar* tabs = nullptr;
        for (QTabBar* bar : op.mainWindow()->findChildren<QTabBar*>())
            if (bar->isVisible() && bar->count() == 2 && bar->tabText(1) == QStringLiteral("Recordings"))
                tabs = bar;
        if (!tabs || !op.click(tabs, tabs->tabRect(1).center()))
            return fail(QStringLiteral("no recordings' tab"));
        QWidget* heading = op.findText(QStringLiteral("Local Playback"), 10000, true);
        if (!heading)
            return fail(QStringLiteral("the recordings' heading does not say where scheduled recordings are"));
        texts << shownBy(heading, QStringLiteral("the recordings' heading"));
        return true;
    }
    if (window == QLatin1String("System Configuration")) {
        bool done = false;
        op.inNextModal([&] {
            // The pages' list: what lies at the item on the screen is the
            // list, and the click goes through the window as the pointer's.
            QListWidget* pages = nullptr;
            for (QListWidget* l : QApplication::activeModalWidget()->findChildren<QListWidget*>())
                pages = l;
            const QList<QListWidgetItem*> items =
                pages ? pages->findItems(QStringLiteral("Alarm Sound"), Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (items.isEmpty())
                return;
            const QPoint at = pages->visualItemRect(items.first()).center();
            if (!op.waitUntil([&] { return QApplication::widgetAt(pages->viewport()->mapToGlobal(at)) == pages->viewport(); },
                              5000))
                return;
            QWidget* top = pages->window();
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              top->mapFromGlobal(pages->viewport()->mapToGlobal(at)));
            if (!op.waitUntil([&] { return pages->currentItem() == items.first(); }, 5000))
                return;
            for (const QString& label : {QStringLiteral("Motion Detection:"), QStringLiteral("Video Loss:"),
                                         QStringLiteral("Alarm Input:")})
                if (QWidget* w = op.findText(label, 5000))
                    texts << shownBy(w, QStringLiteral("an alarm sound"));
            done = texts.size() == 3;
            op.closeWindow(QApplication::activeModalWidget());
        });
        if (!op.chooseMenu({QStringLiteral("System"), QStringLiteral("System Configuration")}))
            return fail(QStringLiteral("no System Configuration"));
        return done || fail(QStringLiteral("the alarm sounds are not named as the alarm configuration names them"));
    }
    if (window == QLatin1String("Accounts")) {
        if (!showPage(QStringLiteral("Accounts"), QStringLiteral("Accounts")))
            return fail(QStringLiteral("no Accounts page"));
        QPoint middle;
        QAbstractItemView* users = op.itemView(QStringLiteral("admin"), &middle);
        if (!users)
            return fail(QStringLiteral("no list of users"));
        const QModelIndex row = users->indexAt(middle);
        texts << shownBy(users, row.sibling(row.row(), 2), QStringLiteral("the super user's type"));
        texts.last().expected = QStringLiteral("Super User");
        return true;
    }
    if (window == QLatin1String("add user")) {
        // An operator made as the super user makes one; Switch User needs a
        // second user.
        if (!showPage(QStringLiteral("Accounts"), QStringLiteral("Accounts")))
            return fail(QStringLiteral("no Accounts page"));
        bool saved = false;
        op.inNextModal([&] {
            for (const QString& label : {QStringLiteral("User Name"), QStringLiteral("Password"),
                                         QStringLiteral("Confirm Password")})
                if (QWidget* w = op.findText(label, 5000))
                    texts << shownBy(w, QStringLiteral("the new user's form"));
            saved = op.typeInto(op.fieldLabelled(QStringLiteral("User Name")), QStringLiteral("op1"))
                && op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("op1pass1"))
                && op.typeInto(op.fieldLabelled(QStringLiteral("Confirm Password")), QStringLiteral("op1pass1"))
                && op.clickText(QStringLiteral("Save"));
        });
        if (!op.clickText(QStringLiteral("Add")))
            return fail(QStringLiteral("no Add on the Accounts page"));
        return (saved && texts.size() == 3) || fail(QStringLiteral("the new user's form could not be filled"));
    }
    if (window == QLatin1String("local record schedule")) {
        if (!showPage(QStringLiteral("Local Record"), QStringLiteral("Local Record Schedule"))
            || !op.clickText(QStringLiteral("Record Schedule")))
            return fail(QStringLiteral("no schedule page"));
        // The hours over a day's strip, on an enabled and a disabled day.
        for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
            if (w->inherits("RecScheduleWidget") && w->isVisible() && texts.size() < 2
                && (texts.isEmpty() || w->isEnabled() != texts.first().where.endsWith(QLatin1String("on")))) {
                ShownText t;
                t.where = w->isEnabled() ? QStringLiteral("a day's hours, on") : QStringLiteral("a day's hours, off");
                t.text = QStringLiteral("0 2 4 ... 22 0");
                t.contrast = contrastAt(w, QRect(0, 0, w->width(), 16));
                texts << t;
            }
        return op.clickText(QStringLiteral("Record Management"));
    }
    return fail(QStringLiteral("no such window"));
}

// An alarm of the demo recorder whose linkage took a snapshot and made a
// recording: the linkage set as the operator sets it, the alarm sent by
// the simulator, the alarm list opened.
bool TestReadableOperatorGl::alarmWithSnapshot(QString& why)
{
    const auto fail = [&](const QString& reason) {
        why = reason;
        return false;
    };
    // The alarms' table of the dock, beside its events' table.
    QTableView* alarms = nullptr;
    for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
        if (w->inherits("TQAlarmTableView")
            && static_cast<QTableView*>(w)->model()->headerData(6, Qt::Horizontal).toString() == QStringLiteral("Snapshot"))
            alarms = static_cast<QTableView*>(w);
    if (!alarms)
        return fail(QStringLiteral("no alarm list"));
    if (alarms->model()->rowCount() == 0) {
        if (!showPage(QStringLiteral("Alarm Configuration"), QStringLiteral("Alarm Configuration")))
            return fail(QStringLiteral("no Alarm Configuration page"));
        QWidget* snapshot = op.findText(QStringLiteral("Take a snapshot"));
        QWidget* record = op.findText(QStringLiteral("Record locally"));
        if (!snapshot || !record || !op.click(snapshot) || !op.click(record)
            || !op.checkItem(QStringLiteral("Demo")) || !op.clickText(QStringLiteral("Save")))
            return fail(QStringLiteral("the alarm linkage could not be set"));
        devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
        const devsim::Bytes motionOnChannel2 = {1, 0, 0, 0, 1, 0, 0, 0};
        if (!dvr || !op.waitUntil([&] { return dvr->alarmSubscribed(); }, 30000) || dvr->sendReport(191, motionOnChannel2) < 1)
            return fail(QStringLiteral("the demo recorder sent no alarm"));
        const auto linked = [&] {
            const QModelIndex first = alarms->model()->index(0, 6);
            return first.isValid() && first.data().toString().startsWith(QLatin1String("Demo DVR"))
                && alarms->model()->index(0, 7).data().toString().startsWith(QLatin1String("Demo DVR"));
        };
        if (!op.waitUntil(linked, 30000))
            return fail(QStringLiteral("the alarm brought no snapshot and recording"));
    }
    QWidget* list = alarms->parentWidget();
    while (list && !list->inherits("Widget_StatusWidget"))
        list = list->parentWidget();
    if (list && !list->isVisible()) {
        QPushButton* alarm = op.mainWindow()->findChild<QPushButton*>(QStringLiteral("Alarm"));
        if (!alarm || !op.click(alarm) || !op.waitUntil([&] { return list->isVisible(); }))
            return fail(QStringLiteral("the alarm list did not open"));
    }
    return true;
}

void TestReadableOperatorGl::sizes()
{
    QTest::addColumn<QString>("size");
    // The window opens at 1024 x 768 on a first start; the View menu offers
    // the other sizes.
    QTest::newRow("as the window opens") << QString();
    QTest::newRow("full screen") << QStringLiteral("Full Screen");
    QTest::newRow("1024 x 768") << QStringLiteral("1024 × 768");
    QTest::newRow("1280 x 1024") << QStringLiteral("1280 × 1024");
}

// Local recording: the save paths with their header's check box, and the
// recording status.
void TestReadableOperatorGl::localRecordTitles()
{
    QVERIFY(chooseSize());
    QVERIFY(showPage(QStringLiteral("Local Record"), QStringLiteral("Local Record Schedule")));
    QTableView* paths = nullptr;
    QVERIFY(op.waitUntil([&] {
        paths = tableTitled({QStringLiteral("No."), QStringLiteral("Save path"), QStringLiteral("Total (GB)"),
                             QStringLiteral("Free (GB)")});
        return paths != nullptr;
    }));
    QHeaderView* pathsHeader = paths->horizontalHeader();
    QStringList cut = cutTitles(pathsHeader);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    const QList<QCheckBox*> boxes = pathsHeader->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 1);
    QCheckBox* box = boxes.first();
    const QRect section(pathsHeader->sectionViewportPosition(0), 0, pathsHeader->sectionSize(0), pathsHeader->height());
    QVERIFY2(section.contains(box->geometry()) && box->visibleRegion() == QRegion(box->rect()),
             qPrintable(QStringLiteral("the box at %1,%2 %3x%4 shows %5x%6 of itself in a header %7 high")
                            .arg(box->x())
                            .arg(box->y())
                            .arg(box->width())
                            .arg(box->height())
                            .arg(box->visibleRegion().boundingRect().width())
                            .arg(box->visibleRegion().boundingRect().height())
                            .arg(pathsHeader->height())));
    QTableView* status = tableTitled({QStringLiteral("No."), QStringLiteral("Group"), QStringLiteral("Device"),
                                      QStringLiteral("Channel"), QStringLiteral("Address"), QStringLiteral("Channel No."),
                                      QStringLiteral("Stream"), QStringLiteral("Schedule"), QStringLiteral("Status")});
    QVERIFY(status);
    cut = cutTitles(status->horizontalHeader());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// The PTZ dialog's presets: the number and the mark column.
void TestReadableOperatorGl::ptzTitles()
{
    QVERIFY(chooseSize());
    QVERIFY(openPtz());
    QTableView* presets = nullptr;
    QVERIFY(op.waitUntil([&] {
        presets = tableTitled({QStringLiteral("No."), QStringLiteral("Status")});
        return presets != nullptr;
    }));
    const QStringList cut = cutTitles(presets->horizontalHeader());
    if (!cut.isEmpty())
        op.saveScreen(QStringLiteral("ptz-titles-cut"));
    QVERIFY(op.closeWindow(op.windowTitled(QStringLiteral("PTZ"))));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestReadableOperatorGl::emapTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("marker label on a dark map") << QStringLiteral("marker");
    QTest::newRow("live window title") << QStringLiteral("pop-up");
}

// The e-map at the window's first size: the name of a channel placed on a
// dark map, whole and standing out from what is under it, and the live
// window its double click opens in preview mode, titled by the channel.
void TestReadableOperatorGl::emapTexts()
{
    QFETCH(QString, text);
    const QString name = QStringLiteral("Demo DVR 1");
    // The size the window opens at on a first start.
    QWidget* window = op.mainWindow();
    if (window->size() != QSize(1024, 768)) {
        QVERIFY(op.chooseMenu({QStringLiteral("View"), QStringLiteral("1024 × 768")}));
        QVERIFY(op.waitUntil([&] { return window->size() == QSize(1024, 768); }, 10000));
    }
    QVERIFY(openDarkMap());
    if (text == QLatin1String("marker")) {
        // The name's line lies below the marker's picture, centred on it.
        const int needed = QFontMetrics(m_canvas->font()).horizontalAdvance(name);
        const QRect line(m_marker.x() - needed, m_marker.y() + 18, 2 * needed, 20);
        // Something is drawn there once the canvas has painted the marker.
        QVERIFY(op.waitUntil([&] { return inkOf(op.screenOf(m_canvas), line).contrast > 1.0; }, 5000));
        const Ink ink = inkOf(op.screenOf(m_canvas), line);
        if (ink.contrast < 4.5 || ink.width * 10 < needed * 9)
            op.saveScreen(QStringLiteral("emap-marker"));
        QVERIFY2(ink.contrast >= 4.5, qPrintable(QStringLiteral("contrast %1 (%2)").arg(ink.contrast, 0, 'f', 1).arg(ink.colours)));
        QVERIFY2(ink.width * 10 >= needed * 9,
                 qPrintable(QStringLiteral("the name shows %1 of its %2 pixels").arg(ink.width).arg(needed)));
        return;
    }
    QVERIFY(op.clickText(QStringLiteral("Map Preview")));
    QVERIFY(op.doubleClick(m_canvas, m_marker));
    // The window that opened, whatever its title; closed in any case, as
    // a live picture left open holds up the client's end.
    QWidget* live = nullptr;
    op.waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(QLatin1String("Live view")))
                live = w;
        return live != nullptr;
    });
    QVERIFY(live);
    if (live->windowTitle() != QStringLiteral("Live view: ") + name) {
        op.saveScreen(QStringLiteral("emap-live-title"));
        const QString shown = live->windowTitle();
        QVERIFY(op.closeWindow(live));
        QCOMPARE(shown, QStringLiteral("Live view: ") + name);
    }
    QLabel* title = nullptr;
    for (QLabel* l : live->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == live->windowTitle())
            title = l;
    QVERIFY(title);
    const int needed = QFontMetrics(title->font()).horizontalAdvance(title->text());
    const int room = title->contentsRect().width();
    const Ink ink = inkOf(op.screenOf(title), title->rect());
    // The window goes once closed, its title with it.
    QVERIFY(op.closeWindow(live));
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 of %2 pixels").arg(room).arg(needed)));
    QVERIFY2(ink.contrast >= 4.5, qPrintable(QStringLiteral("contrast %1 (%2)").arg(ink.contrast, 0, 'f', 1).arg(ink.colours)));
}

// The demo recorder's disk is in order: the first channel's tile shows no
// red "H", the mark of a recorder without a disk, that stays on the picture
// while the picture moves under it.
void TestReadableOperatorGl::healthyRecorderShowsNoDiskMark()
{
    QVERIFY(showPage(QStringLiteral("Live View"), QStringLiteral("Live View")));
    QWidget* wall = nullptr;
    for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
        if (w->inherits("TQVideoScreen") && w->isVisible())
            wall = w;
    QVERIFY(wall);
    QVERIFY(op.expandItem(QStringLiteral("Demo")));
    QVERIFY(op.expandItem(QStringLiteral("Demo NVR")));
    const QPoint drop(wall->width() * 3 / 4, wall->height() * 3 / 4);
    QVERIFY(op.dragItem(QStringLiteral("Demo NVR 1"), wall, drop));
    QWidget* cell = wall->childAt(drop);
    while (cell && !cell->inherits("PreviewVideoFrame"))
        cell = cell->parentWidget();
    QVERIFY(cell);
    QWidget* surface = nullptr;
    QVERIFY(op.waitUntil([&] {
        for (QWidget* w : cell->findChildren<QWidget*>())
            if (w->inherits("VideoScreen") && w->isVisible() && TQPlayQtViewPicturesShown(w) > 10)
                surface = w;
        return surface != nullptr;
    }, 30000));

    // The recorder's status report, asked for after the tile opened, has
    // reached the tile when pictures came after it.
    devsim::SimDevice* nvr = op.device(QStringLiteral("Demo NVR"));
    QVERIFY(nvr);
    const int device = nvr->index();
    const devsim::RequestLog::Predicate status = [device](const Json::Value& v) {
        return devsim::RequestLog::ofType(890, 610, device)(v) || devsim::RequestLog::ofType(890, 614, device)(v);
    };
    const size_t from = op.simulator().log().size();
    QVERIFY(op.waitUntil([&] { return op.simulator().log().count(status, from) > 0; }, 60000));
    unsigned long long shown = TQPlayQtViewPicturesShown(surface);
    QVERIFY(op.waitUntil([&] { return TQPlayQtViewPicturesShown(surface) > shown + 10; }));

    // Red that stays through four pictures, where the mark would sit (its
    // letter's middle above the picture's foot, the picture moving).
    const QRect box(surface->width() / 2 - 40, surface->height() - 70, 80, 50);
    QImage staying;
    for (int look = 0; look < 4; ++look) {
        shown = TQPlayQtViewPicturesShown(surface);
        QVERIFY(op.waitUntil([&] { return TQPlayQtViewPicturesShown(surface) > shown + 3; }));
        const QImage now = op.screenOf(surface).copy(box);
        if (staying.isNull())
            staying = now;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QColor c = now.pixelColor(x, y);
                const bool red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
                if (!red || now.pixel(x, y) != staying.pixel(x, y))
                    staying.setPixel(x, y, qRgb(0, 0, 0));
            }
    }
    int red = 0;
    for (int y = 0; y < staying.height(); ++y)
        for (int x = 0; x < staying.width(); ++x)
            red += staying.pixel(x, y) != qRgb(0, 0, 0);
    if (red > 0)
        op.saveScreen(QStringLiteral("disk-mark"));
    QVERIFY2(red == 0, qPrintable(QStringLiteral("%1 red pixels stay over the picture").arg(red)));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // A first start: no super user stored yet. The first start's dialog is
    // read as it shows, then answered as the operator answers it, and the
    // wizard that follows is cancelled.
    setup.prepare = [] {
        storeDarkMap();
        TQUserTable users;
        const std::unique_ptr<TQUser> super(users.getSuperUser());
        if (super)
            users.deleteUser(super.get());
        auto* answer = new QTimer(qApp);
        answer->setInterval(100);
        QObject::connect(answer, &QTimer::timeout, [answer] {
            tqtest::OperatorClient& op = tqtest::OperatorClient::get();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed())
                    continue;
                QWidget* form = nullptr;
                for (QWidget* w : top->findChildren<QWidget*>())
                    if (w->inherits("Widget_Account_AddSupper"))
                        form = w;
                if (form && firstStartTexts().isEmpty()) {
                    for (QLabel* label : form->findChildren<QLabel*>())
                        if (label->isVisible() && !label->text().isEmpty())
                            firstStartTexts() << shownBy(label, QStringLiteral("the first start's form"));
                    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                        if (b->isVisible() && !b->text().isEmpty() && qobject_cast<QCheckBox*>(b))
                            firstStartTexts() << shownBy(b, QStringLiteral("the first start's form"));
                    op.typeInto(op.fieldLabelled(QStringLiteral("User name"), 5000), QStringLiteral("admin"));
                    op.typeInto(op.fieldLabelled(QStringLiteral("Password"), 5000), QStringLiteral("admin1234"));
                    // The confirmation by its place, the third field, whatever
                    // its label says.
                    QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
                    std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
                        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
                    });
                    if (fields.size() >= 3)
                        op.typeInto(fields.at(2), QStringLiteral("admin1234"));
                    op.clickText(QStringLiteral("Register"), 5000);
                    return;
                }
                if (top->windowTitle() == QStringLiteral("Wizard") && top == QApplication::activeModalWidget()) {
                    for (QPushButton* cancel : top->findChildren<QPushButton*>())
                        if (cancel->isVisible() && cancel->text() == QStringLiteral("Cancel") && op.click(cancel)) {
                            answer->stop();
                            answer->deleteLater();
                            return;
                        }
                }
            }
        });
        answer->start();
    };
    return tqtest::runOperatorTest<TestReadableOperatorGl>(argc, argv, setup);
}
#include "tst_readable_operator_gl.moc"
