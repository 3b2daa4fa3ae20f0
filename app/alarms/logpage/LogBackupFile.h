// The log backup file: the rows of the log page as UTF-8 XML, one "Log" per
// row with its six display texts, read back by View Backup. Older clients
// read and write the same layout, so the bytes written follow it exactly.
#pragma once

#include <TQLogRows.h>

#include <QByteArray>
#include <QString>

#include <optional>

namespace LogBackupFile {

// The whole document for the rows, top row first.
QByteArray write(const TQLogRows& rows);

// The rows of a document: nothing for a document that is not well-formed;
// no rows when the root is not "Logs"; the rows before the first child of
// the root that is not a "Log" otherwise.
std::optional<TQLogRows> read(const QByteArray& document);

// Writes the document to path through a temporary file that replaces the
// old one only once everything is on disk; false when the file cannot be
// made or written (the old one is then left as it was).
bool save(const QString& path, const QByteArray& document);

// The file a backup goes to for the name chosen in the save dialog: the
// suffix is always appended, also to a name that already has it.
QString pathForChoice(const QString& chosen);

} // namespace LogBackupFile
