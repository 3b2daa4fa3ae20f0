// Opens URLs and files with the desktop's handlers. A seam with one part
// (TQSeam<UrlOpener>::one()): the program adds the desktop's opener
// (DesktopUrlOpener) at start-up; without it nothing is opened, so tests
// observe what would be opened instead of starting programs.
#pragma once

#include <QUrl>

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Whether a handler took the URL.
    virtual bool openUrl(const QUrl& url) { return false; }
};
