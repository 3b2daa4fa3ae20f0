// The dialog that saves copies of local files: several files into a folder
// under their own names, or one file to a path, copied one after another on
// a thread of its own; a single private-format or AVI recording saved under
// another suffix is converted instead. It closes by itself when the work is
// done and reports in one toast what could not be saved.
#pragma once

#include <Widget_DialogBase.h>

#include <QPointer>
#include <QStringList>

class FileCopyWorker;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class ProgressDialog : public Widget_DialogBase
{
    Q_OBJECT
public:
    ProgressDialog(const QStringList& files, const QString& target, QWidget* parent = nullptr);
    ~ProgressDialog() override;

    // Whether saving source as target converts the recording: the source is
    // a private-format or AVI recording by its suffix and the target's
    // suffix differs.
    static bool needsConversion(const QString& source, const QString& target);

    // Starts the copy or the conversion; called once, before the dialog is
    // shown.
    void startCopy();

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* messageLabel() const { return m_message; }
    bool converting() const { return m_convertHandle != 0; }
    int failedCount() const { return m_failed; }

signals:
    void addCopyFile(const QString& from, const QString& to);

public slots:
    void doCopyFinished(bool copied);
    void doCancelButtonClicked();
    void closeDialog();

protected:
    void customEvent(QEvent* event) override;

private:
    void copyCurrent();
    void stopConversion(bool removeTarget);
    void finishConversion(int textId);

    QThread* m_thread = nullptr;
    // Deleted with its thread's end (finished -> deleteLater), or here when
    // the thread never ran.
    QPointer<FileCopyWorker> m_worker;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_message = nullptr;
    QStringList m_files;
    QString m_target;
    int m_index = 0;
    bool m_cancelled = false;
    bool m_closed = false;
    unsigned long m_convertHandle = 0;
    int m_failed = 0;
};
