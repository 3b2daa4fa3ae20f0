/*
 * Keeps parameter areas by type and answers query and write messages on them. Queries read
 * m_current, or m_factory for a factory query; writes change m_current alone. handle() first uses
 * up a scripted answer, if one is queued, and otherwise goes to query() or write(). A write is
 * parsed, converted to the stored shape, checked for size, applied and then logged, in that order.
 * One mutex guards the areas, the scripts and the log.
 */
#include "ParamStore.h"

#include "ChannelWordItems.h"
#include "RecordShapes.h"

namespace devsim {

namespace {

constexpr uint16_t kQuery = 211, kWrite = 216, kFactoryQuery = 217;
constexpr uint16_t kAckRefused = 1;
// The block a write carries when it has only a list: its own size, 4.
constexpr uint32_t kNoBlock = 4;
constexpr uint16_t kIpFilterType = 547;

// An area without a block is treated as having the 4-byte one that holds only its own size, so
// replies and size checks need no special case.
Bytes BlockOf(const ParamSeed& s)
{
    if (!s.block.empty())
        return s.block;
    Bytes b(4);
    PutU32(b.data(), kNoBlock);
    return b;
}

// Channel 37 is bit 5 of word 1; channels from 256 on are never in the mask.
bool MaskHas(const uint32_t (&mask)[8], size_t channel)
{
    return channel < 256 && (mask[channel / 32] >> (channel % 32)) & 1;
}

void AppendU32(Bytes& b, uint32_t v)
{
    const size_t at = b.size();
    b.resize(at + 4);
    PutU32(b.data() + at, v);
}

} // namespace

// Fills both maps, so a seedFactory() for the same type has to come afterwards to last.
void ParamStore::seed(const std::vector<ParamSeed>& seeds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ParamSeed& s : seeds) {
        m_current[s.paramType] = s;
        m_factory[s.paramType] = s;
    }
}

void ParamStore::seedFactory(const std::vector<ParamSeed>& seeds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ParamSeed& s : seeds)
        m_factory[s.paramType] = s;
}

// Marks the type as replaced, which makes later writes follow the sizes of these records instead
// of the factory ones.
void ParamStore::set(const ParamSeed& seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current[seed.paramType] = seed;
    m_replaced.insert(seed.paramType);
}

// The change runs with the mutex held, so it must not call back into the store. An unknown type is
// ignored.
void ParamStore::update(uint16_t paramType, const std::function<void(ParamSeed&)>& change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_current.find(paramType);
    if (it != m_current.end())
        change(it->second);
}

bool ParamStore::has(uint16_t paramType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current.count(paramType) > 0;
}

ParamSeed ParamStore::current(uint16_t paramType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_current.find(paramType);
    return it == m_current.end() ? ParamSeed{} : it->second;
}

// Answers are appended and used in order, one for each message of the type that handle() gets,
// query or write.
void ParamStore::script(uint16_t paramType, const std::vector<ParamAnswer>& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& queue = m_scripts[paramType];
    queue.insert(queue.end(), answers.begin(), answers.end());
}

void ParamStore::setStridePadding(uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_padding = bytes;
}

ParamStore::Outcome ParamStore::handle(uint16_t messageType, uint16_t paramType, const Bytes& body,
                                       Json::Value& entry, RecordShape shape)
{
    Outcome out;
    ParamAnswer turn;
    bool scripted = false;
    {
        // Held only while the turn is taken: query() and write() lock the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_scripts.find(paramType);
        if (it != m_scripts.end() && !it->second.empty()) {
            turn = it->second.front();
            it->second.pop_front();
            scripted = true;
            entry["scriptTurn"] = ++m_turns[paramType];
        }
    }
    out.delayMs = turn.delayMs;
    // A turn with nothing but a delay falls through, so the normal answer is given, with that
    // delay.
    if (scripted && (turn.silent || turn.ack || turn.hasBody)) {
        out.silent = turn.silent;
        out.ack = turn.ack;
        out.body = turn.body;
        if (turn.silent)
            entry["silent"] = true;
        else if (turn.ack)
            entry["refused"] = turn.ack;
        return out;
    }

    // Every other message type is treated as a query, and only 217 reads the factory areas.
    if (messageType == kWrite) {
        std::string error;
        out.stored = write(paramType, body, &error, shape);
        if (!out.stored) {
            out.ack = kAckRefused;
            entry["refused"] = kAckRefused;
            entry["error"] = error;
        }
        return out;
    }
    if (!query(paramType, body, messageType == kFactoryQuery, out.body, shape)) {
        out.ack = kAckRefused;
        entry["refused"] = kAckRefused;
        entry["error"] = "no such parameter area";
    }
    return out;
}

