// The widgets the video windows share: the control bar's fitting of its
// buttons into the bar and the pop-up, the pop-up closing the bar, the sound
// pop-up, and the idle surface's logo.
#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>
#include <Widget_Video_Controlbar_Menu.h>
#include <widget_void.h>

#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Stands up a control bar in a window of its own, with buttons labelled L1, L2 and so on for the
// left list and R1, R2 for the right. Where a button has gone is read from its parent widget,
// which the bar changes as it moves buttons to the pop-up and back, so the two lists here stay the
// same throughout a test.
struct Bar
{
    QWidget window;
    QList<QToolButton*> left;
    QList<QToolButton*> right;
    Widget_Video_Controlbar* bar = nullptr;

    Bar(int leftCount, int rightCount, bool hideSixth = false)
    {
        for (int i = 0; i < leftCount; ++i)
            left << named(QString("L%1").arg(i + 1));
        for (int i = 0; i < rightCount; ++i)
            right << named(QString("R%1").arg(i + 1));
        bar = new Widget_Video_Controlbar(&window, left, right);
        // Set before the window is shown and before a test gives the bar its width, so the fitting
        // under test already sees the flag.
        bar->hideSixthRightButton = hideSixth;
        // Wider than the widest bar a test sets, 400 pixels, so the window doesn't cut the bar
        // off.
        window.resize(800, 300);
        window.show();
    }

    static QToolButton* named(const QString& name)
    {
        // The label goes into the text because the object name is not free: the bar overwrites it
        // with "left" or "right", as barFitting checks.
        auto* b = new QToolButton;
        b->setText(name);
        return b;
    }

    // The buttons shown in the bar, left to right, and those in the pop-up.
    QStringList inBar() const
    {
        QList<QToolButton*> shown;
        for (QToolButton* b : left + right)
            if (b->parentWidget() == bar && b->isVisibleTo(bar))
                shown << b;
        // The lists give the order the buttons were handed over. Sorting by x gives the order on
        // screen, so comparing the names also checks the placing.
        std::sort(shown.begin(), shown.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
        QStringList names;
        for (QToolButton* b : shown)
            names << b->text();
        return names;
    }
    QStringList inMenu() const
    {
        // Goes by the parent alone and keeps list order, left buttons before right ones. A button
        // that is hidden in the bar turns up neither here nor in inBar, which is how the rows with
        // a hidden sixth button can miss R6 from both lists.
        QStringList names;
        for (QToolButton* b : left + right)
            if (b->parentWidget() == bar->menu())
                names << b->text();
        return names;
    }
};

} // namespace

class TestVideoWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void barFitting_data();
    void barFitting();
    void buttonsComeBackFromThePopup();
    void popupSize();
    void closingThePopupHidesTheBar();
    void soundPopup();
    void idleSurface_data();
    void idleSurface();

private:
    QTemporaryDir m_dir;
};

void TestVideoWidgets::initTestCase()
{
    // Redirects the home directory and the settings file into the temporary directory before a
    // widget exists, so the tests work apart from the user's own settings.
    qputenv("HOME", m_dir.path().toUtf8());
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
}

void TestVideoWidgets::barFitting_data()
{
    QTest::addColumn<int>("leftCount");
    QTest::addColumn<int>("rightCount");
    QTest::addColumn<bool>("hideSixth");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("bar");
    QTest::addColumn<QStringList>("menu");

    // slots = (width - 10) / 34
    QTest::newRow("4 slots: three left, the first right")
        << 3 << 2 << false << 146 << QStringList{"L1", "L2", "L3", "R1"} << QStringList{"R2"};
    // (179 - 10) / 34 is 4.97, cut to 4 slots; one pixel more makes 170 / 34 = 5, the next row.
    // Four buttons show although R2 is left over, so the more button takes none of the counted
    // slots.
    QTest::newRow("4 slots at the upper edge")
        << 3 << 2 << false << 179 << QStringList{"L1", "L2", "L3", "R1"} << QStringList{"R2"};
    QTest::newRow("every button fits") << 3 << 2 << false << 180 << QStringList{"L1", "L2", "L3", "R1", "R2"}
                                       << QStringList{};
    // 102 / 34 = 3 slots, all used up by the left buttons, so the first right one already goes to
    // the pop-up.
    QTest::newRow("right buttons only once every left one fits")
        << 3 << 2 << false << 112 << QStringList{"L1", "L2", "L3"} << QStringList{"R1", "R2"};
    // 68 / 34 = 2 slots. The left button that doesn't fit comes before the right ones in the
    // pop-up.
    QTest::newRow("two left slots") << 3 << 2 << false << 78 << QStringList{"L1", "L2"}
                                    << QStringList{"L3", "R1", "R2"};
    // 33 / 34 is cut to 0, so even the left buttons move out.
    QTest::newRow("under 44 pixels: no slot") << 3 << 2 << false << 43 << QStringList{}
                                              << QStringList{"L1", "L2", "L3", "R1", "R2"};
    // 390 / 34 gives 11 slots for eight buttons, so R6 is missing because of the flag and not for
    // want of room.
    QTest::newRow("sixth right hidden in the bar")
        << 1 << 7 << true << 400 << QStringList{"L1", "R1", "R2", "R3", "R4", "R5", "R7"} << QStringList{};
    // 110 / 34 gives 3 slots. R6 would belong in the pop-up here, and the flag has to keep it out
    // of there too.
    QTest::newRow("sixth right left out of the pop-up")
        << 1 << 7 << true << 120 << QStringList{"L1", "R1", "R2"} << QStringList{"R3", "R4", "R5", "R7"};
    QTest::newRow("sixth right shown when not hidden")
        << 1 << 7 << false << 120 << QStringList{"L1", "R1", "R2"} << QStringList{"R3", "R4", "R5", "R6", "R7"};
}

