/*
 * Decides on versions, names, addresses and sizes for the updater, largely from text a server
 * supplied, and answers with false, an empty string or -1 where the input cannot be used. No state
 * is kept; the updater takes a name through safeFileName before adding it to an address or looking
 * it up in a listing.
 */
#include "AppUpdateRules.h"

#include <QFileInfo>
#include <QUrl>
#include <QVersionNumber>

#include <algorithm>

namespace AppUpdateRules {

namespace {

bool hasControl(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The whole text must be a version: "1.0.a" or "1..2" is not one.
bool parse(const QString& text, QVersionNumber* out)
{
    qsizetype end = 0;
    *out = QVersionNumber::fromString(text, &end);
    // end is where parsing stopped. fromString accepts a leading part, so "1.0.a" is refused here
    // because end falls short of the text.
    return !out->isNull() && end == text.size();
}

} // namespace

bool needUpdate(const QString& program, const QString& server)
{
    QVersionNumber p, s;
    if (!parse(program.trimmed(), &p) || !parse(server.trimmed(), &s))
        return false;
    // Trailing zeros go, so that a missing position counts as 0.
    return QVersionNumber::compare(s.normalized(), p.normalized()) > 0;
}

QString safeFileName(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Takes what follows the last slash, so "a\b.exe" gives "b.exe", while "a/" gives an empty
    // name and is refused below.
    const QString base = QFileInfo(path).fileName();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || hasControl(base))
        return QString();
    return base;
}

QString ftpUrl(const QString& host, int port, const QString& folder, const QString& file)
{
    if (hasControl(folder) || hasControl(file))
        return QString();
    QUrl root;
    root.setScheme(QStringLiteral("ftp"));
    root.setHost(host, QUrl::StrictMode);
    root.setPort(port);
    if (!root.isValid() || root.host().isEmpty())
        return QString();
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList segments;
    // Empty parts are dropped, which keeps the path relative when the folder starts with a slash:
    // "/a//b c" adds "a" and "b%20c".
    for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(s));
    segments << QStringLiteral("Mac");
    QString url = root.toString(QUrl::FullyEncoded) + QLatin1Char('/') + segments.join(QLatin1Char('/')) + QLatin1Char('/');
    if (!file.isEmpty())
        url += QString::fromLatin1(QUrl::toPercentEncoding(file));
    return url;
}

qint64 mlsdSize(const QByteArray& listing, const QString& name)
{
    for (const QByteArray& raw : listing.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // "fact=value;fact=value; name": the name follows the first blank.
        const int blank = line.indexOf(' ');
        if (blank < 0 || QString::fromUtf8(line.mid(blank + 1)) != name)
            continue;
        bool isFile = false;
        qint64 size = -1;
        for (const QByteArray& fact : line.left(blank).split(';')) {
            const int eq = fact.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray key = fact.left(eq).toLower();
            const QByteArray value = fact.mid(eq + 1);
            if (key == "type")
                isFile = value.toLower() == "file";
            else if (key == "size") {
                bool ok = false;
                size = value.toLongLong(&ok);
                if (!ok)
                    size = -1;
            }
        }
        // Tested after the facts are read because size may come before type; an entry of that name
        // that is not a file is passed over.
        if (isFile)
            return size;
    }
    return -1;
}

int percentOf(qint64 done, qint64 size)
{
    if (size <= 0)
        return -1;
    // Worked out in double so that the product cannot overflow. The cast cuts off the fraction, so
    // 999 of 1000 bytes gives 99, not 100.
    const double p = double(done) * 100.0 / double(size);
    return int(std::clamp(p, 0.0, 100.0));
}

} // namespace AppUpdateRules