bool ParamStore::query(uint16_t paramType, const Bytes& req, bool factory, Bytes& reply, RecordShape shape) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto& areas = factory ? m_factory : m_current;
    auto it = areas.find(paramType);
    if (it == areas.end())
        return false;
    const ParamSeed& s = it->second;

    // [u32 P][P-byte block], the block starting with P and, in the common
    // 36-byte form, holding a 256-bit channel mask behind its size.
    uint32_t mask[8];
    // Stays false when the request is too short for a selection, such as the empty one from
    // replyBody(); then all items are returned.
    bool masked = false;
    // Areas whose items carry their channel word: the request block names
    // the channel by the same word at its offset 4.
    const bool byWord = channelword::addressesItems(paramType);
    // Offset 4 of the block is offset 8 of the request, behind the total. The block's stated size
    // must reach past that word.
    if (byWord && req.size() >= 12 && GetU32(req.data() + 4) >= 8) {
        masked = true;
        mask[0] = GetU32(req.data() + 8);
    } else if (!byWord && req.size() >= 8 + 32 && GetU32(req.data()) >= 36 && GetU32(req.data() + 4) >= 36) {
        masked = true;
        for (int w = 0; w < 8; ++w)
            mask[w] = GetU32(req.data() + 8 + 4 * w);
    }

    // The 4-byte block of an area of items only is no record of its own.
    const Bytes block = s.block.size() <= kNoBlock ? BlockOf(s) : recordshape::shaped(s.block, shape, paramType, -1);
    // Room for the total, which is filled in at the end. A 4-byte block with two unpadded 12-byte
    // items makes a list of 2 x (4 + 12) = 32, a total of 4 + 4 + 32 = 40 and a reply of 44 bytes.
    reply.assign(4, 0);
    reply.insert(reply.end(), block.begin(), block.end());
    // An area without items sends no list size at all, while a selection that matches nothing
    // sends a list size of 0.
    if (!s.items.empty()) {
        Bytes list;
        for (size_t ch = 0; ch < s.items.size(); ++ch) {
            if (masked && (byWord ? !channelword::matches(channelword::itemWord(s.items[ch]), mask[0])
                                  : !MaskHas(mask, ch)))
                continue;
            const Bytes item = recordshape::shaped(s.items[ch], shape, paramType, long(ch));
            // The stride counts the padding but the item's bytes stay as they are: 20 bytes with 4
            // of padding get a stride of 24.
            AppendU32(list, uint32_t(item.size() + m_padding));
            list.insert(list.end(), item.begin(), item.end());
            list.insert(list.end(), m_padding, 0);
        }
        AppendU32(reply, uint32_t(list.size()));
        reply.insert(reply.end(), list.begin(), list.end());
    }
    PutU32(reply.data(), uint32_t(reply.size() - 4));
    return true;
}

// Runs the records through a temporary store, so that the body is laid out by the same code as a
// live query.
Bytes ParamStore::replyBody(const ParamSeed& records)
{
    ParamStore one;
    one.seed({records});
    Bytes body;
    one.query(records.paramType, {}, false, body);
    return body;
}

// Checks only the framing; sizes against the area come later in checkSizes(). A 28-byte body can
// hold total 24, a 4-byte block, list size 16, stride 12 and one 12-byte item. An empty body is
// valid and leaves w empty.
bool ParamStore::parseWrite(const Bytes& body, Parsed& w, std::string* error)
{
    w = Parsed{};
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    if (body.empty())
        return true;
    if (body.size() < 8)
        return fail("body shorter than total and block size");
    if (GetU32(body.data()) + size_t(4) != body.size())
        return fail("total does not match the body size");
    const uint32_t p = GetU32(body.data() + 4);
    // The block includes its own size word, hence at least 4.
    if (p < 4 || 4 + size_t(p) > body.size())
        return fail("block reaches outside the body");
    w.block.assign(body.begin() + 4, body.begin() + 4 + long(p));
    size_t at = 4 + size_t(p);
    if (at == body.size())
        return true;
    if (at + 4 > body.size())
        return fail("list size cut off");
    const uint32_t l = GetU32(body.data() + at);
    at += 4;
    if (at + l != body.size())
        return fail("list size does not end at the body's end");
    // Set even for a list of size 0, which clears the stored items in writeLocked(); a body that
    // ends after its block leaves them alone.
    w.hasList = true;
    while (at < body.size()) {
        if (at + 4 > body.size())
            return fail("item size cut off");
        const uint32_t stride = GetU32(body.data() + at);
        at += 4;
        // The minimum of 4 covers the item's own size word, which checkSizes() reads.
        if (stride < 4 || at + stride > body.size())
            return fail("item reaches outside the list");
        w.strides.push_back(stride);
        w.items.emplace_back(body.begin() + long(at), body.begin() + long(at + stride));
        at += stride;
    }
    return true;
}

