/*
 * Hooks the remote playback page into the program. install() adds a catalog entry whose create
 * function builds the page, and one object to each of two seams. Calls that arrive through those
 * seams go to eachPage, which looks up the open pages at that moment, so no page pointer is kept
 * here.
 */
#include "PlaybackPages.h"

#include "Widget_Playback.h"

#include <CXmlLanguage.h>
#include <DevPlaybackViews.h>
#include <LiveEdition.h>
#include <LiveViewPeers.h>
#include <PageCatalog.h>
#include <TQSeam.h>
#include <Window_Base.h>

namespace
{
// The register can hold other kinds of page; qobject_cast gives null for them and they are
// skipped.
template <class F>
void eachPage(F f)
{
    for (QWidget* page : Window_Base::pageRegister())
        if (auto* playback = qobject_cast<Widget_Playback*>(page))
            f(*playback);
}

// What the device message hub asks of the open playback pages.
class PlaybackHubViews : public DevPlaybackViews
{
public:
    void removeFromPlayback(TQGroupChannel* channel) override
    {
        eachPage([channel](Widget_Playback& p) { p.deletePlaybackChannel(channel); });
    }
    void stopAllPlayback() override
    {
        eachPage([](Widget_Playback& p) { p.stopAllPlayback(); });
    }
    void stopDownloads() override
    {
        eachPage([](Widget_Playback& p) { p.stopDownloads(); });
    }
};

// The live view stops remote playback before it opens (one edition).
class PlaybackLivePeer : public LiveViewPeers
{
public:
    void stopPlayback() override
    {
        eachPage([](Widget_Playback& p) {
            if (p.isPlaying())
                p.stopAllPlayback();
        });
    }
};
} // namespace

namespace PlaybackPages
{
void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("playback");
    entry.viewType = 2;
    // A function, not a finished text, so the title is looked up each time it is called.
    entry.title = [] { return LoadStringFromID(LiveEdition::shared() ? 1307 : 1306); };
    entry.icon = QStringLiteral("playback");
    entry.instanceLimit = 1;
    entry.closeQuestion = 1191;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_Playback(mainWindow); };
    PageCatalog::add(entry);

    // Static because the seam is given its address: the object must outlive install().
    static PlaybackHubViews hubViews;
    TQSeam<DevPlaybackViews>::add(&hubViews);
    static PlaybackLivePeer livePeer;
    TQSeam<LiveViewPeers>::add(&livePeer);
}
} // namespace PlaybackPages
