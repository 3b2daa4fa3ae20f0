// One day board of a strategy: for a week day (1 Monday to 7 Sunday), or for
// every day (0), the half hours in which the strategy's channels record. A
// map has 48 bits; bit i is the half hour that begins i x 30 minutes after
// midnight. It is stored as the decimal number whose bit i is bit i of the
// map.
#pragma once

#include <QBitArray>
#include <QDateTime>
#include <QList>
#include <QObject>

class TQLocalRecordStrategyTime : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHalfHours = 48;

    explicit TQLocalRecordStrategyTime(QObject* parent = nullptr);

    // The stored number of a map (bits past the 64th are not stored).
    static QString QBitArray2String64(const QBitArray& bits);
    // A map of 48 bits from a stored number; bits 48 to 63 are dropped.
    static QBitArray quint642QbitArray(quint64 value);
    // The bit of the half hour that holds the time: 10:29 is 20, 10:30 21.
    static int halfHourBit(const QTime& time);
    // Whether a strategy with these boards records at the time: a board of
    // every day or of the time's week day has the half hour set. No boards,
    // no recording.
    static bool recordsAt(const QList<TQLocalRecordStrategyTime*>& boards, const QDateTime& time);

    qint64 ID = -1;
    int weekDay = 0;
    QBitArray NomalRecord{kHalfHours};
    // Two further maps of the same form, kept with the row but not used.
    QBitArray MotionRecord{kHalfHours};
    QBitArray AlarmRecord{kHalfHours};
    qint64 StrategyID = -1;
};
