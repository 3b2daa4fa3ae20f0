/*
 * Builds file names for map pictures in the "E-Map" folder beside the settings file, and copies or
 * removes those files. freeTarget joins stem and suffix into a path just as they are, so both have
 * to come from safeStem and safeSuffix. Whether a picture is in use is asked of the map list and
 * the pending paths, not of the disk, and paths are compared after QDir::cleanPath so that two
 * spellings of one path match.
 */
#include "EmapPictureFiles.h"

#include "TQEMapsModel.h"
#include "TQEmap.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Keeps whole characters within a byte budget, so a name of any script
// still fits the file system's 255-byte names with an index and a suffix.
QString boundedUtf8(const QString& s, int maxBytes)
{
    QString out;
    int bytes = 0;
    for (int i = 0; i < s.size(); ++i) {
        // A surrogate pair counts as one character, so the cut can't split it. With a budget of 4,
        // "aéé" (1 + 2 + 2 bytes) gives "aé": the second é would make 5, and the loop stops there.
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size();
        const QString ch = pair ? s.mid(i, 2) : s.mid(i, 1);
        const int n = int(ch.toUtf8().size());
        if (bytes + n > maxBytes)
            break;
        out += ch;
        bytes += n;
        if (pair)
            ++i;
    }
    return out;
}

QString safePart(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        s += separator || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    }
    // Runs before the leading dots are counted: "...a" becomes "_.a" here and has none left, while
    // ".a" passes unchanged and becomes "_a" below.
    s.replace(QLatin1String(".."), QLatin1String("_"));
    int dots = 0;
    while (dots < s.size() && s.at(dots) == QLatin1Char('.'))
        ++dots;
    s.replace(0, dots, QString(dots, QLatin1Char('_')));
    return s;
}

bool isTaken(const QString& path, const TQEMapsModel* model, const QStringList& pending)
{
    const QString clean = QDir::cleanPath(path);
    for (const QString& p : pending)
        if (QDir::cleanPath(p) == clean)
            return true;
    return model && model->isPictureUsed(clean);
}

} // namespace

namespace EmapPictureFiles {

QString settingsFolder()
{
    const QString settings = Model_ServiceLocator::getSettings()->fileName();
    return settings.left(settings.lastIndexOf(QLatin1Char('/')));
}

QString folder()
{
    return settingsFolder() + QStringLiteral("/E-Map");
}

QString safeStem(const QString& name)
{
    const QString stem = boundedUtf8(safePart(name), 120);
    return stem.isEmpty() ? QStringLiteral("_") : stem;
}

QString safeSuffix(const QString& fileName)
{
    // The folders are cut off first, so a dot in one of them isn't taken for the suffix:
    // "plans.v2/site" gives an empty suffix, "a.tar.gz" gives "gz".
    const QString base = QFileInfo(fileName).fileName();
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : boundedUtf8(safePart(base.mid(dot + 1)), 16);
}

bool isInFolder(const QString& path)
{
    // cleanPath resolves "E-Map/../x" before the prefix test, which it then fails. The "/" at the
    // end of dir keeps "E-Map2/x" from matching.
    const QString clean = QDir::cleanPath(path);
    const QString dir = QDir::cleanPath(folder()) + QLatin1Char('/');
    if (!clean.startsWith(dir))
        return false;
    const QString name = clean.mid(dir.size());
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..");
}

QString freeTarget(const QString& stem, const QString& suffix, const TQEMapsModel* model,
                   const QStringList& pendingPaths)
{
    const QString dir = folder() + QLatin1Char('/');
    QString target = dir + stem + QLatin1Char('.') + suffix;
    for (int k = 1; isTaken(target, model, pendingPaths); ++k)
        target = dir + stem + QStringLiteral("(%1).").arg(k) + suffix;
    return target;
}

bool removeUnusedPicture(const QString& path, const TQEMapsModel* model, const TQEmap* except)
{
    if (path.isEmpty() || !isInFolder(path) || (model && model->isPictureUsed(path, except)))
        return true;
    return QFile::remove(path);
}

bool copyPicture(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target))
        return false;
    // QFile::copy carries the permissions of the source over, so a read-only original would
    // otherwise leave a read-only copy.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                      | QFileDevice::WriteUser);
    return true;
}

void allowLargePictures()
{
    // 1 GB holds a 16000 x 16000 picture decoded at 4 bytes a pixel.
    constexpr int LimitMiB = 1024;
    // The limit holds for the whole process; a higher one already set stays.
    if (QImageReader::allocationLimit() < LimitMiB)
        QImageReader::setAllocationLimit(LimitMiB);
}

} // namespace EmapPictureFiles
