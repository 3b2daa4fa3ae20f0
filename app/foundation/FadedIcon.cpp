/*
 * Copies an icon size by size, adding for each a disabled picture painted at 30 percent opacity.
 */
#include "FadedIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon withFadedDisabled(const QIcon& icon)
{
    QIcon shown;
    for (const QSize& size : icon.availableSizes()) {
        const QPixmap normal = icon.pixmap(size);
        shown.addPixmap(normal, QIcon::Normal);
        QPixmap faded(normal.size());
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, normal);
        painter.end();
        shown.addPixmap(faded, QIcon::Disabled);
    }
    // An icon that lists no sizes gains no pictures above, so it is returned as it came.
    return shown.isNull() ? icon : shown;
}
