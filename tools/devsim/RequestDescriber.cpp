/*
 * Builds the JSON log entry of a received message. describe writes the header values and calls
 * fields, which picks body values by message type and subtype and passes parameter writes on to
 * describeWrite. The functions share no state. fields checks the body's length before it reads an
 * offset, so a short body gives fewer keys rather than a read past its end.
 */
#include "RequestDescriber.h"

#include "ClockRecord.h"
#include "ParamStore.h"

#include <cstdio>

namespace devsim {

// Reads seven bytes: a 16-bit year, then one byte each for month, day, hour, minute and second.
// Values aren't range checked, so a month of 13 prints as 13. The longest text, with a five-digit
// year and three-digit parts, still fits the buffer.
std::string RequestDescriber::recordTime(const uint8_t* t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", GetU16(t), t[2], t[3], t[4],
                  t[5], t[6]);
    return text;
}

// The keys "byte1", "ext" and "fields" are present only when there is something to show, so a
// reader must take a missing key as zero or empty. The device is the caller's index; the search
// responder passes -1, as a search isn't addressed to one device.
Json::Value RequestDescriber::describe(const Message& m, int device, const char* connection)
{
    Json::Value e;
    e["device"] = device;
    e["conn"] = connection;
    e["type"] = m.head.type;
    e["subtype"] = m.head.subtype;
    e["seq"] = Json::UInt(m.head.seq);
    e["size"] = Json::UInt(m.head.size);
    e["ack"] = m.head.ack;
    e["scrambled"] = m.head.scrambled();
    if (m.head.reserved != 0)
        e["byte1"] = m.head.reserved;
    if (!m.ext.empty())
        e["ext"] = Json::UInt(m.ext.size());
    const Json::Value f = fields(m);
    if (!f.empty())
        e["fields"] = f;
    return e;
}

void RequestDescriber::describeWrite(const Bytes& body, Json::Value& f)
{
    // What a write carries: its block, its item count and the sizes of the
    // items (one when they agree), whether or not the device takes it.
    ParamStore::Parsed w;
    std::string error;
    // A body the parser rejects is logged with the parser's message and no sizes, so the entry
    // still shows that a write arrived.
    if (!ParamStore::parseWrite(body, w, &error)) {
        f["malformed"] = error;
        return;
    }
    if (body.empty())
        f["empty"] = true;
    if (!w.block.empty())
        f["blockSize"] = Json::UInt(w.block.size());
    f["items"] = Json::UInt(w.items.size());
    // Stops here because front() needs at least one stride.
    if (w.items.empty())
        return;
    // Every element's size word is the first item's in a well-formed
    // write; the items' own size words are listed when any disagrees.
    const uint32_t size = w.strides.front();
    f["itemSize"] = Json::UInt(size);
    bool agree = true;
    // Both the stride and the item's own first word must match the first stride. With strides 56
    // and 56 but own words 56 and 52, agree turns false and "itemSizes" becomes [56, 52].
    for (size_t i = 0; i < w.items.size(); ++i)
        agree = agree && w.strides[i] == size && GetU32(w.items[i].data()) == size;
    if (agree)
        return;
    Json::Value each(Json::arrayValue);
    // Only the items' own words are listed, so when just the strides differ the listed numbers can
    // all be equal.
    for (const Bytes& item : w.items)
        each.append(Json::UInt(GetU32(item.data())));
    f["itemSizes"] = each;
}

