// Toasts of the live view: through the service locator's toast service, or
// to a sink a test installs.
#pragma once

#include <QString>

#include <functional>

namespace LiveToast {

// kind: 0 notice, 1 snapshot path, 2 record file path.
void show(const QString& text, int kind = 0, int ms = 3000);

using Sink = std::function<void(const QString& text, int kind, int ms)>;
// Null goes back to the toast service.
void setSink(Sink sink);

} // namespace LiveToast
