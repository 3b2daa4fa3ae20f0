// The size and free space of the file system that holds a path. Local
// recording and the save paths measure through this interface so that tests
// can hand in volumes of any size.
#pragma once

#include <QString>

class TQDiskSpace
{
public:
    struct Space
    {
        quint64 totalMB = 0;
        quint64 freeMB = 0; // free to ordinary users
    };

    virtual ~TQDiskSpace() = default;

    // False when the file system cannot be asked (the path does not exist,
    // or its disk went away); space is then untouched.
    virtual bool measure(const QString& path, Space& space) const;

    // The one that asks the operating system.
    static const TQDiskSpace* system();
};
