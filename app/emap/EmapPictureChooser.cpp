#include "EmapPictureChooser.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TqItemDelegate.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>

bool EmapPictureChooser::choosePictures(QStringList& files)
{
    // Pictures are the operator's own files: the dialog opens in the home
    // folder, not in the program's.
    auto* dialog = new QFileDialog(nullptr, QString(), QDir::homePath());
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("*.jpg *.jpeg *.png"));
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
        view->setItemDelegate(new TqItemDelegate(view));
    // The frame owns the dialog and turns off the native one, which could
    // not be embedded.
    Dialog_Base frame(dialog, LoadStringFromID(828));
    if (frame.exec() != QDialog::Accepted)
        return false;
    files = dialog->selectedFiles();
    return true;
}
