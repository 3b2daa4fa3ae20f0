#include "TQZoomBand.h"
#include "TQZoomArea.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

namespace {

// The default rules with the given step.
TQZoomBand::Rules rulesStepping(TQZoomBand::StepAfter rule)
{
    TQZoomBand::Rules rules;
    rules.stepAfter = rule;
    return rules;
}

} // namespace

TQZoomBand::TQZoomBand(StepAfter rule)
    : m_rules(rulesStepping(rule))
{
}

TQZoomBand::TQZoomBand(const Rules& rules)
    : m_rules(rules)
{
}

TQZoomBand::Reaction TQZoomBand::mouseEvent(const QEvent* event, QSize surface)
{
    Reaction reaction;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<const QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton) {
            // The release went elsewhere (the context menu took it): the
            // drag is over, and its band must not follow the pointer.
            reaction.repaint = !m_band.isNull();
            m_held = false;
            m_band = QRect();
            break;
        }
        reaction.repaint = move(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_held) {
            reaction.view = release(surface);
            reaction.repaint = true;
        }
        break;
    default:
        break;
    }
    return reaction;
}

void TQZoomBand::press(QPoint at)
{
    m_held = true;
    m_moved = false;
    m_pressPoint = at;
    m_band = QRect();
}

bool TQZoomBand::move(QPoint at)
{
    if (!m_held)
        return false;
    if (m_rules.stepAfter == StepAfter::AnyMove)
        m_moved = true;
    if (TQZoomArea::inDeadZone(m_pressPoint, at))
        return false;
    m_band = QRect(m_pressPoint, at);
    m_moved = true;
    return true;
}

std::optional<TQZoomBand::ViewArea> TQZoomBand::release(QSize surface)
{
    const QRect band = TQZoomArea::normalisedBand(m_band);
    const bool moved = m_moved;
    m_held = false;
    m_moved = false;
    m_band = QRect();
    if (band.isNull() && !m_rules.clickShowsWholePicture)
        return std::nullopt;
    // A click, or a band over the whole picture, takes the band as it is:
    // no band shows the whole picture again.
    const bool fromWhole = m_area.isEmpty() || !moved;
    if (fromWhole) {
        m_area = band;
    } else if (const std::optional<QRect> next = TQZoomArea::zoomStep(m_area, band, surface)) {
        m_area = *next;
    } else if (!m_rules.keptAreaHandedOn) {
        return std::nullopt;
    }
    const QRect compared = fromWhole ? band : m_area;
    return ViewArea{m_area, compared.isEmpty() ? QSize(0, 0) : surface};
}

void TQZoomBand::reset()
{
    m_held = false;
    m_moved = false;
    m_band = QRect();
    m_area = QRect();
}

TQZoomBand::ViewArea TQZoomBand::leave()
{
    reset();
    return ViewArea{m_rules.wholePictureArea, QSize(0, 0)};
}

void TQZoomBand::draw(unsigned width, unsigned height) const
{
    const QRect band = TQZoomArea::normalisedBand(m_band);
    if (band.isEmpty() || width == 0 || height == 0)
        return;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
    if (!gl)
        return;
    const QRect box = TQZoomArea::drawnBox(m_area, band, QSize(int(width), int(height)));
    // The line width is the view's again afterwards; the colour is white,
    // which the view draws its picture with.
    gl->glPushAttrib(GL_LINE_BIT);
    gl->glColor3f(1, 1, 0);
    gl->glLineWidth(5);
    gl->glBegin(GL_LINE_LOOP);
    for (const QPoint& p : TQZoomArea::outline(box, int(height)))
        gl->glVertex2i(p.x(), p.y());
    gl->glEnd();
    gl->glColor3f(1, 1, 1);
    gl->glPopAttrib();
}
