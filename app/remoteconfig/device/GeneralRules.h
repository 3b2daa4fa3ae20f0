// The rules of the date and time page as pure functions: the NTP server
// list by edition, the plausibility of a loaded date and time, the order of
// a DST date rule, the language and option-list texts, and the Persian
// date's text.
#pragma once

#include "Editions.h"

#include <QDate>
#include <QTime>
#include <QVector>

namespace GeneralRules {

constexpr int TimeZones = 34;
constexpr int UserDefinedServer = 255;

// The NTP servers' list: three public hosts, and "User defined" (id 255)
// where the device takes its own; in edition Tivok (without Qelu's flag)
// two public hosts and the edition's own, ids 1 to 3.
struct Ntp
{
    bool tivok = false;
    bool userDefined = false; // the device accepts a user-defined server
};
QVector<QString> serverHosts(const Ntp& n);
// The list index of an id; -1 when no entry has it.
int serverIndex(int id, const Ntp& n);
// The id of a list index.
int serverId(int index, const Ntp& n);

// A loaded date and time the editors take (the year is not checked for the
// DST dates: pass 2000 then).
bool plausible(int year, int month, int day, int hour, int minute, int second);

// The DST date rule starts after it ends (month, day, hour, minute, second;
// the year takes no part).
bool startsAfterEnd(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime);

// The record holds a year as its offset from 2000.
bool yearFits(const QDate& date);

// The text number of the device's language value.
int languageText(int value);

// The texts of the list of text 135, by device class and edition.
QVector<int> list135Texts(int deviceClass, const Editions& e);

// "year/month/day" of the Persian date of a Gregorian date.
QString persianText(const QDate& gregorian);

} // namespace GeneralRules
