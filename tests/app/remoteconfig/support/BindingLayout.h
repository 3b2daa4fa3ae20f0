// Checks of a page's binding table that the byte round trip cannot make by
// itself: the round trip lets a control change the bytes its own binding
// names, so a binding on the wrong bytes passes it as long as the control
// writes there. Two checks hold the table against something else:
//
//   sharedBytes    no two controls' bindings on one record, nor a
//                  control's and a rule's (a custom row without a control),
//                  hold the same bits of a byte (a binding moved onto its
//                  neighbour's field), but for those kSharedOnPurpose lists;
//   againstDevice  each binding's bytes are a whole field of the record as
//                  the simulator lays it out from the device's byte layouts
//                  (PresetSeeds), where the simulator writes that field: a
//                  shifted offset or a wrong width cuts through one.
//
// PageRoundTrip runs both on every page it shows.
#pragma once

#include <QString>
#include <QVector>

class RecordPage;

namespace devsim {
struct DeviceConfig;
}

namespace pagetest {

class BindingLayout
{
public:
    // "" when no two controls (nor a control and a rule) share bits of a
    // byte; else each pair.
    static QString sharedBytes(const QVector<RecordPage*>& pages);
    // "" when every binding agrees with the simulator's fields of its
    // record on this device; else each binding that does not.
    static QString againstDevice(const QVector<RecordPage*>& pages, const devsim::DeviceConfig& device);
};

} // namespace pagetest
