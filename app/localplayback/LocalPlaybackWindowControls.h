// The controls of a local playback window: its tool buttons on the control
// bar (shown while the pointer is inside), the same operations and the
// page's (full screen, screens before and after, all sounds) as entries of
// its context menu, and which of them are enabled. The window wires them to
// its operations, the page the page's.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class Widget_Video_Controlbar;

// The names of the controls, shared by the window and its controls.
struct LocalPlaybackControlIds
{
    // The entries of the context menu and the bar's buttons, by what they do.
    enum Control { Play, Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound, ControlCount };
    // The menu entries that act on the page.
    enum PageAction { FullScreenAction, PreScreenAction, NextScreenAction, OpenAllSoundAction, CloseAllSoundAction };
};

class LocalPlaybackWindowControls : public QObject, public LocalPlaybackControlIds
{
public:
    // The buttons, the bar, the actions and the menu belong to `window`.
    explicit LocalPlaybackWindowControls(QWidget* window);

    QToolButton* button(Control c) const { return m_buttons[c]; }
    QAction* action(Control c) const { return m_actions[c]; }
    QAction* pageAction(PageAction a) const { return m_pageActions[a]; }
    QMenu* menu() const { return m_menu; }
    Widget_Video_Controlbar* bar() const { return m_bar; }

    // Enables the controls for the play; play, when stopped, only while the
    // channel has files.
    void apply(int mode, bool synchronised, bool hasFiles);
    // Fills the menu's texts for the state now.
    void prepareMenu(bool fullScreen, bool recording, bool soundOpen);

private:
    void setEnabled(Control c, bool on);

    QToolButton* m_buttons[ControlCount] = {};
    QAction* m_actions[ControlCount] = {};
    QAction* m_pageActions[CloseAllSoundAction + 1] = {};
    QMenu* m_menu = nullptr;
    Widget_Video_Controlbar* m_bar = nullptr;
};
