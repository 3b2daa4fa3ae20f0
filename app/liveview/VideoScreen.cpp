#include "VideoScreen.h"

#include "LiveEdition.h"

#include <QPainter>
#include <QPixmap>

namespace {

const char* const RetiredView = "tqRetiredView";

} // namespace

VideoScreen::VideoScreen(QWidget* parent)
    : QWidget(parent)
    , m_logo(LiveEdition::showsLogo())
{
}

void VideoScreen::attach(void* adapterHandle, _TQ_PREVIEW_* record)
{
    const bool idle = paintsIdlePicture();
    m_adapterHandle = adapterHandle;
    m_record = record;
    m_videoAttached = true;
    showViews(true);
    repaintIfIdleChanged(idle);
}

void VideoScreen::detach()
{
    const bool idle = paintsIdlePicture();
    m_videoAttached = false;
    m_record = nullptr;
    // The play SDK's view keeps its last picture until it draws again: left
    // visible, a tile of a device that died showed a frozen picture as if
    // it still played.
    showViews(false);
    repaintIfIdleChanged(idle);
}

void VideoScreen::repaintIfIdleChanged(bool wasIdle)
{
    // The views draw through the window's OpenGL surface, which follows
    // them shown and hidden; a repaint here would have the window copy its
    // whole image to compose it, for nothing when the surface paints
    // nothing before and after.
    if (paintsIdlePicture() != wasIdle)
        update();
}

void VideoScreen::retire()
{
    detach();
    for (QWidget* view : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        view->setProperty(RetiredView, true);
}

void VideoScreen::showViews(bool shown)
{
    for (QWidget* view : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        view->setVisible(shown && !view->property(RetiredView).toBool());
}

void VideoScreen::paintEvent(QPaintEvent*)
{
    // Else the stream's view covers the surface.
    if (paintsIdlePicture()) {
        if (m_logoPixmap.isNull())
            m_logoPixmap.load(QStringLiteral(":/icons/res/gray1/GIRU.png"));
        QPainter(this).drawPixmap(rect(), m_logoPixmap);
    }
}
