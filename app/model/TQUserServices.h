// Registers with the service locator how the users model and the rights of
// the current user are made and released. The start-up calls it before
// Model_ServiceLocator::init().
#pragma once

namespace TQUserServices {

void install();

} // namespace TQUserServices
