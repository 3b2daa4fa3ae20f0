/*
 * Runs one of two jobs and ends both in closeDialog, which emits doneRequest. Copies go one at a
 * time: addCopyFile hands a file to the worker on m_thread, copyFinished returns to
 * doCopyFinished, and that sends the next file or quits the thread, whose end closes the dialog. A
 * conversion leaves the thread unstarted; its progress arrives as posted events in customEvent. A
 * nonzero m_convertHandle marks a conversion that still has to be stopped, and startCopy has to
 * run first for either job.
 */
#include "ProgressDialog.h"

#include "FileCopyWorker.h"
#include "TQConverStatusEvent.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <Model_MsgHelper.h>
#include <QTQAdapter.h>
#include <TQSeam.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr int kPathField = 260;

} // namespace

ProgressDialog::ProgressDialog(const QStringList& files, const QString& target, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_files(files)
    , m_target(target)
{
    setFixedSize(400, 90);
    m_message = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("fileCopyProgressBar"));
    m_bar->setFixedHeight(16);
    // Counts files; startCopy changes the scale to percent for a conversion.
    m_bar->setMaximum(int(m_files.size()));
    m_bar->setValue(0);
    m_cancel = new QPushButton(LoadStringFromID(1496), this);
    m_cancel->setFixedSize(80, 25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_message);
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_cancel);
    row->addStretch();
    layout->addLayout(row);
    layout->addSpacing(5);

    m_thread = new QThread(this);
    m_worker = new FileCopyWorker;
    m_worker->moveToThread(m_thread);
    connect(m_worker, &FileCopyWorker::copyFinished, this, &ProgressDialog::doCopyFinished);
    // The signal is emitted on the dialog's thread and the copy runs on the worker's. A request
    // emitted just after start() waits in the queue until that thread's event loop runs.
    connect(this, &ProgressDialog::addCopyFile, m_worker, &FileCopyWorker::doCopy, Qt::QueuedConnection);
    connect(m_thread, &QThread::finished, this, &ProgressDialog::closeDialog);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::doCancelButtonClicked);
}

ProgressDialog::~ProgressDialog()
{
    // A running conversion holds this dialog as its callback target, so it is stopped before the
    // members go, and its partial file is removed.
    stopConversion(true);
    // The worker is deleted at its thread's end, on that thread: wait for
    // the end even when the thread says it is no longer running.
    m_thread->quit();
    m_thread->wait();
    // The pointer is null once deleteLater has run, and the delete then does nothing.
    delete m_worker.data();
}

// "cam.rf" saved as "cam.mp4" is converted, saved as "copy.rf" it is copied. "cam.rf.mp4" has the
// suffix "mp4" and is copied too.
bool ProgressDialog::needsConversion(const QString& source, const QString& target)
{
    // By the source's own suffix, not by ".rf" anywhere in its path: an MP4
    // in a folder "x.rf.d" is copied like any other.
    const QString from = QFileInfo(source).suffix();
    if (from != QLatin1String("rf") && from != QLatin1String("avi"))
        return false;
    return QFileInfo(target).suffix() != from;
}

