// Which channels an opening puts on the wall. A channel opens on the
// stream its device's class opens with; one that is offline or that the
// user may not watch is refused, and the refused ones of a device or a
// group are named in one toast. A group's devices that are still
// connecting are skipped, one that must change its factory password runs
// the change instead, and a camera-class recorder offers only the channels
// whose cameras are connected (none before it reported their states).
#pragma once

#include <QList>
#include <QString>

#include <optional>

class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

class WallChannelChoice
{
public:
    // The channel's preview status lets it open.
    static bool openable(const TQGroupChannel* channel);
    // The channel's stream becomes the one its device's class opens with.
    static void setOpeningStream(TQGroupChannel* channel);
    // The device's channels that open; none (and a toast) when the device
    // is not online.
    static std::optional<QList<TQGroupChannel*>> ofDevice(TQGroupDevice* device);
    static QList<TQGroupChannel*> ofGroup(TQGroup* group);

private:
    static void showRefused(const QList<TQGroupChannel*>& refused, const QString& ending);
};
