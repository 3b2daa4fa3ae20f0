/*
 * Lays out the search panel and the thumbnail browser and carries a search, a delete or a Save As
 * from click to result. A tree click sets the search target, searchFiles turns target and span
 * into a file list, and the browser shows it page by page. Delete and Save As start from the
 * browser's selection and ask through the FileManagementAsk seam. Subclasses supply folders,
 * filters, opening and removal, and those virtual methods are first called after construction.
 */
#include "FileSearchWidget.h"

#include "FileManagementAsk.h"
#include "PageButtonBox.h"
#include "ProgressDialog.h"
#include "TQPictureView.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <FileSearch.h>
#include <Model_MsgHelper.h>
#include <TQAppSettings.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <TqComboBox.h>
#include <TqDateTimeEdit.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FileSearchWidget::FileSearchWidget(TQGroupsModel* groups, QWidget* parent)
    : QWidget(parent)
    , m_groups(groups)
{
    // Either tab creates both folders, not just its own. An empty setting is skipped, and mkpath
    // also makes missing parent folders.
    for (const QString& folder : {TQAppSettings::instance()->filePicture.value(),
                                  TQAppSettings::instance()->fileVideo.value()}) {
        if (!folder.isEmpty() && !QDir(folder).exists())
            QDir().mkpath(folder);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 10, 8, 5);

    // Option row: the option, the span, Search.
    auto* optionRow = new QHBoxLayout;
    optionRow->setContentsMargins(0, 0, 0, 0);
    optionRow->setSpacing(0);
    optionRow->addSpacing(30);
    auto* optionForm = new QFormLayout;
    optionForm->setHorizontalSpacing(3);
    m_option = new TqComboBox(this);
    m_option->setFixedSize(155, 20);
    m_option->addItem(LoadStringFromID(90));
    m_option->addItem(LoadStringFromID(91));
    optionForm->addRow(new QLabel(LoadStringFromID(94), this), m_option);
    optionRow->addLayout(optionForm);
    optionRow->addSpacing(80);
    auto* span = new QGridLayout;
    span->setVerticalSpacing(5);
    span->setHorizontalSpacing(3);
    const QDate today = QDate::currentDate();
    m_start = new TqDateTimeEdit(this);
    m_end = new TqDateTimeEdit(this);
    for (TqDateTimeEdit* edit : {m_start, m_end}) {
        edit->setFixedHeight(20);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        edit->setCalendarPopup(true);
    }
    // The span starts as the whole of today, from 00:00:00 to 23:59:59.
    m_start->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_end->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    span->addWidget(new QLabel(LoadStringFromID(95), this), 0, 0);
    span->addWidget(m_start, 0, 1);
    span->addWidget(new QLabel(LoadStringFromID(96), this), 1, 0);
    span->addWidget(m_end, 1, 1);
    optionRow->addLayout(span);
    optionRow->addSpacing(60);
    m_search = new QPushButton(LoadStringFromID(92), this);
    m_search->setObjectName(QStringLiteral("pushbutton"));
    m_search->setFixedHeight(20);
    optionRow->addWidget(m_search);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    // Selection row.
    auto* selectionRow = new QHBoxLayout;
    selectionRow->setContentsMargins(0, 0, 0, 0);
    selectionRow->addSpacing(30);
    m_heading = new QLabel(this);
    selectionRow->addWidget(m_heading);
    selectionRow->addSpacing(40);
    // Takes the member pointer by reference, so the new label is stored in the member itself. Text
    // 93 is the same placeholder doSearchOptionChanged shows for no selection.
    auto value = [this](QLabel*& label) {
        label = new QLabel(LoadStringFromID(93), this);
        label->setFixedHeight(20);
    };
    value(m_groupValue);
    value(m_deviceValue);
    value(m_channelValue);
    const int titles[] = {97, 98, 99};
    QLabel* values[] = {m_groupValue, m_deviceValue, m_channelValue};
    // titles and values run in parallel: i = 1 puts text 98 beside m_deviceValue. Keep both arrays
    // in the same order.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            selectionRow->addSpacing(30);
        auto* form = new QFormLayout;
        form->setHorizontalSpacing(5);
        form->addRow(new QLabel(LoadStringFromID(titles[i]), this), values[i]);
        selectionRow->addLayout(form);
    }
    selectionRow->addStretch();
    layout->addLayout(selectionRow);

    m_view = new TQPictureView(this);
    // Qt fills a child widget's background with the palette's Window colour only when this is on.
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(230, 230, 230));
    m_view->setPalette(palette);
    layout->addWidget(m_view, 1);

    auto* pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->addStretch();
    m_pages = new PageButtonBox(this);
    pageRow->addWidget(m_pages);
    pageRow->addSpacing(10);
    layout->addLayout(pageRow);

    // Buttons and browser inform each other: a button sets the browser's page, and the browser
    // reports its page count and current page back.
    connect(m_pages, &PageButtonBox::pageIndexChanged, m_view, &TQPictureView::setCurPage);
    connect(m_view, &TQPictureView::pageCountChanged, m_pages, &PageButtonBox::setPageCount);
    connect(m_view, &TQPictureView::curPageChanged, m_pages, &PageButtonBox::setCurrentPage);
    // These two slots are pure virtual here; the call reaches the subclass's version when the
    // signal fires.
    connect(m_view, &TQPictureView::mouseClicked, this, &FileSearchWidget::doMouseClicked);
    connect(m_view, &TQPictureView::mouseDoubleClicked, this, &FileSearchWidget::openSelectedFile);
    connect(this, &FileSearchWidget::removePictrueRequest, m_view, &TQPictureView::removePictures);
    connect(m_search, &QPushButton::clicked, this, &FileSearchWidget::searchFiles);
    // Connected last on purpose of order: adding the first item to the box moves its index from -1
    // to 0, and doSearchOptionChanged uses m_view, which did not exist at that point.
    connect(m_option, &QComboBox::currentIndexChanged, this, &FileSearchWidget::doSearchOptionChanged);
}

