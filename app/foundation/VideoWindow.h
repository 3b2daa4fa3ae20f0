// Top-level windows that show pictures. The pictures are drawn by one
// OpenGL surface per window, which the window takes at its first picture. A
// window that is already shown when that surface comes is made anew by Qt:
// a new native window, mapped again by the window manager (on top of the
// others, at a place of its own choosing), while whatever held on to the
// old one (an event filter, a wait for its first frame, a window kept in
// front of it) is left with a deleted window. A window made with a surface
// of that kind from the start keeps its native window for its whole life.
#pragma once

class QWidget;

namespace VideoWindow {

// Makes `window`, a top-level widget not yet shown, with the kind of
// surface pictures need. Where the screen offers no OpenGL (an offscreen
// run) there are no pictures either, and a window of that kind could not be
// drawn: nothing changes there.
void prepare(QWidget* window);

} // namespace VideoWindow
