/*
 * Builds resource paths by plain joining; neither method checks that the icon exists.
 */
#include "Model_IconProvider.h"

QString Model_IconProvider::GetByName(const QString& name)
{
    return QStringLiteral(":/icons/") + "res/" + "gray1/" + name + ".png";
}

QString Model_IconProvider::GetByAlias(const QString& alias)
{
    return QStringLiteral(":/icons/") + alias;
}
