// Reads the devices of another installation's database file and prepares
// them for this one: a device whose address and port a stored device
// already has is dropped, and a name a stored device already carries gets
// "(1)" appended.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class TQDevice;

namespace DeviceImport {

using Devices = std::vector<std::unique_ptr<TQDevice>>;

// Every row of the file's TDevice, in row order, as devices without parent
// that are neither stored nor connected. The file is read through a
// connection of its own, opened read-only, so the program's connections
// stay on the program's database and the other file is never changed.
// Passwords sealed by the other installation cannot be opened here and
// come back empty. False, with no devices, when the file cannot be read.
bool read(const QString& path, Devices* devices);

// Drops and renames against the program's own database.
void prepare(Devices* devices);

} // namespace DeviceImport