bool ParamStore::checkSizes(const ParamSeed& seed, const Parsed& w, std::string* error) const
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    // A maxItems of 0 means no limit.
    if (seed.maxItems && w.items.size() > seed.maxItems)
        return fail("more items than channels");
    const uint32_t block = uint32_t(w.block.size());
    const uint32_t seedBlock = uint32_t(BlockOf(seed).size());
    // Accepted are the area's own block size, the 4 bytes of a list-only write, and the
    // alternative sizes listed in the seed.
    bool blockOk = block == seedBlock || block == kNoBlock;
    for (uint32_t other : seed.blockSizes)
        blockOk = blockOk || block == other;
    if (!blockOk)
        return fail("block of " + std::to_string(block) + " bytes, the device's has " + std::to_string(seedBlock));
    // The first stored item sets the size for all; without one the seed's itemSize counts, and 0
    // there skips the check. Stride and size word must both match, so a 12-byte item in a stride
    // of 16 is refused.
    const uint32_t itemSize = !seed.items.empty() ? uint32_t(seed.items.front().size()) : seed.itemSize;
    for (size_t i = 0; i < w.items.size() && itemSize; ++i) {
        const uint32_t own = GetU32(w.items[i].data());
        if (w.strides[i] != itemSize || own != itemSize)
            return fail("item " + std::to_string(i) + " of " + std::to_string(w.strides[i]) + " bytes (its size word " +
                        std::to_string(own) + "), the device's are " + std::to_string(itemSize));
    }
    return true;
}

bool ParamStore::write(uint16_t paramType, const Bytes& body, std::string* error, RecordShape shape)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return writeLocked(paramType, body, error, shape);
}

// Rewrites the parsed write in place, record by record, each against the stored record it stands
// for, so that checkSizes() can compare it with stored sizes.
bool ParamStore::takeShaped(uint16_t paramType, const ParamSeed& stored, RecordShape shape, Parsed& w,
                            std::string* error) const
{
    // A 4-byte block is none: the stored one stays, whatever its shape.
    if (w.block.size() > kNoBlock && !recordshape::taken(w.block, BlockOf(stored), shape, -1, w.block, error))
        return false;
    const bool byWord = channelword::writesByWord(paramType);
    const uint32_t itemSize = !stored.items.empty() ? uint32_t(stored.items.front().size()) : stored.itemSize;
    for (size_t i = 0; i < w.items.size(); ++i) {
        // The stored item the written one stands for: the one of its
        // channel word where the write replaces by words, else the one at
        // its place; an item past the stored list is a new one.
        size_t at = i;
        // An item too short to hold a channel word keeps its place in the list. If several stored
        // items share the word, the last one is taken.
        if (byWord && w.items[i].size() >= channelword::WordOffset + 4)
            for (size_t k = 0; k < stored.items.size(); ++k)
                if (channelword::itemWord(stored.items[k]) == channelword::itemWord(w.items[i]))
                    at = k;
        // Stands in for the stored record of a new item: zeros behind a size word.
        Bytes fresh(itemSize, 0);
        if (itemSize >= 4)
            PutU32(fresh.data(), itemSize);
        const Bytes& kept = at < stored.items.size() ? stored.items[at] : fresh;
        if (!recordshape::taken(w.items[i], kept, shape, long(at), w.items[i], error))
            return false;
        // The stride has to follow the converted length, or checkSizes() would refuse the item.
        w.strides[i] = uint32_t(w.items[i].size());
    }
    return true;
}

// Expects m_mutex to be held. Parsing, conversion and size check work on w only, so a write
// refused by them leaves the area as it was and is not logged.
bool ParamStore::writeLocked(uint16_t paramType, const Bytes& body, std::string* error, RecordShape sent)
{
    Parsed w;
    if (!parseWrite(body, w, error))
        return false;
    // The log keeps block and items as the client sent them, and takeShaped() overwrites w.
    const Parsed came = w;
    auto current = m_current.find(paramType);
    if (current == m_current.end()) {
        if (error)
            *error = "no such parameter area";
        return false;
    }
    auto factory = m_factory.find(paramType);
    const ParamSeed& shape = factory != m_factory.end() ? factory->second : current->second;
    // Records a test put in place carry the sizes the area takes from then on.
    const ParamSeed& sizes = m_replaced.count(paramType) ? current->second : shape;
    if (body.empty()) {
        // Nothing to change: the form of a write with neither block nor list.
        m_writes.push_back(Write{paramType, {}, {}});
        return true;
    }
    if (sent != RecordShape::AsStored && !takeShaped(paramType, current->second, sent, w, error))
        return false;
    // Comes after the conversion because the expected sizes are those of the stored shape, not the
    // sender's.
    if (!checkSizes(sizes, w, error))
        return false;
    ParamSeed& stored = current->second;
    // In these areas the items are merged by channel word, with the factory items (or the current
    // ones if there are none) passed along; the written block is not stored.
    if (channelword::writesByWord(paramType)) {
        if (!channelword::apply(paramType, w.items, shape.items, stored.items, error))
            return false;
    } else {
        // A 4-byte block is what a list-only write carries: keep the stored one.
        if (w.block.size() > kNoBlock || stored.block.empty())
            stored.block = w.block;
        // The IP filter's write is its whole table: a header alone (every
        // entry deleted) leaves no entry behind.
        if (w.hasList || (paramType == kIpFilterType && w.block.size() > kNoBlock))
            stored.items = w.items;
    }
    m_writes.push_back(Write{paramType, came.block, came.items});
    return true;
}

// Returns a copy, so the caller can go through it while further writes are logged.
std::vector<ParamStore::Write> ParamStore::writes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

} // namespace devsim