void FileSearchWidget::setHeading(const QString& text)
{
    m_heading->setText(text);
}

int FileSearchWidget::searchOptionIndex() const
{
    return m_option->currentIndex();
}

QStringList FileSearchWidget::selectionTexts() const
{
    return {m_groupValue->text(), m_deviceValue->text(), m_channelValue->text()};
}

void FileSearchWidget::showSelection(const QString& group, const QString& device, const QString& channel)
{
    m_groupValue->setText(group);
    m_deviceValue->setText(device);
    m_channelValue->setText(channel);
}

// Makes the clicked tree node the search target and shows its names. Text 110 stands in for the
// channel when a device or group is chosen, and text 109 for the device when a group is.
void FileSearchWidget::doTreeItemClicked(const QModelIndex& index)
{
    m_lastClicked = index;
    if (!index.isValid() || !m_groups)
        return;
    void* object = m_groups->objectPointFromIndex(index);
    // The casts below rely on the type and the object pointer coming from the same index; a new
    // node type needs its own case before its pointer may be cast.
    switch (m_groups->objectTypeFromindex(index)) {
    case TQGroupsModel::GROUP_CHANNEL_TYPE: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        TQGroupDevice* device = channel->getGroupDev();
        TQGroup* group = device ? device->getGroup() : nullptr;
        m_selected = index;
        showSelection(group ? group->Name : QString(), device ? device->Name : QString(), channel->Name);
        break;
    }
    case TQGroupsModel::GROUP_DEVICE_TYPE: {
        auto* device = static_cast<TQGroupDevice*>(object);
        TQGroup* group = device->getGroup();
        m_selected = index;
        showSelection(group ? group->Name : QString(), device->Name, LoadStringFromID(110));
        break;
    }
    case TQGroupsModel::GROUP_TYPE: {
        auto* group = static_cast<TQGroup*>(object);
        m_selected = index;
        showSelection(group->Name, LoadStringFromID(109), LoadStringFromID(110));
        break;
    }
    // Other node types leave m_selected and the shown names as they were.
    default:
        break;
    }
}

// Index 1 searches without the tree, so the names go back to the placeholder. Leaving it replays
// the last tree click, if that node still exists, to bring the names back. The browser is emptied
// in both cases because its files belong to the previous option.
void FileSearchWidget::doSearchOptionChanged(int index)
{
    if (index == 1) {
        const QString none = LoadStringFromID(93);
        showSelection(none, none, none);
    } else if (m_lastClicked.isValid()) {
        doTreeItemClicked(m_lastClicked);
    }
    m_view->clear();
    emit checkStatusRequest();
}

void FileSearchWidget::searchFiles()
{
    const QStringList folders = getBaseDirList();
    const QStringList patterns = getFileFilters();
    const QDateTime from = m_start->dateTime();
    const QDateTime to = m_end->dateTime();
    QStringList found;
    // The search for files of devices no longer in the tree needs only folders, span and patterns,
    // so it runs without a selection.
    if (searchOptionIndex() != 0) {
        FileSearch::searchOldFilesInDirList(found, folders, from, to, patterns);
    } else {
        // Without a usable target the method returns before the browser is cleared, so earlier
        // results stay visible. The persistent index turns invalid when its row is removed from
        // the model.
        if (!m_selected.isValid() || !m_groups)
            return;
        void* object = m_groups->objectPointFromIndex(m_selected);
        switch (m_groups->objectTypeFromindex(m_selected)) {
        case TQGroupsModel::GROUP_TYPE:
            // A group is searched one device at a time into the same list; this relies on each
            // call adding to found. A null channel means the search is not narrowed to one.
            for (TQGroupDevice* device : *static_cast<TQGroup*>(object)->toList())
                FileSearch::searchFilesInDirList(found, device, nullptr, 0, folders, from, to, patterns);
            break;
        case TQGroupsModel::GROUP_DEVICE_TYPE:
            FileSearch::searchFilesInDirList(found, static_cast<TQGroupDevice*>(object), nullptr, 0, folders,
                                             from, to, patterns);
            break;
        case TQGroupsModel::GROUP_CHANNEL_TYPE: {
            auto* channel = static_cast<TQGroupChannel*>(object);
            FileSearch::searchFilesInDirList(found, channel->getGroupDev(), channel, 0, folders, from, to,
                                             patterns);
            break;
        }
        default:
            return;
        }
    }
    m_view->clear();
    m_view->addFiles(found);
}