void TestVideoWidgets::barFitting()
{
    QFETCH(int, leftCount);
    QFETCH(int, rightCount);
    QFETCH(bool, hideSixth);
    QFETCH(int, width);
    QFETCH(QStringList, bar);
    QFETCH(QStringList, menu);
    Bar b(leftCount, rightCount, hideSixth);
    b.bar->setGeometry(0, 0, width, 30);
    // Waits, since the fitting may follow the resize only once events are processed. When the bar
    // has settled, the pop-up can be compared at once.
    QTRY_COMPARE(b.inBar(), bar);
    QCOMPARE(b.inMenu(), menu);
    QCOMPARE(b.bar->moreButton()->isVisibleTo(b.bar), !menu.isEmpty());
    if (!menu.isEmpty()) {
        // The more button sits right of every other button.
        for (QToolButton* button : b.left + b.right)
            if (button->parentWidget() == b.bar && button->isVisibleTo(b.bar))
                QVERIFY(button->x() < b.bar->moreButton()->x());
    }
    // The names hold for the side a button was given on, wherever it ended up: bar, pop-up or
    // hidden.
    for (QToolButton* button : b.left)
        QCOMPARE(button->objectName(), QString("left"));
    for (QToolButton* button : b.right)
        QCOMPARE(button->objectName(), QString("right"));
}

void TestVideoWidgets::buttonsComeBackFromThePopup()
{
    Bar b(3, 2);
    // No slot at 43 pixels, so all five buttons change their parent to the pop-up. At 300 pixels
    // there are 290 / 34 = 8 slots, and each must return to the bar in its old order.
    b.bar->setGeometry(0, 0, 43, 30);
    QTRY_COMPARE(b.inMenu().size(), 5);
    b.bar->setGeometry(0, 0, 300, 30);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QTRY_COMPARE(b.inBar(), (QStringList{"L1", "L2", "L3", "R1", "R2"}));
    QVERIFY(b.inMenu().isEmpty());
    QVERIFY(!b.bar->moreButton()->isVisibleTo(b.bar));
}

void TestVideoWidgets::popupSize()
{
    QList<QToolButton*> buttons;
    // The expected 105 agrees with 10 pixels plus each button's width and 4 more: 10 + 34 + 34 +
    // 27. Unequal widths show that the real widths are summed, not a fixed slot.
    for (int w : {30, 30, 23}) {
        buttons << new QToolButton;
        buttons.last()->setFixedWidth(w);
    }
    Widget_Video_Controlbar_Menu menu(nullptr, buttons, {});
    QCOMPARE(menu.width(), 105);
    QCOMPARE(menu.height(), 30);
    // The wider list decides.
    menu.setBtns(buttons.mid(0, 1), buttons);
    QCOMPARE(menu.width(), 105);
    // Without buttons no row is left, so the height drops to 0 and the width to the bare 10
    // pixels.
    menu.setBtns({}, {});
    QCOMPARE(menu.height(), 0);
    QCOMPARE(menu.width(), 10);
}

