// Where map pictures live and how their copies are named: the folder
// "E-Map" beside the settings file, one copy per map. Names come from what
// the operator typed, so they are made safe to be a single file name in
// that folder before anything is written or removed.
#pragma once

#include <QString>

class TQEMapsModel;
class TQEmap;

namespace EmapPictureFiles {

// The folder of the settings file, without a trailing "/".
QString settingsFolder();
// settingsFolder() + "/E-Map".
QString folder();

// A typed map name as the stem of one file name in the folder: separators,
// "..", leading dots and control characters become "_", and the result is
// at most 120 bytes in UTF-8; never empty.
QString safeStem(const QString& name);
// The suffix of a chosen picture (after its last dot) made safe the same
// way, at most 16 bytes; empty when it has none.
QString safeSuffix(const QString& fileName);

// True when path names a file directly inside folder().
bool isInFolder(const QString& path);

// folder()/stem.suffix, or when a listed map of model (or one of
// pendingPaths) already has that picture, the first folder()/stem(k).suffix
// with k = 1, 2, ... that none has.
QString freeTarget(const QString& stem, const QString& suffix, const TQEMapsModel* model,
                   const QStringList& pendingPaths);

// Removes a map's picture when it is a file of folder() that no other
// listed map has (except: the map letting it go). False when such a file
// could not be removed (or is missing); a picture elsewhere or shared is
// kept, and that is no failure.
bool removeUnusedPicture(const QString& path, const TQEMapsModel* model, const TQEmap* except);

// Copies a picture to target, readable and writable by the user alone.
bool copyPicture(const QString& source, const QString& target);

// Lets map pictures of site plans decode: they run to tens of megapixels,
// past the 128 MB that Qt allows one image by default. Call before reading
// a map picture.
void allowLargePictures();

} // namespace EmapPictureFiles
