// A page stack shown full screen as a window of its own returns into its
// parent on Escape (under a real X server: full screen needs a window
// manager's view of the screen).
#include "TqStackedWidget.h"

#include <QtTest>

class TestFullScreenStack : public QObject
{
    Q_OBJECT

private slots:
    void escapeReturnsIntoParent();
};

void TestFullScreenStack::escapeReturnsIntoParent()
{
    QWidget window;
    window.resize(400, 300);
    auto* stack = new TqStackedWidget(&window);
    stack->addWidget(new QWidget);
    stack->setGeometry(10, 10, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    stack->setWindowFlags(Qt::Window);
    stack->showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(stack));
    QTRY_VERIFY(stack->isFullScreen());
    QVERIFY(stack->isWindow());

    QTest::keyClick(stack, Qt::Key_Escape);
    QTRY_VERIFY(!stack->isWindow());
    QVERIFY(!stack->isFullScreen());
    QCOMPARE(stack->parentWidget(), &window);
    QCOMPARE(stack->window(), &window);
    QTRY_VERIFY(stack->isVisible());
}

QTEST_MAIN(TestFullScreenStack)
#include "tst_fullscreenstack.moc"
