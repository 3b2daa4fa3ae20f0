/*
 * Paints a video surface by state: a running playback redraws its own picture, and an idle surface
 * shows the logo stretched to its size, or nothing.
 */
#include "Widget_Video.h"

#include <Model_ServiceLocator.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>

#include <QPaintEvent>
#include <QPainter>

namespace {

// One of the four settings is enough. The constructor asks once, so a later change of them does
// not reach a living surface.
bool logoEdition()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s->bool_support_company_GIRU || s->bool_support_company_KOZ || s->bool_support_company_WADUMIR
           || s->bool_support_company_WKCMS;
}

} // namespace

Widget_Video::Widget_Video(QWidget* parent)
    : QWidget(parent)
    , m_showLogo(logoEdition())
{
}

void Widget_Video::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (playing) {
        // The play instance redraws its last picture into its own view.
        if (playHandle)
            QTQAdapterPlayNSynchroRePaint(factory, static_cast<unsigned long>(playHandle));
        // A playback without a handle also ends here, so the logo does not appear while playing is
        // set.
        return;
    }
    if (!m_showLogo)
        return;
    if (m_logo.isNull())
        m_logo.load(QStringLiteral(":/icons/res/gray1/GIRU.png"));
    QPainter(this).drawPixmap(QRect(0, 0, width(), height()), m_logo);
}
