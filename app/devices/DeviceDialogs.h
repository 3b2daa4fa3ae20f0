// What the device pages and items share: the remote configuration opener
// and the in-use question of the devices model's parts, and running a dialog
// content in a frame as every opener of this library does.
#pragma once

#include <ResultType.h>

#include <QString>

class QObject;
class QWidget;
class TQDevice;

namespace DeviceDialogs {

// Whether some subsystem offers a device's configuration dialog.
bool remoteConfigOffered();
// Runs it modally for the device; nothing without an offer.
void runRemoteConfig(TQDevice* device);

// A channel of the device is open in live view or playback.
bool inUse(TQDevice* device);

// Frames content titled title, raises and activates the frame and runs it.
// With result 1 the handed-over object is put into result (the caller owns
// it); otherwise result is null.
int run(QWidget* content, const QString& title, QObject** result = nullptr);

// A question box with message in a frame titled title; true on Yes.
bool confirm(const QString& message, const QString& title);

} // namespace DeviceDialogs
