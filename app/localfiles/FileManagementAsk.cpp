/*
 * Runs the page's questions as modal dialogs and reduces each to a yes or no, with the answer
 * passed back through references. The save choosers only configure a QFileDialog; runFileDialog
 * frames it, waits and reads it. On cancel the caller's strings stay untouched.
 */
#include "FileManagementAsk.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TqItemDelegate.h>
#include <Widget_ConfirmBox.h>

#include <QAbstractItemView>
#include <QFileDialog>

bool FileManagementAsk::runFileDialog(QFileDialog* dialog, const QString& startFolder, int title,
                                      const std::function<void(QFileDialog*)>& read)
{
    // A plain child widget of our frame: a native dialog cannot sit there.
    dialog->setWindowFlags(Qt::Widget);
    // Must precede the findChildren call below, since the item views exist only in Qt's own
    // dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setDirectory(startFolder);
    // A view does not take ownership of its delegate. Declared before the frame, the delegate is
    // destroyed after it and so outlives the views.
    TqItemDelegate delegate;
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        view->setItemDelegate(&delegate);
    Dialog_Base frame(dialog, LoadStringFromID(title), nullptr);
    if (frame.exec() != QDialog::Accepted)
        return false;
    // The frame owns the dialog: read it before the frame goes.
    read(dialog);
    return true;
}

bool FileManagementAsk::confirmDelete(const QString& message)
{
    Dialog_Base frame(new Widget_ConfirmBox(message), LoadStringFromID(108), nullptr);
    frame.raise();
    frame.activateWindow();
    // Closing the box with any result other than ResultYes counts as no.
    return frame.exec() == ResultYes;
}

bool FileManagementAsk::chooseSaveFile(const QString& startFolder, const QStringList& filters, QString& path,
                                       QString& filter)
{
    auto* dialog = new QFileDialog;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    if (!filters.isEmpty())
        dialog->selectNameFilter(filters.first());
    return runFileDialog(dialog, startFolder, 100, [&](QFileDialog* d) {
        // value(0) gives an empty path when nothing is selected, which saveAs reports to the
        // operator.
        path = d->selectedFiles().value(0);
        filter = d->selectedNameFilter();
    });
}

bool FileManagementAsk::chooseSaveFolder(const QString& startFolder, QString& folder)
{
    auto* dialog = new QFileDialog;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    return runFileDialog(dialog, startFolder, 102, [&](QFileDialog* d) { folder = d->selectedFiles().value(0); });
}
