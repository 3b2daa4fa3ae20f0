// The item delegates painted offscreen, and the search box.
#include "CXmlLanguage.h"
#include "QIndicatorLineDelegate.h"
#include "QLineDelegate.h"
#include "TqButtonItemDelegate.h"
#include "TqCheckedItemDelegate.h"
#include "TqItemDelegate.h"
#include "Widget_SearchBox.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Fills the image before painting, so a pixel that still has this colour was left untouched by the
// delegate.
const QColor Background(90, 90, 90);

// Paints one cell of model row 0 the way a view would, into a fresh image.
QImage paintCell(const QAbstractItemDelegate& delegate, const QModelIndex& index, QSize size,
                 QStyle::State extra = {}, QWidget* view = nullptr)
{
    // Lends style and palette when no view is given. It lives until painting is over, which the
    // pointer in the option needs.
    QTableView fallback;
    QWidget* widget = view ? view : &fallback;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Background);
    QStyleOptionViewItem opt;
    opt.initFrom(widget);
    opt.widget = widget;
    opt.rect = QRect(QPoint(0, 0), size);
    // Replaces the state that initFrom() read from the widget, so focus appears only if extra asks
    // for it and two calls differ in nothing else.
    opt.state = QStyle::State_Enabled | QStyle::State_Active | extra;
    opt.showDecorationSelected = true;
    QPainter p(&image);
    delegate.paint(&p, opt, index);
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

// The smallest rectangle holding every pixel in which a and b differ.
QRect difference(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, so equal images give an empty result. Both images must have the
    // same size, since only a's width and height are used.
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// TQ_BUILD_DIR must be set in the environment; without it the path begins at /bin.
QString englishFile()
{
    return qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml";
}

} // namespace

class TestDelegates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noFocusRectangle_data();
    void noFocusRectangle();
    void checkStatesLookApart();
    void captureButtonPlacement_data();
    void captureButtonPlacement();
    void captureButtonOnlyWithText();
    void indicatorLine_data();
    void indicatorLine();
    void rowLineTakesTheViewsGridColour();
    void searchBox();
};

// The texts must be loaded before any widget asks for them. If nothing was loaded, the check fails
// and QtTest runs none of the tests.
void TestDelegates::initTestCase()
{
    InitXmlLanguage(englishFile());
    QVERIFY(LoadedStringCount() > 0);
}

void TestDelegates::cleanupTestCase()
{
    UnInitXmlLanguage();
}

void TestDelegates::noFocusRectangle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focusShows");
    // The plain delegate shows that focus would be visible without the care.
    QTest::newRow("plain styled delegate") << "plain" << true;
    QTest::newRow("item") << "item" << false;
    QTest::newRow("checked") << "checked" << false;
    QTest::newRow("button") << "button" << false;
    QTest::newRow("line") << "line" << false;
    QTest::newRow("indicator") << "indicator" << false;
}

void TestDelegates::noFocusRectangle()
{
    QFETCH(QString, kind);
    QFETCH(bool, focusShows);
    QTableView view;
    QStandardItemModel model(1, 1);
    // One cell with data for each of the delegates: a text, a check state, the user-role text the
    // capture button needs and the value of the indicator line. Each has its usual content to
    // draw, so an empty picture can't hide a difference.
    model.setData(model.index(0, 0), "Camera 01");
    model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    model.setData(model.index(0, 0), "shot", Qt::UserRole);
    model.setData(model.index(0, 0), true, QIndicatorLineDelegate::IndicatorRole);
    std::unique_ptr<QAbstractItemDelegate> delegate;
    if (kind == "plain")
        delegate = std::make_unique<QStyledItemDelegate>();
    else if (kind == "item")
        delegate = std::make_unique<TqItemDelegate>();
    else if (kind == "checked")
        delegate = std::make_unique<TqCheckedItemDelegate>();
    else if (kind == "button")
        delegate = std::make_unique<TqButtonItemDelegate>();
    else if (kind == "line")
        delegate = std::make_unique<QLineDelegate>(&view);
    else
        delegate = std::make_unique<QIndicatorLineDelegate>();
    const QModelIndex index = model.index(0, 0);
    const QImage withoutFocus = paintCell(*delegate, index, {120, 40}, {}, &view);
    const QImage withFocus = paintCell(*delegate, index, {120, 40}, QStyle::State_HasFocus, &view);
    // The two images differ only in the focus flag. For the plain delegate they must differ, which
    // proves that the style in use shows focus at all; for the others they must be equal.
    QCOMPARE(withFocus != withoutFocus, focusShows);
}

void TestDelegates::checkStatesLookApart()
{
    QStandardItemModel model(3, 1);
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked};
    QList<QImage> looks;
    TqCheckedItemDelegate delegate;
    for (int row = 0; row < 3; ++row) {
        model.setData(model.index(row, 0), states[row], Qt::CheckStateRole);
        looks << paintCell(delegate, model.index(row, 0), {60, 24});
    }
    // All three pairs are compared, because the first two differences would still allow the
    // unchecked and the checked box to look the same.
    QVERIFY(looks[0] != looks[1]);
    QVERIFY(looks[1] != looks[2]);
    QVERIFY(looks[0] != looks[2]);
}