// Returns an empty object for a type it doesn't know, which makes describe leave out "fields".
// Adding a type means adding a case with its own length check, as p may point at an empty body.
Json::Value RequestDescriber::fields(const Message& m)
{
    Json::Value f(Json::objectValue);
    const Bytes& b = m.body;
    const uint8_t* p = b.data();
    switch (m.head.type) {
    case 31:
    case 617:
    case 619:
        // Two layouts share these types. Subtype 621 with at least 520 bytes is read as the hashed
        // one; everything else of 80 bytes or more, a shorter 621 included, is read as the plain
        // one.
        if (m.head.subtype == 621 && b.size() >= 520) {
            f["hashed"] = true;
            f["userHash"] = GetText(p, 256);
            f["userKey"] = Json::UInt(GetU32(p + 512));
            f["flags"] = Json::UInt(GetU32(p + 516));
        } else if (b.size() >= 80) {
            f["hashed"] = false;
            f["user"] = GetText(p, 36);
            // Only the first byte of the password field is looked at, to tell an empty field from
            // a filled one; its text is never copied into the entry.
            f["passwordGiven"] = p[36] != 0;
            f["userKey"] = Json::UInt(GetU32(p + 72));
            f["flags"] = Json::UInt(GetU32(p + 76));
        }
        break;
    case 71:
        if (b.size() >= 12) {
            f["channel"] = Json::UInt(GetU32(p));
            f["stream"] = p[4];
            f["content"] = p[5];
            f["timepos"] = p[6];
            f["userKey"] = Json::UInt(GetU32(p + 8));
        }
        break;
    case 82:
        // Channel, stream, content and timepos lie in the same order as in type 71, but 64 bytes
        // further in.
        if (b.size() >= 72) {
            f["token"] = Json::UInt(GetU32(p + 4));
            f["channel"] = Json::UInt(GetU32(p + 64));
            f["stream"] = p[68];
            f["content"] = p[69];
            f["timepos"] = p[70];
        }
        break;
    case 83:
        if (b.size() >= 4)
            f["streamId"] = Json::UInt(GetU32(p));
        break;
    case 87:
        if (b.size() >= 5) {
            f["channel"] = Json::UInt(GetU32(p));
            f["stream"] = p[4];
            // The length alone tells the two forms apart: 12 bytes or more is "iframe", 5 to 11 is
            // "join".
            f["form"] = b.size() >= 12 ? "iframe" : "join";
        }
        break;
    case 101:
        if (b.size() >= 8) {
            f["channel"] = Json::UInt(GetU32(p));
            f["flag"] = Json::UInt(GetU32(p + 4));
        }
        if (b.size() >= 12)
            f["third"] = Json::UInt(GetU32(p + 8));
        f["command"] = m.head.subtype;
        break;
    case 111:
        if (b.size() >= 28) {
            f["kind"] = Json::UInt(GetU32(p));
            f["channel"] = Json::UInt(GetU32(p + 4));
            f["start"] = recordTime(p + 8);
            f["end"] = recordTime(p + 16);
            f["recordType"] = Json::UInt(GetU32(p + 24));
        }
        // The option lies beyond the 28 bytes needed above, so a shorter body logs its times
        // without it.
        if (b.size() >= 57)
            f["option"] = p[56];
        break;
    case 121:
    case 404:
        if (b.size() >= 29) {
            f["userKey"] = Json::UInt(GetU32(p));
            f["channel"] = Json::UInt(GetU32(p + 4));
            f["recordType"] = Json::UInt(GetU32(p + 8));
            f["start"] = recordTime(p + 12);
            f["end"] = recordTime(p + 20);
            f["option"] = p[28];
        }
        break;
    case 123:
    case 405:
        if (b.size() >= 16) {
            f["start"] = recordTime(p);
            f["end"] = recordTime(p + 8);
        }
        break;
    case 131:
    case 406:
        if (b.size() >= 12) {
            const uint32_t prefix = GetU32(p);
            f["prefix"] = Json::UInt(prefix);
            f["userKey"] = Json::UInt(GetU32(p + 4));
            f["channel"] = Json::UInt(GetU32(p + 8));
            // The prefix must cover the three words just read and must not exceed the body, or the
            // subtraction below would wrap. A body of 96 bytes with prefix 12 leaves 84 bytes,
            // which is 3 items of 28.
            if (prefix >= 12 && prefix <= b.size()) {
                const size_t items = (b.size() - prefix) / 28;
                f["items"] = Json::UInt(items);
                f["itemBytes"] = Json::UInt(b.size() - prefix);
                if (items > 0) {
                    // The logged span runs from the first item's start to the last item's end. For
                    // three items after a prefix of 12, the start is read at 16 and the end at 12
                    // + 56 + 12 = 80. Items between them aren't looked at.
                    f["start"] = recordTime(p + prefix + 4);
                    f["end"] = recordTime(p + prefix + (items - 1) * 28 + 12);
                }
            }
        }
        break;
    case 337:
        // The cloud upgrade request carries no secrets, only its stage;
        // other test requests are logged by type and size alone.
        if (b.size() >= 2)
            f["stage"] = p[1];
        break;
    case 141:
        if (b.size() >= 4)
            f["userKey"] = Json::UInt(GetU32(p));
        break;
    case 306:
        if (b.size() >= 12) {
            f["userKey"] = Json::UInt(GetU32(p + 4));
            f["channel"] = Json::UInt(GetU32(p + 8));
        }
        break;
    case 5139:
    case 5140:
        // Subtype 0 carries the description of the file and subtype 762 its checksum; other
        // subtypes add no fields.
        if (m.head.subtype == 0 && b.size() >= 4) {
            f["userKey"] = Json::UInt(GetU32(p));
            if (m.head.type == 5140 && b.size() >= 272) {
                f["fileSize"] = Json::UInt(GetU32(p + 4));
                f["channelMask"] = Json::UInt(GetU32(p + 8));
                f["name"] = GetText(p + 16, 256);
            } else if (b.size() >= 536 && b.size() != 5124) {
                f["modules"] = Json::UInt(GetU32(p + 4 + 12));
                f["name"] = GetText(p + b.size() - 256, 256);
            }
        } else if (m.head.subtype == 762 && b.size() >= 8) {
            f["crc"] = Json::UInt64(GetU64(p));
        }
        break;
    case 211:
    case 216:
    case 217:
        f["paramType"] = m.head.subtype;
        if (b.size() >= 8) {
            f["blockSize"] = Json::UInt(GetU32(p + 4));
            if (m.head.type != 216 && b.size() >= 12)
                f["mask0"] = Json::UInt(GetU32(p + 8));
        }
        // Runs after the general keys, so when the parser finds a block its size replaces the
        // "blockSize" read from the second word. The checks that follow look only at type, subtype
        // and length, and can add their keys even beside "malformed".
        if (m.head.type == 216)
            describeWrite(b, f);
        // A clock write: [u32 N][record].
        if (m.head.type == 216 && m.head.subtype == clockrecord::ParamType && b.size() >= 8)
            f["clock"] = clockrecord::clockText(p + 4, b.size() - 4);
        // A factory defaults write: [u32 N][record], a byte per category at 4.
        if (m.head.type == 216 && m.head.subtype == 521 && b.size() >= 16) {
            Json::Value categories(Json::arrayValue);
            // Byte 4 of the record is byte 8 of the body, after the leading word. The eight
            // categories therefore take bytes 8 to 15, hence the minimum of 16.
            for (int c = 0; c < 8; ++c)
                categories.append(Json::UInt(p[8 + c]));
            f["categories"] = categories;
        }
        // An older recorder's main stream write: [u32 N][u32 8][960H mode]...
        if (m.head.type == 216 && m.head.subtype == 507 && b.size() >= 12 && GetU32(p + 4) == 8)
            f["mode"] = Json::UInt(p[8]);
        // An IP channel write: [u32 N][u32 4][u32 L] then [u32 448][record]
        // per channel: its word, in-use byte and address (never the camera's
        // user or password).
        if (m.head.type == 216 && m.head.subtype == 530 && b.size() >= 12) {
            Json::Value channels(Json::arrayValue);
            // Each step passes a size word and a 448-byte record, 452 bytes in all, so a body of
            // 916 bytes (12 + 2 * 452) gives two channels. A record cut short at the end is left
            // out.
            for (size_t at = 12; at + 4 + 448 <= b.size(); at += 4 + 448) {
                const uint8_t* item = p + at + 4;
                Json::Value c;
                c["channelWord"] = Json::UInt(GetU32(item + 4));
                c["inUse"] = Json::UInt(item[90]);
                c["address"] = GetText(item + 328, 64);
                channels.append(c);
            }
            f["ipChannels"] = channels;
        }
        // A zero-channel write: [u32 N][record of 96 bytes].
        if (m.head.type == 216 && m.head.subtype == 601 && b.size() >= 100) {
            f["zeroOn"] = Json::UInt(p[4 + 43]);
            f["layout"] = Json::UInt(p[4 + 45]);
        }
        // A live colour write: [u32 N][u32 4][u32 L][u32 16][item].
        if (m.head.type == 216 && m.head.subtype == 508 && b.size() >= 32) {
            const uint8_t* item = p + 16;
            f["channelWord"] = Json::UInt(GetU32(item + 4));
            f["colour"] = Json::UInt(item[8]);
            f["brightness"] = Json::UInt(item[9]);
            f["contrast"] = Json::UInt(item[10]);
            f["saturation"] = Json::UInt(item[11]);
            f["restore"] = Json::UInt(item[12]);
            f["sharpness"] = Json::UInt(item[13]);
        }
        break;
    case 896:
        // Any subtype other than 196 is logged as false, so the key is present for every message
        // of this type.
        f["subscribe"] = m.head.subtype == 196;
        break;
    case 309: // the disks to format, bit n - 1 for disk n
        if (b.size() >= 4)
            f["diskMask"] = Json::UInt(GetU32(p));
        break;
    case 329: // the IP cameras to reboot or to restore, bit n for channel n + 1
    case 330:
        if (b.size() >= 8)
            f["cameraMask"] = Json::UInt(GetU32(p + 4));
        break;
    case 890:
    case 891:
        f["kind"] = m.head.subtype;
        break;
    case 12:
        // The tag and the MAC are checked separately, so a body of 16 to 115 bytes still logs its
        // tag. SearchResponder::onSettings reads the MAC at the same offset to find the device.
        if (b.size() >= 16)
            f["tag"] = GetText(p, 16);
        if (b.size() >= 116)
            f["mac"] = GetText(p + 80, 36);
        break;
    default:
        break;
    }
    return f;
}

} // namespace devsim
