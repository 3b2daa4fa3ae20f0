// Table titles the operator must be able to read, in the real client on the
// demo devices at the main window's sizes: every title of a header whole in
// its section, and the check box a header carries wholly on screen.
#include <OperatorClient.h>

#include <Window_Main.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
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
        paths = tableTitled({QStringLiteral("No."), QStringLiteral("Save path"), QStringLiteral("Total (GB.MB)"),
                             QStringLiteral("Free (GB.MB)")});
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

int main(int argc, char** argv)
{
    return tqtest::runOperatorTest<TestReadableOperatorGl>(argc, argv, tqtest::OperatorSetup());
}
#include "tst_readable_operator_gl.moc"
