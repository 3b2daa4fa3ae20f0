/*
 * Plugs the local file features into the application: the file-management page into the page
 * catalog, and the viewers and the toast link into their seams. install only registers; pages and
 * viewers are built later, when the callbacks are called.
 */
#include "LocalFilesServices.h"

#include "Widget_FileManagement.h"
#include "Widget_Menu_OpenPicture.h"
#include "Widget_Menu_OpenVideo.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <ShellRecorders.h>
#include <TQSeam.h>
#include <Window_Main.h>

#include <QPointer>

namespace {

// Each call makes a new viewer and keeps no pointer to it, so its lifetime is the caller's
// concern.
class LocalFileViewers : public ShellDialogs
{
public:
    bool offersPictureViewer() const override { return true; }
    Widget_DialogBase* makePictureViewer() override { return new Widget_Menu_OpenPicture(nullptr, nullptr); }
    bool offersVideoPlayer() const override { return true; }
    Widget_DialogBase* makeVideoPlayer() override { return new Widget_Menu_OpenVideo(nullptr, nullptr); }
};

// A recording toast, clicked, opens its file in the one player.
class LocalFilesStart : public ShellRecorders
{
public:
    void mainWindowStarting(QWidget*) override
    {
        // Once for the toast service, however many main windows start.
        static QPointer<Model_MsgHelper> connected;
        Model_MsgHelper* toasts = Msg();
        if (!toasts || connected == toasts)
            return;
        // The QPointer turns null if this toast service is destroyed, so a later one is connected
        // afresh. The connection itself ends with the service, which is also its context object.
        connected = toasts;
        QObject::connect(toasts, &Model_MsgHelper::openVideoRequest, toasts, &Window_Main::openVideo);
    }
};

} // namespace

namespace LocalFilesServices {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("file");
    entry.viewType = 7;
    // A callable rather than a string, so the text is looked up when the title is asked for.
    entry.title = [] { return LoadStringFromID(1312); };
    entry.icon = QStringLiteral("filemanagement");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_FileManagement(mainWindow); };
    PageCatalog::add(entry);

    // The seams are handed plain addresses, so both parts are static and outlive this call.
    static LocalFileViewers viewers;
    TQSeam<ShellDialogs>::add(&viewers);
    static LocalFilesStart start;
    TQSeam<ShellRecorders>::add(&start);
}

} // namespace LocalFilesServices
