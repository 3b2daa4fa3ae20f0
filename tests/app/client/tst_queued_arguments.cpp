// The signals that cross between the GUI thread and the workers' threads:
// every argument type must be one a queued connection can carry. A type
// that the meta-object compiler saw only declared, and that nobody
// registered, makes Qt drop the call with "Cannot queue arguments" and the
// receiver never hears of it (a recording that runs while its status row
// says "stopped"). The classes are those whose objects live on a thread of
// their own or talk to one: the recording worker and its save-path watcher,
// the disk monitor, the log front end and writer, the copy worker and its
// dialog, the self-update worker and the main window's signals to them.
#include <CAppUpdate.h>
#include <FileCopyWorker.h>
#include <ProgressDialog.h>
#include <TQLocalDiskInfo.h>
#include <TQLocalRecordFileMng.h>
#include <TQLocalRecordOperator.h>
#include <TQLocalRecordRunningInfoModel.h>
#include <TQLog.h>
#include <TQLogWriter.h>
#include <TQTreeModel.h>
#include <Window_Main.h>

#include <QMetaMethod>
#include <QtTest>

class TstQueuedArguments : public QObject
{
    Q_OBJECT

private slots:
    void argumentsCanBeQueued_data();
    void argumentsCanBeQueued();
};

namespace {

const QMetaObject* const kClasses[] = {
    &TQLocalRecordOperator::staticMetaObject, &TQLocalRecordRunningInfoModel::staticMetaObject,
    &TQLocalRecordFileMng::staticMetaObject,  &TQTreeModel::staticMetaObject,
    &TQLocalDiskInfo::staticMetaObject,       &TQLog::staticMetaObject,
    &TQLogWriter::staticMetaObject,           &FileCopyWorker::staticMetaObject,
    &ProgressDialog::staticMetaObject,        &CAppUpdate::staticMetaObject,
    &Window_Main::staticMetaObject,
};

} // namespace

void TstQueuedArguments::argumentsCanBeQueued_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kClasses)); ++i)
        QTest::newRow(kClasses[i]->className()) << i;
}

void TstQueuedArguments::argumentsCanBeQueued()
{
    QFETCH(int, index);
    const QMetaObject* meta = kClasses[index];
    // The class's own methods: signals (what is queued) and slots (what a
    // queued call by name reaches).
    QStringList unqueueable;
    for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        if (method.methodType() != QMetaMethod::Signal && method.methodType() != QMetaMethod::Slot)
            continue;
        for (int p = 0; p < method.parameterCount(); ++p)
            if (!method.parameterMetaType(p).isValid())
                unqueueable << QString::fromLatin1(method.methodSignature() + " argument " + method.parameterTypeName(p));
    }
    QVERIFY2(unqueueable.isEmpty(), qPrintable(unqueueable.join(QStringLiteral("; "))));
}

QTEST_MAIN(TstQueuedArguments)
#include "tst_queued_arguments.moc"
