// The live-channel report (message 402): devices that ask for it (a
// non-zero byte 220 of their login reply) learn which of their channels a
// page of the wall shows, one mask per device; a device with nothing on
// the page hears nothing. Each report goes out through the device's sender;
// a newer report replaces one still waiting there.
#pragma once

#include <QList>

class PreviewVideoFrame;

class WallChannelReport
{
public:
    // The cells a page placed; user goes with each request.
    static void send(const QList<PreviewVideoFrame*>& placed, void* user);
};
