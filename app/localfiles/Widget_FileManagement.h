// The file-management page ("file"): the group tree beside two tabs that
// find, show, open, delete and save copies of the local snapshots and
// record files, with Delete and Save As below them.
#pragma once

#include <PageKind.h>

#include <QFrame>
#include <QPointer>

class CaptureSearchWidget;
class FileSearchWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class TQGroupsModel;
class TqItemDelegate;
class VideoSearchWidget;

class Widget_FileManagement : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_FileManagement(QWidget* parent = nullptr);
    Widget_FileManagement(TQGroupsModel* groups, QWidget* parent);
    ~Widget_FileManagement() override;

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* window) { setHostWindow(window); }

    QTreeView* tree() const { return m_tree; }
    QTabWidget* tabs() const { return m_tabs; }
    CaptureSearchWidget* picturePanel() const { return m_pictures; }
    VideoSearchWidget* recordPanel() const { return m_records; }
    QToolButton* deleteButton() const { return m_delete; }
    QToolButton* saveAsButton() const { return m_saveAs; }
    QPushButton* showButton() const { return m_show; }
    QFrame* treeFrame() const { return m_treeFrame; }

public slots:
    void deleteFiles();
    void savaAs();
    void showOrHideWidget();
    void checkStatus();

private:
    FileSearchWidget* currentPanel() const;

    QFrame* m_treeFrame = nullptr;
    QTreeView* m_tree = nullptr;
    TqItemDelegate* m_delegate = nullptr;
    QPushButton* m_show = nullptr;
    QTabWidget* m_tabs = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_saveAs = nullptr;
    CaptureSearchWidget* m_pictures = nullptr;
    VideoSearchWidget* m_records = nullptr;
};
