// What choosing a stream for one channel does: whether the channel has that
// stream, the type kept in memory and the one written to its row, whether
// the wall first steps down to the mobile stream, and what a tile that
// shows the channel switches to. Pure: the slots of the live-view page
// carry the plan out.
#pragma once

#include <QtGlobal>

namespace StreamSwitchRule {

enum Stream { Main = 0, Sub = 1, Mobile = 2 };

// A running tile is not moved to the main or the sub stream from this load
// percentage on.
constexpr int LoadLimit = 91;

struct Input
{
    int target = Main;
    int stored = Main;       // the channel's type now
    bool hasDevice = false;  // without one: a class of its own with every stream
    int deviceClass = 0;
    quint32 capability = 0;  // the channel's status bits (class 3 only)
    bool brelvane = false;
    bool tileShown = false;
    int loadPercent = 0;
};

struct Plan
{
    bool changes = false;     // false: nothing at all happens
    int refusalText = 0;      // a toast instead of the change
    bool wallToMobile = false; // every open cell first steps down to mobile
    int memoryType = Main;
    int rowType = Main;       // what the row is written with
    int tileStream = -1;      // -1: no tile switch
    bool loadRefused = false; // the tile keeps its stream; toast
};

Plan plan(const Input& in);

// The reduced stream a device of the class prefers: mobile for classes 3
// and 4, sub for the rest (and for a channel without device).
int reducedStream(bool hasDevice, int deviceClass);

} // namespace StreamSwitchRule
