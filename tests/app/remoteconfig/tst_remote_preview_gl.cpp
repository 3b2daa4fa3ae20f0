// The live painter of a preview's overlay under a real X server: what a page
// draws in its surface's pixels (y down) lands there in the view (y up),
// blended fills over the picture, outlines of their width, and the drawing
// state put back for the overlays drawn after it.
#include <PreviewGlPainter.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QtTest>

#include <memory>

namespace {
constexpr int kPreviewGlW = 200;
constexpr int kPreviewGlH = 100;
} // namespace

class TestRemotePreviewGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void drawsInTheSurfacesPixels();

private:
    QImage draw(const std::function<void(PreviewPainter&)>& pass);

    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    QOpenGLFunctions_2_1* m_gl = nullptr;
};

void TestRemotePreviewGl::initTestCase()
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_context.setFormat(format);
    QVERIFY(m_context.create());
    m_surface.setFormat(m_context.format());
    m_surface.create();
    QVERIFY(m_context.makeCurrent(&m_surface));
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&m_context);
    QVERIFY(m_gl && m_gl->initializeOpenGLFunctions());
}

QImage TestRemotePreviewGl::draw(const std::function<void(PreviewPainter&)>& pass)
{
    QOpenGLFramebufferObject fbo(kPreviewGlW, kPreviewGlH);
    fbo.bind();
    m_gl->glViewport(0, 0, kPreviewGlW, kPreviewGlH);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadIdentity();
    // As the video surface sets a view up for its overlays: view pixels,
    // origin bottom left.
    m_gl->glOrtho(0, kPreviewGlW, 0, kPreviewGlH, -1, 1);
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadIdentity();
    m_gl->glClearColor(0, 0, 1, 1); // the picture: blue
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    // The surface keeps the pictures opaque under blended overlays.
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    PreviewGlPainter painter(m_gl, kPreviewGlH, nullptr, nullptr);
    pass(painter);
    m_gl->glFinish();
    QImage image = fbo.toImage();
    fbo.release();
    return image;
}

void TestRemotePreviewGl::drawsInTheSurfacesPixels()
{
    const QImage image = draw([](PreviewPainter& p) {
        // A zone near the top left of the surface, red at alpha 0.6 over
        // the blue picture.
        p.fill(QPolygonF({QPointF(10, 10), QPointF(60, 10), QPointF(60, 30), QPointF(10, 30)}), QColor(255, 0, 0, 153));
        // A label's outline near the bottom right, 1 pixel wide.
        p.outline(QPolygonF({QPointF(120, 60), QPointF(180, 60), QPointF(180, 90), QPointF(120, 90)}), Qt::red, 1);
    });
    // QImage rows count from the top, as the surface's pixels do.
    const QColor zone = image.pixelColor(30, 20);
    QVERIFY2(zone.red() > 140 && zone.red() < 170 && zone.blue() > 90 && zone.blue() < 115, qPrintable(zone.name()));
    QCOMPARE(image.pixelColor(30, 80), QColor(0, 0, 255));
    // The outline's edges, not its inside.
    QCOMPARE(image.pixelColor(150, 60).red(), 255);
    QCOMPARE(image.pixelColor(150, 75), QColor(0, 0, 255));

    // What it changed is back: blending off, the colour white.
    GLboolean blend = GL_TRUE;
    m_gl->glGetBooleanv(GL_BLEND, &blend);
    QCOMPARE(blend, GLboolean(GL_FALSE));
    GLfloat colour[4] = {0, 0, 0, 0};
    m_gl->glGetFloatv(GL_CURRENT_COLOR, colour);
    QCOMPARE(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
    GLfloat width = 0;
    m_gl->glGetFloatv(GL_LINE_WIDTH, &width);
    QCOMPARE(width, 1.0f);
}

QTEST_MAIN(TestRemotePreviewGl)
#include "tst_remote_preview_gl.moc"
