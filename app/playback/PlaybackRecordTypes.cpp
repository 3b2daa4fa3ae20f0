/*
 * Builds the list of record types to choose from. The first of the flags brelvane, qeluOrShared
 * and jorvek that is set picks the list, so brelvane wins over the other two. tosVark stands apart
 * and appends four types to whichever list was picked.
 */
#include "PlaybackRecordTypes.h"

#include <CXmlLanguage.h>

namespace PlaybackRecordTypes
{
QList<Item> items(const Edition& edition)
{
    const auto text = [](int id) { return LoadStringFromID(id); };
    QList<Item> out;
    if (edition.brelvane)
        out = {{QStringLiteral("Normal"), 1}, {text(1087), 2}, {text(1098), 4}, {QStringLiteral("IO"), 8}, {text(1085), -1}};
    else if (edition.qeluOrShared)
        out = {{text(1086), 1}, {text(1097), 8}, {text(1098), 4}, {text(1087), 2}, {text(1085), -1}};
    else if (edition.jorvek)
        out = {{text(1085), -1}, {text(1086), 1}, {text(1087), 2}, {text(1098), 4}, {QStringLiteral("Sensor"), 256}};
    else
        out = {{text(1086), 1}, {text(1087), 2}, {text(1085), -1}};
    if (edition.tosVark)
        out += QList<Item>{{text(1088), 16}, {text(1089), 32}, {text(1090), 64}, {text(1091), 29296}};
    return out;
}

// Index 4 is "all types" in the first two lists but 256 in the jorvek one. The default list has
// three items; with tosVark's four added, index 4 is type 32.
int initialIndex(const Edition& edition) { return edition.startsAtFifth ? 4 : 0; }
} // namespace PlaybackRecordTypes
