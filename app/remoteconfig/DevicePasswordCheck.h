// The check the dialog runs on the device users page before the page is
// saved: the password rules applied to what the form holds and to who is
// logged in, and a refusal put to the operator as a question. Yes leaves
// the entries for mending, the focus on the field to mend; no clears them
// and turns the account's password off.
#pragma once

#include "DevicePasswordRules.h"

#include <functional>

class DeviceUsersForm;
class PageQuestions;
class TQAppSettings;
struct _SERVER_INFO_;

namespace DevicePasswordCheck {

// The rules' inputs as the form, the edition and the session hold them now.
DevicePasswordRules::Input inputOf(const DeviceUsersForm& users, int deviceClass, int hybrid, int variant,
                                   const TQAppSettings* settings, const _SERVER_INFO_& session);

// True when the page must not be saved as entered; a refusal is asked
// through questions. showStatus gets what the status line says afterwards
// (empty to clear it).
bool refuses(DeviceUsersForm& users, const DevicePasswordRules::Input& in, PageQuestions& questions,
             const std::function<void(const QString&)>& showStatus);

} // namespace DevicePasswordCheck
