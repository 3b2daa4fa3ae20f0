// The LAN search page as the device pages use it: run it, take the found
// devices the operator selected, stop the search. A seam with one part
// (TQSeam<DeviceLanSearch>::one()); the search page adds it. Without a part
// the pages' buttons for found devices stay hidden.
#pragma once

#include <QList>
#include <QString>

class TQDevice;

class DeviceLanSearch
{
public:
    virtual ~DeviceLanSearch() = default;

    virtual bool offered() const { return false; }
    // Runs the search page modally in a frame titled title. True when the
    // operator selected found devices: selected holds them in the order of
    // the selection, owned by the online devices model (valid until the
    // next search starts).
    virtual bool choose(const QString& title, QList<TQDevice*>& selected) { return false; }
    // Stops the search the page started; nothing when none runs.
    virtual void stop() {}
    // How the operator chose to reach the devices of the last choice: 0 by
    // their P2P ID, 1 by address.
    virtual int loginKind() const { return 1; }
};
