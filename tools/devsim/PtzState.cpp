/*
 * Keeps a small state record per channel, changed by numbered commands and read back as a copy or
 * as text. One mutex guards the whole map, so a reader sees a command applied completely or not at
 * all. A channel's entry comes into being with the first command sent to it, even one that changes
 * nothing.
 */
#include "PtzState.h"

#include <sstream>

namespace devsim {

namespace {

bool isAction(uint32_t command)
{
    return (command >= 1 && command <= 8) || (command >= 11 && command <= 16);
}

} // namespace

void PtzState::apply(uint32_t command, uint32_t channel, uint32_t second, uint32_t third)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Channel& c = m_channels[channel];
    if (isAction(command)) {
        // A second word of 0 starts the action, and another value stops it. A stop counts only for
        // the command that is running: with 3 running, a stop for 5 leaves 3 in place.
        if (second == 0) {
            c.action = command;
            c.speed = third;
        } else if (c.action == command) {
            c.action = 0;
        }
        return;
    }
    const bool validPreset = second >= 1 && second <= 255;
    switch (command) {
    case 21:
        c.autoScan = second == 0;
        break;
    case 51:
        c.cruise = second == 0;
        if (second == 0)
            c.cruiseWord = third;
        break;
    case 91:
        if (validPreset)
            c.presets.insert(second);
        break;
    case 92:
        if (validPreset)
            c.presets.erase(second);
        break;
    case 93:
        if (validPreset)
            c.lastCalled = second;
        break;
    default:
        break;
    }
}

PtzState::Channel PtzState::channel(uint32_t channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_channels.find(channel);
    // An untouched channel yields default values without gaining an entry, so asking does not add
    // a line to describe.
    return it == m_channels.end() ? Channel{} : it->second;
}

std::string PtzState::describe() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::ostringstream out;
    for (const auto& [number, c] : m_channels) {
        out << "  ptz channel " << number << ":";
        if (c.action)
            out << " action " << c.action << " speed " << c.speed;
        if (c.autoScan)
            out << " auto scan";
        if (c.cruise)
            out << " cruise";
        out << " presets";
        if (c.presets.empty())
            out << " none";
        for (uint32_t p : c.presets)
            out << ' ' << p;
        if (c.lastCalled)
            out << ", at " << c.lastCalled;
        out << '\n';
    }
    return out.str();
}

} // namespace devsim
