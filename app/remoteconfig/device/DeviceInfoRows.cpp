/*
 * Decides which numbered rows leave the information page and checks or formats two of its values,
 * with no state kept.
 */
#include "DeviceInfoRows.h"

#include <QRegularExpression>

namespace DeviceInfoRows {

QSet<int> removed(const Input& in)
{
    QSet<int> rows;
    if (in.simplifiedChinese)
        rows << 15;
    if (in.tivok) {
        rows << 2 << 10;
        // With tivok, a capability of 4 removes row 14 and 0 removes row 1; tivok is asked before
        // qelu.
        rows << ((in.capability & 0x4u) ? 14 : 1);
    } else if (in.qelu) {
        rows << 14 << 1 << 2 << 10;
    } else {
        rows << 9 << 14;
        if (in.variant == 2 || in.variant == 3)
            rows << 7 << 10 << 11 << 12 << 13;
    }
    return rows;
}

QString deviceNumber(qint32 value)
{
    return QString::asprintf("%06d", value);
}

bool row15Passes(const QString& text)
{
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9-]+$"));
    return !text.isEmpty() && text.size() < 39 && allowed.match(text).hasMatch();
}

} // namespace DeviceInfoRows
