// Values bound to statements keep the storage class the tables had when
// values were pasted between quotes: a text is always TEXT, the empty text
// included (a null QString would bind as NULL and stop matching '').
#pragma once

#include <QString>
#include <QVariant>

inline QVariant tqText(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

inline QVariant tqFlag(bool b)
{
    return QVariant(b ? 1 : 0);
}
