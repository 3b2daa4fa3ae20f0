// How a device of another firmware sends its configuration records: each
// block and item at another size than the device keeps it (cut to half, cut
// to its size word alone, grown by 64 bytes of its own), or a list whose
// items are not all of one size. The size word of every record says the size
// it goes out at. The device keeps its records as they are and shapes them
// on the way out; a write must bring each record back at the size it went
// out at, and only the bytes the device keeps of it are taken (the grown
// tail is the firmware's own and stays as it was).
#pragma once

#include "ByteOrder.h"

#include <cstdint>
#include <string>

namespace devsim {

enum class RecordShape {
    AsStored,
    Half,         // the first half (at least the size word)
    SizeWordOnly, // the size word alone
    Grown,        // 64 bytes more, the same ones at every answer
    Unlike,       // items at odd positions grown by 64 bytes; blocks as stored
};

namespace recordshape {

constexpr size_t GrownBy = 64;

// "asStored", "half", "sizeWordOnly", "grown", "unlike".
const char* name(RecordShape shape);
bool parse(const std::string& name, RecordShape& shape);

// A record as it goes out: a block (item -1) or the item at that position
// of the list. A record shorter than its size word goes as it is.
Bytes shaped(const Bytes& record, RecordShape shape, uint16_t paramType, long item);
// The size a record of `size` bytes goes out at.
size_t shapedSize(size_t size, RecordShape shape, long item);

// A written record taken back into the one the device keeps (`kept`): it
// must have the size `kept` goes out at; the bytes the device keeps of it
// replace those of `kept` after its size word. False, with why, when the
// size is not the one sent.
bool taken(const Bytes& written, const Bytes& kept, RecordShape shape, long item, Bytes& out, std::string* why);

} // namespace recordshape
} // namespace devsim
