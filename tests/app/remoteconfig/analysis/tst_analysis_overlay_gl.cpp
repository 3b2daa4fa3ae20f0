// The line crossing page under a real X server against a simulated recorder
// whose channel plays boxes: its two lines are drawn over the picture,
// yellow while none is chosen, and a click on a line's number badge, where
// the operator's pointer lands over the picture, draws that line red and
// leaves the other yellow.
#include <AnalysisPages.h>
#include <LineCrossing.h>
#include <LineEditor.h>

#include <PageRoundTrip.h>
#include <ParamType.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQPlayQtView.h>

#include <QtTest>

#include <memory>

namespace {

constexpr int kLinePage = 57;

// Two level lines on the 704 x 576 grid, rules 1 and 2.
constexpr int kOverlayGlLines[2][4] = {{100, 150, 600, 150}, {100, 420, 600, 420}};

bool overlayGlRed(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

bool overlayGlYellow(QColor c)
{
    return c.red() > 180 && c.green() > 180 && c.blue() < 90;
}

} // namespace

class TestAnalysisOverlayGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void chosenLineRedOtherYellow();
};

void TestAnalysisOverlayGl::initTestCase()
{
    AnalysisPages::install();
}

void TestAnalysisOverlayGl::cleanupTestCase()
{
    QTQAdapterRelease();
}

void TestAnalysisOverlayGl::chosenLineRedOtherYellow()
{
    pagetest::PageEnvironment environment;
    auto trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.profile.pokes[416] = 0x08;
        for (uint32_t k = 0; k < 4; ++k) {
            devsim::StreamClip clip;
            clip.clip = QStringLiteral("live_box_%1.264").arg(k).toStdString();
            c.channelStreams[k][0] = clip;
            c.channelStreams[k][1] = clip;
        }
    });
    QString why;
    QVERIFY2(trip->start(&why), qPrintable(why));
    // Channel 1 analysed with the two lines, rule types 0; no other rule.
    auto fix = [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        RecordBytes::write(r, 8, 1, item == 0 ? 1 : 0);
        RecordBytes::write(r, 25, 1, 0);
        for (int i = LineEditor::SlotOffset; i < LineEditor::SlotOffset + LineEditor::SlotSize * LineEditor::Slots; ++i)
            r[i] = 0;
        for (int k = 0; k < 2; ++k)
            for (int c = 0; c < 4; ++c)
                RecordBytes::write(r, LineEditor::SlotOffset + LineEditor::SlotSize * k + 2 * c, 2,
                                   quint16(kOverlayGlLines[k][c]));
    };
    auto* page = trip->show<LineCrossing>(kLinePage, 57, &why, fix);
    QVERIFY2(page, qPrintable(why));
    QWidget* window = trip->dialog();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(page->previewRunning());
    QWidget* area = page->previewArea;
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayQtViewPicturesShown(area) > 5, 20000);

    const auto& lines = static_cast<const LineEditor&>(page->editor());
    QVERIFY(lines.complete(0) && lines.complete(1));
    // A point of each line a quarter from its far end: away from its badge,
    // its side letters and its direction arrow.
    QPoint onLine[2];
    for (int k = 0; k < 2; ++k) {
        const QLine l = lines.line(k);
        onLine[k] = l.p1() + (l.p2() - l.p1()) * 3 / 4;
    }
    // The colour of a line in a shot taken after a few more pictures: the
    // line is 3 pixels wide, found within a pixel of its row.
    auto colourAfterNextPictures = [&](int k, bool (*wanted)(QColor)) {
        const unsigned long long shown = TQPlayQtViewPicturesShown(area);
        if (!QTest::qWaitFor([&] { return TQPlayQtViewPicturesShown(area) > shown + 3; }, 10000))
            return QStringLiteral("no pictures came");
        const QImage shot = window->grab().toImage();
        const QPoint at = area->mapTo(window, onLine[k]);
        for (int dy = -1; dy <= 1; ++dy)
            if (wanted(shot.pixelColor(at + QPoint(0, dy))))
                return QString();
        return QStringLiteral("line %1 at (%2, %3) is %4")
            .arg(k + 1)
            .arg(onLine[k].x())
            .arg(onLine[k].y())
            .arg(shot.pixelColor(at).name());
    };
    QCOMPARE(colourAfterNextPictures(0, overlayGlYellow), QString());
    QCOMPARE(colourAfterNextPictures(1, overlayGlYellow), QString());

    // The operator clicks a badge: the click reaches the page through the
    // picture drawn over it.
    for (int k : {1, 0}) {
        const QPoint badge = lines.labelBox(k).center();
        QCOMPARE(window->childAt(area->mapTo(window, badge)), area);
        QTest::mouseClick(area, Qt::LeftButton, {}, badge);
        QCOMPARE(lines.selected(), k);
        QCOMPARE(colourAfterNextPictures(k, overlayGlRed), QString());
        QCOMPARE(colourAfterNextPictures(1 - k, overlayGlYellow), QString());
    }

    trip->closeDialog();
    QVERIFY(!LineCrossing::picture);
}

QTEST_MAIN(TestAnalysisOverlayGl)
#include "tst_analysis_overlay_gl.moc"
