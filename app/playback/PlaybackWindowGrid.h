// Which of the remote playback page's windows its grid shows: one, four,
// nine or sixteen by the layout buttons and by a day search's channel count,
// one window alone after a double click and back to the grid before. Asking
// for one window while one shows steps to the next. The ruler searches the
// windows shown.
#pragma once

#include <QVector>

class QWidget;
class TqIndexObject;
class Widget_Playback_TimeCtrl;
class Widget_Playback_Video;
class Widget_Playback_Videos;

class PlaybackWindowGrid
{
public:
    // `windows` is the page's list of windows, read at each call, and
    // `selection` names the selected one; windows taken out of the grid go
    // to `keeper`.
    PlaybackWindowGrid(Widget_Playback_Videos* container, const QVector<Widget_Playback_Video*>& windows,
                       const TqIndexObject* selection, Widget_Playback_TimeCtrl* ruler, QWidget* keeper);

    // The layout shown, by the live view's codes: 0 one window, 1 four, 4
    // nine, 10 sixteen.
    int layout() const { return m_layout; }
    // The selected window's place in the page's list; -1 for none.
    int selectedIndex() const;

    // Shows the layout `code`.
    void show(int code);
    // A double-click on a window: one window alone, or back.
    void doubleClicked();

private:
    Widget_Playback_Videos* m_container;
    const QVector<Widget_Playback_Video*>& m_windows;
    const TqIndexObject* m_selection;
    Widget_Playback_TimeCtrl* m_ruler;
    QWidget* m_keeper;
    int m_layout = 0;
    int m_rememberedLayout = -1;
    int m_singleWindow = -1;
};
