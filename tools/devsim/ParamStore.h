// The device's parameter records: per ParamType a parameter block and a list
// of per-channel items, each starting with its own u32 size. Queries read
// the current or the factory records; writes replace them when their sizes
// are the device's; a script can answer a type's requests in turn.
#pragma once

#include <functional>

#include "DeviceConfig.h"
#include "RecordShapes.h"

#include <json/json.h>

#include <deque>
#include <mutex>
#include <set>
#include <string>

namespace devsim {

class ParamStore {
public:
    // A write the device took.
    struct Write {
        uint16_t paramType = 0;
        Bytes block;              // empty for a write without a body
        std::vector<Bytes> items;
    };

    // What the device does with one request of type 211, 216 or 217.
    struct Outcome {
        bool silent = false;
        uint16_t ack = 0;
        Bytes body;
        int delayMs = 0;
        bool stored = false; // a write that changed the records
    };

    // Current and factory records both start from the seeds.
    void seed(const std::vector<ParamSeed>& seeds);
    void seedFactory(const std::vector<ParamSeed>& seeds); // factory records only
    // The current record only; its sizes are the area's from then on (a
    // test's records of its own shape), while the factory records stay.
    void set(const ParamSeed& seed);
    bool has(uint16_t paramType) const;
    // The device's own change of a current record (one area following
    // another); nothing when the device has no such area.
    void update(uint16_t paramType, const std::function<void(ParamSeed&)>& change);
    ParamSeed current(uint16_t paramType) const;

    // Answers the type's next requests (queries and writes alike) in turn
    // with these answers, after those still waiting.
    void script(uint16_t paramType, const std::vector<ParamAnswer>& answers);

    // The device's answer to a query (211), a factory query (217) or a
    // write (216) of paramType with this body, its records in `shape`; what
    // the request log should add about it (a refusal's reason, the script's
    // turn) goes to entry.
    Outcome handle(uint16_t messageType, uint16_t paramType, const Bytes& body, Json::Value& entry,
                   RecordShape shape = RecordShape::AsStored);

    // Reply body for a query (211) or a factory query (217): [u32 N][block]
    // and, when the area has items, [u32 L] and the items of the channels the
    // request's 256-bit channel mask names (every item without a mask), each
    // as [u32 stride][item], every record in `shape` (an item by its place in
    // the stored list). False when the area is unknown.
    bool query(uint16_t paramType, const Bytes& requestBody, bool factory, Bytes& reply,
               RecordShape shape = RecordShape::AsStored) const;

    // Applies a write body ([u32 N][block][u32 L][(u32 S, item) ...]): a
    // block other than the 4-byte one replaces the stored block, a list
    // replaces the stored list (it may be shorter). A body of nothing is
    // taken and changes nothing. False with a reason when the body is
    // malformed, the area unknown, or a size is not the seed's. Records in
    // another `shape` must come at the size they went out at; the device
    // takes of them the bytes it keeps (writes() logs them as they came).
    bool write(uint16_t paramType, const Bytes& body, std::string* error, RecordShape shape = RecordShape::AsStored);

    std::vector<Write> writes() const;

    // Extra bytes between items in query replies (stride = item + padding),
    // as firmware with larger records sends them.
    void setStridePadding(uint32_t bytes);

    // The layout of a write: the block as sent, each element's size word S
    // and its item. `hasList` tells a list of no items from no list.
    struct Parsed {
        Bytes block;
        bool hasList = false;
        std::vector<uint32_t> strides;
        std::vector<Bytes> items;
    };
    static bool parseWrite(const Bytes& body, Parsed& out, std::string* error);
    // A query reply body of these records, every item in it.
    static Bytes replyBody(const ParamSeed& records);

private:
    bool checkSizes(const ParamSeed& seed, const Parsed& w, std::string* error) const;
    bool writeLocked(uint16_t paramType, const Bytes& body, std::string* error, RecordShape shape);
    // A write in another shape as the records the device keeps.
    bool takeShaped(uint16_t paramType, const ParamSeed& stored, RecordShape shape, Parsed& w, std::string* error) const;

    mutable std::mutex m_mutex;
    std::map<uint16_t, ParamSeed> m_current, m_factory;
    std::set<uint16_t> m_replaced; // areas set() gave a shape of their own
    std::map<uint16_t, std::deque<ParamAnswer>> m_scripts;
    std::map<uint16_t, unsigned> m_turns; // scripted answers given, by type
    std::vector<Write> m_writes;
    uint32_t m_padding = 0;
};

} // namespace devsim
