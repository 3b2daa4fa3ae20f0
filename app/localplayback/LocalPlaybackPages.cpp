/*
 * Describes the page to the shell's catalogue and passes a channel's removal on to the open
 * playback pages. The pages are looked up in the window register at each call, so none has to sign
 * on or off here.
 */
#include "LocalPlaybackPages.h"
#include "widget_local_playback.h"

#include <CXmlLanguage.h>
#include <DevPlaybackViews.h>
#include <PageCatalog.h>
#include <TQSeam.h>
#include <Window_Base.h>

namespace
{
// Pages of other kinds fail the cast and are skipped.
template <class F>
void eachPage(F f)
{
    for (QWidget* page : Window_Base::pageRegister())
        if (auto* local = qobject_cast<widget_local_playback*>(page))
            f(*local);
}

class LocalPlaybackHubViews : public DevPlaybackViews
{
public:
    void removeFromPlayback(TQGroupChannel* channel) override
    {
        eachPage([channel](widget_local_playback& p) { p.deletePlaybackChannel(channel); });
    }
};
} // namespace

namespace LocalPlaybackPages
{
void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("localplayback");
    entry.viewType = 9;
    // A function, so the text is loaded when the title is asked for, not at registration.
    entry.title = [] { return LoadStringFromID(1314); };
    entry.icon = QStringLiteral("local_playback");
    entry.instanceLimit = 1;
    entry.closeQuestion = 1192;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new widget_local_playback(mainWindow); };
    PageCatalog::add(entry);

    // Static because the seam is given its address, which has to stay valid after install()
    // returns.
    static LocalPlaybackHubViews hubViews;
    TQSeam<DevPlaybackViews>::add(&hubViews);
}
} // namespace LocalPlaybackPages
