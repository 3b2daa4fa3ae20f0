/*
 * Runs log searches between two byte areas. Found reads the time span and type from a condition
 * and returns the matching entries as text pairs, and ResultArea lays those pairs out in the
 * fixed-size area. FirstCondition and DemoEntries supply the starting condition and log.
 */
#include "SearchLog.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace devsim {
namespace searchlog {

namespace {

using Moment = std::array<int, 6>;

int32_t Field(const Bytes& condition, size_t index)
{
    // The index counts the words after the leading size: 0 is the start year at byte 4, 6 the end
    // year at 28 and 12 the type at 52.
    const size_t at = 4 + 4 * index;
    return at + 4 <= condition.size() ? int32_t(GetU32(condition.data() + at)) : 0;
}

Moment ConditionMoment(const Bytes& condition, size_t first)
{
    // A year of 124 becomes 2024. Arrays compare element by element, so year first makes <
    // chronological.
    return {Field(condition, first) + 1900, Field(condition, first + 1), Field(condition, first + 2),
            Field(condition, first + 3), Field(condition, first + 4), Field(condition, first + 5)};
}

std::string TimeText(const Entry& e)
{
    char text[TextSize];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", e.year, e.month, e.day, e.hour, e.minute,
                  e.second);
    return text;
}

void PutText(Bytes& area, size_t at, const std::string& text)
{
    // NUL-terminated within its field.
    const size_t n = std::min(text.size(), TextSize - 1);
    std::copy(text.begin(), text.begin() + long(n), area.begin() + long(at));
}

} // namespace

const std::vector<Entry>& DemoEntries()
{
    static const std::vector<Entry> entries = {
        {2024, 5, 1, 8, 0, 0, 0, "Power on"},
        {2024, 5, 1, 8, 5, 12, 1, "Login admin"},
        {2024, 5, 1, 9, 30, 0, 2, "Motion"},
        {2024, 5, 1, 11, 2, 40, 3, "Network disconnected"},
        {2024, 5, 1, 12, 0, 0, 0, "Clock synchronised"},
        {2024, 5, 2, 7, 59, 58, 0, "Power on"},
    };
    return entries;
}

Bytes FirstCondition()
{
    Bytes c(ConditionSize, 0);
    // Applied to the demo entries, this finds "Power on" at 08:00 and "Clock synchronised" at
    // 12:00.
    const int32_t fields[] = {int32_t(ConditionSize), 124, 5, 1, 0, 0, 0, 124, 5, 1, 23, 59, 59, 0};
    for (size_t i = 0; i < 14; ++i)
        PutU32(c.data() + 4 * i, uint32_t(fields[i]));
    return c;
}

std::vector<std::pair<std::string, std::string>> Found(const std::vector<Entry>& log, const Bytes& condition)
{
    std::vector<std::pair<std::string, std::string>> found;
    if (condition.size() < ConditionSize)
        return found;
    const Moment start = ConditionMoment(condition, 0);
    const Moment end = ConditionMoment(condition, 6);
    const uint32_t type = uint32_t(Field(condition, 12));
    std::vector<const Entry*> hits;
    for (const Entry& e : log) {
        const Moment at = {e.year, e.month, e.day, e.hour, e.minute, e.second};
        if (e.type == type && start <= at && at <= end)
            hits.push_back(&e);
    }
    // Stable, so entries of the same second keep their logged order.
    std::stable_sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) {
        return Moment{a->year, a->month, a->day, a->hour, a->minute, a->second}
               < Moment{b->year, b->month, b->day, b->hour, b->minute, b->second};
    });
    for (const Entry* e : hits) {
        // The limit comes after sorting, so the oldest entries are the ones kept.
        if (found.size() == ResultEntries)
            break;
        found.emplace_back(e->text, TimeText(*e));
    }
    return found;
}

Bytes ResultArea(const std::vector<std::pair<std::string, std::string>>& found)
{
    Bytes area(ResultSize, 0);
    PutU32(area.data(), uint32_t(ResultSize));
    for (size_t i = 0; i < found.size() && i < ResultEntries; ++i) {
        // The last entry, 299, starts at 19144 and ends at 19208, exactly ResultSize.
        PutText(area, 8 + 64 * i, found[i].first);
        PutText(area, 40 + 64 * i, found[i].second);
    }
    return area;
}

} // namespace searchlog
} // namespace devsim
