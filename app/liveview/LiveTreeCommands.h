// The commands of the live-view page's tree menu on its current device or
// group: open every channel of an online device (the layout fitted to its
// channel count), close them, the device's remote configuration, two-way
// talk, the alarm subscription, and setting the clocks of a group's devices
// on a worker. A device that must change its factory password first runs
// that change instead of opening, configuring or subscribing.
//
// GUI thread only.
#pragma once

#include <QObject>

#include <functional>

class DeviceClockSetter;
class LivePageBar;
class LiveTalk;
class QWidget;
class TQDevice;
class TQGroup;
class TQGroupDevice;
class TQVideoScreen;

class LiveTreeCommands : public QObject
{
public:
    // What the commands need of their page: the tree's current device and
    // group (null for another kind of item), a layout fitted to a channel
    // count, and the window the configuration dialog opens over.
    struct Page
    {
        std::function<TQGroupDevice*()> currentDevice;
        std::function<TQGroup*()> currentGroup;
        std::function<void(int channels)> fitLayout;
        QWidget* window = nullptr;
    };

    LiveTreeCommands(Page page, TQVideoScreen* wall, LivePageBar* bar, LiveTalk* talk, DeviceClockSetter* clockSetter,
                     QObject* parent = nullptr);

    void openAll();
    void closeAll();
    void remoteConfig();
    // On or off by whether the device holds a talk.
    void toggleTalk();
    void subscribeAlarm(bool on);
    void setGroupClocks();

private:
    // The current device while it is online; null otherwise.
    TQDevice* onlineCurrentDevice() const;
    // False when the device must change its factory password first, whose
    // change then runs.
    static bool passwordGate(TQDevice* device);

    const Page m_page;
    TQVideoScreen* m_wall;
    LivePageBar* m_bar;
    LiveTalk* m_talk;
    DeviceClockSetter* m_clockSetter;
};
