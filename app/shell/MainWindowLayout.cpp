/*
 * Turns the layout records into live windows at the start and the live windows back into records
 * at the close. restore() treats an empty record list as a first start; otherwise each record gets
 * a window, then its geometry, then its pages, which MainWindowPages rebuilds. save() works from
 * the page register and derives the windows from the pages it finds there. The alarm subscriptions
 * travel beside the records, as a list of device ids in the settings.
 */
#include "MainWindowLayout.h"

#include "MainWindowPages.h"
#include "PageCatalog.h"
#include "TabBar.h"
#include "Widget_ControlPanel.h"
#include "Widget_TabWidget.h"
#include "WindowLayoutRules.h"
#include "Window_Main.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQGroup.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <Widget_Status.h>
#include <WindowStatus.h>

#include <QScreen>
#include <QVariant>

namespace {

// Without a groups model the list is empty, so callers can loop over it with no null check.
QList<TQGroup*> allGroups()
{
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    return groups ? groups->toList() : QList<TQGroup*>();
}

} // namespace

void MainWindowLayout::restoreAlarmSubscriptions(bool firstStart)
{
    if (firstStart) {
        for (TQGroup* group : allGroups())
            for (TQGroupDevice* device : *group->toList())
                device->subScribeAlarm(true);
        return;
    }
    const QList<QVariant> ids = Model_ServiceLocator::getSettings()->alarmSubscribedDevices.value();
    for (const QVariant& id : ids) {
        // An id that matches no device in the groups has no effect.
        const qint64 wanted = id.toLongLong();
        for (TQGroup* group : allGroups()) {
            for (TQGroupDevice* device : *group->toList()) {
                if (device->ID == wanted) {
                    device->subScribeAlarm(true);
                    // Leaves this group's devices only; the search goes on, so a device with the
                    // same id in another group is subscribed too.
                    break;
                }
            }
        }
    }
}

void MainWindowLayout::restore()
{
    QList<WindowStatus> windows;
    // With no config path the read is skipped and the list stays empty, which leads into the
    // first-start branch.
    if (!GlobalArg::statusConfigPath()->isEmpty())
        windows = Widget_Status().readWidgetsStatus();
    if (windows.isEmpty()) {
        // First start: the control panel alone, centred at 1024 x 768.
        m_window.addTab(m_window.controlPanel(), QIcon(Model_IconProvider::GetByName("controlpanel")),
                        LoadStringFromID(1319));
        if (QScreen* screen = m_window.screen()) {
            const QSize desktop = screen->size();
            // On a 1920 x 1080 screen this gives 448 and 156. A screen 720 high would give -24,
            // which is held at 0 so the window's top edge stays on the screen.
            m_window.move((desktop.width() - 1024) / 2, qMax(0, (desktop.height() - 768) / 2));
        }
        m_window.show1024768Response();
        restoreAlarmSubscriptions(true);
        return;
    }
    restoreAlarmSubscriptions(false);
    const bool autoLive = Model_ServiceLocator::getSettings()->autoLive.value();

    for (WindowStatus& saved : windows) {
        // Sorted first, because the loops below use positions in this list to pick the current
        // page and to add the pages in tab order.
        WindowLayoutRules::sortByOrder(saved.view_status);
        Window_Base* window = &m_window;
        if (!saved.isMainWindow) {
            window = new Window_Base(nullptr);
            window->setSubWindowFlag();
        }
        // save() stores the normal geometry, so a full-screen window gets its ordinary rectangle
        // here before the switch enlarges it.
        window->setGeometry(saved.windowGeometry);
        switch (WindowLayoutRules::sizeFor(saved.windowGeometry, saved.isFullScreen)) {
        case WindowLayoutRules::Size::FullScreen: window->showFullScreenResponse(); break;
        case WindowLayoutRules::Size::Large1280x1024: window->show12801024Response(); break;
        case WindowLayoutRules::Size::Normal1024x768: window->show1024768Response(); break;
        }
        window->show();

        // Stays 0 when no page is marked current; when several are, the last one wins.
        int current = 0;
        for (int i = 0; i < saved.view_status.size(); ++i) {
            if (saved.view_status.at(i).isCurView)
                current = i;
            if (saved.view_status.at(i).viewType == 1)
                m_liveViewRestored = true;
        }
        // The flag is a member and is not reset between windows, so it covers this window and the
        // ones before it.
        if (!m_liveViewRestored && autoLive)
            m_window.mainviewResponse();

        for (const ViewStatus& view : saved.view_status) {
            // Type 0 has to be handled here, since MainWindowPages::restore() turns it down.
            if (view.viewType == 0)
                m_window.controlpanelResponse();
            else
                m_pages.restore(view, window, saved.maxTabIndex);
            // Repeated after each page, so the last call runs with all the saved pages in place.
            window->tabBar()->setCurrentIndex(current);
        }

        if (autoLive) {
            // Goes over the whole register, not just this window's pages, so autoStart() can reach
            // the same page once for each window record.
            for (QWidget* page : Window_Base::pageRegister()) {
                if (page->objectName() == QLatin1String("mainview"))
                    PageCatalog::autoStart(page);
            }
        }
    }
}

void MainWindowLayout::save()
{
    QList<QVariant> subscribed;
    for (TQGroup* group : allGroups()) {
        for (TQGroupDevice* device : *group->toList()) {
            if (device->m_alarmSubscribed)
                subscribed.append(QVariant(qlonglong(device->ID)));
        }
    }
    Model_ServiceLocator::getSettings()->alarmSubscribedDevices.setValue(subscribed);

    // The control panel is saved like a page.
    Window_Base::registerPage(m_window.controlPanel());
    // Taken after the control panel has joined. Both passes below use this one list, so the second
    // finds a window for each page.
    const QList<QWidget*> pages = Window_Base::pageRegister();

    QList<QWidget*> windows;
    QList<WindowStatus> records;
    // First pass: one record per distinct window, kept at the same index in windows and records.
    for (QWidget* page : pages) {
        QWidget* window = page->window();
        if (windows.contains(window))
            continue;
        auto* base = qobject_cast<Window_Base*>(window);
        WindowStatus record;
        record.windowGeometry = window->normalGeometry();
        record.isFullScreen = window->isFullScreen() || (base && base->isMaximized());
        record.isCurWindow = window->isActiveWindow();
        record.isMainWindow = !(base && base->isSubWindow());
        // Three tabs give 2; at the next start a page of order 3 then goes to the overflow menu.
        record.maxTabIndex = base ? base->tabBar()->count() - 1 : 0;
        windows.append(window);
        records.append(record);
        // Hidden only once its state has been read, as a hidden window no longer counts as the
        // active one.
        window->hide();
    }
    for (QWidget* page : pages) {
        const int w = windows.indexOf(page->window());
        auto* base = qobject_cast<Window_Base*>(windows.at(w));
        ViewStatus view;
        if (base) {
            // The current tab is compared as a page, not as an index, because the order below
            // comes from the tab widget rather than the tab bar.
            view.isCurView = base->tabBar()->pageAt(base->tabBar()->currentIndex()) == page;
            view.order = base->tabWidget()->indexOf(page);
        }
        view.viewType = MainWindowPages::viewTypeOf(page);
        PageCatalog::saveStatus(page, view);
        records[w].view_status.append(view);
    }
    Widget_Status().saveWidgetsStatus(records);
}