void TestVideoWidgets::closingThePopupHidesTheBar()
{
    Bar b(3, 2);
    b.bar->setGeometry(0, 0, 146, 30);
    // At 146 pixels R2 is left over, which is what brings up the more button the pop-up hangs
    // from.
    QTRY_VERIFY(b.bar->moreButton()->isVisible());
    QSignalSpy hidden(b.bar, &Widget_Video_Controlbar::controlBarWasHiden);
    b.bar->showMenu();
    QVERIFY(b.bar->menu()->isVisible());
    // Right-aligned under the more button.
    const QPoint more = b.bar->moreButton()->mapToGlobal(QPoint(0, 0));
    // QRect::right() is left + width - 1, so one is added to get the edge that x + width gives for
    // the button.
    QCOMPARE(b.bar->menu()->geometry().right() + 1, more.x() + b.bar->moreButton()->width());
    QCOMPARE(b.bar->menu()->y(), more.y() + b.bar->moreButton()->height());

    // A click outside closes a pop-up window: it is hidden.
    b.bar->menu()->hide();
    QVERIFY(!b.bar->isVisible());
    QCOMPARE(hidden.count(), 1);

    // Hiding the bar itself closes its pop-up without a second report.
    b.bar->show();
    // The bar was hidden along with its pop-up above, so it has to be shown again before this
    // second round.
    b.bar->showMenu();
    b.bar->hide();
    QVERIFY(!b.bar->menu()->isVisible());
    QCOMPARE(hidden.count(), 1);
}

void TestVideoWidgets::soundPopup()
{
    widget_void pop;
    QSignalSpy volume(&pop, &widget_void::currentValueChanged);
    QSignalSpy sound(&pop, &widget_void::audioSetSignal);
    QCOMPARE(pop.voiceSlider()->value(), 50);
    QCOMPARE(pop.volume(), 50);

    // Dragging: the slider's 0..99 becomes 0..100.
    for (const auto& [position, expected] : {std::pair{99, 100}, {50, 50}, {0, 0}, {1, 1}}) {
        // Qt reports a changed position as a slider movement only while the slider is down, so
        // pressing first is what turns this into a drag.
        pop.voiceSlider()->setSliderDown(true);
        pop.voiceSlider()->setSliderPosition(position);
        pop.voiceSlider()->setSliderDown(false);
        QCOMPARE(volume.last().at(0).toInt(), expected);
    }
    // The count is remembered rather than written as a number, because the test doesn't fix how
    // many signals one drag sends.
    const int drags = volume.count();
    // A page step moves the slider but is no drag.
    pop.voiceSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(volume.count(), drags);

    pop.audioButton()->click();
    QCOMPARE(sound.count(), 1);
    QCOMPARE(sound.last().at(0).toInt(), 0);
    QVERIFY(!pop.voiceSlider()->isEnabled());
    // Still the 1 of the last drag: neither the page step nor switching the sound off has altered
    // the reported volume.
    QCOMPARE(pop.volume(), 1);
    pop.audioButton()->click();
    QCOMPARE(sound.last().at(0).toInt(), 1);
    QVERIFY(pop.voiceSlider()->isEnabled());
    QVERIFY(pop.windowFlags() & Qt::Popup);
}

void TestVideoWidgets::idleSurface_data()
{
    QTest::addColumn<bool>("logoEdition");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("logoShown");
    QTest::newRow("logo edition, idle") << true << false << true;
    QTest::newRow("logo edition, playing") << true << true << false;
    QTest::newRow("other edition, idle") << false << false << false;
}

void TestVideoWidgets::idleSurface()
{
    QFETCH(bool, logoEdition);
    QFETCH(bool, playing);
    QFETCH(bool, logoShown);
    // The setting lives in an object shared by the whole program. It is on just while the surface
    // is constructed and put back at once, so the next row starts from false; the surface
    // therefore has to take its logo during construction, well before it paints.
    Model_ServiceLocator::getSettings()->bool_support_company_GIRU = logoEdition;
    Widget_Video surface;
    Model_ServiceLocator::getSettings()->bool_support_company_GIRU = false;
    surface.resize(64, 48);
    // A playing surface without a play handle asks the adapter for nothing.
    surface.playing = playing;
    QImage image(surface.size(), QImage::Format_RGB32);
    const QColor background(1, 2, 3);
    image.fill(background);
    // DrawChildren leaves out the flag for the widget's own window background, so where the
    // surface paints nothing the filled colour stays and the corner pixels can tell a logo from
    // none.
    surface.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The logo is stretched over the whole surface: no corner keeps the
    // background.
    for (const QPoint at : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 47), QPoint(63, 47), QPoint(32, 24)})
        QCOMPARE(image.pixelColor(at) != background, logoShown);
}

QTEST_MAIN(TestVideoWidgets)
#include "tst_video_widgets.moc"
