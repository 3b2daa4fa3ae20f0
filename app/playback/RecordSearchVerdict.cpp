#include "RecordSearchVerdict.h"

#include <CXmlLanguage.h>

namespace RecordSearchVerdict
{
QString dayMessage(const DayTally& t)
{
    const QString refusal = t.refused > 0 ? t.refusedNumbers + LoadStringFromID(1482) : QString();
    if (t.found)
        return refusal;
    // "Nothing found" is said only when no device failed to answer.
    if (t.refused > 0)
        return refusal + (t.answered > 0 && t.failed == 0 ? LoadStringFromID(1112) : QString());
    return t.failed == 0 ? LoadStringFromID(1095) : QString();
}
} // namespace RecordSearchVerdict
