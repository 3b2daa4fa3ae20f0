/*
 * Registers the live-view page with the page catalogue and adds one object to the DevLiveViews
 * seam, which serves the walls through LiveWallViews and the pages' sound buttons itself.
 */
#include "LiveViewPages.h"

#include "LiveWallViews.h"
#include "Widget_MainView.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>
#include <TQSeam.h>
#include <Window_Base.h>

namespace {

// The live walls, and the sound buttons of every live-view page.
class LiveViewHubViews : public LiveWallViews
{
public:
    void syncSoundButtons() override
    {
        // The register may hold pages of other kinds; the cast passes over them.
        for (QWidget* page : Window_Base::pageRegister()) {
            if (auto* live = qobject_cast<Widget_MainView*>(page))
                live->syncMainViewSoundBtn();
        }
    }
};

} // namespace

namespace LiveViewPages {

void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("mainview");
    entry.viewType = 1;
    entry.title = [] { return LoadStringFromID(1305); };
    entry.icon = QStringLiteral("mainview");
    entry.instanceLimit = 4;
    entry.closeQuestion = 1190;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_MainView(mainWindow); };
    PageCatalog::add(entry);

    // Static because the seam is given its address, which must stay valid after install() returns.
    static LiveViewHubViews hubViews;
    TQSeam<DevLiveViews>::add(&hubViews);
}

} // namespace LiveViewPages
