// The Qt view layer of the play SDK: play instances draw into the QWidget
// given to TQPlaySetPlayWnd (pass the QWidget*, never its winId()).
//
// Each view gets a child that fills it and lets mouse events pass to it;
// the pictures, the overlay draw callback (with a compatibility-profile
// context: immediate-mode GL works there) and the on-screen texts of every
// view in a window are drawn by one OpenGL surface over that window. The
// host widget needs no painting of its own; its grab() shows the picture.
//
// Set Qt::AA_ShareOpenGLContexts before the QApplication is constructed:
//     QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
//     QApplication app(argc, argv);
//     TQPlayQtViewInstall();
// Without it, moving a tile's widget to another top-level window loses its
// GL resources.
#pragma once

class QWidget;

// Makes the play SDK draw into Qt widgets from now on. Call on the GUI thread
// after the QApplication exists, before the first view is attached.
void TQPlayQtViewInstall();

// How many pictures the view in host has drawn on screen (0 without a view);
// for measuring a wall's pace. GUI thread.
unsigned long long TQPlayQtViewPicturesShown(const QWidget* host);
