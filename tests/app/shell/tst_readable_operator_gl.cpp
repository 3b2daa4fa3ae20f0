// Table titles the operator must be able to read, in the real client on the
// demo devices at the main window's sizes: every title of a header whole in
// its section, and the check box a header carries wholly on screen. Texts
// of the e-map, whole and standing out from what is under them.
#include <DrawnContrast.h>
#include <OperatorClient.h>

#include <TQEmap.h>
#include <TQEmapTable.h>
#include <Window_Main.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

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

private slots:
    void initTestCase();
    void localRecordTitles_data() { sizes(); }
    void localRecordTitles();
    void ptzTitles_data() { sizes(); }
    void ptzTitles();
    void emapTexts_data();
    void emapTexts();

private:
    static void sizes();
};

void TestReadableOperatorGl::initTestCase()
{
    QVERIFY(op.dismissFirmwareOffer());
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
        presets = tableTitled({QStringLiteral("No."), QStringLiteral("Video Management Client")});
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

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.prepare = storeDarkMap;
    return tqtest::runOperatorTest<TestReadableOperatorGl>(argc, argv, setup);
}
#include "tst_readable_operator_gl.moc"
