// The search condition and result area of the device log page (parameters
// 580 and 324) as pure functions.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVector>

namespace DevLogSearch {

constexpr int ConditionSize = 56;
constexpr int ResultSize = 19208;
constexpr int ResultEntries = 300;

// The condition record: both times as year - 1900, month, day, hour,
// minute, second, then the log type (the page refuses a start after the end
// before it builds one).
QByteArray condition(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime,
                     int type);
// The entries' two texts, up to the first entry whose first text is empty.
QVector<QPair<QString, QString>> results(const QByteArray& area);

} // namespace DevLogSearch
