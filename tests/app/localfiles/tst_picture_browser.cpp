// The paged thumbnail grid and its navigator: the order of their signals,
// selection by click, control-click and rubber band, tooltips, and which
// navigator buttons show for a page count and a current page.
#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <PageButtonBox.h>
#include <TQPictureView.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// Records the grid's page signals in the order they leave.
struct PageLog : QObject
{
    // Both connections use this object as their context, so they end with it. The tests declare
    // the view first and the log after it, so the log is destroyed first and hears nothing of the
    // view's destruction.
    explicit PageLog(TQPictureView* view)
    {
        // Both signals go into one list because their relative order is what gets tested; one
        // QSignalSpy for each would lose which came first.
        connect(view, &TQPictureView::curPageChanged, this, [this](int p) { events << QString("page %1").arg(p); });
        connect(view, &TQPictureView::pageCountChanged, this,
                [this](int n) { events << QString("count %1").arg(n); });
    }
    QStringList events;
};

// Only builds path strings and creates no file. The numbering starts at 0, so a short list is the
// beginning of a longer one, which pageSignals() uses to continue where the grid's files end.
QStringList names(int n, const QString& dir = "/nowhere")
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString("%1/f%2.png").arg(dir).arg(i);
    return out;
}

// 3 columns x 2 rows: (9 + 3 x 195) x (9 + 2 x 146).
const QSize kSixCells(9 + 3 * 195, 9 + 2 * 146);

// The position counts cells of the current page, row by row from 0, and not files: with six cells
// to a page, position 2 on page 1 is file 6 + 2 = 8.
QPoint centre(const TQPictureView& view, int position)
{
    return view.cellRect(position).center();
}

} // namespace

// Qt Test runs the slots in this order and calls a test once for each row of the slot with the
// same name plus _data. Each test builds its own view or box, so no selection or page carries
// over.
class TstPictureBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // TQ_BUILD_DIR must be set, or the language file isn't found. navigatorBlocks() compares
        // the page label with text 403, so a failed load stops here: Qt Test runs no test slot
        // once initTestCase() has failed.
        InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
        QVERIFY(!LoadStringFromID(403).isEmpty());
    }
    void pageSignals_data();
    void pageSignals();
    void tooSmallForACell();
    void clickSelection();
    void rubberBand_data();
    void rubberBand();
    void tooltipDescribesTheFile();
    void selectionFollowsThePage();
    void thumbnailsAtCellSize();
    void navigatorBlocks_data();
    void navigatorBlocks();
    void navigatorPaging();
};

// With kSixCells a page holds six files, so 7 and 8 files both make 2 pages. The expected lists
// fix two rules: a page change is sent before the count that goes with it, and a value that stays
// the same isn't sent again.
void TstPictureBrowser::pageSignals_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    // Steps: "add N", "resize", "clear", "remove N" (the first N files),
    // "page P".
    QTest::newRow("files before the first resize") << "add 8;resize" << QStringList{"page 0", "count 2"};
    QTest::newRow("add to an empty grid") << "resize;add 3" << QStringList{"page 0", "count 1"};
    // The first six files fill page 0. The seventh opens a second page but page 0 stays current,
    // so only the count is sent.
    QTest::newRow("a new page: count only") << "resize;add 6;add 1"
                                            << QStringList{"page 0", "count 1", "count 2"};
    QTest::newRow("clear") << "resize;add 7;clear" << QStringList{"page 0", "count 2", "page -1", "count 0"};
    // Page 1 holds just the seventh file. With six left the grid steps back to page 0 and only
    // then sends the count of 1, so a listener that takes both never has a current page past the
    // end.
    QTest::newRow("last page emptied") << "resize;add 7;page 1;remove 1"
                                       << QStringList{"page 0", "count 2", "page 1", "page 0", "count 1"};
    // Page 5 is clamped to the last page: 7 files make pages 0 and 1, so page 1 is sent.
    QTest::newRow("page beyond the count") << "resize;add 7;page 5" << QStringList{"page 0", "count 2", "page 1"};
    QTest::newRow("same page again") << "resize;add 7;page 0" << QStringList{"page 0", "count 2"};
    QTest::newRow("unknown paths removed") << "resize;add 2;removeunknown" << QStringList{"page 0", "count 1"};
}

