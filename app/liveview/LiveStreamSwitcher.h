// The live-view page's stream choice: the stream a channel opens on, for a
// channel, every channel of a device, of a group or of every group, stored
// with the channel and applied to a tile that shows it; and the page's
// stream-mode button, which moves the selected cell between the main
// stream and its reduced one. The decisions are StreamSwitchRule's.
#pragma once

#include "StreamSwitchRule.h"

#include <QObject>

#include <functional>

class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQVideoScreen;

class LiveStreamSwitcher : public QObject
{
    Q_OBJECT
public:
    // What the switcher needs of its page: the tree's current item of each
    // kind (null for another kind) and the resource load.
    struct Page
    {
        std::function<TQGroupChannel*()> currentChannel;
        std::function<TQGroupDevice*()> currentDevice;
        std::function<TQGroup*()> currentGroup;
        std::function<int()> loadPercent;
    };

    LiveStreamSwitcher(TQVideoScreen* wall, Page page, QObject* parent = nullptr);

    // The stream the stream-mode button stands at.
    int streamMode() const { return m_streamMode; }
    void setStreamMode(int stream) { m_streamMode = stream; }

    // A null argument means the tree's current item.
    void switchStream(TQGroupChannel* channel, int stream);
    void mainStreamAll1(TQGroupDevice* device);
    void subStreamAll1(TQGroupDevice* device);
    void mobileStreamAll1(TQGroupDevice* device);
    void mainStreamAll();
    void subStreamAll();
    // Every channel of every group on its device's reduced stream.
    void SwitchStreamToSD();
    void doSwitchAllStreamMode();

signals:
    // The stream-mode button shows the icon.
    void modeIconChanged(const char* icon);

private:
    TQVideoScreen* m_wall;
    const Page m_page;
    int m_streamMode = StreamSwitchRule::Sub;
};
