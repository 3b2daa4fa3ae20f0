// The simulator's device as the operator stores it: on loopback at the
// simulated device's port, with the user and password the tests give the
// simulator.
#pragma once

#include <TQDevice.h>

inline void storeSimulatorDevice(TQDevice& device, quint16 port, quint32 channels)
{
    device.Address = QStringLiteral("127.0.0.1");
    device.Port = port;
    device.User = QStringLiteral("admin");
    device.Password = QStringLiteral("sim-pass");
    device.ChannelNum = channels;
}
