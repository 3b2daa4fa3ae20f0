// Choice of the record-file class by the file name's suffix, the one rule for
// every creator (recording, download, local play, conversion).
#pragma once

class CBaseRecordFile;

enum class TQRecordFileKind { None, Private, Avi, Mp4 };

// The text after the last '.': "avi..." AVI, "mp4..." MP4 (case-sensitive,
// three characters), anything else the private format; None without a '.'.
TQRecordFileKind TQRecordFileKindForPath(const char* path);

// A new, unopened record file of the class the path's suffix names; null for
// a path without '.'. The caller owns it.
CBaseRecordFile* TQCreateRecordFile(const char* path);
