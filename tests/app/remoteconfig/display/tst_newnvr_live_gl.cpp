// The NVR-class live display page under a real X server against a
// simulated recorder whose channels play boxes: the picture shows under the
// name and clock labels with their red outlines drawn on it, the clock
// follows the picture's time, and closing the dialog while the preview plays
// ends the device's stream.
#include <DisplayPages.h>
#include <NewNVRLivePage.h>
#include <NewNVRLiveVideoWidget.h>

#include <PageRoundTrip.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQPlayQtView.h>

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Red drawn over the picture: red well above the other two.
bool newNvrLiveGlRed(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

bool newNvrLiveGlGrey(QColor c)
{
    return qAbs(c.red() - 100) < 6 && qAbs(c.green() - 100) < 6 && qAbs(c.blue() - 100) < 6;
}

} // namespace

class TestNewNvrLiveGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void labelsOverThePicture();
};

void TestNewNvrLiveGl::initTestCase()
{
    DisplayPages::install();
}

void TestNewNvrLiveGl::cleanupTestCase()
{
    QTQAdapterRelease();
}

void TestNewNvrLiveGl::labelsOverThePicture()
{
    pagetest::PageEnvironment environment;
    auto trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("nvr"), [](devsim::DeviceConfig& c) {
        for (uint32_t k = 0; k < 8; ++k) {
            devsim::StreamClip clip;
            clip.clip = QStringLiteral("live_box_%1.264").arg(k % 4).toStdString();
            c.channelStreams[k][0] = clip;
            c.channelStreams[k][1] = clip;
        }
    });
    QString why;
    QVERIFY2(trip->start(&why), qPrintable(why));
    auto* page = qobject_cast<NewNVRLivePage*>(trip->open(0, &why));
    QVERIFY2(page, qPrintable(why));
    QWidget* window = trip->dialog();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(page->previewRunning());
    QWidget* area = page->video->videoArea();
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(area) > 5, 20000);

    // The labels where the device's places put them, away from each other.
    page->video->SetNamePos(QPoint(40, 60));
    page->video->SetTimePos(QPoint(200, 200));
    const QString firstTime = page->video->timeLabel()->text();
    const unsigned long long shown = TQPlayQtViewPicturesShown(area);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(area) > shown + 3, 10000);
    const QImage shot = window->grab().toImage();
    const QPoint origin = page->video->mapTo(window, QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixelColor(origin + QPoint(x, y)); };
    // The name label's outline: its top edge, found within a pixel.
    bool outline = false;
    for (int y = 59; y <= 61 && !outline; ++y)
        outline = newNvrLiveGlRed(at(70, y));
    QVERIFY2(outline, qPrintable(at(70, 60).name()));
    // Inside the clock label, below its text: the picture, not the preview's
    // grey ground and not a label painted over it.
    QVERIFY2(!newNvrLiveGlGrey(at(300, 216)), qPrintable(at(300, 216).name()));

    // The clock shows the picture's time as it goes on.
    QTRY_VERIFY_WITH_TIMEOUT(page->video->timeLabel()->text() != firstTime, 10000);
    QVERIFY(!page->video->timeLabel()->text().startsWith(QStringLiteral("01-01-1970")));

    // Closed while it plays (Escape, the window's close): the device's
    // stream ends and nothing reaches the page that went.
    QVERIFY(trip->sim().streamCount() > 0);
    trip->closeDialog();
    QTRY_COMPARE_WITH_TIMEOUT(trip->sim().streamCount(), size_t(0), 10000);
}

QTEST_MAIN(TestNewNvrLiveGl)
#include "tst_newnvr_live_gl.moc"