void TstPictureBrowser::pageSignals()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    TQPictureView view;
    PageLog log(&view);
    for (const QString& step : script.split(';')) {
        const QStringList w = step.split(' ');
        // New paths continue after those the grid holds: with 6 files in it, "add 1" builds seven
        // names and drops the first six, leaving f6.png. Otherwise a second add would repeat
        // paths.
        if (w[0] == "add")
            view.addFiles(names(int(view.files().size()) + w[1].toInt()).mid(view.files().size()));
        else if (w[0] == "resize")
            view.resize(kSixCells);
        else if (w[0] == "clear")
            view.clear();
        else if (w[0] == "remove")
            view.removePictures(view.files().mid(view.files().size() - w[1].toInt()));
        else if (w[0] == "removeunknown")
            view.removePictures({"/elsewhere/a.png"});
        else if (w[0] == "page")
            view.setCurPage(w[1].toInt());
        if (w[0] == "resize") {
            // Offscreen the resize event comes with the show.
            view.show();
            // Waits until the window is up, so that the signals of the first layout are in the log
            // before the next step adds its own.
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
    }
    QCOMPARE(log.events, expected);
}

void TstPictureBrowser::tooSmallForACell()
{
    TQPictureView view;
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addFiles(names(8));
    QCOMPARE(view.pageCount(), 2);
    view.setCurPage(1);
    // Created after the page change, so it records only what the shrinking sends.
    PageLog log(&view);
    view.resize(100, 100);
    // The resize event may arrive late, so this retries until the new layout is in place; the
    // checks below would otherwise run against the old one. A cell is 186 wide behind a margin of
    // 9, so no column fits into 100 pixels, and the grid keeps its count and page.
    QTRY_COMPARE(view.columnCount(), 0);
    QCOMPARE(view.pageCount(), 2);
    QCOMPARE(view.curPage(), 1);
    QVERIFY(log.events.isEmpty());
    QSignalSpy clicked(&view, &TQPictureView::mouseClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(clicked.isEmpty());
}

void TstPictureBrowser::clickSelection()
{
    TQPictureView view;
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList files = names(9);
    view.addFiles(files);
    view.setCurPage(1); // files 6, 7, 8 in positions 0..2
    QSignalSpy clicked(&view, &TQPictureView::mouseClicked);
    QSignalSpy doubled(&view, &TQPictureView::mouseDoubleClicked);

    // The 9-pixel gap left of the second cell.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(9 + 186 + 4, 50));
    // x = 199 lies between the end of the first cell at 194 and the start of the second at 204.
    QVERIFY(clicked.isEmpty());
    QVERIFY(view.getSelectedFiles().isEmpty());
    // A cell of the page with no file.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 4));
    // Position 4 has a rectangle in the second row, but this page has files only in positions 0 to
    // 2, so the click reports nothing.
    QVERIFY(clicked.isEmpty());

    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 2));
    QCOMPARE(clicked.takeFirst().at(0).toString(), files[8]);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, centre(view, 0));
    // Files are listed in the order they were selected, not in grid order, so file 8 comes before
    // file 6.
    QCOMPARE(view.getSelectedFiles(), (QStringList{files[8], files[6]}));
    // Control-click on a selected one takes it out; a plain click keeps one.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, centre(view, 2));
    QCOMPARE(view.getSelectedFiles(), QStringList{files[6]});
    // The right button selects like a plain left click: file 7 replaces file 6.
    QTest::mouseClick(&view, Qt::RightButton, {}, centre(view, 1));
    QCOMPARE(view.getSelectedFiles(), QStringList{files[7]});
    // A click in a gap leaves the selection as it was.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(view.getSelectedFiles(), QStringList{files[7]});

    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre(view, 1));
    QCOMPARE(doubled.last().at(0).toString(), files[7]);
}

