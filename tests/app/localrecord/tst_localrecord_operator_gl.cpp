// The local record page as the operator meets it in the real client on the
// demo devices: the stored save path, a drag over a day of the schedule,
// the free space of the save path's disk, Start and Stop beside an open
// alarm list, and a ticked status row that still reads.
#include <OperatorClient.h>
#include <DrawnContrast.h>

#include <GlobalArg.h>
#include <Window_Main.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kOtherVolume = QStringLiteral("-other-volume/localRecordFile");

// A save path of another volume whose path begins with the same two
// characters as the client's own save path (both under the build folder).
QString otherVolumePath()
{
    return QDir::cleanPath(qEnvironmentVariable("TQ_BUILD_DIR")).left(2) + kOtherVolume;
}

QString defaultSavePath()
{
    return QDir::homePath() + QChar('/') + *GlobalArg::programName() + QStringLiteral("/localRecordFile");
}

// The visible table headed by these titles.
QTableView* tableTitled(const QStringList& titles)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QTableView* table : top->findChildren<QTableView*>()) {
            if (!table->isVisible() || !table->model())
                continue;
            QStringList shown;
            for (int i = 0; i < table->model()->columnCount(); ++i)
                shown << table->model()->headerData(i, Qt::Horizontal).toString();
            if (shown == titles)
                return table;
        }
    }
    return nullptr;
}

QTableWidget* savePathTable()
{
    return qobject_cast<QTableWidget*>(tableTitled(
        {QStringLiteral("No."), QStringLiteral("Save path"), QStringLiteral("Total (GB)"), QStringLiteral("Free (GB)")}));
}

QTableView* statusTable()
{
    return tableTitled({QStringLiteral("No."), QStringLiteral("Group"), QStringLiteral("Device"),
                        QStringLiteral("Channel"), QStringLiteral("Address"), QStringLiteral("Channel No."),
                        QStringLiteral("Stream"), QStringLiteral("Schedule"), QStringLiteral("Status")});
}

// Free GB of the volume of a path, as statvfs gives it to ordinary users.
double freeGb(const QString& path)
{
    struct statvfs fs;
    if (statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return -1;
    const quint64 unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    return double((quint64(fs.f_bavail) * unit) >> 20) / 1024.0;
}

// Whether nothing covers the widget: its corners and middle are its own
// on the screen.
bool uncovered(QWidget* w, QString* why)
{
    const QRect r = w->rect();
    for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
        QWidget* hit = QApplication::widgetAt(w->mapToGlobal(p));
        if (hit != w && !w->isAncestorOf(hit)) {
            *why = QStringLiteral("(%1, %2) of the %3 is covered by %4")
                       .arg(p.x())
                       .arg(p.y())
                       .arg(w->metaObject()->className(), hit ? hit->metaObject()->className() : "nothing of ours");
            return false;
        }
    }
    return true;
}

} // namespace

class TestLocalRecordOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The page's tab when the page is open, else its control panel button.
    bool showLocalRecord()
    {
        if (QTabBar* bar = tabBarWith(QStringLiteral("Local Record")))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabText(i).trimmed() == QStringLiteral("Local Record"))
                    return op.click(bar, bar->tabRect(i).center());
        return op.openPage(QStringLiteral("Local Record Schedule"));
    }

    QTabBar* tabBarWith(const QString& title)
    {
        for (QTabBar* bar : op.mainWindow()->findChildren<QTabBar*>())
            if (bar->isVisible())
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i).trimmed() == title)
                        return bar;
        return nullptr;
    }

    // Closes the page's tab by the close button on it.
    bool closeLocalRecord()
    {
        QTabBar* bar = tabBarWith(QStringLiteral("Local Record"));
        if (!bar)
            return false;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i).trimmed() != QStringLiteral("Local Record"))
                continue;
            QWidget* close = bar->tabButton(i, QTabBar::RightSide);
            if (!close)
                close = bar->tabButton(i, QTabBar::LeftSide);
            return close && op.click(close)
                && op.waitUntil([&] { return !tabBarWith(QStringLiteral("Local Record")); });
        }
        return false;
    }

    // Presses the left button at `from` in the widget, moves through the
    // middle to `to` and lets go there, as the hand drags.
    bool drag(QWidget* w, QPoint from, QPoint to)
    {
        QString why;
        for (const QPoint p : {from, to})
            if (QWidget* hit = QApplication::widgetAt(w->mapToGlobal(p)); hit != w && !w->isAncestorOf(hit)) {
                qWarning("the drag's point (%d, %d) is covered", p.x(), p.y());
                return false;
            }
        QWidget* top = w->window();
        QWindow* window = top->windowHandle();
        const auto at = [&](QPoint p) { return top->mapFromGlobal(w->mapToGlobal(p)); };
        QTest::mouseMove(window, at(from));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, at(from + (to - from) * step / 4));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(to));
        QCoreApplication::processEvents();
        return true;
    }

    // Clicks the check box the style draws in a table cell.
    bool clickCellBox(QTableView* table, const QModelIndex& index)
    {
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.rect = table->visualRect(index);
        option.widget = table;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
        return op.click(table->viewport(), box.center());
    }

    QWidget* alarmList()
    {
        for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
            if (w->inherits("Widget_StatusWidget"))
                return w;
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(op.dismissFirmwareOffer()); }
    // Each case starts on the management half with the alarm list folded.
    void init()
    {
        QWidget* list = alarmList();
        QVERIFY(list);
        if (list->isVisible()) {
            QVERIFY(op.click(op.mainWindow()->findChild<QPushButton*>(QStringLiteral("Alarm"))));
            QVERIFY(op.waitUntil([&] { return !list->isVisible(); }));
        }
        QVERIFY(showLocalRecord());
        QVERIFY(op.clickText(QStringLiteral("Record Management")));
    }
    void savePathIsStoredWhole();
    void scheduleDragEndsAtTheMarks();
    void freeSpaceFollowsTheDisk();
    void startAndStopBesideTheAlarmList();
    void tickedRowReads();
};

