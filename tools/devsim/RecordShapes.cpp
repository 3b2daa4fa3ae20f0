/*
 * Resizes records on their way out and reverses that when they are written back. shapedSize is the
 * one place that decides the outgoing size, and both shaped and taken ask it, so a record is
 * accepted back only at the size it was sent with. The same shape and item position must therefore
 * be given in both directions.
 */
#include "RecordShapes.h"

#include <algorithm>

namespace devsim {
namespace recordshape {

namespace {

struct Named {
    RecordShape shape;
    const char* name;
};

const Named kNames[] = {
    {RecordShape::AsStored, "asStored"},   {RecordShape::Half, "half"},     {RecordShape::SizeWordOnly, "sizeWordOnly"},
    {RecordShape::Grown, "grown"},         {RecordShape::Unlike, "unlike"},
};

bool grows(RecordShape shape, long item)
{
    // Positions count from 0, so items 1, 3 and 5 grow. The test for item >= 0 states that a
    // block, passed as -1, does not.
    return shape == RecordShape::Grown || (shape == RecordShape::Unlike && item >= 0 && item % 2 == 1);
}

} // namespace

const char* name(RecordShape shape)
{
    for (const Named& n : kNames)
        if (n.shape == shape)
            return n.name;
    return "asStored";
}

bool parse(const std::string& text, RecordShape& shape)
{
    for (const Named& n : kNames)
        if (text == n.name) {
            shape = n.shape;
            return true;
        }
    return false;
}

size_t shapedSize(size_t size, RecordShape shape, long item)
{
    if (size < 4)
        return size;
    switch (shape) {
    case RecordShape::Half:
        // The size word must survive the cut: a 12-byte record goes out as 6 bytes, but a 6-byte
        // one as 4, not 3.
        return std::max<size_t>(4, size / 2);
    case RecordShape::SizeWordOnly:
        return 4;
    case RecordShape::AsStored:
    case RecordShape::Grown:
    case RecordShape::Unlike:
        break;
    }
    return grows(shape, item) ? size + GrownBy : size;
}

Bytes shaped(const Bytes& record, RecordShape shape, uint16_t paramType, long item)
{
    const size_t size = shapedSize(record.size(), shape, item);
    if (size == record.size())
        return record;
    Bytes out(record.begin(), record.begin() + long(std::min(size, record.size())));
    // The grown firmware's own bytes: the same for a record at every
    // answer, so that what goes back unchanged can be told.
    for (size_t k = out.size(); k < size; ++k)
        out.push_back(uint8_t(paramType * 7u + uint32_t(item + 1) * 13u + uint32_t(k) * 29u + 0x5Au));
    // The copied size word still holds the stored size, so it is rewritten to match what is sent.
    PutU32(out.data(), uint32_t(size));
    return out;
}

bool taken(const Bytes& written, const Bytes& kept, RecordShape shape, long item, Bytes& out, std::string* why)
{
    const size_t sent = shapedSize(kept.size(), shape, item);
    if (written.size() != sent || (written.size() >= 4 && GetU32(written.data()) != written.size())) {
        if (why)
            *why = (item < 0 ? std::string("block") : "item " + std::to_string(item)) + " of " +
                   std::to_string(written.size()) + " bytes, the device sent it with " + std::to_string(sent);
        return false;
    }
    out = kept;
    // Only bytes present on both sides are copied, and the kept size word stays. For a kept record
    // of 100 bytes, a half write of 50 replaces bytes 4-49 and leaves 50-99, while a grown write
    // of 164 replaces 4-99 and drops its tail.
    const size_t end = std::min(written.size(), kept.size());
    if (end > 4)
        std::copy(written.begin() + 4, written.begin() + long(end), out.begin() + 4);
    return true;
}

} // namespace recordshape
} // namespace devsim
