// Intelligent-analysis geometry: the per-channel blocks of the device's
// reports as it sends them (little-endian), and the drawing-ready records
// that the device session makes of them.
#pragma once

#include <cstdint>

// A tripwire line with its crossing arrows, ready to draw.
struct _LINE_INFO_ {
    int16_t startX, startY, endX, endY;
    int16_t midX, midY;
    int16_t arrow1X, arrow1Y;
    int16_t arrow2X, arrow2Y; // both -1 when the line counts one direction only
};

// A perimeter rule exactly as the report holds it.
struct _PERIMETER_INFO_ {
    uint8_t bytes[32];
};

// One object left or removed region exactly as the report holds it.
struct _GOODSLOST_INFO_ {
    uint16_t values[4];
};

// One point of a rule on the analysis grid or in view pixels.
struct _POINT_INFO_ {
    int16_t x, y;
};

// Tripwire and perimeter rules of one channel (report 205).
struct SolePEAAlarmRpt {
    uint8_t hasRules;      // nonzero when the block holds rules
    uint8_t ruleMask;      // bit i: rule i present
    uint8_t perimeterMask; // bit i: rule i is a perimeter, else a line
    uint8_t bothWaysMask;  // bit i: line rule i counts both crossing directions
    uint8_t unused[4];
    uint8_t rules[8][32];  // a line starts with i16 start x, start y, end x, end y
};

// Object left or removed regions of one channel (report 206).
struct SoleGoodsLostMsg {
    uint8_t hasRules;
    uint8_t ruleMask;
    uint8_t unused[6];
    uint8_t regionMask[8];       // bit j of byte i: region j of rule i present
    uint8_t regions[8][4][8];    // four u16 values each
};

static_assert(sizeof(_LINE_INFO_) == 20, "ten 16-bit values");
static_assert(sizeof(_PERIMETER_INFO_) == 32, "a rule as reported");
static_assert(sizeof(_GOODSLOST_INFO_) == 8, "four 16-bit values");
static_assert(sizeof(SolePEAAlarmRpt) == 264, "one channel of report 205");
static_assert(sizeof(SoleGoodsLostMsg) == 272, "one channel of report 206");
