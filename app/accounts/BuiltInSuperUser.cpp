/*
 * Supplies the name, the password and the pre-fill rule of the built-in super user according to
 * the edition flags in the settings. password() hands defaultPassword() to a settings item as its
 * fallback.
 */
#include "BuiltInSuperUser.h"

#include <TQAppSettingItem.h>
#include <TQAppSettings.h>

namespace BuiltInSuperUser {

QString name()
{
    return QStringLiteral("admin");
}

QString defaultPassword(const TQAppSettings& settings)
{
    // Should both flags be set, this first test decides.
    if (settings.bool_support_company_VANTRIKS)
        return QStringLiteral("531642");
    if (settings.bool_support_company_SOVIMEL)
        return QStringLiteral("admin");
    return QString();
}

QString password(const TQAppSettings& settings)
{
    const TQAppSettingItem<QString> item(QStringLiteral("function-customize/builtin_super_password"),
                                         defaultPassword(settings));
    return item.value();
}

bool prefillsLogin(const TQAppSettings& settings)
{
    return settings.bool_support_company_VANTRIKS || settings.bool_support_company_SOVIMEL;
}

} // namespace BuiltInSuperUser
