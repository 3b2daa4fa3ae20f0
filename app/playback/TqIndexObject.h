// The selected playback window, shared by the page and its windows: at most
// one window is selected, and it is the one named here.
#pragma once

class Widget_Playback_Video;

class TqIndexObject
{
public:
    Widget_Playback_Video* m_selected = nullptr;
};

// What a playback window asks of the page that holds it.
class PlaybackWindowHost : public TqIndexObject
{
public:
    virtual ~PlaybackWindowHost() = default;
    virtual void stopAllPlayback() {}
    virtual bool isFullScreen() const { return false; }
    virtual void FullScreen() {}
};
