// Dialog frames shown in front, on an X server of the test's own with a
// window manager: behind a maximised main window that has the focus, a frame
// shown with showInFront is the active window and lies on top (its pixels
// are on the screen), the way a pop-up that comes by itself (an alarm) or
// from a menu must be seen. A frame shown for the first time is centred on
// the main window's screen; one its caller placed stays where it was put.
// The frames have no decoration, so a frame's own geometry is where it lies:
// Qt's frame geometry adds margins it reads from the window manager's frame
// window, and read while openbox is still sizing that window (1 x 1) they
// stay wrong until the next move, e.g. a 302 x 232 frame counted as 1 x 1.
#include <Dialog_Base.h>
#include <OwnDisplay.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

// A content of a colour of its own, to be found on the screen.
QWidget* swatch(const QColor& colour, const QSize& size)
{
    auto* content = new QLabel;
    content->setAutoFillBackground(true);
    QPalette p = content->palette();
    p.setColor(QPalette::Window, colour);
    content->setPalette(p);
    content->setFixedSize(size);
    return content;
}

bool onScreen(const QRect& area, const QColor& colour)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QPoint c = area.center();
    return shot.pixelColor(c) == colour;
}

} // namespace

class TestDialogFrontGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shownInFront_data();
    void shownInFront();
    void placedFrameKeepsItsPlace();

private:
    std::unique_ptr<QWidget> m_main;
};

void TestDialogFrontGl::initTestCase()
{
    // The program's main window: frameless, over the whole available area,
    // with the focus.
    m_main = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    m_main->setAutoFillBackground(true);
    QPalette p = m_main->palette();
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    m_main->setPalette(p);
    m_main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    m_main->show();
    // Asked for once the manager has taken the window on: a request for a
    // window it has not mapped yet is dropped.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
}

void TestDialogFrontGl::shownInFront_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("secondTime");
    QTest::newRow("picture viewer") << QSize(800, 600) << false;
    QTest::newRow("video player") << QSize(900, 560) << false;
    QTest::newRow("live window, shown again after the main window took the focus") << QSize(400, 300) << true;
}

void TestDialogFrontGl::shownInFront()
{
    QFETCH(QSize, size);
    QFETCH(bool, secondTime);
    const QColor colour(0, 160, 90);
    Dialog_Base frame(swatch(colour, size), QStringLiteral("front"));
    frame.showInFront(m_main.get());
    if (secondTime) {
        QTRY_COMPARE(QApplication::activeWindow(), &frame);
        m_main->raise();
        m_main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
        frame.showInFront(m_main.get());
    }
    QTRY_COMPARE(QApplication::activeWindow(), &frame);
    const QRect screen = m_main->screen()->availableGeometry();
    QCOMPARE(frame.geometry().center(), screen.center());
    QTRY_VERIFY(onScreen(frame.geometry(), colour));
    frame.close();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
}

void TestDialogFrontGl::placedFrameKeepsItsPlace()
{
    const QColor colour(150, 40, 160);
    Dialog_Base frame(swatch(colour, QSize(300, 200)), QStringLiteral("placed"));
    frame.move(100, 120);
    frame.showInFront(m_main.get());
    QTRY_COMPARE(QApplication::activeWindow(), &frame);
    QTRY_COMPARE(frame.geometry().topLeft(), QPoint(100, 120));
    QTRY_VERIFY(onScreen(frame.geometry(), colour));
}

int main(int argc, char** argv)
{
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QApplication app(argc, argv);
    TestDialogFrontGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialog_front_gl.moc"
