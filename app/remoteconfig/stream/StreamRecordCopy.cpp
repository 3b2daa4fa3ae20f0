/*
 * Overwrites whole records in place, then puts back the few bytes that belong to the target.
 * Targets that are missing, of another size, or the source itself are passed over.
 */
#include "StreamRecordCopy.h"

#include <ParamRecords.h>

namespace StreamRecordCopy {

void copy(ParamRecords& records, int from, const QVector<int>& targets, int audioChannels, int audioOffset)
{
    const QByteArray* source = records.item(from);
    if (!source)
        return;
    const bool keepAudio = from >= audioChannels;
    for (int t : targets) {
        QByteArray* target = records.item(t);
        if (t == from || !target || target->size() != source->size() || source->size() <= audioOffset)
            continue;
        // Both values must be read before the assignment below overwrites them.
        const QByteArray channelWord = target->mid(4, 4);
        const char ownAudio = (*target)[audioOffset];
        *target = *source;
        target->replace(4, 4, channelWord);
        if (keepAudio)
            (*target)[audioOffset] = ownAudio;
    }
}

} // namespace StreamRecordCopy
