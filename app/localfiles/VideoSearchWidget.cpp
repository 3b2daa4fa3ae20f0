/*
 * Fits the file search to recordings: the folder comes from the settings, the wildcards from the
 * known record suffixes, and opening a file is left to the callback handed over at construction.
 */
#include "VideoSearchWidget.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQAppSettings.h>

VideoSearchWidget::VideoSearchWidget(TQGroupsModel* groups, std::function<void(const QString&, quint64)> openVideo,
                                     QWidget* parent)
    : FileSearchWidget(groups, parent)
    , m_openVideo(std::move(openVideo))
{
    setHeading(LoadStringFromID(764));
}

QStringList VideoSearchWidget::getBaseDirList() const
{
    return {TQAppSettings::instance()->fileVideo.value()};
}

QStringList VideoSearchWidget::getFileFilters() const
{
    QStringList filters;
    for (const QString& suffix : FileSearch::recordSuffixs())
        filters << QStringLiteral("*.") + suffix;
    return filters;
}

QStringList VideoSearchWidget::rmSelectedFiles(const QStringList& files)
{
    QStringList removed;
    for (const QString& file : files) {
        // The snapshot is looked up before its recording goes.
        const QString snapshot = FileSearch::recordSnapName(file, false);
        // A recording that cannot be removed keeps its snapshot and stays out of the returned
        // list, and the loop goes on with the next file.
        if (!removeFile(file)) {
            Msg() << LoadStringFromID(765);
            continue;
        }
        if (!snapshot.isEmpty())
            removeFile(snapshot);
        removed << file;
    }
    return removed;
}

void VideoSearchWidget::openSelectedFile(const QString& path)
{
    // Calling an empty std::function would throw, so without a callback nothing opens.
    if (m_openVideo)
        m_openVideo(path, 0);
}

void VideoSearchWidget::doMouseClicked(const QString&)
{
}
