// The picture viewer and the video player on an X server of the test's own
// with a window manager: over a main window that covers the screen and has
// the focus, each opens as the active window, on top and centred on the
// screen, and again in front when asked for a second time after the
// operator went back to the main window.
#include "LocalFilesTestEnv.h"

#include <CaptureSearchWidget.h>
#include <Dialog_Base.h>
#include <InFront.h>
#include <LocalFilesServices.h>
#include <OwnDisplay.h>
#include <Window_Main.h>

#include <QImage>
#include <QtTest>

#include <functional>

class TstViewersFrontGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensInFront_data();
    void opensInFront();

private:
    std::unique_ptr<LocalFilesTestEnv> m_env;
    std::unique_ptr<QWidget> m_main;
};

void TstViewersFrontGl::initTestCase()
{
    m_env = std::make_unique<LocalFilesTestEnv>();
    LocalFilesServices::install();
    m_main = tqtest::showMainWindowStandIn();
    QVERIFY(m_main);
}

using Open = std::function<QWidget*(QWidget* main, const QString& picture)>;
Q_DECLARE_METATYPE(Open)

void TstViewersFrontGl::opensInFront_data()
{
    QTest::addColumn<Open>("open");
    // A double click on a snapshot of the files page.
    QTest::newRow("picture viewer") << Open([](QWidget* main, const QString& picture) -> QWidget* {
        auto* page = main->findChild<CaptureSearchWidget*>();
        if (!page)
            page = new CaptureSearchWidget(nullptr, main);
        page->openSelectedFile(picture);
        for (Dialog_Base* frame : page->findChildren<Dialog_Base*>())
            return frame;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<Dialog_Base*>(w); frame && frame->isVisible())
                return frame;
        return nullptr;
    });
    // Files, then Open video, in the main window's menu.
    QTest::newRow("video player") << Open([](QWidget*, const QString&) -> QWidget* {
        Window_Main::openVideo(QString(), 0);
        return Window_Main::localVideoPlayer();
    });
}

void TstViewersFrontGl::opensInFront()
{
    QFETCH(Open, open);
    const QString picture = m_env->picture() + QStringLiteral("/shot.png");
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QVERIFY(image.save(picture, "PNG"));
    QString why;

    QWidget* frame = open(m_main.get(), picture);
    QVERIFY(frame);
    QTRY_VERIFY2(tqtest::shownInFront(frame, &why), qPrintable(why));
    QCOMPARE(frame->geometry().center(), m_main->screen()->availableGeometry().center());

    QVERIFY(tqtest::activateAgain(m_main.get()));
    QCOMPARE(open(m_main.get(), picture), frame);
    QTRY_VERIFY2(tqtest::shownInFront(frame, &why), qPrintable(why));
    frame->close();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.get());
}

int main(int argc, char** argv)
{
    // With a window manager, which once mapped these windows under the
    // main window.
    tqtest::OwnDisplay display(true);
    if (!display.ready()) {
        fprintf(stderr, "no X server with openbox\n");
        return 1;
    }
    QApplication app(argc, argv);
    TstViewersFrontGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_viewers_front_gl.moc"
