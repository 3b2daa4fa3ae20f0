/*
 * Draws the splash message itself, in a place and colour that depend on the edition. showMessage
 * emits messageChanged, the slot stores the text, and drawContents paints the stored copy at the
 * next repaint.
 */
#include "TqSplashScreen.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QPainter>

TqSplashScreen::TqSplashScreen(QWidget* parent)
    : QSplashScreen(parent ? parent->screen() : nullptr, QPixmap(), Qt::WindowFlags())
{
    // The base constructor takes a screen, not a parent; passing the flags again keeps the splash
    // a window of its own.
    if (parent)
        setParent(parent, windowFlags());
    connect(this, &QSplashScreen::messageChanged, this, &TqSplashScreen::messageChangedResponse);
}

TqSplashScreen::~TqSplashScreen() = default;

void TqSplashScreen::messageChangedResponse(const QString& message)
{
    m_message = message;
}

QPointF TqSplashScreen::messagePoint(const QSize& size, bool whiteEdition)
{
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    if (whiteEdition)
        return QPointF(halfWidth - 80, size.height() - 10);
    // A 600 by 400 splash gives (220, 275) here and (220, 390) above.
    return QPointF(halfWidth - 80, halfHeight + 75);
}

QColor TqSplashScreen::messageColor(bool whiteEdition)
{
    return whiteEdition ? QColor(255, 255, 255, 255) : QColor(125, 0, 0, 255);
}

void TqSplashScreen::drawContents(QPainter* painter)
{
    const bool white = Model_ServiceLocator::getSettings()->bool_support_company_YVCMS;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(messageColor(white));
    painter->drawText(messagePoint(size(), white), m_message);
}
