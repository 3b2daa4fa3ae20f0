/*
 * Picks the record-file class from a path's suffix and creates the object unopened; the result is
 * null for a null or dotless path and also when memory runs out, because nothrow new reports that
 * by null.
 */
#include "RecordFileFactory.h"

#include "TQAVIRecordFile.h"
#include "TQMP4RecordFile.h"
#include "TQPrivateRecordFile.h"

#include <cstring>
#include <new>

TQRecordFileKind TQRecordFileKindForPath(const char* path)
{
    if (!path)
        return TQRecordFileKind::None;
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return TQRecordFileKind::None;
    // Only three characters are compared: "avi2" still means AVI, while "AVI" goes on to the
    // private format.
    if (std::strncmp(dot + 1, "avi", 3) == 0)
        return TQRecordFileKind::Avi;
    if (std::strncmp(dot + 1, "mp4", 3) == 0)
        return TQRecordFileKind::Mp4;
    return TQRecordFileKind::Private;
}

CBaseRecordFile* TQCreateRecordFile(const char* path)
{
    switch (TQRecordFileKindForPath(path)) {
    case TQRecordFileKind::Avi: return new (std::nothrow) CTQAVIRecordFile;
    case TQRecordFileKind::Mp4: return new (std::nothrow) CTQMP4RecordFile;
    case TQRecordFileKind::Private: return new (std::nothrow) CTQPrivateRecordFile;
    case TQRecordFileKind::None: break;
    }
    return nullptr;
}