// The settings file held the entry of another volume whose path begins as
// the client's save path does: that path's switch is not this one's. The
// operator's choice is then stored under the whole path.
void TestLocalRecordOperatorGl::savePathIsStoredWhole()
{
    QTableWidget* paths = nullptr;
    QVERIFY(op.waitUntil([&] { return (paths = savePathTable()) != nullptr; }));
    QCOMPARE(paths->rowCount(), 1);
    QCOMPARE(paths->item(0, 1)->text(), defaultSavePath());
    QCOMPARE(paths->item(0, 0)->checkState(), Qt::Checked);

    // Switched off, saved, the page closed: the file names the path whole.
    QVERIFY(clickCellBox(paths, paths->model()->index(0, 0)));
    QCOMPARE(paths->item(0, 0)->checkState(), Qt::Unchecked);
    QVERIFY(op.clickText(QStringLiteral("Save")));
    QVERIFY(op.waitForToast(QStringLiteral("saved")));
    QVERIFY(closeLocalRecord());
    {
        QSettings file(*GlobalArg::settingConfigPath(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/size")).toInt(), 1);
        QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/1/Filepath")).toString(), defaultSavePath());
        QCOMPARE(file.value(QStringLiteral("LocalRecordSaveMng/1/flag")).toInt(), 2);
    }

    // Open again: switched off; on again for the cases that follow.
    QVERIFY(showLocalRecord());
    QVERIFY(op.waitUntil([&] { return (paths = savePathTable()) != nullptr; }));
    QCOMPARE(paths->item(0, 0)->checkState(), Qt::Unchecked);
    QVERIFY(clickCellBox(paths, paths->model()->index(0, 0)));
    QVERIFY(op.clickText(QStringLiteral("Save")));
    QCOMPARE(paths->item(0, 0)->checkState(), Qt::Checked);
}

// Pressed on the ruler's 4 o'clock mark and let go on its 8 o'clock mark,
// Monday records from 04:00 to 08:00: the green ends at the two marks.
void TestLocalRecordOperatorGl::scheduleDragEndsAtTheMarks()
{
    QVERIFY(op.clickText(QStringLiteral("Record Schedule")));
    QWidget* monday = op.findText(QStringLiteral("Monday"));
    QVERIFY(monday);
    QVERIFY(op.click(monday));
    // The day's ruler and strip: the one level with the day's box.
    QWidget* day = nullptr;
    for (QWidget* w : op.mainWindow()->findChildren<QWidget*>())
        if (w->inherits("RecScheduleWidget") && w->isVisible()
            && qAbs(w->mapToGlobal(w->rect().center()).y() - monday->mapToGlobal(monday->rect().center()).y()) < 15)
            day = w;
    QVERIFY(day);

    // Where the marks are, as the screen shows them: the grid's colour.
    const QColor grid(100, 100, 100);
    const QColor set(0, 150, 30);
    QImage shown = op.screenOf(day);
    int stripTop = -1;
    QList<int> longMarks;
    for (int y = 0; y < shown.height() && stripTop < 0; ++y) {
        QList<int> xs;
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == grid)
                xs << x;
        if (xs.size() > shown.width() / 2)
            stripTop = y;
        else if (xs.size() == 13)
            longMarks = xs; // 0, 2, ..., 24 o'clock
    }
    QVERIFY2(stripTop > 0 && longMarks.size() == 13, "the ruler's marks are not on the screen");
    const int four = longMarks.at(2);
    const int eight = longMarks.at(4);
    const int row = stripTop + 8;

    QVERIFY(drag(day, QPoint(four, row), QPoint(eight, row)));
    QVERIFY(op.waitUntil([&] {
        shown = op.screenOf(day);
        // 05:00, clear of the grid's line at 06:00.
        return shown.pixelColor((3 * four + eight) / 4, row) == set;
    }));
    QList<int> green;
    for (int x = 0; x < shown.width(); ++x)
        if (shown.pixelColor(x, row) == set)
            green << x;
    const bool fromFour = !green.isEmpty() && green.first() >= four && green.first() <= four + 1;
    const bool toEight = !green.isEmpty() && green.last() <= eight && green.last() >= eight - 1;
    if (!fromFour || !toEight)
        op.saveScreen(QStringLiteral("schedule-drag"));
    QVERIFY2(fromFour && toEight, qPrintable(QStringLiteral("green from %1 to %2, the marks at %3 and %4")
                                                 .arg(green.value(0))
                                                 .arg(green.value(green.size() - 1))
                                                 .arg(four)
                                                 .arg(eight)));

    // Cleared again by the same drag, the day left off.
    QVERIFY(drag(day, QPoint(four, row), QPoint(eight, row)));
    QVERIFY(op.click(monday));
}

// The Free column follows the save path's disk while the page is open: a
// file written there shows within seconds, in GB as its title says.
void TestLocalRecordOperatorGl::freeSpaceFollowsTheDisk()
{
    QTableWidget* paths = nullptr;
    QVERIFY(op.waitUntil([&] { return (paths = savePathTable()) != nullptr; }));
    const QString folder = defaultSavePath();
    QFile big(folder + QStringLiteral("/filler.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < 300; ++i)
        QCOMPARE(big.write(block), qint64(block.size()));
    big.flush();
    QVERIFY(big.handle() >= 0 && ::fsync(big.handle()) == 0);
    big.close();

    // The disk is shared with other programs: the cell must lie between the
    // free space just before and just after it was read.
    QString seen;
    const bool follows = op.waitUntil([&] {
        const double before = freeGb(folder);
        bool number = false;
        seen = paths->item(0, 3)->text();
        const double shown = seen.toDouble(&number);
        const double after = freeGb(folder);
        return number && shown >= qMin(before, after) - 0.01 && shown <= qMax(before, after) + 0.01;
    });
    const double now = freeGb(folder);
    QFile::remove(big.fileName());
    QVERIFY2(follows, qPrintable(QStringLiteral("the Free cell shows \"%1\", the disk has %2 GB free")
                                     .arg(seen)
                                     .arg(now, 0, 'f', 2)));
}

// With the alarm list open below it, the page ends above the list: Start
// and Stop show whole and take the operator's click.
void TestLocalRecordOperatorGl::startAndStopBesideTheAlarmList()
{
    QPushButton* alarm = op.mainWindow()->findChild<QPushButton*>(QStringLiteral("Alarm"));
    QVERIFY(alarm);
    QWidget* list = alarmList();
    QVERIFY(op.click(alarm));
    QVERIFY(op.waitUntil([&] { return list->isVisible(); }));

    for (const QString& text : {QStringLiteral("Start"), QStringLiteral("Stop")}) {
        QWidget* button = op.findText(text);
        QVERIFY(button);
        QString why;
        const bool whole = op.waitUntil([&] { return uncovered(button, &why); }, 5000);
        if (!whole)
            op.saveScreen(QStringLiteral("start-stop-covered"));
        QVERIFY2(whole, qPrintable(why));
        op.clearToasts();
        QVERIFY(op.click(button));
        QVERIFY(op.waitForToast(QStringLiteral("Tick the channels first")));
    }
}

// A channel given to a strategy, its row ticked with the pointer still over
// it: the row's texts read on the row's colour.
void TestLocalRecordOperatorGl::tickedRowReads()
{
    QVERIFY(op.clickText(QStringLiteral("Record Schedule")));
    QVERIFY(op.expandItem(QStringLiteral("Demo")));
    QVERIFY(op.checkItem(QStringLiteral("Demo Camera")));
    QVERIFY(op.clickText(QStringLiteral("Save")));
    QVERIFY(op.clickText(QStringLiteral("Record Management")));
    QTableView* status = nullptr;
    QVERIFY(op.waitUntil([&] { return (status = statusTable()) && status->model()->rowCount() > 0; }));

    const QModelIndex tick = status->model()->index(0, 0);
    QVERIFY(op.click(status->viewport(), status->visualRect(tick).center()));
    QVERIFY(op.waitUntil([&] { return tick.data(Qt::CheckStateRole).toInt() == Qt::Checked; }));
    // The pointer rests on the row, as it does after the tick.
    const QRect channel = status->visualRect(status->model()->index(0, 3));
    tqtest::TextContrast contrast;
    QVERIFY(op.waitUntil([&] {
        const QImage row = op.screenOf(status->viewport());
        contrast = tqtest::textContrast(row, channel.adjusted(2, 2, -2, -2));
        return contrast.ground != QColor(Qt::black) && contrast.ratio > 1.0;
    }));
    if (contrast.ratio < 4.5)
        op.saveScreen(QStringLiteral("ticked-row"));
    QVERIFY2(contrast.ratio >= 4.5, qPrintable(contrast.describe()));
    QVERIFY(op.click(status->viewport(), status->visualRect(tick).center()));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // An earlier run stored a switched-off save path of another volume.
    setup.settings = {{QStringLiteral("LocalRecordSaveMng/size"), QStringLiteral("1")},
                      {QStringLiteral("LocalRecordSaveMng/1/Filepath"), otherVolumePath()},
                      {QStringLiteral("LocalRecordSaveMng/1/flag"), QStringLiteral("2")},
                      {QStringLiteral("LocalRecordSaveMng/curSavePathInfoIndex"), QStringLiteral("0")}};
    return tqtest::runOperatorTest<TestLocalRecordOperatorGl>(argc, argv, setup);
}
#include "tst_localrecord_operator_gl.moc"
