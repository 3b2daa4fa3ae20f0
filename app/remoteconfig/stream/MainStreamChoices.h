// The main stream page's list rules for older recorders, as pure functions of
// the device's facts and the lists' present choices: which resolutions, 960H
// modes, frame rates and bitrates are offered, and how a list position maps
// to the codes of the channel record (resolution at byte 12, 960H resolution
// at 15, bitrate at 8) and back.
//
// The record's bitrate code is an index into bitrateTable() (0 to 21) or a
// named bitrate (17 "1024", 21, 25, 26, 27) or an edition code (22 to 25).
// Several rules read the shown text of the chosen resolution, which the
// language file keeps exactly as "720P" (text 271) and "1080P" (text 272).
#pragma once

#include "StreamDeviceFacts.h"

#include <QString>
#include <QVector>

#include <optional>

namespace MainStreamChoices {

// A list entry: a numbered text or a fixed one.
struct Entry
{
    int text = -1;
    QString literal;

    static Entry numbered(int n) { return {n, QString()}; }
    static Entry fixed(const QString& s) { return {-1, s}; }
    static Entry number(int n) { return {-1, QString::number(n)}; }
    // "t271" for text 271, else the fixed text: what tests compare.
    QString key() const;
    bool operator==(const Entry& o) const { return text == o.text && literal == o.literal; }
};
using Entries = QVector<Entry>;
QStringList keys(const Entries& entries);

// Kbps by bitrate code 0 to 21.
const QVector<int>& bitrateTable();

// ---- resolution and 960H mode ---------------------------------------------

// The resolution list made once when the page learns its device.
Entries resolutions(const StreamDeviceFacts& d);

struct Modes
{
    QVector<int> values;  // item data of the entries, in order
    bool visible = false;
    bool label960 = false; // the mode row's label reads text 256, not 265
};
Modes modes(const StreamDeviceFacts& d);
Entry modeEntry(int value);
// Resolution types whose records are shown through the mode's lists.
bool byMode(const StreamDeviceFacts& d);

// The resolution list of a mode value (-1: none selected), and the position
// the record's codes select in it.
Entries modeResolutions(const StreamDeviceFacts& d, int mode);
int modeResolutionPosition(int mode, int code, int code960);

// Where the resolution goes on save: byte 12 or byte 15 (the 960H code);
// offset 0 when nothing is to be stored.
struct StoredCode
{
    int offset = 0;
    int code = 0;
};
StoredCode resolutionToStore(const StreamDeviceFacts& d, int mode, int position);
// The position a record's resolution code selects, for resolution types not
// shown by mode; -1 leaves the selection.
int resolutionPosition(const StreamDeviceFacts& d, int code, int entries);

// ---- frame rates ------------------------------------------------------------

// The values 1 to 25 the edition lists of PAL recorders offer.
const QVector<int>& listedFrameRates();
int topFrameRate(const StreamDeviceFacts& d);

struct FrameRates
{
    QVector<int> values;
    bool listed = false; // the edition list: each entry carries its number as data
};
FrameRates initialFrameRates(const StreamDeviceFacts& d);

// What a rebuilt frame-rate list is, after the mode list's choice (types 7
// and 1 on 0x54510005 only) or the resolution list's; nullopt: it stays.
struct FrameRateChange
{
    FrameRates rates;
    bool quiet = false;   // rebuilt with its signals blocked
    int capRecordAt = 0;  // a record frame rate above it is lowered to it (0: none)
    bool selectRecord = false;
};
std::optional<FrameRateChange> modeFrameRates(const StreamDeviceFacts& d, int mode);
// The frame rate a record shows after a mode rebuild.
int modeFrameRateShown(int mode, int recordFps);
std::optional<FrameRateChange> resolutionFrameRates(const StreamDeviceFacts& d, int position,
                                                    const QString& entryText, bool listMode);

// The frame rate a save stores: fixed on the one-resolution recorder, else
// the chosen entry's number; -1 keeps the record's (nothing chosen).
int frameRateToStore(const StreamDeviceFacts& d, int chosen);

// ---- bitrates ---------------------------------------------------------------

// The lists' present choices the bitrate rules read.
struct BitrateInput
{
    int modePosition = -1;
    int resolutionPosition = -1;
    int resolutions = 0;        // entries of the resolution list
    QString resolutionText;     // the chosen entry's shown text
    int frameRate = 0;          // the chosen frame rate; 0 none
};

// The edition lists made once: empty outside editions Tivok, Qelu and Jorvek.
Entries editionBitrates(const StreamDeviceFacts& d);
// The three edition codes of Tivok and Qelu.
QVector<int> editionCodes(const StreamDeviceFacts& d);

struct BitrateList
{
    bool stays = false;    // the list keeps what it holds
    Entries entries;
    // After a rebuild: the codes whose entries the record's code selects
    // (empty: the first entry, or the last with selectLast).
    QVector<int> codes;
    int codeDefault = -1;  // position when the record's code is none of codes
    bool selectLast = false;
};
BitrateList bitrates(const StreamDeviceFacts& d, const BitrateInput& in);

// The code a save stores for position p of the list; -1 keeps the record's.
int bitrateToStore(const StreamDeviceFacts& d, const BitrateInput& in, int position, const QString& entryText);
// The position a record's code selects after the list was rebuilt; -1 leaves
// the list rule's selection.
int bitratePosition(const StreamDeviceFacts& d, const BitrateInput& in, int code, const QStringList& entryTexts);

// ---- frame budget -------------------------------------------------------------

// Frames a channel's record weighs: its frame rate times 4 for the large
// resolutions (the 960H code with mode 1, else the resolution code).
int weightedFrames(int mode, int code, int code960, int fps);
// The budget against which the sum is held; -1: no check.
int frameBudget(const StreamDeviceFacts& d, int mode);

} // namespace MainStreamChoices
