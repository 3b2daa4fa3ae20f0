/*
 * Converts half-hour maps to and from their stored number and decides whether a moment is
 * recorded. recordsAt() turns the moment into a bit and stops at the first matching board that has
 * it set.
 */
#include "TQLocalRecordStrategyTime.h"

TQLocalRecordStrategyTime::TQLocalRecordStrategyTime(QObject* parent)
    : QObject(parent)
{
}

QString TQLocalRecordStrategyTime::QBitArray2String64(const QBitArray& bits)
{
    quint64 value = 0;
    // Bits 0 and 2 give 1 + 4, stored as "5".
    for (int i = 0; i < bits.size() && i < 64; ++i)
        if (bits.testBit(i))
            value |= quint64(1) << i;
    return QString::number(value);
}

QBitArray TQLocalRecordStrategyTime::quint642QbitArray(quint64 value)
{
    QBitArray bits(kHalfHours);
    for (int i = 0; i < kHalfHours; ++i)
        if (value & (quint64(1) << i))
            bits.setBit(i);
    return bits;
}

int TQLocalRecordStrategyTime::halfHourBit(const QTime& time)
{
    // 23:45 gives 23 x 2 + 1 = 47, the last bit of a day.
    return time.hour() * 2 + (time.minute() > 29 ? 1 : 0);
}

bool TQLocalRecordStrategyTime::recordsAt(const QList<TQLocalRecordStrategyTime*>& boards, const QDateTime& time)
{
    const int day = time.date().dayOfWeek();
    const int bit = halfHourBit(time.time());
    for (const TQLocalRecordStrategyTime* board : boards) {
        if (!board || (board->weekDay != 0 && board->weekDay != day))
            continue;
        if (bit < board->NomalRecord.size() && board->NomalRecord.testBit(bit))
            return true;
    }
    return false;
}