void TstPictureBrowser::rubberBand_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("control");
    // The order of the positions counts too, since the test compares whole lists.
    QTest::addColumn<QList<int>>("expected"); // positions; selection starts as {4}

    // Cells: x 9..194, 204..389, 399..584; y 9..145, 155..291.
    QTest::newRow("over two cells") << QPoint(100, 100) << QPoint(300, 120) << false << QList<int>{0, 1};
    // Dragging up and to the left spans the same area as the other way round: x 100..300 and y
    // 100..200 touch two columns in both rows. Position 4 is in the result because the band
    // touches it.
    QTest::newRow("backwards, two rows") << QPoint(300, 200) << QPoint(100, 100) << false
                                         << QList<int>{0, 1, 3, 4};
    // The earlier selection stays in front and the touched cells follow. The same band without
    // control drops 4.
    QTest::newRow("with control: added") << QPoint(100, 100) << QPoint(300, 120) << true << QList<int>{4, 0, 1};
    // The band spans x 195..202, inside the gap of 195..203 between two columns. A band without
    // cells doesn't clear the selection.
    QTest::newRow("touching no cell") << QPoint(195, 2) << QPoint(202, 150) << false << QList<int>{4};
    QTest::newRow("shorter than a drag") << QPoint(4, 4) << QPoint(5, 5) << false << QList<int>{4};
}

void TstPictureBrowser::rubberBand()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, control);
    QFETCH(QList<int>, expected);
    TQPictureView view;
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList files = names(6);
    view.addFiles(files);
    // Gives each row the same start, so the result shows whether the band replaced, extended or
    // left the selection.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 4));

    const Qt::KeyboardModifiers mods = control ? Qt::ControlModifier : Qt::NoModifier;
    // Built by hand so that the move carries the held left button and the modifier. sendEvent()
    // returns after the view has handled the event, so no waiting is needed.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The buttons of a mouse event are those still down after it, so the release carries none.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QStringList want;
    for (int p : expected)
        want << files[p];
    QCOMPARE(view.getSelectedFiles(), want);
}

void TstPictureBrowser::tooltipDescribesTheFile()
{
    TQPictureView view;
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString file = "/nowhere/20261214/Cam_CH1_2_7_9_20261214101112.png";
    view.addFiles({file});
    QHelpEvent onCell(QEvent::ToolTip, centre(view, 0), view.mapToGlobal(centre(view, 0)));
    QVERIFY(QApplication::sendEvent(&view, &onCell));
    QTRY_VERIFY(QToolTip::isVisible());
    // The expected text comes from getFileInfo() itself, so this checks that the tooltip shows
    // that text, not how it is worded.
    QCOMPARE(QToolTip::text(), FileSearch::getFileInfo(file));
    // The first tooltip must be gone before the next event, or the last check would find it still
    // visible.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Over a cell without a file the base handling runs: no tooltip.
    QHelpEvent onEmpty(QEvent::ToolTip, centre(view, 1), view.mapToGlobal(centre(view, 1)));
    QApplication::sendEvent(&view, &onEmpty);
    QVERIFY(!QToolTip::isVisible());
}

void TstPictureBrowser::selectionFollowsThePage()
{
    TQPictureView view;
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList files = names(8);
    view.addFiles(files);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 1));
    QCOMPARE(view.getSelectedFiles(), QStringList{files[1]});
    // Another page, another layout and a removal each forget the selection.
    view.setCurPage(1);
    QVERIFY(view.getSelectedFiles().isEmpty());
    // Page 1 holds files 6 and 7, so position 1 is file 7.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 1));
    QCOMPARE(view.getSelectedFiles(), QStringList{files[7]});
    view.removePictures({files[7]});
    QVERIFY(view.getSelectedFiles().isEmpty());
    QCOMPARE(view.files().size(), 7);
    // Seven files still need page 1, where file 6 is now alone in position 0. It is selected so
    // that the new layout has something to forget.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(view, 0));
    // One more column step of 195 makes the view 789 wide, which holds exactly four columns.
    view.resize(kSixCells + QSize(195, 0));
    QTRY_COMPARE(view.columnCount(), 4);
    QVERIFY(view.getSelectedFiles().isEmpty());
}

