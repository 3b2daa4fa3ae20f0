// The rules of the device log query page as pure functions: the packed
// times, the query record, the type lists, and how an answer's entries read
// as table rows, detail lines and report lines, never past the answer.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

#include <functional>

namespace DevLogRules {

constexpr int QueryRecordSize = 24;
constexpr int AllTypes = 255;
constexpr int MostEntries = 4000;
// The smallest entry: packed time, main type and detail code.
constexpr int SmallestEntry = 16;

// Read as a little-endian u64, a later time is the larger number.
QByteArray packedTime(const QDate& date, const QTime& time);
quint64 packedValue(const QByteArray& packed);
QByteArray queryRecord(const QByteArray& start, const QByteArray& end, int mainType, int subType);

// A span whose start lies after its end is refused before anything goes to
// the device; an end equal to the start is a span of one second.
bool spanRefused(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime);
// The refusal, naming the end time.
QString spanRefusal();

// What the status line says once a search has its answer: the entries it
// found, or -1 when the device did not answer it.
QString searchStatus(int entries, const std::function<QString(int)>& text);

// The main list's texts (the last one all types) and the sub list's texts
// of a main type (without its final all item).
QVector<int> mainTypeTexts(bool camera);
QVector<int> subTypeTexts(int mainType);

// The text number of a detail code; 0 (an empty cell) past the list.
int detailText(int code);

struct Row
{
    QString time;
    int code = 0;
    QString details; // the lines, each ended by "\n"
};
// The rows of an answer: as many as its count says and its length holds.
QVector<Row> rows(const QByteArray& answer, bool camera, const std::function<QString(int)>& text);
int entryCount(const QByteArray& answer);

// The report file's name in its folder, and one of its lines.
QString reportName(bool qj, const QDateTime& now);
QString reportLine(int number, const QString& time, const QString& typeText);

} // namespace DevLogRules
