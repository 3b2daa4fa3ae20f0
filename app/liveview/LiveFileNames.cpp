#include "LiveFileNames.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {

LiveFileNames* s_current = nullptr;

// Names stamped within one second get a counter, so two snapshots of the
// same second do not overwrite each other.
QString stamp(const QDateTime& time)
{
    static QMutex mutex;
    static QDateTime lastSecond;
    static int counter = 0;
    QMutexLocker lock(&mutex);
    const QDateTime second = time.addMSecs(-time.time().msec());
    if (second == lastSecond && counter < 999) {
        ++counter;
        return second.toString(QStringLiteral("yyyyMMddhhmmss_")) + QString::number(counter).rightJustified(3, '0');
    }
    lastSecond = second;
    counter = 0;
    return second.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString safeName(QString name)
{
    for (QChar c : {QChar('/'), QChar(':'), QChar('\\'), QChar('*'), QChar('<'), QChar('>'), QChar('|'),
                    QChar('"'), QChar('\n')})
        name.replace(c, QChar('_'));
    return name;
}

TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

} // namespace

QString LiveFileNames::newPath(const QString& folder, const QDateTime& time, TQGroupChannel* channel,
                               FileType type)
{
    TQGroupDevice* groupDevice = channel ? channel->getGroupDev() : nullptr;
    if (!groupDevice || folder.isEmpty() || !time.isValid())
        return QString();
    const QDateTime local = time.toLocalTime();
    const QString day = QDir(folder).filePath(local.toString(QStringLiteral("yyyyMMdd")));
    if (!QDir().mkpath(day))
        return QString();
    const QString name = QStringLiteral("%1_CH%2_%3_%4_%5_%6")
                             .arg(groupDevice->Name)
                             .arg(int(channel->NO) + 1)
                             .arg(int(type))
                             .arg(groupDevice->ID)
                             .arg(channel->ID)
                             .arg(stamp(local));
    return QDir(day).filePath(safeName(name));
}

QString LiveFileNames::captureFileName(const QDateTime& time, TQGroupChannel* channel)
{
    TQAppSettings* s = settings();
    const QString path = newPath(s ? s->filePicture.value() : QString(), time, channel, LiveCapture);
    return path.isEmpty() ? path : path + QStringLiteral(".png");
}

QString LiveFileNames::recordFileName(const QDateTime& time, TQGroupChannel* channel)
{
    TQAppSettings* s = settings();
    const QString path = newPath(s ? s->fileVideo.value() : QString(), time, channel, LiveRecord);
    if (path.isEmpty())
        return path;
    QString suffix;
    if (channel->m_device && channel->m_device->FactoryType == 1)
        suffix = QStringLiteral(".jz");
    switch (s->recordType.value()) {
    case 0: suffix += QStringLiteral(".rf"); break;
    case 1: suffix += QStringLiteral(".mp4"); break;
    case 2: suffix += QStringLiteral(".avi"); break;
    default: break;
    }
    return path + suffix;
}

QString LiveFileNames::recordSnapName(const QString& recordPath)
{
    const int dot = recordPath.lastIndexOf(QChar('.'));
    if (dot < 0)
        return QString();
    return recordPath.left(dot + 1) + QStringLiteral("jpg");
}

QDateTime LiveFileNames::fromMicroseconds(quint64 us)
{
    return QDateTime::fromSecsSinceEpoch(qint64((us + 500000) / 1000000), Qt::UTC);
}

LiveFileNames* LiveFileNames::current()
{
    static LiveFileNames names;
    return s_current ? s_current : &names;
}

void LiveFileNames::setCurrent(LiveFileNames* names)
{
    s_current = names;
}
