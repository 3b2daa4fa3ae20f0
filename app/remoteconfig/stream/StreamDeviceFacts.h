// What the older recorders' stream pages read of the login reply and the
// edition, taken once when a page learns its device: a value, so that their
// list rules are pure functions of it.
#pragma once

#include "Editions.h"

#include <QtGlobal>

class TQLoginReply;

struct StreamDeviceFacts
{
    int classNibble = 0;      // as the device code says (6 stays 6)
    quint32 code = 0;         // high word of the device code
    quint32 version = 0;      // version word of the device code
    int standard = 0;         // 0 PAL, 1 NTSC; other values name neither
    int channels = 0;
    int hybrid = 0;           // the hybrid nibble
    int analog = 0;
    int audioChannels = 0;    // channels 1 to this count have audio
    int totalFps = 0;         // the main stream's frame budget
    int totalFps960 = 0;      // the same in 960H mode (resolution types 1 and 5 only)
    int fpsLimitType = 0;     // main: 2 caps the list at 15; sub: the frame-rate mode
    int resolutionType = 0;
    int marker15 = 0;         // 1 and 2: the 15-fps rules of some resolution entries
    int highBitrates = 0;     // named high bitrates of the last resolution
    int lowBitrate = 0;       // sub and mobile streams: index range into their table
    int highBitrate = 0;
    bool bitrateByFps = false; // sub stream: the bitrate range follows the frame rate
    bool fpsBudget = false;   // sub stream: the budget is checked before a save
    bool level = false;       // the main stream's level row
    bool amr = false;         // the main stream's AMR row
    bool tivok = false, qelu = false, jorvek = false, juq = false, tavol = false, brelvane = false;

    bool camera() const { return classNibble == 3 || classNibble == 4; }
    bool pal() const { return standard == 0; }
    bool ntsc() const { return standard == 1; }
    // The recorder with one main stream resolution and one frame rate.
    bool oneResolution() const { return code == 0x54510000 && version == 0x00010300; }

    static StreamDeviceFacts read(const TQLoginReply& reply, const Editions& editions);
};
