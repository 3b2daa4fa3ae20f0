// A live preview from the simulator drawn into a widget under a real X
// server: the test pattern's fixed colour bars show where they belong.
#include "DevSimFixture.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QtTest>

namespace {

// Bars of the CIF clip that stay put in every frame, in picture pixels
// (352 x 288), with their colour.
struct Probe {
    QPoint at;
    QColor colour;
};
const Probe kProbes[] = {
    {{150, 20}, QColor(253, 253, 0)}, // yellow
    {{190, 30}, QColor(0, 0, 254)},   // blue
    {{344, 60}, QColor(0, 255, 255)}, // cyan
    {{250, 75}, QColor(254, 0, 253)}, // magenta
};

bool Near(QColor a, QColor b)
{
    const int tolerance = 40; // limited-range YUV, 4:2:0 chroma, texture filtering
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Describe(const QImage& img)
{
    QStringList out;
    for (const Probe& p : kProbes)
        out << QString("(%1,%2)=%3").arg(p.at.x()).arg(p.at.y()).arg(img.pixelColor(p.at).name());
    return out.join(' ');
}

bool ShowsThePattern(QWidget& widget, QString* seen)
{
    const QImage img = widget.grab().toImage().scaled(352, 288);
    *seen = Describe(img);
    for (const Probe& p : kProbes)
        if (!Near(img.pixelColor(p.at), p.colour))
            return false;
    return true;
}

} // namespace

class TestAdapterGl : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QTQAdapterRelease(); }
    void preview_drawsTheClipIntoTheWidget();
};

void TestAdapterGl::preview_drawsTheClipIntoTheWidget()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QWidget widget;
    widget.resize(352, 288);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTQNetPreviewParam preview{};
    preview.type = 1; // the CIF clip
    preview.autoreconnect = 1;
    preview.user = &widget;
    preview.receiver = &log;
    preview.previewMode = 3;
    PlayPreviewParam play{&widget, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(c.handle, &preview, &play);
    QVERIFY(record);

    QString seen;
    QTRY_VERIFY2_WITH_TIMEOUT(ShowsThePattern(widget, &seen), qPrintable(seen), 15000);
    QTQAdapterStopPreview(c.handle, record);
}

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestAdapterGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_adapter_gl.moc"
