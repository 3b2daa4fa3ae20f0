// The IP channel page's and its dialogs' rules as pure functions: the
// 448-byte channel record's fields, the channel word, which list entry a
// table row stands for, the PoE lock, the capacity rules, the channel a
// quick-added camera takes, addresses, netmasks, the protocol lists and the
// texts of the records.
#pragma once

#include <AnalogChannelRecord.h>
#include <CustomProtocolRecord.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace IpcRules {

// Texts by number (LoadStringFromID in the program).
using Texts = std::function<QString(int)>;

// The recorder's channel record (parameter 530).
namespace Field {
constexpr int Size = 448;
constexpr int Channel = 4;    // u32 channel word
constexpr int Port = 12;      // u32
constexpr int User = 16;      // char[36]
constexpr int Password = 52;  // char[36]
constexpr int Protocol = 89;  // u8: 0-31 the recorder's own, 32-47 custom 0-15
constexpr int InUse = 90;     // u8
constexpr int LinkState = 92; // u8, 2 connected
constexpr int PoeUnlock = 94; // u8
constexpr int Text104 = 104;  // char[36], column 11
constexpr int Text176 = 176;  // char[36], column 9
constexpr int Text212 = 212;  // char[36], column 8
constexpr int Text248 = 248;  // char[36], column 12
constexpr int Netmask = 284;  // u32, first octet lowest
constexpr int Alias = 288;    // char[36]
constexpr int AliasPos = 324; // u8
constexpr int Address = 328;  // char[64]
constexpr int FixedFlag = 408;
constexpr int FixedChannel = 409;
constexpr int TextWidth = 36;
constexpr int AddressWidth = 64;
} // namespace Field

// One camera the recorder found (message 310), 336 bytes.
namespace Found {
constexpr int Size = 336;
constexpr int Address = 4;  // u32, first octet lowest
constexpr int Netmask = 8;
constexpr int Port = 24;
constexpr int Text32 = 32;  // column 5; its first 8 bytes are copied
constexpr int Text152 = 152; // column 6
constexpr int Text236 = 236; // column 7
constexpr int Text296 = 296; // column 4
constexpr int Protocol = 148;
constexpr int PoeUnlock = 151;
constexpr int FixedFlag = 188;
constexpr int FixedChannel = 189;
} // namespace Found

// The custom protocols' names are read up to 36 bytes, past their field.
constexpr int CustomProtocolSize = CustomProtocolRecord::Size;
constexpr int CustomProtocolName = CustomProtocolRecord::Name.offset;
constexpr int CustomProtocols = CustomProtocolRecord::Count;
constexpr int AnalogSize = AnalogChannelRecord::Size;
constexpr int AnalogEnable = AnalogChannelRecord::State.offset;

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
// Whether another channel of the list already has the address (typed
// differently): the edit dialog's refusal. The edited channel's own entry
// is skipped.
bool addressTaken(const QString& typed, const QVector<QByteArray>& list, int ownEntry);
// Netmask text: the first four parts at '.', each a decimal number modulo
// 256 (0 when not a number), byte k from part k; later parts are ignored.
quint32 netmaskOf(const QString& text);
QString netmaskText(quint32 netmask);
// A u32 address (first octet lowest) as "%03d.%03d.%03d.%03d".
QString paddedAddress(quint32 address);

// A text field read up to its NUL and never past its width.
QString text(const QByteArray& record, int offset, int width);
// A text stored in a field of width bytes: at most width - 1 UTF-8 bytes,
// cut at a character boundary, the rest zero.
void setText(QByteArray& record, int offset, int width, const QString& text);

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
// channel word.
QByteArray recordFromFound(const QByteArray& found, const QString& user, const QString& password);

} // namespace IpcRules
