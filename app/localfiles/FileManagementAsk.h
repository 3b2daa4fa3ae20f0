// How the file-management page asks the operator: the delete question and
// the save dialogs. A seam with one part (TQSeam<FileManagementAsk>::one()):
// its own bodies run the dialogs in the application's dialog frame; tests
// add a part that answers for the operator.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;

class FileManagementAsk
{
public:
    virtual ~FileManagementAsk() = default;
    // True when the operator answered yes to the message (a question box
    // titled text 108).
    virtual bool confirmDelete(const QString& message);
    // One file to save: a file dialog in save mode titled text 100 with the
    // name filters (the first chosen) in the start folder. False when
    // cancelled; else the chosen path and the chosen filter.
    virtual bool chooseSaveFile(const QString& startFolder, const QStringList& filters, QString& path,
                                QString& filter);
    // Several files: a folder dialog titled text 102. False when cancelled.
    virtual bool chooseSaveFolder(const QString& startFolder, QString& folder);

    // Runs a file dialog (taken over) inside the application's dialog
    // frame titled with the text; on acceptance read takes the answer from
    // it before it goes. False when the operator cancelled.
    static bool runFileDialog(QFileDialog* dialog, const QString& startFolder, int title,
                              const std::function<void(QFileDialog*)>& read);
};
