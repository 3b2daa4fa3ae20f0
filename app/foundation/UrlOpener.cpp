/*
 * Keeps one process-wide opener: current() returns the one last given to setCurrent(), or a
 * function-local DesktopUrlOpener while that is null.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener* s_current = nullptr;

} // namespace

UrlOpener* UrlOpener::current()
{
    static DesktopUrlOpener desktop;
    return s_current ? s_current : &desktop;
}

void UrlOpener::setCurrent(UrlOpener* opener)
{
    s_current = opener;
}
