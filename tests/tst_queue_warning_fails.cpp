// A check of the test runs rather than of the program: a run in which Qt
// drops a queued call because it cannot carry an argument type must fail,
// although the test itself passes (the drop shows only as a warning). This
// run makes such a drop on purpose; CTest expects it to fail.
#include "QueueWarningSender.h"

#include <QThread>
#include <QtTest>

struct Undeclared
{
};

class TstQueueWarningFails : public QObject
{
    Q_OBJECT

private slots:
    void droppedCallIsReported()
    {
        QThread thread;
        QObject receiver;
        receiver.moveToThread(&thread);
        thread.start();
        QueueWarningSender sender;
        connect(&sender, &QueueWarningSender::sent, &receiver, [](Undeclared*) {});
        emit sender.sent(nullptr);
        thread.quit();
        QVERIFY(thread.wait(10000));
    }
};

QTEST_GUILESS_MAIN(TstQueueWarningFails)
#include "tst_queue_warning_fails.moc"
