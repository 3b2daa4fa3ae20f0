// Which rows the device information page shows, and how it writes the two
// values that are not plain text. Pure functions of the edition, language
// and login-reply facts, so that a table tests them without a window.
#pragma once

#include <QSet>
#include <QString>

namespace DeviceInfoRows {

constexpr int RowCount = 15;

struct Input
{
    bool tivok = false;
    bool qelu = false;
    bool simplifiedChinese = false; // the program's language is Simplified Chinese
    quint32 capability = 0;         // login reply word at 228
    int variant = 0;                // login reply byte 234
};

// The rows (1 to 15) taken away when the page is set up; they never come back.
QSet<int> removed(const Input& in);

// Row 1: the device number, six digits with leading zeros ("-00005" below zero).
QString deviceNumber(qint32 value);

// Row 15 shows its text only when it is 1 to 38 characters of ASCII
// letters, digits and hyphens; any other text takes the row away for good.
bool row15Passes(const QString& text);

} // namespace DeviceInfoRows
