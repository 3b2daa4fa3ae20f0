// The device's parameter records: per ParamType a parameter block and a list
// of per-channel items, each starting with its own u32 size. Queries read
// the current or the factory records; writes replace them and are recorded.
#pragma once

#include "DeviceConfig.h"

#include <mutex>
#include <string>

namespace devsim {

class ParamStore {
public:
    struct Write {
        uint16_t paramType = 0;
        Bytes block;
        std::vector<Bytes> items;
    };

    // Current and factory records both start from the seeds.
    void seed(const std::vector<ParamSeed>& seeds);
    void set(const ParamSeed& seed); // current record only
    bool has(uint16_t paramType) const;
    ParamSeed current(uint16_t paramType) const;

    // Reply body for a query (211) or a factory query (217): [u32 N][block]
    // and, when the area has items, [u32 L] and the items of the channels the
    // request's 256-bit channel mask names (every item without a mask), each
    // as [u32 stride][item]. False when the area is unknown.
    bool query(uint16_t paramType, const Bytes& requestBody, bool factory, Bytes& reply) const;

    // Applies a write body ([u32 N][block][u32 L][(u32 S, item) ...]); item i
    // replaces channel i's record. False with a reason when malformed.
    bool write(uint16_t paramType, const Bytes& body, std::string* error);

    std::vector<Write> writes() const;

    // Extra bytes between items in query replies (stride = item + padding),
    // as firmware with larger records sends them.
    void setStridePadding(uint32_t bytes);

    static ParamSeed parseWrite(uint16_t paramType, const Bytes& body, bool* ok, std::string* error);

private:
    mutable std::mutex m_mutex;
    std::map<uint16_t, ParamSeed> m_current, m_factory;
    std::vector<Write> m_writes;
    uint32_t m_padding = 0;
};

} // namespace devsim
