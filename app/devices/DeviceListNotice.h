// How the device list's import and export tell the operator what they did:
// a report that stays until it is read. A seam with one part
// (TQSeam<DeviceListNotice>::one()); its own body shows the text in a box
// with OK in the application's dialog frame; tests add a part that keeps
// what it was told.
#pragma once

#include <QString>

class DeviceListNotice
{
public:
    virtual ~DeviceListNotice() = default;
    // Shows text (lines separated by line feeds) in a box titled title and
    // returns once the operator closed it.
    virtual void tell(const QString& title, const QString& text);
};