// Puts a warning about playing files before the question that carries the count. With 1 of 1
// playing the warning is text 106, with 3 of 3 text 104, with 2 of 5 text 105; with 0 of 4 there
// is none. Equality is tested first, so 2 of 2 gets text 104 and not 105.
QString FileSearchWidget::deleteMessage(int selected, int playing)
{
    QString message;
    if (playing == selected)
        message = LoadStringFromID(selected == 1 ? 106 : 104);
    else if (playing >= 2)
        message = LoadStringFromID(105);
    return message + LoadStringFromID(107).arg(selected);
}

void FileSearchWidget::deleteSelectedFiles()
{
    const QStringList files = m_view->getSelectedFiles();
    if (files.isEmpty())
        return;
    // The count shapes only the wording of the question; playing files do not stop the deletion
    // here.
    const int playing = TQTreeModel::getInstance()->isTheFilesIsPlaying(files);
    if (!TQSeam<FileManagementAsk>::one().confirmDelete(deleteMessage(int(files.size()), playing)))
        return;
    // Removal comes first, and the browser then drops just the files the subclass reports as
    // removed.
    emit removePictrueRequest(rmSelectedFiles(files));
}

bool FileSearchWidget::removeFile(const QString& path)
{
    return QFile::remove(QFileInfo(path).absoluteFilePath());
}

QString FileSearchWidget::saveTarget(const QString& chosen, const QString& filter)
{
    if (chosen.isEmpty())
        return QString();
    // "*.png" gives ".png"; a name that has it already keeps its one.
    const QString suffix = filter.mid(1).trimmed();
    if (suffix.isEmpty() || chosen.endsWith(suffix, Qt::CaseInsensitive))
        return chosen;
    return chosen + suffix;
}

void FileSearchWidget::processSuffixOfNewFile(const QString& source, QString& target)
{
    // suffix() is the part after the last dot: a source "a.b.jpg" turns the target "copy" into
    // "copy.jpg", while "copy.png" is kept.
    if (QFileInfo(target).suffix().isEmpty())
        target += QLatin1Char('.') + QFileInfo(source).suffix();
}

void FileSearchWidget::saveAs()
{
    const QStringList files = m_view->getSelectedFiles();
    if (files.isEmpty())
        return;
    const QString startFolder = QFileInfo(files.first()).absolutePath();
    FileManagementAsk& ask = TQSeam<FileManagementAsk>::one();
    // One file gets a file name of its own; several share a folder, so copySelectedFiles receives
    // a path in one case and a folder in the other.
    if (files.size() == 1) {
        QString chosen, filter;
        if (!ask.chooseSaveFile(startFolder, getFileFilters(), chosen, filter))
            return;
        const QString target = saveTarget(chosen, filter);
        // An accepted dialog can still yield no path; that gets a message, whereas cancelling ends
        // quietly.
        if (target.isEmpty()) {
            Msg() << LoadStringFromID(101);
            return;
        }
        copySelectedFiles(files, target);
        return;
    }
    QString folder;
    if (!ask.chooseSaveFolder(startFolder, folder))
        return;
    if (folder.isEmpty()) {
        Msg() << LoadStringFromID(103);
        return;
    }
    copySelectedFiles(files, folder);
}

// Reads target as a file path for one file and as a folder for several. True means the copy dialog
// was run, not that every file arrived.
bool FileSearchWidget::copySelectedFiles(const QStringList& files, const QString& target)
{
    if (files.size() == 1) {
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(files.first()).absoluteFilePath())
            return false;
        QString path = target;
        processSuffixOfNewFile(files.first(), path);
        doCopyInThread(files, path);
        return true;
    }
    doCopyInThread(files, target);
    return true;
}

// Blocks the caller in the frame's event loop until the dialog ends, while the window keeps
// handling events.
void FileSearchWidget::doCopyInThread(const QStringList& files, const QString& target)
{
    auto* dialog = new ProgressDialog(files, target);
    dialog->setObjectName(QStringLiteral("fileCopyDialog"));
    Dialog_Base frame(dialog, LoadStringFromID(111), nullptr);
    frame.setCloseEnabled(false);
    frame.m_bCloseLocked = true;
    // Has to come before exec, which does not return until the dialog is over.
    dialog->startCopy();
    frame.exec();
}
