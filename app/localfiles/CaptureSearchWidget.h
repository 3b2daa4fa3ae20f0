// The pictures tab of the file-management page: snapshots under the
// picture folder, shown in the tab's own picture viewer.
#pragma once

#include "FileSearchWidget.h"

#include <Dialog_Base.h>

#include <QPointer>

class Widget_Menu_OpenPicture;

class CaptureSearchWidget : public FileSearchWidget
{
    Q_OBJECT
public:
    explicit CaptureSearchWidget(TQGroupsModel* groups, QWidget* parent = nullptr);
    ~CaptureSearchWidget() override;

    QStringList getBaseDirList() const override;
    QStringList getFileFilters() const override;
    QStringList rmSelectedFiles(const QStringList& files) override;
    Dialog_Base* viewerFrame() const { return m_viewerFrame; }
    Widget_Menu_OpenPicture* viewer() const { return m_viewer; }

public slots:
    void openSelectedFile(const QString& path) override;
    void doMouseClicked(const QString& path) override;

private:
    QPointer<Dialog_Base> m_viewerFrame;
    Widget_Menu_OpenPicture* m_viewer = nullptr;
};
