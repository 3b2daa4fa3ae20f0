/*
 * Judges the settings file by its bytes and then by the INI reader, and words the result for the
 * operator. check() returns at the first test that fails, so the order of the tests decides which
 * problem is named.
 */
#include "SettingsFileCheck.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace SettingsFileCheck {

Problem check(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return None;
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    const QByteArray bytes = file.readAll();
    // Tested before the line feed: a file without a byte would otherwise count as CutShort, and
    // one with only a line feed would get past that test.
    if (bytes.trimmed().isEmpty())
        return Empty;
    // Zero bytes at the very end of the file land here too, since the last byte is then no line
    // feed.
    if (!bytes.endsWith('\n'))
        return CutShort;
    // A block the file system never wrote reads as zero bytes.
    if (bytes.contains('\0'))
        return Garbled;
    if (QSettings(path, QSettings::IniFormat).status() != QSettings::NoError)
        return Garbled;
    return None;
}

QString noticeFor(const QString& path, Problem problem)
{
    const QString file = QDir::toNativeSeparators(path);
    QString why;
    switch (problem) {
    case None:
        return QString();
    case Unreadable:
        why = QStringLiteral("it cannot be read.");
        break;
    case Empty:
        why = QStringLiteral("the file is empty.");
        break;
    case CutShort:
        why = QStringLiteral("its last line is incomplete; the file was cut short.");
        break;
    case Garbled:
        why = QStringLiteral("the file is damaged.");
        break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" within the path stays as it
    // is.
    return QStringLiteral("The settings file %1 cannot be used: %2\nThe program stops and leaves the file as it is. "
                          "Restore it from a backup, or move it away to start with the default settings.")
        .arg(file, why);
}

} // namespace SettingsFileCheck
