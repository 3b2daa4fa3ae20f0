// The super user that some editions create by themselves on a database
// without one, and the password the login dialog offers for it. The password
// lives in the settings ("function-customize/builtin_super_password") so that
// an installation can change it; its default is the edition's.
#pragma once

#include <QString>

class TQAppSettings;

namespace BuiltInSuperUser {

// "admin"
QString name();
// The edition's default when the setting is absent: "531642" in VANTRIKS,
// "admin" in SOVIMEL, empty in every other edition.
QString defaultPassword(const TQAppSettings& settings);
// The stored setting, else the edition's default.
QString password(const TQAppSettings& settings);
// The editions whose login dialog pre-fills the password box with it.
bool prefillsLogin(const TQAppSettings& settings);

} // namespace BuiltInSuperUser
