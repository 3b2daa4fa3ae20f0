// The Qt view layer of the play SDK: play instances draw into the QWidget
// given to TQPlaySetPlayWnd (pass the QWidget*, never its winId()).
//
// Each view gets a child QOpenGLWidget that fills it, lets mouse events pass
// to it and draws the decoded pictures, the overlay draw callback (with a
// compatibility-profile context: immediate-mode GL works there) and the
// on-screen texts. The host widget needs no painting of its own.
//
// Set Qt::AA_ShareOpenGLContexts before the QApplication is constructed:
//     QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
//     QApplication app(argc, argv);
//     TQPlayQtViewInstall();
// Without it, moving a tile's widget to another top-level window loses its
// GL resources.
#pragma once

// Makes the play SDK draw into Qt widgets from now on. Call on the GUI thread
// after the QApplication exists, before the first view is attached.
void TQPlayQtViewInstall();