void TstPictureBrowser::thumbnailsAtCellSize()
{
    // A picture far larger than a cell is decoded at the cell's size; a
    // file that is no picture leaves its cell to the background.
    QTemporaryDir dir;
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(QColor(0, 200, 0));
    QVERIFY(big.save(dir.filePath("big.png")));
    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    TQPictureView view;
    QPalette pal = view.palette();
    pal.setColor(QPalette::Window, QColor(230, 230, 230));
    // A known background colour tells gaps and undrawn cells apart from the green picture.
    view.setPalette(pal);
    view.resize(kSixCells);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addFiles({dir.filePath("big.png"), dir.filePath("junk.png")});
    const QImage shot = view.grab().toImage();
    // One plain colour stays the same when scaled and PNG is lossless, so exact comparison works.
    QCOMPARE(QColor(shot.pixel(centre(view, 0))), QColor(0, 200, 0));
    // The picture is 3:2 and the cell 186 x 137, yet opposite corners are green: the thumbnail
    // fills the cell without bars.
    QCOMPARE(QColor(shot.pixel(view.cellRect(0).topLeft())), QColor(0, 200, 0));
    QCOMPARE(QColor(shot.pixel(view.cellRect(0).bottomRight())), QColor(0, 200, 0));
    QCOMPARE(QColor(shot.pixel(view.cellRect(0).bottomRight() + QPoint(1, 1))), QColor(230, 230, 230));
    QCOMPARE(QColor(shot.pixel(centre(view, 1))), QColor(230, 230, 230));
}

void TstPictureBrowser::navigatorBlocks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current"); // 0-based, -1 for none
    QTest::addColumn<QString>("block"); // "first" or "last" after setting
    QTest::addColumn<QString>("shown"); // visible page buttons
    QTest::addColumn<QString>("arrows"); // visible of first, previous, next, last
    QTest::addColumn<int>("checked"); // number on the checked button, 0 none

    // Buttons come in blocks of ten, so page 13 lies in 11-20, with arrows both ways because
    // blocks exist on either side.
    QTest::newRow("25 pages, page 13") << 25 << 12 << "" << "11-20" << "first previous next last" << 13;
    // The arrows turn only the block. Page 13 stays current but isn't among 21-25, so no button is
    // checked.
    QTest::newRow("25 pages, last block") << 25 << 12 << "last" << "21-25" << "first previous" << 0;
    QTest::newRow("25 pages, first block") << 25 << 12 << "first" << "1-10" << "next last" << 0;
    QTest::newRow("3 pages, page 2") << 3 << 1 << "" << "1-3" << "" << 2;
    QTest::newRow("10 pages, page 10") << 10 << 9 << "" << "1-10" << "" << 10;
    // Page 11 opens a second block with a single button.
    QTest::newRow("11 pages, page 11") << 11 << 10 << "" << "11-11" << "first previous" << 11;
    QTest::newRow("no pages") << 0 << -1 << "" << "" << "" << 0;
}

