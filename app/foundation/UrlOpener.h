// Opens URLs and files with the desktop's handlers. Behind an interface so
// tests observe what would be opened instead of starting programs.
#pragma once

#include <QUrl>

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;

    // The opener in use: the desktop's, unless a test installed its own.
    static UrlOpener* current();
    // Installs an opener (not owned); nullptr returns to the desktop's.
    static void setCurrent(UrlOpener* opener);
};
