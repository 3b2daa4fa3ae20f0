// The hub's parts keep, per device, entries in a table keyed by the device
// and the device's place in the order they hand the entries out; nothing of
// a device may outlive it. forgetDestroyedDevice drops both when the
// device's destroyed signal comes.
#pragma once

#include <QObject>

#include <iterator>

// Called from QObject's destructor: the device's own part is gone, so the
// keys are compared as addresses only.
template <typename ByDevice, typename Order>
void forgetDestroyedDevice(const QObject* device, ByDevice& byDevice, Order& order)
{
    const auto same = [device](typename ByDevice::key_type d) { return static_cast<const QObject*>(d) == device; };
    for (auto it = byDevice.begin(); it != byDevice.end();)
        it = same(it.key()) ? byDevice.erase(it) : std::next(it);
    order.removeIf(same);
}
