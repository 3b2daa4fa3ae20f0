// The Qt view layer of the play SDK: play instances draw into the QWidget
// given to TQPlaySetPlayWnd (pass the QWidget*, never its winId()).
//
// Each view gets a child that fills it and lets mouse events pass to it;
// the pictures, the overlay draw callback (with a compatibility-profile
// context: immediate-mode GL works there) and the on-screen texts of every
// view in a window are drawn by one OpenGL surface over that window. The
// host widget needs no painting of its own; its grab() shows the picture.
//
// Prepare the application before it is constructed:
//     TQPlayQtViewPrepareApplication();
//     QApplication app(argc, argv);
//     TQPlayQtViewInstall();
#pragma once

class QWidget;

// Settings that must be made before the QApplication exists. On X11 the
// window image stays in the process's own memory instead of shared memory
// segments: a window that shows its video through OpenGL gains nothing from
// them, and Qt fills a whole fresh segment at every flush, thousands of page
// faults per paint of a large wall. A QT_XCB_NO_MITSHM already set in the
// environment is kept. OpenGL contexts are not shared between windows: each
// window's surface keeps its own textures, uploads a view's pictures anew
// when the view comes to it and starts again with a new context when it is
// moved; a shared context would be made with the application, loading the
// OpenGL driver before any window shows.
void TQPlayQtViewPrepareApplication();

// Makes the play SDK draw into Qt widgets from now on. Call on the GUI thread
// after the QApplication exists, before the first view is attached.
void TQPlayQtViewInstall();

// How many pictures have been drawn on screen in host (0 before its first
// view), over every stream shown in it; for measuring a wall's pace. GUI
// thread.
unsigned long long TQPlayQtViewPicturesShown(const QWidget* host);

// How many passes the video surface of window (a top-level widget) has
// drawn, 0 before its first view; for measuring what a wall draws with
// nothing new. GUI thread.
unsigned long long TQPlayQtViewSurfacePasses(const QWidget* window);

// From a view's overlay draw callback, with the context the callback was
// given: count ends of one-pixel line segments, two a segment, x and y of
// each in the callback's own coordinates and its RGBA colour, drawn with
// the lines every other view of the window hands over, in one draw once
// the last callback of the pass has run, clipped to the view as the
// callback's own drawing is, over whatever the callbacks drew. The arrays
// are copied. On a software rasterizer far cheaper than drawing them in
// the callback, which pays a change of drawing state per view. False when
// no callback of a pass runs in that context: the caller draws them itself.
bool TQPlayQtViewDrawLines(void* context, const float* ends, const unsigned char* colours, int count);
