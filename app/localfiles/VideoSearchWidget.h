// The recordings tab of the file-management page: record files under the
// video folder, opened in the local video player.
#pragma once

#include "FileSearchWidget.h"

#include <functional>

class VideoSearchWidget : public FileSearchWidget
{
    Q_OBJECT
public:
    // openVideo opens a file in the one local video player.
    VideoSearchWidget(TQGroupsModel* groups, std::function<void(const QString&, quint64)> openVideo,
                      QWidget* parent = nullptr);

    QStringList getBaseDirList() const override;
    QStringList getFileFilters() const override;
    QStringList rmSelectedFiles(const QStringList& files) override;

public slots:
    void openSelectedFile(const QString& path) override;
    void doMouseClicked(const QString& path) override;

private:
    std::function<void(const QString&, quint64)> m_openVideo;
};
