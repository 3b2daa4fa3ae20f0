// The sound of the remote playback page: its sound button shows and switches
// the selected window's sound, or every window's at once, and the page opens
// or closes all channels' sounds together where several may play at once.
#pragma once

#include <QVector>

class QToolButton;
class TqIndexObject;
class Widget_Playback_Video;

class PlaybackPageSound
{
public:
    // `windows` is the page's list of windows, read at each call; `selection`
    // names the selected one.
    PlaybackPageSound(QToolButton* button, const QVector<Widget_Playback_Video*>& windows,
                      const TqIndexObject* selection);

    // Every window's sound on (each window selected in turn), or all off.
    void toggleAll();
    // Only where several sounds may play at once.
    void openAll();
    void closeAll();
    // The button shows the selected window's sound, enabled while it plays.
    void showSelected();
    // The button shows no sound.
    void showOff();

private:
    QToolButton* m_button;
    const QVector<Widget_Playback_Video*>& m_windows;
    const TqIndexObject* m_selection;
    bool m_allOn = false;
};
