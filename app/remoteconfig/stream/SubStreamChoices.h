// The sub and mobile stream pages' rules for older recorders, as pure
// functions: frame-rate and bitrate lists, the codes their positions store
// and the positions a record's codes select, the one-fast-channel rule and
// the frame budget. Records are 24 bytes: bitrate code u32 at 8, switch at 12,
// frame-rate code at 14, audio at 15.
#pragma once

#include "StreamDeviceFacts.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace SubStreamChoices {

// Kbps by sub and mobile stream bitrate index.
const QVector<int>& bitrateTable();

// ---- sub stream --------------------------------------------------------------

int maxFrameRate(const StreamDeviceFacts& d);

// The bitrate list made once: texts, and each entry's code when the entries
// carry one (the three special recorders of edition Brelvane).
struct Bitrates
{
    QStringList texts;        // numbers, or "t<n>" for a numbered text
    QVector<int> codes;       // empty: the position stands for the code
};
Bitrates initialBitrates(const StreamDeviceFacts& d);
// The three special recorders of edition Brelvane, with their fixed list.
bool special(const StreamDeviceFacts& d);
Bitrates specialBitrates();
// The index range of the bitrate-by-frame-rate tables for a frame-rate code;
// codes past the tables read as their 0-0 end rows.
std::pair<int, int> rangeByFrameRate(bool ntsc, int code);
Bitrates bitratesByFrameRate(bool ntsc, int code);

// The code a chosen bitrate stores (-1 keeps the record's) and the position
// a record's code selects (-1 leaves the selection). entries: the list as
// shown (texts, and codes for item data).
int bitrateToStore(const StreamDeviceFacts& d, const Bitrates& shown, int position);
int bitratePosition(const StreamDeviceFacts& d, const Bitrates& shown, int code);

// Frame-rate codes and list positions.
int frameRateCode(const StreamDeviceFacts& d, int position);
int frameRatePosition(const StreamDeviceFacts& d, int code);

// The one-fast-channel rule: the channels (by position in records) whose
// frame-rate codes drop, and to what, when `chosen` takes code `code`.
struct Lowered
{
    QVector<int> channels;
    int to = 0;
};
Lowered fastChannelRule(int standard, int fpsMode, const QVector<int>& codes, int chosen, int code);

// The budget (channels × 10) and the sum of codes; the check fails when the
// sum is above it.
int budget(int channels);
int frameSum(const QVector<int>& codes);

// ---- mobile stream -----------------------------------------------------------

QVector<int> mobileFrameRates(const StreamDeviceFacts& d);
Bitrates mobileBitrates(const StreamDeviceFacts& d);
int mobileFrameRateCode(const StreamDeviceFacts& d, int position);
int mobileFrameRatePosition(const StreamDeviceFacts& d, int code);
int mobileBitrateToStore(const StreamDeviceFacts& d, int position);
int mobileBitratePosition(const StreamDeviceFacts& d, int code);
// Records above the fast limit after a copy; the check fails at two.
int fastMobileChannels(int standard, const QVector<int>& codes);
Lowered mobileFastChannelRule(int standard, int fpsMode, const QVector<int>& codes, int chosen, int code);

} // namespace SubStreamChoices
