#include "getIDType.h"

namespace {

bool begins(const QString& text, const char* prefix, Qt::CaseSensitivity cs)
{
    return text.startsWith(QLatin1String(prefix), cs);
}

} // namespace

int getIDType(const QString& text)
{
    // The one host name without a "." every system resolves, to this
    // computer: a device on it is reached directly, never as a P2P ID.
    if (text.contains(QLatin1Char('.')) || text.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return 0;
    if (begins(text, "sn", Qt::CaseSensitive))
        return 1;
    if (begins(text, "ai", Qt::CaseInsensitive))
        return 3;
    // The NAT service's IDs are short; a longer text that happens to begin
    // the same way belongs to another service.
    if (begins(text, "CHA", Qt::CaseInsensitive) && text.size() < 20)
        return 5;
    if (begins(text, "TQV", Qt::CaseInsensitive) && text.size() < 20)
        return 7;
    if (begins(text, "HWPB", Qt::CaseInsensitive) || begins(text, "JRVK", Qt::CaseInsensitive))
        return 6;
    if (begins(text, "HOPB", Qt::CaseInsensitive))
        return 9;
    if (begins(text, "TQHS", Qt::CaseSensitive))
        return 8;
    if (begins(text, "jq", Qt::CaseSensitive))
        return 1;
    return 2;
}
