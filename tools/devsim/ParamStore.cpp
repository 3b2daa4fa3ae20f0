#include "ParamStore.h"

#include "ChannelWordItems.h"

namespace devsim {

namespace {

Bytes BlockOf(const ParamSeed& s)
{
    if (!s.block.empty())
        return s.block;
    Bytes b(4);
    PutU32(b.data(), 4);
    return b;
}

bool MaskHas(const uint32_t (&mask)[8], size_t channel)
{
    return channel < 256 && (mask[channel / 32] >> (channel % 32)) & 1;
}

} // namespace

void ParamStore::seed(const std::vector<ParamSeed>& seeds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ParamSeed& s : seeds) {
        m_current[s.paramType] = s;
        m_factory[s.paramType] = s;
    }
}

void ParamStore::set(const ParamSeed& seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_current[seed.paramType] = seed;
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

void ParamStore::setStridePadding(uint32_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_padding = bytes;
}

bool ParamStore::query(uint16_t paramType, const Bytes& req, bool factory, Bytes& reply) const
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
    bool masked = false;
    // Areas whose items carry their channel word: the request block names
    // the channel by the same word at its offset 4.
    const bool byWord = channelword::addressesItems(paramType);
    if (byWord && req.size() >= 12 && GetU32(req.data() + 4) >= 8) {
        masked = true;
        mask[0] = GetU32(req.data() + 8);
    } else if (!byWord && req.size() >= 8 + 32 && GetU32(req.data()) >= 36 && GetU32(req.data() + 4) >= 36) {
        masked = true;
        for (int w = 0; w < 8; ++w)
            mask[w] = GetU32(req.data() + 8 + 4 * w);
    }

    const Bytes block = BlockOf(s);
    reply.assign(4, 0);
    reply.insert(reply.end(), block.begin(), block.end());
    if (!s.items.empty()) {
        Bytes list;
        for (size_t ch = 0; ch < s.items.size(); ++ch) {
            const Bytes& item = s.items[ch];
            if (masked && (byWord ? !channelword::matches(channelword::itemWord(item), mask[0])
                                  : !MaskHas(mask, ch)))
                continue;
            Bytes stride(4);
            PutU32(stride.data(), uint32_t(item.size() + m_padding));
            list.insert(list.end(), stride.begin(), stride.end());
            list.insert(list.end(), item.begin(), item.end());
            list.insert(list.end(), m_padding, 0);
        }
        Bytes l(4);
        PutU32(l.data(), uint32_t(list.size()));
        reply.insert(reply.end(), l.begin(), l.end());
        reply.insert(reply.end(), list.begin(), list.end());
    }
    PutU32(reply.data(), uint32_t(reply.size() - 4));
    return true;
}

ParamSeed ParamStore::parseWrite(uint16_t paramType, const Bytes& body, bool* ok,
                                 std::string* error)
{
    ParamSeed s;
    s.paramType = paramType;
    *ok = false;
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return s;
    };
    if (body.size() < 8)
        return fail("body shorter than total and block size");
    if (GetU32(body.data()) + 4 != body.size())
        return fail("total does not match the body size");
    const uint32_t p = GetU32(body.data() + 4);
    if (p < 4 || 4 + size_t(p) > body.size())
        return fail("block reaches outside the body");
    s.block.assign(body.begin() + 4, body.begin() + 4 + p);
    size_t at = 4 + p;
    if (at < body.size()) {
        if (at + 4 > body.size())
            return fail("list size cut off");
        const uint32_t l = GetU32(body.data() + at);
        at += 4;
        if (at + l != body.size())
            return fail("list size does not end at the body's end");
        while (at < body.size()) {
            if (at + 4 > body.size())
                return fail("item size cut off");
            const uint32_t size = GetU32(body.data() + at);
            at += 4;
            if (size < 4 || at + size > body.size())
                return fail("item reaches outside the list");
            s.items.emplace_back(body.begin() + long(at), body.begin() + long(at + size));
            at += size;
        }
    }
    *ok = true;
    return s;
}

bool ParamStore::write(uint16_t paramType, const Bytes& body, std::string* error)
{
    bool ok = false;
    ParamSeed w = parseWrite(paramType, body, &ok, error);
    if (!ok)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channelword::addressesItems(paramType)) {
        ParamSeed& stored = m_current[paramType];
        if (!channelword::apply(paramType, w.items, m_factory[paramType].items, stored.items, error))
            return false;
        m_writes.push_back(Write{paramType, w.block, w.items});
        return true;
    }
    m_writes.push_back(Write{paramType, w.block, w.items});
    ParamSeed& s = m_current[paramType];
    s.paramType = paramType;
    // A 4-byte block is what a list-only write carries: keep the stored one.
    if (w.block.size() > 4 || s.block.empty())
        s.block = w.block;
    if (s.items.size() < w.items.size())
        s.items.resize(w.items.size());
    for (size_t i = 0; i < w.items.size(); ++i)
        s.items[i] = w.items[i];
    return true;
}

std::vector<ParamStore::Write> ParamStore::writes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

} // namespace devsim
