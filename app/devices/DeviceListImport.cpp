/*
 * Small files are read and stored inside run(); from progressFrom() on, run() opens a modal frame
 * and start(), readDone() and storeSlice() follow one another through its event loop, ending in
 * finish(). The reader thread fills m_reading, which the GUI thread uses only after that thread
 * has ended. While it runs, the two threads share just the atomic byte counts and m_cancel.
 */
#include "DeviceListImport.h"

#include "DeviceImportProgress.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {

// About 3,000 entries: read and stored in well under a second.
qint64 s_progressFrom = 512 * 1024;
int s_sliceSize = 1000;

constexpr int PollMs = 100;
// Reading shows per mille of the file.
constexpr int ReadSteps = 1000;

} // namespace

qint64 DeviceListImport::progressFrom()
{
    return s_progressFrom;
}

void DeviceListImport::setProgressFrom(qint64 bytes)
{
    s_progressFrom = bytes;
}

int DeviceListImport::sliceSize()
{
    return s_sliceSize;
}

void DeviceListImport::setSliceSize(int devices)
{
    // At least 1: with 0, m_next would not advance and storeSlice() would queue itself forever.
    s_sliceSize = qMax(1, devices);
}

DeviceListImport::DeviceListImport(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
}

DeviceListImport::~DeviceListImport()
{
    // The reader's code uses this object, so it must have ended before the members go.
    if (m_reader) {
        m_cancel = true;
        m_reader->wait();
        delete m_reader;
    }
}

void DeviceListImport::cancel()
{
    m_cancel = true;
}

void DeviceListImport::run()
{
    // A missing file has size 0 here, so it takes the short path and read() gives the failure.
    if (QFileInfo(m_path).size() < progressFrom()) {
        m_reading = DeviceListFile::read(m_path);
        if (m_reading.ok())
            store(DeviceListFile::toDevices(m_reading.entries));
        m_outcome.handled = int(m_reading.entries.size());
        m_finished = true;
        return;
    }
    auto* content = new DeviceImportProgress(this);
    Dialog_Base frame(content, LoadStringFromID(2091));
    // Only the end of the import ends the frame: a frame closed early would
    // leave the reader or the slices running behind the operator's back.
    frame.setCloseEnabled(false);
    frame.m_bCloseLocked = true;
    QTimer::singleShot(0, this, &DeviceListImport::start);
    frame.raise();
    frame.activateWindow();
    frame.exec();
    // Should exec() return before finish() has run, a local loop waits for finished(), so run()
    // does not return with the reader or a queued slice under way.
    if (!m_finished) {
        QEventLoop wait;
        connect(this, &DeviceListImport::finished, &wait, &QEventLoop::quit);
        cancel();
        wait.exec();
    }
}

void DeviceListImport::start()
{
    const QString reading = LoadStringFromID(4429).arg(QDir::toNativeSeparators(m_path));
    emit progress(0, ReadSteps, reading);
    m_reader = QThread::create([this] {
        m_reading = DeviceListFile::read(m_path, [this](qint64 done, qint64 total) {
            m_readBytes = done;
            m_fileBytes = total;
            return !m_cancel;
        });
    });
    connect(m_reader, &QThread::finished, this, &DeviceListImport::readDone);
    m_poll = new QTimer(this);
    connect(m_poll, &QTimer::timeout, this, [this, reading] {
        // The total is 0 until the reader first reports, hence the check before dividing. 262144
        // of 1048576 bytes shows as 250 of 1000.
        const qint64 total = m_fileBytes;
        if (total > 0)
            emit progress(int(m_readBytes * ReadSteps / total), ReadSteps, reading);
    });
    m_poll->start(PollMs);
    m_reader->start();
}

void DeviceListImport::readDone()
{
    m_poll->stop();
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    if (!m_reading.ok()) {
        finish();
        return;
    }
    storeSlice();
}

void DeviceListImport::storeSlice()
{
    const int total = int(m_reading.entries.size());
    // A cancel that comes after the last entry was stored does not count as a stop.
    if (m_cancel && m_next < total) {
        m_outcome.stopped = true;
        finish();
        return;
    }
    // 2500 entries in slices of 1000 end at 1000, 2000 and 2500.
    const int end = qMin(total, m_next + sliceSize());
    store(DeviceListFile::toDevices(m_reading.entries.mid(m_next, end - m_next)));
    m_next = end;
    m_outcome.handled = m_next;
    emit progress(m_next, total, LoadStringFromID(4430).arg(m_next).arg(total));
    if (m_next >= total) {
        finish();
        return;
    }
    QTimer::singleShot(0, this, &DeviceListImport::storeSlice);
}

void DeviceListImport::store(const QList<TQDevice*>& devices)
{
    if (devices.isEmpty())
        return;
    QList<int> results;
    Model_ServiceLocator::getDevices()->addDevices(devices, &results);
    // Relies on one result per device, in the same order. Devices the model did not take are
    // deleted here.
    for (int i = 0; i < devices.size(); ++i) {
        switch (results.at(i)) {
        case 0:
            ++m_outcome.added;
            continue; // the model owns it now
        case -1:
            ++m_outcome.duplicates;
            break;
        default:
            ++m_outcome.failed;
            break;
        }
        delete devices.at(i);
    }
}

void DeviceListImport::finish()
{
    // Set before the signal, because run() tests it once the frame has ended.
    m_finished = true;
    emit finished();
}
