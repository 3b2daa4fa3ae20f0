#include "LiveViewPages.h"

#include "LiveWallViews.h"
#include "TQVideoScreen.h"
#include "Widget_MainView.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>
#include <Window_Base.h>
#include <WindowStatus.h>

namespace {

Widget_MainView* livePage(QWidget* page)
{
    return qobject_cast<Widget_MainView*>(page);
}

// The live walls, and the sound buttons of every live-view page.
class LiveViewHubViews : public LiveWallViews
{
public:
    void syncSoundButtons() override
    {
        for (QWidget* page : Window_Base::pageRegister()) {
            if (Widget_MainView* live = livePage(page))
                live->syncMainViewSoundBtn();
        }
    }
};

} // namespace

namespace LiveViewPages {

void install()
{
    PageKind kind;
    kind.objectName = QStringLiteral("mainview");
    kind.viewType = 1;
    kind.title = [] { return LoadStringFromID(1305); };
    kind.icon = QStringLiteral("mainview");
    kind.instanceLimit = 4;
    kind.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_MainView(mainWindow); };
    kind.setHost = [](QWidget* page, QWidget* host) {
        if (Widget_MainView* live = livePage(page))
            live->setParent1(host);
    };
    kind.host = [](QWidget* page) -> QWidget* {
        Widget_MainView* live = livePage(page);
        return live ? live->getParent1() : nullptr;
    };
    kind.isBusy = [](QWidget* page) {
        Widget_MainView* live = livePage(page);
        return live && live->isPreviewing();
    };
    kind.stopBusy = [](QWidget* page) {
        if (Widget_MainView* live = livePage(page))
            live->stopAllPreview();
    };
    kind.closeQuestion = 1190;
    kind.becameCurrent = [](QWidget* page) {
        if (Widget_MainView* live = livePage(page))
            live->restorePreview();
    };
    kind.saveStatus = [](QWidget* page, ViewStatus& status) {
        Widget_MainView* live = livePage(page);
        if (!live)
            return;
        MainViewStatus wall;
        live->getLastStatus(wall);
        status.mainview_status = {wall};
    };
    kind.restoreStatus = [](QWidget* page, const ViewStatus& status) {
        Widget_MainView* live = livePage(page);
        if (!live)
            return;
        for (const MainViewStatus& wall : status.mainview_status)
            live->restoreLastStatus(wall);
    };
    kind.autoStart = [](QWidget* page) {
        if (Widget_MainView* live = livePage(page))
            live->videoScreen()->openAllPreview();
    };
    PageCatalog::add(kind);
    PageCatalog::services().hubViews = [] { return std::make_unique<LiveViewHubViews>(); };
}

} // namespace LiveViewPages