void ProgressDialog::startCopy()
{
    if (m_files.size() == 1 && needsConversion(m_files.first(), m_target)) {
        m_bar->setMaximum(100);
        m_bar->setValue(0);
        m_message->setText(LoadStringFromID(428) + QFileInfo(m_target).fileName());
        char source[kPathField];
        char target[kPathField];
        // If either path fails to go into its buffer, the handle stays 0 and the failure branch
        // below takes over. Progress is posted as events, so customEvent cannot run before the
        // handle is assigned here.
        if (FileSearch::QMemcpy(source, m_files.first(), kPathField)
            && FileSearch::QMemcpy(target, m_target, kPathField))
            m_convertHandle = QTQAdapterStartConvertFile(source, target, this, recordConverStatusCallBack);
        // The frame runs its event loop only after this returns: end it from
        // there. A source the reader cannot open is named as damaged.
        if (!m_convertHandle) {
            uint64_t first = 0, last = 0;
            // Reading the time range only tells which message fits: a damaged source, or a
            // conversion that could not start.
            const bool readable = TQSeam<LocalPlaybackAdapter>::one().readTimeRange(m_files.first(), first, last);
            const QString message = readable ? LoadStringFromID(4302)
                                             : LoadStringFromID(4341).arg(QFileInfo(m_files.first()).fileName());
            QMetaObject::invokeMethod(
                this,
                [this, message] {
                    Msg() << message;
                    closeDialog();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    m_thread->start();
    m_bar->setValue(0);
    // For a single file m_target is the full path of the copy; for several it is the folder.
    if (m_files.size() == 1) {
        m_message->setText(LoadStringFromID(428) + QFileInfo(m_target).fileName());
        emit addCopyFile(m_files.first(), m_target);
        return;
    }
    copyCurrent();
}

void ProgressDialog::copyCurrent()
{
    const QString file = m_files.at(m_index);
    const QString name = QFileInfo(file).fileName();
    m_message->setText(LoadStringFromID(429).arg(m_index + 1).arg(m_files.size()) + name);
    emit addCopyFile(file, QDir(m_target).absoluteFilePath(name));
}

// Runs once per file, copied or not: a failure is counted and the next file still gets its turn.
// After a cancel the file in progress is completed first, because the flag is looked at only here.
void ProgressDialog::doCopyFinished(bool copied)
{
    if (!copied)
        ++m_failed;
    ++m_index;
    if (!m_cancelled && m_index < m_files.size()) {
        m_bar->setValue(m_index);
        copyCurrent();
        return;
    }
    // The thread's finished signal then closes the dialog and deletes the worker.
    m_thread->quit();
}

void ProgressDialog::doCancelButtonClicked()
{
    m_cancelled = true;
    m_message->setText(LoadStringFromID(430));
    m_cancel->setEnabled(false);
    // A conversion stops at once; its partial target is no copy of the
    // recording.
    if (m_convertHandle) {
        stopConversion(true);
        closeDialog();
    }
}

// Clearing the handle makes a second call harmless, and after a completed conversion it keeps the
// destructor from deleting the finished target.
void ProgressDialog::stopConversion(bool removeTarget)
{
    if (!m_convertHandle)
        return;
    QTQAdapterStopConvertFile(m_convertHandle);
    m_convertHandle = 0;
    if (removeTarget)
        QFile::remove(m_target);
}

// A textId of 0 closes without a message. Conversions do not count in m_failed, so closeDialog
// adds no second one.
void ProgressDialog::finishConversion(int textId)
{
    if (textId)
        Msg() << LoadStringFromID(textId);
    closeDialog();
}

void ProgressDialog::closeDialog()
{
    // The thread's end, a cancel and the end of a conversion all lead here; the flag lets
    // doneRequest and the failure message out once.
    if (m_closed)
        return;
    m_closed = true;
    if (m_failed > 0)
        Msg() << LoadStringFromID(4301).arg(m_failed).arg(m_files.size());
    // The same result is sent after success, failure and cancel.
    emit doneRequest(ResultCancel, nullptr);
}

void ProgressDialog::customEvent(QEvent* event)
{
    if (event->type() != TQConverStatusEvent::EventType) {
        Widget_DialogBase::customEvent(event);
        return;
    }
    // Events posted before a stop can still arrive after it and are dropped.
    if (!m_convertHandle)
        return;
    const int percent = static_cast<TQConverStatusEvent*>(event)->percent();
    if (percent < 0) {
        // The conversion task has removed its target already.
        stopConversion(false);
        finishConversion(4303);
        return;
    }
    m_bar->setValue(percent);
    if (percent >= 100) {
        // The target is complete and has to stay, hence false.
        stopConversion(false);
        finishConversion(0);
    }
}
