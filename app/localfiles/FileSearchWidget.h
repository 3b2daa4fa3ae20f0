// One tab of the file-management page: a search panel (by the tree's
// selection, or for devices and channels that no longer exist, over a time
// span) over a paged thumbnail browser. The picture and the record panel
// differ only in their folder, suffixes and what opening and removing do.
#pragma once

#include <QPersistentModelIndex>
#include <QStringList>
#include <QWidget>

class PageButtonBox;
class QLabel;
class QPushButton;
class TQGroupsModel;
class TQPictureView;
class TqComboBox;
class TqDateTimeEdit;

class FileSearchWidget : public QWidget
{
    Q_OBJECT
public:
    FileSearchWidget(TQGroupsModel* groups, QWidget* parent = nullptr);

    int searchOptionIndex() const;
    // Save As for the browser's selection: a file name or a folder asked
    // of the operator, then the copy dialog.
    void saveAs();
    // Delete the browser's selection after the operator agreed.
    void deleteSelectedFiles();
    // The delete question for n selected files of which p play now.
    static QString deleteMessage(int selected, int playing);
    // The target of a single Save As: the chosen path with the chosen
    // filter's suffix, added only when the name lacks it.
    static QString saveTarget(const QString& chosen, const QString& filter);
    // A target without a suffix takes the source's.
    static void processSuffixOfNewFile(const QString& source, QString& target);

    TQPictureView* browser() const { return m_view; }
    PageButtonBox* pageButtons() const { return m_pages; }
    TqComboBox* optionBox() const { return m_option; }
    TqDateTimeEdit* startEdit() const { return m_start; }
    TqDateTimeEdit* endEdit() const { return m_end; }
    QPushButton* searchButton() const { return m_search; }
    QStringList selectionTexts() const;

    virtual QStringList getBaseDirList() const = 0;
    virtual QStringList getFileFilters() const = 0;
    // Copies on the copy dialog's thread; false when nothing was copied
    // (the target is the file itself).
    virtual bool copySelectedFiles(const QStringList& files, const QString& target);
    virtual QStringList rmSelectedFiles(const QStringList& files) = 0;

signals:
    void removePictrueRequest(const QStringList& files);
    void checkStatusRequest();

public slots:
    virtual void openSelectedFile(const QString& path) = 0;
    virtual void doMouseClicked(const QString& path) = 0;
    void searchFiles();
    void doTreeItemClicked(const QModelIndex& index);
    void doSearchOptionChanged(int index);

protected:
    void setHeading(const QString& text);
    void doCopyInThread(const QStringList& files, const QString& target);
    // Removes a file by its absolute path.
    static bool removeFile(const QString& path);

private:
    void showSelection(const QString& group, const QString& device, const QString& channel);

    TQGroupsModel* m_groups;
    TqComboBox* m_option = nullptr;
    TqDateTimeEdit* m_start = nullptr;
    TqDateTimeEdit* m_end = nullptr;
    QPushButton* m_search = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_groupValue = nullptr;
    QLabel* m_deviceValue = nullptr;
    QLabel* m_channelValue = nullptr;
    TQPictureView* m_view = nullptr;
    PageButtonBox* m_pages = nullptr;
    // The selection is kept as the tree's index and resolved when used: a
    // device deleted from the tree meanwhile leaves no dangling pointer.
    QPersistentModelIndex m_selected;
    QPersistentModelIndex m_lastClicked;
};
