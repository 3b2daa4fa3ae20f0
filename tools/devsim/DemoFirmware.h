// Firmware files a demo device takes, for trying the firmware page: the
// package kind the device upgrades by, and a file of that kind sealed with
// the CRC the upgrade checks, holding every part the device asks for.
#pragma once

#include "ByteOrder.h"
#include "DeviceConfig.h"

#include <cstdint>
#include <string>

namespace devsim {

// 3 for a device that takes module tables (capability bit 23), 0 for
// class 4, 1 for any other.
uint32_t FirmwareKind(const DeviceProfile& p);

// A sealed file of the device's kind whose data are a repeating pattern.
Bytes DemoFirmware(const DeviceConfig& d);

// Writes DemoFirmware() of each device to dir/<device name>.sw; false with
// a reason when a file cannot be written.
bool WriteDemoFirmware(const std::vector<DeviceConfig>& devices, const std::string& dir, std::string* error);

} // namespace devsim
