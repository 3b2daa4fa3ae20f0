/*
 * Matches parameter items to channels by the word each item carries, and applies a client's write
 * to the stored list. The write works on a copy, finds each target by its word and hands the copy
 * back only when all items fit, so a rejected write changes nothing.
 */
#include "ChannelWordItems.h"

namespace devsim {
namespace channelword {

bool addressesItems(uint16_t paramType)
{
    return paramType == LiveColourType;
}

bool writesByWord(uint16_t paramType)
{
    return paramType == LiveColourType || paramType == IpChannelType;
}

// Channel 5 gives 0x20, channel 40 gives 0xFFFF0028.
uint32_t wordOf(uint32_t channel)
{
    return channel < 32 ? 1u << channel : 0xFFFF0000u + channel;
}

bool matches(uint32_t itemWord, uint32_t requestWord)
{
    if (itemWord == requestWord)
        return true;
    // Below 32 the words are bit masks: a request may name several channels.
    return itemWord < 0xFFFF0000u && requestWord < 0xFFFF0000u && (itemWord & requestWord) != 0;
}

uint32_t itemWord(const Bytes& item)
{
    return item.size() >= WordOffset + 4 ? GetU32(item.data() + WordOffset) : 0;
}

namespace {

// Works on const and mutable lists alike, since the pointer type follows the list; the first item
// with the word wins.
template <typename Items>
auto findByWord(Items& items, uint32_t word) -> decltype(&items[0])
{
    for (auto& b : items)
        if (itemWord(b) == word)
            return &b;
    return nullptr;
}

} // namespace

bool apply(uint16_t paramType, const std::vector<Bytes>& written, const std::vector<Bytes>& factory,
           std::vector<Bytes>& stored, std::string* error)
{
    std::vector<Bytes> result = stored;
    for (const Bytes& w : written) {
        const uint32_t word = itemWord(w);
        Bytes* target = findByWord(result, word);
        if (!target || w.size() < target->size()) {
            if (error)
                *error = target ? "item shorter than the stored one" : "item names no channel of the device";
            return false;
        }
        // A restore request takes nothing else from the written item; with no factory item for the
        // word, the stored one stays.
        if (paramType == LiveColourType && w.size() > RestoreOffset && w[RestoreOffset] == 1) {
            if (const Bytes* original = findByWord(factory, word))
                *target = *original;
            continue;
        }
        // Must be read before the assignment below overwrites it.
        const uint8_t range = target->size() > RangeOffset ? (*target)[RangeOffset] : 0;
        *target = w;
        if (paramType == LiveColourType && target->size() > RangeOffset) {
            (*target)[RestoreOffset] = 0;
            (*target)[RangeOffset] = range;
        }
    }
    stored = std::move(result);
    return true;
}

} // namespace channelword
} // namespace devsim