void TestDelegates::captureButtonPlacement_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("button");
    // The button is 24 by 24 and centred: (40 - 24) / 2 = 8 and (30 - 24) / 2 = 3.
    QTest::newRow("40 x 30 cell") << QRect(0, 0, 40, 30) << QRect(8, 3, 24, 24);
    // The cell is lower than the button, so the offset turns negative: 100 + (10 - 24) / 2 = 93.
    // The button keeps its size and sticks out above and below the cell.
    QTest::newRow("10 pixels high overflows upwards") << QRect(0, 100, 40, 10) << QRect(8, 93, 24, 24);
    // The spare width is 31 - 24 = 7; half of it is cut to 3, so x = 5 + 3 = 8.
    QTest::newRow("odd width truncates") << QRect(5, 5, 31, 24) << QRect(8, 5, 24, 24);
}

void TestDelegates::captureButtonPlacement()
{
    QFETCH(QRect, cell);
    QFETCH(QRect, button);
    QCOMPARE(TqButtonItemDelegate::buttonRect(cell), button);
}

void TestDelegates::captureButtonOnlyWithText()
{
    QStandardItemModel model(3, 1);
    // Row 0 has no value in the role, row 1 an empty text and row 2 a real one. The first two must
    // look alike.
    model.setData(model.index(1, 0), QString(), Qt::UserRole);
    model.setData(model.index(2, 0), "ch1", Qt::UserRole);
    TqButtonItemDelegate delegate;
    const QSize cell(60, 40);
    const QImage none = paintCell(delegate, model.index(0, 0), cell);
    const QImage emptyText = paintCell(delegate, model.index(1, 0), cell);
    const QImage withText = paintCell(delegate, model.index(2, 0), cell);
    QCOMPARE(emptyText, none);
    // What remains after comparing with the empty cell is the button alone. In a 60 by 40 cell it
    // must stay within (18, 8) and 24 by 24, the area buttonRect() reports, so that the drawn
    // button and that area agree.
    const QRect drawn = difference(none, withText);
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(TqButtonItemDelegate::buttonRect(QRect(QPoint(0, 0), cell)).contains(drawn),
             qPrintable(QString("button drawn at %1,%2 %3x%4")
                            .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
}

void TestDelegates::indicatorLine_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("true: top edge") << QVariant(true) << true << false;
    QTest::newRow("false: bottom edge") << QVariant(false) << false << true;
    // No value is a third case and not the same as false, which draws the bottom line.
    QTest::newRow("no value: no line") << QVariant() << false << false;
}

void TestDelegates::indicatorLine()
{
    QFETCH(QVariant, value);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QStandardItemModel model(1, 1);
    // An invalid value is not stored at all, so the delegate meets a role that was never set.
    if (value.isValid())
        model.setData(model.index(0, 0), value, QIndicatorLineDelegate::IndicatorRole);
    QIndicatorLineDelegate delegate;
    const QImage image = paintCell(delegate, model.index(0, 0), {50, 20});
    const QColor black(0, 0, 0);
    // Samples column 25 at the top row 0, the bottom row 19 and the middle, where the background
    // must stay.
    QCOMPARE(image.pixelColor(25, 0) == black, top);
    QCOMPARE(image.pixelColor(25, 19) == black, bottom);
    QCOMPARE(image.pixelColor(25, 10), Background);
}

void TestDelegates::rowLineTakesTheViewsGridColour()
{
    // The grid colour comes from the view's palette; asked without the view's
    // option the style answers no colour at all and the line vanishes.
    QStandardItemModel model(1, 1);
    QList<QColor> lines;
    // Two window colours, because one run could not tell a colour taken from the palette from a
    // fixed one.
    for (const QColor& window : {QColor(240, 240, 240), QColor(40, 120, 200)}) {
        QTableView view;
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, window);
        view.setPalette(palette);
        QLineDelegate delegate(&view);
        // The same view goes to the delegate and into the option, so both refer to the palette set
        // above.
        const QImage image = paintCell(delegate, model.index(0, 0), {50, 20}, {}, &view);
        // Equal colours at both ends of row 19 show that the line spans the cell, and the
        // untouched row 18 that it is one pixel high.
        QCOMPARE(image.pixelColor(0, 19), image.pixelColor(49, 19));
        QVERIFY(image.pixelColor(25, 19) != Background);
        QCOMPARE(image.pixelColor(25, 18), Background);
        lines << image.pixelColor(25, 19);
    }
    QVERIFY(lines[0] != lines[1]);
}

void TestDelegates::searchBox()
{
    Widget_SearchBox box;
    QSignalSpy searches(&box, &Widget_SearchBox::searchRequest);
    // Guards the next check: an empty field sends no request, so without this text the first click
    // would fail for the wrong reason.
    QVERIFY(!LoadStringFromID(1174).isEmpty());

    // Untouched, the field holds the word itself and searches for it.
    box.searchButton()->click();
    QCOMPARE(searches.count(), 1);
    QCOMPARE(searches.takeFirst().at(0).toString(), LoadStringFromID(1174));

    box.searchEdit()->setText("gate");
    // Return in the field does not search; only the button sends the request.
    QTest::keyClick(box.searchEdit(), Qt::Key_Return);
    QCOMPARE(searches.count(), 0);
    box.searchButton()->click();
    QCOMPARE(searches.takeFirst().at(0).toString(), QString("gate"));

    // A field the user has emptied sends nothing, unlike the untouched one, which searches for its
    // own word.
    box.searchEdit()->clear();
    box.searchButton()->click();
    QCOMPARE(searches.count(), 0);
}

QTEST_MAIN(TestDelegates)
#include "tst_delegates.moc"
