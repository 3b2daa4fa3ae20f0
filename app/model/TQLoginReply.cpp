/*
 * Reads the reply's name as UTF-8, stopping at the first NUL or after 40 bytes.
 */
#include "TQLoginReply.h"

QString TQLoginReply::name() const
{
    const char* text = reinterpret_cast<const char*>(m_bytes + 80);
    return QString::fromUtf8(text, int(qstrnlen(text, RightSize)));
}
