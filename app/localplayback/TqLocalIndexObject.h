// What the windows of one local playback page share: the selected window
// (null when none) and whether the video area is shown full screen. The page
// derives from it and hands itself to every window.
#pragma once

class Widget_local_Playback_Video;

class TqLocalIndexObject
{
public:
    Widget_local_Playback_Video* selectedVideo() const { return m_selectedVideo; }
    bool videosFullScreen() const { return m_videosFullScreen; }

protected:
    ~TqLocalIndexObject() = default;
    bool m_videosFullScreen = false;

private:
    friend class Widget_local_Playback_Video;
    Widget_local_Playback_Video* m_selectedVideo = nullptr;
};
