// The window layout the client keeps between runs: every window with its
// size and place, its pages in their order with the current one and each
// page's own state, and the devices whose alarms are subscribed. Written at
// the close, read back when the main window is built; on the first start
// only the control panel shows, centred at 1024 x 768, and every device's
// alarms are subscribed.
#pragma once

class MainWindowPages;
class Window_Main;

class MainWindowLayout
{
public:
    MainWindowLayout(Window_Main& window, MainWindowPages& pages) : m_window(window), m_pages(pages) {}

    // Rebuilds the saved windows and pages, a live view started where the
    // settings ask for it.
    void restore();
    // Writes every window and page, with the alarm subscriptions; hides
    // every window that holds a page.
    void save();
    // Whether the layout read held a live view.
    bool liveViewRestored() const { return m_liveViewRestored; }

private:
    void restoreAlarmSubscriptions(bool firstStart);

    Window_Main& m_window;
    MainWindowPages& m_pages;
    bool m_liveViewRestored = false;
};
