// Whether the settings file found at start-up can be read whole, before the
// settings object reads it: a file cut short reads as far as it goes and
// the rest as defaults, and the next write would store those defaults over
// what was lost. The program writes every line with its line feed, so a
// last line without one was cut. A missing file is fine: the first start
// makes it.
#pragma once

#include <QString>

namespace SettingsFileCheck {

enum Problem {
    None,
    Unreadable, // cannot be opened
    Empty,      // no byte, or nothing but blanks
    CutShort,   // the last line has no line feed
    Garbled,    // zero bytes, or the INI reader refuses it
};

Problem check(const QString& path);

// What the operator is told, in English: it is said before a language file
// can be chosen, which the settings name.
QString noticeFor(const QString& path, Problem problem);

} // namespace SettingsFileCheck
