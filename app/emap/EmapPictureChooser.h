// How the add and modify dialog asks the operator for map pictures. A seam
// with one part (TQSeam<EmapPictureChooser>::one()): its own body runs the
// file dialog in the application's dialog frame; tests add a part that
// answers with their files.
#pragma once

#include <QStringList>

class EmapPictureChooser
{
public:
    virtual ~EmapPictureChooser() = default;
    // True with the chosen existing files, in the dialog's order; false when
    // the operator cancelled.
    virtual bool choosePictures(QStringList& files);
};
