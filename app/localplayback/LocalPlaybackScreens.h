// Which windows the local playback page's grid shows: the layout chosen in
// the layout menu (1 to 32 cells), the screen of windows shown (from the
// first shown, stepped a screen at a time by the screen entries), and one
// window alone after a double click, and back to the layout before.
#pragma once

#include <QList>
#include <QVector>

class QGridLayout;
class TQVideoScreenLayout;
class Widget_local_Playback_Video;

class LocalPlaybackScreens
{
public:
    // `windows` is the page's list of windows, read at each call; a window's
    // place in it is its place in the grid's order. Shows the layout at
    // `layoutIndex` from the first window.
    LocalPlaybackScreens(QGridLayout* grid, const QVector<Widget_local_Playback_Video*>& windows, int layoutIndex);

    int cells() const;
    int firstShown() const { return m_firstShown; }
    // The windows the grid shows, by their numbers, in order.
    QList<int> shownWindows() const;

    // A layout of the menu from the first window; the one chosen last
    // changes nothing.
    void chooseLayout(int index);
    // The window at `index` alone, or back to the layout before with the
    // screen that holds it; false for a window that does not exist.
    bool aloneOrBack(int index);
    // The window at `index` alone, or back to the layout before from the
    // first window (the video area's double click).
    void aloneOrBackToFirst(int index);
    // The next or the previous screen of the windows up to the last one
    // with a channel, round the end.
    void nextScreen();
    void previousScreen();
    // Shows the screen that holds the window at `index`.
    void bringIntoView(int index);
    // Lays the windows out again (after two swapped places).
    void reshow();

private:
    // Places the windows from `first` into the current layout (or the one
    // at `layoutIndex` when there is none).
    void restore(int layoutIndex, int first);
    // One past the last window with a channel.
    int boundWindows() const;

    QGridLayout* m_grid;
    const QVector<Widget_local_Playback_Video*>& m_windows;
    TQVideoScreenLayout* m_current = nullptr;
    TQVideoScreenLayout* m_previous = nullptr;
    TQVideoScreenLayout* m_one = nullptr;
    int m_menuIndex = -1;
    int m_firstShown = 0;
};
