// Walks the program's sources for the tests that check every text number and
// icon name the code uses.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <functional>

// Calls found(capture 1, file relative to the source tree) for every match of
// re in the .cpp and .h files below app/.
inline void scanAppSources(const QRegularExpression& re,
                           const std::function<void(const QString&, const QString&)>& found)
{
    const QDir root(QStringLiteral(TQ_SOURCE_DIR));
    QDirIterator it(root.filePath("app"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(f.readAll());
        auto matches = re.globalMatch(source);
        while (matches.hasNext())
            found(matches.next().captured(1), root.relativeFilePath(path));
    }
}
