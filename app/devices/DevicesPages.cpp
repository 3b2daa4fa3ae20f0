/*
 * install() describes each page in a PageCatalog::Entry whose title and widget come from
 * callbacks, so no page is built until the catalogue asks for it. It then adds two parts to their
 * seams, through which other code reaches the wizard and the virtual device editor without
 * including their widgets.
 */
#include "DevicesPages.h"

#include "DeviceDialogs.h"
#include "VirtualDeviceEditor.h"
#include "Widget_DevInfo.h"
#include "Widget_Device_Add_Virtual.h"
#include "Widget_DeviceManagement.h"
#include "Widget_Wizard.h"
#include "Widget_Wizard_ImportGroup.h"

#include <CXmlLanguage.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <TQSeam.h>

#include <memory>

namespace DevicesPages {

namespace {

// Each makeWizard() call gives a new widget and keeps no pointer to it, so its lifetime is up to
// the caller.
class WizardPart : public ShellDialogs
{
public:
    bool offersWizard() const override { return true; }
    Widget_DialogBase* makeWizard() override { return new Widget_Wizard; }
};

// The import page's virtual device editor: the editor's devices come back
// in the frame's result object.
class VirtualEditorPart : public VirtualDeviceEditor
{
public:
    bool offered() const override { return true; }
    // Leaves result untouched when it answers false, which it does when the frame was not accepted
    // or its result object is of another type.
    bool edit(const QString& title, QList<TQDevice*>& result) override
    {
        QObject* out = nullptr;
        if (DeviceDialogs::run(new Widget_Device_Add_Virtual, title, &out) != ResultAccepted)
            return false;
        // Frees the result object on both returns below; the device pointers are copied out of it
        // first.
        const std::unique_ptr<QObject> holder(out);
        const auto* list = qobject_cast<VirtualDevicesResult*>(out);
        if (!list)
            return false;
        result = list->devices;
        return true;
    }
};

} // namespace

void install()
{
    PageCatalog::Entry entry;
    entry.objectName = QStringLiteral("device");
    entry.viewType = 6;
    // A callback, so the text is looked up when the title is wanted and not once at installation.
    entry.title = [] { return LoadStringFromID(1311); };
    entry.icon = QStringLiteral("device");
    entry.instanceLimit = 1;
    entry.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_DeviceManagement(mainWindow); };
    PageCatalog::add(entry);

    PageCatalog::Entry import;
    import.objectName = QStringLiteral("import");
    import.viewType = 3;
    import.title = [] { return LoadStringFromID(1308); };
    import.icon = QStringLiteral("importgroup");
    import.instanceLimit = 1;
    import.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_Wizard_ImportGroup(mainWindow); };
    PageCatalog::add(import);

    PageCatalog::Entry info;
    info.objectName = QStringLiteral("deviceinfo");
    info.viewType = 12;
    info.title = [] { return QStringLiteral("Device Info"); };
    info.icon = QStringLiteral("DevInfo");
    info.instanceLimit = 1;
    info.create = [](QWidget* mainWindow) -> QWidget* { return new Widget_DevInfo(mainWindow); };
    PageCatalog::add(info);

    // The seams are given the addresses of these parts, so they are static and outlive install().
    static WizardPart wizard;
    TQSeam<ShellDialogs>::add(&wizard);
    static VirtualEditorPart editor;
    TQSeam<VirtualDeviceEditor>::add(&editor);
}

} // namespace DevicesPages
