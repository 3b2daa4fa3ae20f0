// The IP channel page's and its dialogs' rules as pure functions: the
// channel word, which list entry a table row stands for, the PoE lock, the
// capacity rules, the channel a quick-added camera takes, addresses,
// netmasks, the protocol lists and the texts of the records. The records
// are declared in IpcChannelRecord.h and FoundCameraRecord.h.
#pragma once

#include "FoundCameraRecord.h"
#include "IpcChannelRecord.h"

#include <RecordField.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace IpcRules {

// Texts by number (LoadStringFromID in the program).
using Texts = std::function<QString(int)>;

// Channel n as a write names it: bit n below 32, else 0xFFFF0000 + n.
quint32 channelWord(int channel);
// The channel the edit dialog shows (0-based) for a stored word: the lowest
// set bit, n for 0xFFFF0000 + n, 0 for 0.
int channelOfWord(quint32 word);

// The list entry table row r stands for: A + r when the hybrid nibble is
// set, r otherwise (display, operations and the channel word alike).
int entryOffset(int hybridNibble, int analog);

// Row r is locked to its PoE port: P > 0, r < P and the first record's
// unlock byte 0.
bool poeLocked(int poeChannels, int row, const QVector<QByteArray>& list);

// The add operation: refused on class 6 when T - E <= C + E (E: enabled
// analog channels, C: rows in use).
bool addRefused(int deviceClass, int total, int configured, int enabledAnalog);
// The add write: refused on class 6 when T - A <= C + A (all analog channels).
bool addWriteRefused(int deviceClass, int total, int configured, int analog);
// Quick add: refused when T - E < S + E (S: rows in use and checked results
// among the first T).
bool quickAddRefused(int total, int enabledAnalog, int taken);

// The channel a quick-added camera takes, its row marked in `configured`
// (by row); -1 when no row is free. A camera that names its own channel
// (with no PoE unlock on a recorder with PoE channels) takes that number as
// it is, marking nothing.
int quickAddChannel(bool poeUnlock, bool fixedFlag, int fixedChannel, int poeChannels, int analog,
                    QVector<bool>& configured);

// Four dotted numbers 0-255, each with any leading zeros.
bool isIpv4(const QString& text);
// "%d.%d.%d.%d" of up to four dot-separated groups of digits (missing
// groups 0); empty for a text that is no address: a fifth group, a group
// of other characters or one beyond 255.
QString normalised(const QString& text);
// The list entry of another channel in use that already has the address,
// however either is written; -1 when none. The edited channel's own entry
// (-1: none) is skipped.
int addressTakenBy(const QString& typed, const QVector<QByteArray>& list, int ownEntry);
// Netmask text: four dotted numbers 0 to 255, byte k from part k; none for
// any other text (never a part wrapped or filled in).
std::optional<quint32> netmaskOf(const QString& text);
QString netmaskText(quint32 netmask);
// A u32 address (first octet lowest) as "%03d.%03d.%03d.%03d".
QString paddedAddress(quint32 address);

// A text field read up to its NUL and never past its width.
QString text(const QByteArray& record, const RecordField& field);
// A text stored in its field: at most width - 1 UTF-8 bytes, cut at a
// character boundary, the rest zero.
void setText(QByteArray& record, const RecordField& field, const QString& text);

// The protocol name of the table's column 10.
QString columnProtocolName(int id, const Texts& texts);
struct ProtocolItem
{
    QString name;
    int id = 0;
    bool operator==(const ProtocolItem& o) const { return name == o.name && id == o.id; }
};
// The dialogs' protocol list: each set bit i of the mask named by the
// dialogs' table (bit 10 and above as column 10 names them), then, with
// custom protocols, each custom entry by its name with id 32 + k.
QVector<ProtocolItem> protocolItems(quint32 mask, bool custom, const QStringList& customNames, const Texts& texts);

// A found camera's new channel record (size 448, in use 1) without its
// channel word: its address as text, the fields it hands over, the typed
// user and password.
QByteArray recordFromFound(const QByteArray& found, const QString& user, const QString& password);

} // namespace IpcRules
