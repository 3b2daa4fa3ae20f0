// The virtual device editor as the device import page opens it. A seam with
// one part (TQSeam<VirtualDeviceEditor>::one()); the editor adds it. Without
// a part the page's button for virtual devices stays hidden.
#pragma once

#include <QList>
#include <QString>

class TQDevice;

class VirtualDeviceEditor
{
public:
    virtual ~VirtualDeviceEditor() = default;

    virtual bool offered() const { return false; }
    // Runs the editor modally in a frame titled title. True when accepted:
    // result holds the new devices and edited copies, which the caller hands
    // to the device items and then frees.
    virtual bool edit(const QString& title, QList<TQDevice*>& result) { return false; }
};