void TstPictureBrowser::navigatorBlocks()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, block);
    QFETCH(QString, shown);
    QFETCH(QString, arrows);
    QFETCH(int, checked);
    PageButtonBox box;
    // isVisible() is false for a child while its window is hidden, so the box must be shown before
    // the checks.
    box.show();
    box.setPageCount(count);
    box.setCurrentPage(current);
    if (block == "first")
        box.firstButton()->click();
    else if (block == "last")
        box.lastButton()->click();

    QString visible;
    const QList<QPushButton*> pages = box.pageButtons();
    // Page numbers start at 1, so 0 can stand for "none found" in all three.
    int lo = 0, hi = 0, on = 0;
    for (QPushButton* b : pages) {
        if (b->isVisible()) {
            if (!lo)
                lo = b->text().toInt();
            hi = b->text().toInt();
        }
        if (b->isChecked())
            on = b->text().toInt();
    }
    if (lo)
        visible = QString("%1-%2").arg(lo).arg(hi);
    QCOMPARE(visible, shown);
    QStringList a;
    if (box.firstButton()->isVisible())
        a << "first";
    if (box.previousButton()->isVisible())
        a << "previous";
    if (box.nextButton()->isVisible())
        a << "next";
    if (box.lastButton()->isVisible())
        a << "last";
    QCOMPARE(a.join(' '), arrows);
    QCOMPARE(on, checked);
    QCOMPARE(box.pageLabel()->isVisible(), count > 0);
    QCOMPARE(box.spinBox()->isVisible(), count > 0);
    // Without pages the first button is hidden but still reads 1.
    if (count == 0)
        QCOMPARE(pages.first()->text(), QString("1"));
    else
        QCOMPARE(box.pageLabel()->text(), LoadStringFromID(403).arg(count));
}

void TstPictureBrowser::navigatorPaging()
{
    // The grid and the navigator wired as the panels wire them.
    TQPictureView view;
    PageButtonBox box;
    // The three connections form a circle: the box asks for a page, the grid turns and reports it,
    // and the box follows. It ends because the grid sends nothing for a page it is already on.
    connect(&box, &PageButtonBox::pageIndexChanged, &view, &TQPictureView::setCurPage);
    connect(&view, &TQPictureView::pageCountChanged, &box, &PageButtonBox::setPageCount);
    connect(&view, &TQPictureView::curPageChanged, &box, &PageButtonBox::setCurrentPage);
    view.resize(kSixCells);
    view.show();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The grid sends page 0 before the count of 25, so the box has to accept a current page while
    // its own count is still 0.
    view.addFiles(names(6 * 25));
    QCOMPARE(box.pageCount(), 25);
    // The box counts its current page from 1, while its signal and setCurrentPage() count from 0.
    QCOMPARE(box.currentPage(), 1);

    QSignalSpy asked(&box, &PageButtonBox::pageIndexChanged);
    QSignalSpy turned(&view, &TQPictureView::curPageChanged);
    box.pageButtons()[4]->click();
    QCOMPARE(asked.first().at(0).toInt(), 4);
    // Emptied so that the later check sees only what the next button causes.
    asked.clear();
    QCOMPARE(view.curPage(), 4);
    QCOMPARE(box.spinBox()->value(), 5);

    // Another block: no button stays checked, nothing is asked.
    box.nextButton()->click();
    QCOMPARE(box.pageButtons().first()->text(), QString("11"));
    for (QPushButton* b : box.pageButtons())
        QVERIFY(!b->isChecked());
    QVERIFY(asked.isEmpty());
    QCOMPARE(view.curPage(), 4);
    // Back to the block of the current page: its button is checked again
    // and asks for the same page, which the grid ignores.
    turned.clear();
    box.previousButton()->click();
    QVERIFY(box.pageButtons()[4]->isChecked());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.takeFirst().at(0).toInt(), 4);
    QVERIFY(turned.isEmpty());

    // The spin box jumps to page 23.
    box.spinBox()->setValue(23);
    // The spin box shows numbers from 1, so 23 asks for index 22. That page is in block 21-25, on
    // the third button.
    QCOMPARE(view.curPage(), 22);
    QCOMPARE(box.pageButtons().first()->text(), QString("21"));
    QVERIFY(box.pageButtons()[2]->isChecked());

    // Cleared: no page anywhere.
    view.clear();
    QCOMPARE(box.pageCount(), 0);
    // The grid reports page -1 when cleared, which the box gives back as 0.
    QCOMPARE(box.currentPage(), 0);
    QVERIFY(!box.spinBox()->isVisible());
}

QTEST_MAIN(TstPictureBrowser)
#include "tst_picture_browser.moc"
