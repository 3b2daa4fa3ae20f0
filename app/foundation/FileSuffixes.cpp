/*
 * Supplies suffix lists; the record list follows the edition flags and is built anew on each call,
 * so the settings must exist before it is asked for.
 */
#include "FileSuffixes.h"

#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"

namespace FileSuffixes {

QStringList captureSuffixs()
{
    return {"jpg", "png", "bmp", "tiff"};
}

QStringList recordSuffixs()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    QStringList list;
    list << (s->bool_support_company_FOSKEL ? "avi" : "rf");
    if (s->bool_support_company_MUDREK)
        list << "avi";
    list << "264" << "mp4";
    return list;
}

QStringList fileSuffixs()
{
    return {"txt", "xml"};
}

QString recordSnapName(const QString& recordPath)
{
    // Relies on "png" staying second in captureSuffixs: "a/b.mp4" becomes "a/b.png".
    return recordPath.left(recordPath.lastIndexOf('.') + 1) + captureSuffixs().at(1);
}

} // namespace FileSuffixes
