// The file suffixes the program writes and lists (lower case, without dot).
// The local-file search builds on these; the toasts check paths against them.
#pragma once

#include <QString>
#include <QStringList>

namespace FileSuffixes {

// Snapshots: "jpg", "png", "bmp", "tiff".
QStringList captureSuffixs();
// Record files: "avi" in edition FOSKEL, else "rf"; "avi" again in MUDREK;
// then "264" and "mp4".
QStringList recordSuffixs();
// Exported files: "txt", "xml".
QStringList fileSuffixs();
// The thumbnail of a record file: its path up to and including the last "."
// followed by "png".
QString recordSnapName(const QString& recordPath);

} // namespace FileSuffixes
