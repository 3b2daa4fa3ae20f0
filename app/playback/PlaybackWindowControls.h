// The controls of a remote playback window: its tool buttons on the control
// bar (shown while the pointer is over the window), the same operations as
// entries of its context menu, and which of them are enabled. The window
// wires them to its operations.
#pragma once

#include "PlaybackModes.h"

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QString;
class QToolButton;
class QWidget;
class Widget_Video_Controlbar;

class PlaybackWindowControls : public QObject
{
public:
    enum Control { Play, Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound, Download, ControlCount };

    // The bar, the buttons' actions and the menu belong to `window`.
    explicit PlaybackWindowControls(QWidget* window);

    QToolButton* button(Control c) const { return m_buttons[c]; }
    QAction* action(Control c) const { return m_actions[c]; }
    // By object name: "play", "pause", "stop", "fast", "slow", "single",
    // "zoom", "capture", "record", "sound", "download"; null for others.
    QToolButton* button(const QString& name) const;
    QAction* fullScreenAction() const { return m_fullScreen; }
    Widget_Video_Controlbar* bar() const { return m_bar; }

    // Enables the controls for the play: what the mode allows, download and
    // (when stopped) play only while the bar is on.
    void apply(int mode, bool synchronised, bool barOn);
    // Opens the menu at `at` with its texts for the state now.
    void popupMenu(const QPoint& at, bool fullScreen, bool recording, bool soundOn);

private:
    void setEnabled(Control c, bool on);

    QToolButton* m_buttons[ControlCount] = {};
    QAction* m_actions[ControlCount] = {};
    QAction* m_fullScreen = nullptr;
    QMenu* m_menu = nullptr;
    Widget_Video_Controlbar* m_bar = nullptr;
};
