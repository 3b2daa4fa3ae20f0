// The rules by which the stream pages of recorders with IP channels, hybrid
// recorders and IP cameras turn a channel's stream record
// (TQNetNew_SoleStreamset_t) into the lists they offer: resolutions, frame
// rates, bitrates and their range, the typed bitrate, edition Tavol's
// suggestions, codec options, the camera rows of a recorder's channel, the
// channel rows and the copy to other channels. Pure functions of the record
// and the device's facts, tested as tables.
#pragma once

#include "TQNetNew_SoleStreamset_t.h"

#include <ChannelRows.h>

#include <QByteArray>
#include <QString>
#include <QVector>

namespace NvrStreamChoices {

// The main stream's list has 30 codes; the sub and mobile streams share one
// of 24; each stream has its own table of suggested typed bitrates.
enum class Stream { Main, Sub, Mobile };

using Entry = TQNetNew_SoleStreamset_t::Entry;

// Kbps by bitrate code.
const QVector<int>& bitrateTable(Stream s);
// Kbps by frame-rate position (25 entries).
const QVector<int>& suggestionTable(Stream s);

struct Resolution
{
    QString text; // 1920x1080
    int index = 0;
};
// The offered entries, in entry order.
QVector<Resolution> resolutions(const QByteArray& record);

// The frame rates an entry offers: its lowest to its highest (none when the
// lowest is above the highest).
QVector<int> frameRates(const Entry& e);
// Where a stored frame rate stands in them; the first entry when it is not
// offered, -1 for an empty list.
int frameRatePosition(const QVector<int>& rates, int stored);

struct Bitrates
{
    QVector<int> values; // Kbps, in value order
    QVector<int> codes;  // the code stored for each
    int lower = 0;
    int upper = 0;
    bool isEmpty() const { return values.isEmpty(); }
};
// The bitrates a mask offers in value order, and their range. On the main
// stream 3072 (code 28) sits between 2048 and 4096 whatever other bits the
// mask holds.
Bitrates bitrates(Stream s, quint32 mask);
// The position of a stored code, -1 when the list lacks it.
int bitratePosition(const Bitrates& b, int code);

// A typed bitrate as it is stored: clamped to the range; a text that is no
// number keeps the stored value, clamped the same way.
int typedBitrate(const QString& text, int lower, int upper, int stored);
// What the edit shows for a stored typed bitrate: raised to the lower bound.
int shownTypedBitrate(int stored, int lower);

// The range the third bitrate mode names, whatever the resolution offers.
QPair<int, int> suggestedRange(Stream s);
// The suggestion table's value at a frame-rate position (the last one past
// its end); -1 for no position.
int suggested(Stream s, int position);

// Edition Tavol's suggested bitrate of a resolution at a frame rate: -1 for
// a resolution without suggestions, 0 for no frames.
int tavolSuggestion(int width, int height, int fps);
// What a suggestion does to the bitrate cell.
struct Applied
{
    int mode = -1;     // the bitrate mode to select; -1: nothing changes
    int position = -1; // mode 0: the list entry to select
    int typed = 0;     // mode 1: the value put into the edit
};
Applied applySuggestion(const Bitrates& b, int suggestion);
// Edition Tavol on a recorder's channel of camera kind 5 offers the third
// mode and starts in it.
int bitrateModes(bool tavol, bool camera, quint32 kind);

// The camera rows of a recorder's channel, by its camera type.
struct CameraRows
{
    bool rateControl = false;
    bool videoCodec = false;
};
CameraRows cameraRows(int ipcDevType);

// The codec options of a video codec position: text number and stored code.
struct Option
{
    int text;
    int code;
};
QVector<Option> codecOptions(int codecPosition);

// The channel rows of a stream page (ability: the IP channel's bit for this
// stream). A camera lists every channel; a recorder its connected channels,
// a hybrid recorder its analog ones first, unless ipOnly.
QVector<ChannelRow> channelRows(const ChannelRows::Input& in, bool camera, bool ipOnly);
// The row shown after a query: the channel shown before while it is still
// listed with its ability (a camera keeps any channel), else the first row
// that is an analog channel or has the ability; -1 when none is.
int rowAfterQuery(const QVector<ChannelRow>& rows, int shownChannel, bool camera, const ChannelRows::Input& in);
// The channels a copy may reach: each channel whose camera is connected, or
// an analog one; the first 64 as the copy dialog's mask.
quint64 copyTargets(const ChannelRows::Input& in);

// The entry of a record with exactly that width and height, -1 for none.
int matchingEntry(const QByteArray& record, int width, int height);
// Copies the shown channel's stream settings into a target that offers the
// same resolution, at the target's own entry; false (and nothing written)
// for a target without it. The audio switch goes only between channels
// that agree on having audio; the AMR switch only on the main stream.
bool copyRecord(Stream s, const QByteArray& source, int width, int height, QByteArray& target);

} // namespace NvrStreamChoices
