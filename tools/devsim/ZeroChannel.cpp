/*
 * Keeps which channels the composite shows and whether one shows alone. A command body passes
 * through parseSwitch into a Switch, which apply stores; answer and describe report the result.
 * The mutex guards m_state in each of these, while the static helpers work on their arguments
 * alone.
 */
#include "ZeroChannel.h"

#include <algorithm>

namespace devsim {

void ZeroChannel::configure(const ZeroChannelConfig& config)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = State();
    m_state.layout = config.layout;
    // Unset positions must hold 32, because State's default of 0 would mean channel 0.
    std::fill(std::begin(m_state.positions), std::end(m_state.positions), Empty);
    for (size_t i = 0; i < config.positions.size() && i < 32; ++i)
        m_state.positions[i] = config.positions[i];
}

int ZeroChannel::layoutIndex(uint8_t pictures)
{
    static const uint8_t counts[] = {1, 4, 6, 8, 9, 16};
    for (int i = 0; i < 6; ++i)
        if (counts[i] == pictures)
            return i;
    return 0;
}

uint8_t ZeroChannel::layoutPictures(int index)
{
    static const uint8_t counts[] = {1, 4, 6, 8, 9, 16};
    return index >= 0 && index < 6 ? counts[index] : 4;
}

ZeroChannelConfig ZeroChannel::fromRecord(const Bytes& record)
{
    ZeroChannelConfig c;
    // Positions occupy bytes 48 to 79, so a shorter record gives the default: four pictures and no
    // positions.
    if (record.size() < 80)
        return c;
    c.layout = layoutPictures(record[45]);
    c.positions.assign(record.begin() + 48, record.begin() + 80);
    return c;
}

bool ZeroChannel::isQuery(const Bytes& body)
{
    // The 40-byte length keeps this apart from a switch, which is 36 bytes with its frame.
    return body.size() == QueryLength && std::all_of(body.begin(), body.end(), [](uint8_t b) { return b == 0; });
}

bool ZeroChannel::parseSwitch(const Bytes& body, Switch* out)
{
    // [u32 32][the 32-byte command, which starts with its size again]
    if (body.size() != 4 + CommandLength || GetU32(body.data()) != CommandLength)
        return false;
    const uint8_t* c = body.data() + 4;
    if (GetU32(c) != CommandLength || c[5] > 1)
        return false;
    out->mode = c[5];
    out->channel = c[6];
    return true;
}

Bytes ZeroChannel::answer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes body(QueryLength, 0);
    PutU32(body.data(), uint32_t(QueryLength));
    body[4] = m_state.layout;
    body[5] = m_state.single;
    // The 32 positions fill bytes 8 to 39, the end of the record; bytes 6 and 7 stay zero.
    std::copy(std::begin(m_state.positions), std::end(m_state.positions), body.begin() + 8);
    return body;
}

void ZeroChannel::apply(const Switch& s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The composite keeps its layout while one channel shows alone: the
    // answer then says single, and the layout it goes back to.
    m_state.single = s.mode == 1 ? 1 : 0;
    m_state.shown = s.mode == 1 ? s.channel : 200;
}

ZeroChannel::State ZeroChannel::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

std::string ZeroChannel::describe() const
{
    // state() takes the lock, so describe must not hold it: a std::mutex cannot be locked twice by
    // one thread.
    const State s = state();
    if (s.single)
        return "zero channel: channel " + std::to_string(s.shown) + " alone";
    return "zero channel: composite of " + std::to_string(s.layout);
}

} // namespace devsim
