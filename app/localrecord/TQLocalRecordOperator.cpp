/*
 * Records the scheduled channels to local files. A timer drives tick(), which has the save paths
 * checked, then walks the strategies in passes: evaluate() decides what to start, stop or close,
 * and the opens it decided on run afterwards, ending in openedLocked(), which starts the file. The
 * worker's cycle and the calls from pages and devices share the stream, result and report
 * containers under m_mutex; where the schedule lock is needed too, it is taken first. Status
 * reports and new files are queued under the lock and sent by flush() once it is released.
 */
#include "TQLocalRecordOperator.h"

#include "LocalRecordAdapter.h"
#include "TQLocalRecordFileMng.h"
#include "TQLocalRecordRunningInfoModel.h"
#include "TQLocalRecordStrategy.h"
#include "TQLocalRecordStrategyTime.h"
#include "TQRecordScheModelManager.h"

#include <FileSearch.h>
#include <Model_ServiceLocator.h>
#include <TQLogging.h>
#include <QTQAdapterEvents.h>
#include <TQClock.h>
#include <TQDevice.h>
#include <TQDeviceCallGate.h>
#include <TQGroupChannel.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQSeam.h>
#include <TQTreeModel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDebug>
#include <QThread>
#include <QTimerEvent>

#include <cstring>

namespace {

std::atomic<TQLocalRecordOperator*> s_instance{nullptr};

QDateTime now() { return TQSeam<TQClock>::one().now(); }

LocalRecordAdapter& adapter() { return TQSeam<LocalRecordAdapter>::one(); }

bool deviceOnline(const TQGroupChannel* channel)
{
    // A channel without a device counts as off line.
    return channel->m_device && channel->m_device->devStatus() == TQDevice::DEV_ONLINE;
}

void* connectionOf(const TQGroupChannel* channel)
{
    return channel->m_device ? channel->m_device->devConnection() : nullptr;
}

unsigned long playOf(const _TQ_PREVIEW_* preview)
{
    return reinterpret_cast<unsigned long>(preview->play);
}

} // namespace

// ---- Construction -------------------------------------------------------------------

TQLocalRecordOperator* TQLocalRecordOperator::getInstance()
{
    if (TQLocalRecordOperator* worker = s_instance.load())
        return worker;
    auto* worker = new TQLocalRecordOperator(TQRecordScheModelManager::getInstance(), TQLocalRecordFileMng::getInstance(),
                                             Model_ServiceLocator::getLocalRecordFiles(), TQTreeModel::getInstance(),
                                             TQLocalRecordRunningInfoModel::getInstance());
    TQLocalRecordOperator* expected = nullptr;
    // Only one of two threads racing here stores its worker; the other gets the stored one back in
    // expected.
    if (!s_instance.compare_exchange_strong(expected, worker)) {
        delete worker;
        return expected;
    }
    return worker;
}

// Null before a worker is made and after it is destroyed; unlike getInstance(), it makes none.
TQLocalRecordOperator* TQLocalRecordOperator::existingInstance() { return s_instance.load(); }

TQLocalRecordOperator::TQLocalRecordOperator(TQRecordScheModelManager* manager, TQLocalRecordFileMng* files,
                                             TQLocalRecordFileInfosMng* index, TQTreeModel* tree,
                                             TQLocalRecordRunningInfoModel* status, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_files(files)
    , m_index(index)
    , m_tree(tree)
    , m_status(status)
    , m_lastCheck(now())
    , m_opens(m_mutex, this)
{
    if (m_tree)
        connect(m_tree, &TQTreeModel::curSavePathChangeReq, this, &TQLocalRecordOperator::switchLocalRecordFilepathRes);
    if (m_files) {
        connect(m_files, &TQLocalRecordFileMng::switchLocalRecordFilepath, this,
                &TQLocalRecordOperator::switchLocalRecordFilepathRes);
        connect(m_files, &TQLocalRecordFileMng::DirFullSignal, this, &TQLocalRecordOperator::DirFullShowMsg);
        connect(m_files, &TQLocalRecordFileMng::doWorkReq, this, &TQLocalRecordOperator::startWork);
        // The file manager asks here which files loop overwrite must leave alone. The callback
        // holds this worker, so the destructor takes it back.
        m_files->filesInUse = [this] { return openFiles(); };
    }
    if (m_tree)
        connect(this, &TQLocalRecordOperator::addRecordFileReq, m_tree, &TQTreeModel::addRecordFile);
    if (m_status)
        connect(this, &TQLocalRecordOperator::localRecordStatusChanegeReq, m_status,
                &TQLocalRecordRunningInfoModel::localRecordStatusChanegeRes);
    if (m_manager)
        m_manager->strategyDeleting = [this](TQLocalRecordStrategy* s) { stopRecordForDelStrategy(s); };
}

TQLocalRecordOperator::~TQLocalRecordOperator()
{
    if (m_files)
        m_files->filesInUse = nullptr;
    if (m_manager)
        m_manager->strategyDeleting = nullptr;
    // Clears the pointer only if it names this worker, so destroying one that was never stored
    // leaves the stored one in place.
    TQLocalRecordOperator* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

// ---- The schedule -----------------------------------------------------------------------

int TQLocalRecordOperator::scheduleCheck(const TQLocalRecordStrategy* strategy,
                                         const QList<TQLocalRecordStrategyTime*>& rows, const QDateTime& now)
{
    // The verdict goes into the reports as their code: 0 is time to record, -1 is outside the
    // times, -2 is no strategy.
    if (!strategy)
        return -2;
    return TQLocalRecordStrategyTime::recordsAt(rows, now) ? 0 : -1;
}

void TQLocalRecordOperator::tick()
{
    // The devices log out after the shutdown's stop: a stream opened in
    // between would outlive its connection.
    if (m_shutDown.load())
        return;
    // Runs even while paused and ahead of the pause check, because this scan can lead to the pause
    // being lifted.
    if (m_files)
        m_files->scanDisk(m_paused.load());
    if (m_paused.load())
        return;
    // Comes after the scan, which has had its chance to free a path. The pause then holds until
    // DirFullShowMsg(true) or startWork() ends it.
    if (m_tree && m_tree->isEveryDirFull()) {
        m_paused = true;
        return;
    }
    // The pages and models wait for the schedule lock while the cycle
    // holds it: the cycle only decides under it, and opens the streams and
    // files it decided on (the first cycle, some seconds for a thousand
    // channels) after letting it go. A long walk lets it go every few
    // milliseconds as well; each pass goes on where the one before stopped.
    const QDateTime time = now();
    // Holds the strategy and channel to go on with, across the passes of this one cycle. The time
    // is fixed outside the loop as well, so that channels in a late pass are judged by the same
    // moment as those in the first.
    PassStart at;
    for (bool more = true; more && !m_shutDown.load() && !m_paused.load();) {
        Opens opens;
        {
            QMutexLocker schedule(&m_manager->scheduleMutex());
            more = evaluate(time, at, opens);
        }
        // Done between the passes, with the schedule lock free; the flush after it also sends what
        // the opens reported.
        runOpens(opens);
        flush();
    }
}

// Returns true if the time for one pass ran out before the last channel; the caller then comes
// back with the same position.
bool TQLocalRecordOperator::evaluate(const QDateTime& time, PassStart& at, Opens& opens)
{
    QElapsedTimer held;
    held.start();
    bool more = false;
    const QList<TQLocalRecordStrategy*> strategies = m_manager->getAllStrategyIds();
    // The manager's times lock is taken before the worker's own, never
    // inside it.
    QMap<qint64, QList<TQLocalRecordStrategyTime*>> times;
    // Fetched anew in each pass, since the rows are dropped at its end and may have changed in
    // between.
    for (TQLocalRecordStrategy* strategy : strategies)
        times.insert(strategy->ID, m_manager->getStrategyTimesFromStrategyId(strategy->ID));
    {
        QMutexLocker lock(&m_mutex);
        m_strategyTimes.swap(times);
    }
    const QDateTime utc = time.toUTC();
    // The lists may have changed while the lock was free: a channel they
    // moved past the resume point waits for the next cycle, one they moved
    // back is evaluated twice, as over two cycles.
    bool progressed = false;
    while (at.strategy < strategies.size()) {
        TQLocalRecordStrategy* strategy = strategies.at(at.strategy);
        // Held for one strategy at a time, so that calls which need only this lock can get in
        // between two strategies.
        QMutexLocker lock(&m_mutex);
        const int verdict = scheduleCheck(strategy, m_strategyTimes.value(strategy->ID), time);
        // Kept in a member because the start and stop functions below read it for their reports,
        // as do page calls that come after this cycle.
        m_scheduleVerdict = verdict;
        for (; at.channel < strategy->channels.size(); ++at.channel) {
            // Never a pass without progress: at least one channel each.
            if (progressed && held.nsecsElapsed() >= kPassNs) {
                more = true;
                break;
            }
            // Set before the skips below, so channels that need nothing count as progress too.
            progressed = true;
            TQGroupChannel* channel = strategy->channels.at(at.channel);
            if (!channel)
                continue;
            if (channel->m_device && channel->m_device->devStatus() != TQDevice::DEV_ONLINE)
                continue; // the session's off-line report has stopped it already
            // Both must hold: the strategy's time and the channel's own start flag. Otherwise a
            // running stream is stopped.
            if (verdict == 0 && channel->IsStart) {
                if (std::shared_ptr<LocalRecordOpens::Pending> pending = startRecordLocked(channel))
                    opens.append(std::move(pending));
            } else
                stopRecordLocked(channel, false);
            // A file closed here loses its stored result, so the next cycle finds a stream without
            // one and starts a new file on it; the stream itself stays open.
            switchRecordFileForChannelLocked(channel, utc);
        }
        // The position still names the channel that was not evaluated, and the next pass begins
        // with it.
        if (more)
            break;
        ++at.strategy;
        at.channel = 0;
    }

    QMutexLocker lock(&m_mutex);
    // The rows belong to the manager, which may delete them once the
    // schedule lock is released.
    m_strategyTimes.clear();
    if (more)
        return true;
    // Once the date has changed, the open files are closed so that none runs on into the new day.
    // Only the pass that ends the cycle gets here, and the stored date keeps it to once a day.
    if (time.date() != m_lastCheck.date()) {
        m_lastCheck = time;
        for (auto it = m_recordStreams.begin(); it != m_recordStreams.end(); ++it) {
            if (!it.key() || !it->preview)
                break;
            if (it.key()->m_device)
                closeFileLocked(it.key(), it.value());
        }
    }
    return false;
}

// ---- One channel, under m_mutex -------------------------------------------------------------

std::shared_ptr<LocalRecordOpens::Pending> TQLocalRecordOperator::startRecordLocked(TQGroupChannel* channel)
{
    // An open still under way counts as started; a second request would open the channel twice.
    if (!channel || m_opens.contains(channel))
        return nullptr;
    // Copied into the request: by the time the open ends, the member may hold the verdict of
    // another strategy.
    const int verdict = m_scheduleVerdict.load();
    auto pending = std::make_shared<LocalRecordOpens::Pending>();
    pending->channel = channel;
    pending->verdict = verdict;
    auto it = m_recordStreams.find(channel);
    if (it != m_recordStreams.end()) {
        // Any stored result stops a new try, that of a failed start too, until closeFileLocked()
        // removes it. An attempt that ended before startLocalRecord() stored none and is repeated
        // in the next cycle.
        if (m_recordResults.contains(channel) || !deviceOnline(channel) || !connectionOf(channel))
            return nullptr;
        qCDebug(lcLocalRecord).noquote() << "startRecord:" << ('"' + channel->Name + '"');
        // A stream set here tells openedLocked() that only the file has to be started.
        pending->stream = it->preview;
    } else {
        if (!deviceOnline(channel))
            return nullptr;
        if (m_tree && m_tree->isEveryDirFull()) {
            report(channel, verdict, RecordAllPathsFull);
            return nullptr;
        }
        if (!connectionOf(channel)) {
            report(channel, verdict, RecordNotReady);
            return nullptr;
        }
    }
    // What the open needs from the channel is copied while the lock is held, because the open runs
    // after it is released.
    pending->device = channel->m_device;
    pending->gate = channel->m_device->callGate();
    pending->connection = connectionOf(channel);
    pending->channelNo = channel->NO;
    // Only the low byte is passed on: 0x0102 becomes 2. A channel without a strategy gets 0.
    pending->streamType =
        uint8_t(channel->m_recordStrategy ? channel->m_recordStrategy->LocalRecordStreamType & 0xff : 0);
    // From here on a stop can find the request and cancel it.
    m_opens.add(pending);
    return pending;
}

void TQLocalRecordOperator::runOpens(const Opens& opens)
{
    for (const std::shared_ptr<LocalRecordOpens::Pending>& pending : opens)
        open(pending);
}

void TQLocalRecordOperator::open(const std::shared_ptr<LocalRecordOpens::Pending>& pending)
{
    m_opens.make(pending, [this](const LocalRecordOpens::Pending& done, _TQ_PREVIEW_* stream) {
        openedLocked(done, stream);
    });
}

void TQLocalRecordOperator::openedLocked(const LocalRecordOpens::Pending& pending, _TQ_PREVIEW_* stream)
{
    TQGroupChannel* channel = pending.channel;
    if (pending.stream) {
        auto it = m_recordStreams.constFind(channel);
        // The stream may have been stopped or replaced since the request was made. A file is
        // started only if the map still holds the same one.
        if (it != m_recordStreams.constEnd() && it->preview == pending.stream)
            recordLocked(channel, pending.connection, pending.verdict);
        return;
    }
    // A failed open leaves no entry in the map, so a later cycle can ask for the channel again.
    if (!stream)
        return;
    m_recordStreams.insert(channel, Stream{stream, QString()});
    recordLocked(channel, pending.connection, pending.verdict);
}

void TQLocalRecordOperator::recordLocked(TQGroupChannel* channel, void* connection, int verdict)
{
    auto it = m_recordStreams.find(channel);
    if (it == m_recordStreams.end() || !it->preview)
        return;
    // The file is named by the stream's own time rather than this machine's clock. Zero gives no
    // time to name it by; the stream stays open and the next cycle tries again.
    const quint64 t = adapter().curPlayedTime(connection, playOf(it->preview));
    if (t == 0) {
        report(channel, verdict, RecordNotReady);
        return;
    }
    const QString path = FileSearch::getLocalRecordFileName(FileSearch::changeQuint64ToTime(t), channel,
                                                            FileSearch::ScheduleRecord);
    TQLocalRecordParamEx param;
    // The structure goes to the adapter as a whole, so fields not filled below must read as zero.
    std::memset(&param, 0, sizeof param);
    // A path too long for the SDK's field names no file we could write.
    if (path.isEmpty() || !FileSearch::QMemcpy(param.path, path, int(sizeof param.path))) {
        report(channel, verdict, RecordNoFileName);
        return;
    }
    qCDebug(lcLocalRecord).noquote() << "mRecordFileName" << ('"' + path + '"');
    FileSearch::QMemcpy(param.picturePath, FileSearch::getRecordSnapName(path), int(sizeof param.picturePath));

    const int result = adapter().startLocalRecord(connection, playOf(it->preview), &param);
    // Stored on failure as well; this is what keeps the cycle from trying a refused start again
    // each time.
    m_recordResults.insert(channel, result);
    if (result != 0) {
        // Said once: the row would otherwise go on showing the previous
        // file's "recording" until the next switch.
        report(channel, verdict, RecordStopped);
        return;
    }
    // From now on openFiles() lists the file and loop overwrite passes it by. It waits for this
    // lock, so it cannot miss a file that has just been started.
    it->file = path;
    m_manager->addRecordingChannel(channel);
    if (channel->m_recordStrategy)
        channel->m_recordStrategy->lastSwitchTime = now().time();
    report(channel, verdict, RecordRecording);
    if (m_index) {
        // A null entry means the index added nothing, and there is nothing to announce.
        if (TQLocalRecordFileInfoPtr entry = m_index->addRecordFile(channel, path))
            m_newFiles.append(entry);
    }
}

void TQLocalRecordOperator::closeFileLocked(TQGroupChannel* channel, Stream& stream)
{
    // Read before the removal below. With no stored result the default of -1 counts as not
    // started, so the index is not touched for a file that never began.
    const bool started = m_recordResults.value(channel, -1) == 0;
    // With the result gone, startRecordLocked() may start the next file on the same stream.
    m_recordResults.remove(channel);
    stream.file.clear();
    if (!stream.preview)
        return;
    uint64_t first = 0;
    uint64_t last = 0;
    const int result = adapter().stopLocalRecord(connectionOf(channel), playOf(stream.preview), first, last);
    // A stop that failed (the disk filled up under the writer) or a file
    // without frames leaves the entry unfinished: a made-up 1970 span would
    // put the file at the start of the time line.
    if (started && result == 0 && first != 0 && last != 0 && m_index)
        m_index->updateVideoTimes(channel, first, last);
}

void TQLocalRecordOperator::stopStreamLocked(TQGroupChannel* channel, Stream& stream)
{
    // The file goes first, because stopping it needs the stream that stopPreview() then ends.
    closeFileLocked(channel, stream);
    if (stream.preview)
        adapter().stopPreview(connectionOf(channel), stream.preview);
    // The map entry itself stays: callers walk the map while they stop streams, and erase or clear
    // it themselves.
    stream.preview = nullptr;
    m_manager->removeReordingChannel(channel);
}

void TQLocalRecordOperator::stopRecordLocked(TQGroupChannel* channel, bool deleting)
{
    if (!channel)
        return;
    // Comes before the check for a stream, as a channel whose first open is still under way has
    // none yet.
    m_opens.cancel(channel);
    // Clears the start flag even if nothing is running, so the next cycle does not start the
    // channel again.
    if (deleting) {
        channel->IsChecked = false;
        channel->IsStart = false;
    }
    auto it = m_recordStreams.find(channel);
    // A channel without a stream gets no report. The cycle calls this for every idle channel, and
    // the status would be repeated each time.
    if (it == m_recordStreams.end() || !it->preview || !channel->m_device)
        return;
    stopStreamLocked(channel, it.value());
    m_recordStreams.erase(it);
    m_recordResults.remove(channel);
    report(channel, m_scheduleVerdict.load(), RecordStopped);
    qCDebug(lcLocalRecord).noquote() << "stopRecord:" << ('"' + channel->Name + '"');
}

// `time` is in UTC: a local time costs a time-zone look-up (a stat of the
// zone file) per comparison, and the worker compares once per channel each
// cycle.
void TQLocalRecordOperator::switchRecordFileForChannelLocked(TQGroupChannel* channel, const QDateTime& time)
{
    if (!channel || !channel->m_recordStrategy)
        return;
    // The first call only sets the start to count from.
    if (channel->m_recordFileStart.isNull()) {
        channel->m_recordFileStart = time;
        return;
    }
    // SwitchFileTime is in minutes: with 30, a file begun at 10:00:00 stays open at 1799 seconds
    // and is closed at 1800, at 10:30:00.
    if (channel->m_recordFileStart.secsTo(time) < qint64(channel->m_recordStrategy->SwitchFileTime) * 60)
        return;
    auto it = m_recordStreams.find(channel);
    if (it == m_recordStreams.end() || !it->preview)
        return;
    channel->m_recordFileStart = time;
    if (channel->m_device)
        closeFileLocked(channel, it.value());
}

void TQLocalRecordOperator::report(TQGroupChannel* channel, int code, int status)
{
    // Only queued, as the caller holds the lock; flush() sends it.
    m_reports.append(Report{channel, code, status});
}

void TQLocalRecordOperator::flush()
{
    QList<Report> reports;
    QList<TQLocalRecordFileInfoPtr> files;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping empties the queues in one step, so each entry is sent once even if two threads
        // flush. The signals go out without the lock, and a slot that calls back into the worker
        // can take it.
        reports.swap(m_reports);
        files.swap(m_newFiles);
    }
    for (const Report& r : std::as_const(reports)) {
        auto* result = new LocalRecordResults;
        result->code = r.code;
        result->status = r.status;
        emit localRecordStatusChanegeReq(r.channel, result);
    }
    for (const TQLocalRecordFileInfoPtr& entry : std::as_const(files))
        emit addRecordFileReq(entry);
}

// ---- Queries ---------------------------------------------------------------------------------

QList<TQGroupChannel*> TQLocalRecordOperator::streamingChannels() const
{
    QMutexLocker lock(&m_mutex);
    // Includes streams that have no file open at the moment.
    return m_recordStreams.keys();
}

QSet<QString> TQLocalRecordOperator::openFiles() const
{
    QMutexLocker lock(&m_mutex);
    QSet<QString> files;
    // A stream between two files has an empty name and protects nothing.
    for (const Stream& s : m_recordStreams)
        if (!s.file.isEmpty())
            files.insert(s.file);
    return files;
}

// ---- GUI operations -------------------------------------------------------------------------------

void TQLocalRecordOperator::startRecordForChannel(TQGroupChannel* channel)
{
    std::shared_ptr<LocalRecordOpens::Pending> pending;
    {
        QMutexLocker lock(&m_mutex);
        // The schedule is not asked here: outside the strategy's times the next cycle stops the
        // channel again.
        pending = startRecordLocked(channel);
    }
    if (pending)
        open(pending);
    flush();
}

void TQLocalRecordOperator::stopRecordForChannel(TQGroupChannel* channel)
{
    {
        QMutexLocker lock(&m_mutex);
        // The start flag stays set, so a channel that is due is started again by the next cycle.
        stopRecordLocked(channel, false);
    }
    flush();
}

void TQLocalRecordOperator::stopRecordForDelChannel(TQGroupChannel* channel)
{
    {
        QMutexLocker lock(&m_mutex);
        stopRecordLocked(channel, true);
    }
    flush();
    // After the flush, so that the stop report goes to the status model ahead of the row's
    // removal.
    dropRows({channel});
}

void TQLocalRecordOperator::dropRows(const QList<TQGroupChannel*>& channels)
{
    if (!m_status || channels.isEmpty())
        return;
    // The rows are touched only on the model's own thread: directly if this is it, otherwise by a
    // call queued there.
    if (QThread::currentThread() == m_status->thread()) {
        for (TQGroupChannel* channel : channels)
            m_status->removeitem(channel);
        return;
    }
    // The list is copied into the call, which runs after this function has returned.
    QMetaObject::invokeMethod(m_status, [status = m_status, channels] {
        for (TQGroupChannel* channel : channels)
            status->removeitem(channel);
    });
}

void TQLocalRecordOperator::stopRecordForDelStrategy(TQLocalRecordStrategy* strategy)
{
    if (!strategy)
        return;
    {
        QMutexLocker lock(&m_mutex);
        for (TQGroupChannel* channel : std::as_const(strategy->channels))
            stopRecordLocked(channel, false);
    }
    flush();
}

void TQLocalRecordOperator::changeStreamType(TQLocalRecordStrategy* strategy, int type)
{
    if (!strategy)
        return;
    {
        // Keeps a pass of the cycle from coming between the stops and the new type, and is taken
        // first, in the same order as in evaluate().
        QMutexLocker schedule(&m_manager->scheduleMutex());
        QMutexLocker lock(&m_mutex);
        // An open stream keeps the type it was opened with, so it is stopped; the next cycle opens
        // it with the new one.
        for (TQGroupChannel* channel : std::as_const(strategy->channels))
            stopRecordLocked(channel, false);
        strategy->LocalRecordStreamType = ushort(type);
    }
    flush();
}

void TQLocalRecordOperator::InsertNewRow(TQGroupChannel* channel, _Record_Result status)
{
    {
        QMutexLocker lock(&m_mutex);
        report(channel, m_scheduleVerdict.load(), status);
    }
    flush();
}

// Only refreshes the rows. The streams are opened by the next cycle, once it finds the device on
// line.
void TQLocalRecordOperator::SetDeviceOnLine(TQDevice* device)
{
    {
        QMutexLocker lock(&m_mutex);
        for (TQLocalRecordStrategy* strategy : m_manager->getAllStrategyIds())
            for (TQGroupChannel* channel : std::as_const(strategy->channels))
                if (channel && channel->m_device == device)
                    report(channel, 0, RecordStopped);
    }
    flush();
}

void TQLocalRecordOperator::SetDeviceOffLine(TQDevice* device)
{
    {
        QMutexLocker lock(&m_mutex);
        for (TQLocalRecordStrategy* strategy : m_manager->getAllStrategyIds())
            for (TQGroupChannel* channel : std::as_const(strategy->channels)) {
                if (!channel || channel->m_device != device)
                    continue;
                stopRecordLocked(channel, false);
                // Queued after the stop's own report, so that the row ends up showing the device
                // as off line.
                report(channel, 0, RecordDeviceOffline);
            }
    }
    flush();
}

void TQLocalRecordOperator::stopLocalRecordingChannels(TQDevice* device)
{
    // A channel goes if the device is its own or the virtual device it belongs to.
    removeChannels([device](const TQGroupChannel* c) { return c->m_device == device || c->m_virtualDevice == device; });
}

void TQLocalRecordOperator::stopLocalRecordVirtualChannel(quint64 id)
{
    // This value stands for no channel and must not be matched against the stored numbers.
    if (id == quint64(-1))
        return;
    removeChannels([id](const TQGroupChannel* c) { return c->m_inVirtualDevice && c->VirtualChID == id; });
}

void TQLocalRecordOperator::removeChannels(const std::function<bool(const TQGroupChannel*)>& gone)
{
    QList<TQGroupChannel*> removed;
    {
        QMutexLocker lock(&m_mutex);
        // Cancelled before the streams are walked, so that no open under way adds one for a
        // channel that is going.
        m_opens.cancelIf([&gone](const LocalRecordOpens::Pending& o) { return gone(o.channel); });
        for (auto it = m_recordStreams.begin(); it != m_recordStreams.end();) {
            TQGroupChannel* channel = it.key();
            if (!gone(channel)) {
                ++it;
                continue;
            }
            stopStreamLocked(channel, it.value());
            m_recordResults.remove(channel);
            // Taken out of its strategy, the channel is no longer visited by the cycle, which
            // would otherwise open it again.
            if (channel->m_recordStrategy)
                channel->m_recordStrategy->removeChannel(channel);
            channel->IsChecked = false;
            channel->IsStart = false;
            removed.append(channel);
            // erase() gives the next entry; the iterator of the erased one must not be advanced.
            it = m_recordStreams.erase(it);
        }
    }
    dropRows(removed);
}

void TQLocalRecordOperator::stopLocalRecordingChannelsForModDev(TQDevice* device)
{
    // Unlike removeChannels(), this leaves the strategy and the start flags alone, so the cycle
    // opens the channels again once the device is on line.
    QMutexLocker lock(&m_mutex);
    m_opens.cancelIf([device](const LocalRecordOpens::Pending& o) { return o.device == device; });
    for (auto it = m_recordStreams.begin(); it != m_recordStreams.end();) {
        if (it.key()->m_device != device) {
            ++it;
            continue;
        }
        stopStreamLocked(it.key(), it.value());
        m_recordResults.remove(it.key());
        it = m_recordStreams.erase(it);
    }
}

// ---- Stopping everything ------------------------------------------------------------------------

void TQLocalRecordOperator::stopAll(StopAll why)
{
    {
        // Waits for a running pass to end, so that no pass goes on deciding opens while everything
        // is being stopped.
        QMutexLocker schedule(&m_manager->scheduleMutex());
        QMutexLocker lock(&m_mutex);
        m_opens.cancelIf([](const LocalRecordOpens::Pending&) { return true; });
        for (auto it = m_recordStreams.begin(); it != m_recordStreams.end(); ++it) {
            // Entries are emptied one by one and dropped together by clear() below, which keeps
            // the loop's iterator valid.
            stopStreamLocked(it.key(), it.value());
            // Only this stop puts a reason in the rows; the other two leave them as they are.
            if (why == StopAll::DirFull)
                report(it.key(), -1, RecordAllPathsFull);
        }
        m_recordStreams.clear();
        m_recordResults.clear();
    }
    flush();
}

void TQLocalRecordOperator::stopAllLocalRecordingChannel()
{
    m_manager->quitApp2Save();
    // Set before the stop: a cycle that began after it would otherwise open the streams again.
    m_shutDown = true;
    stopAll(StopAll::Shutdown);
}

// The worker is not paused, so the next cycle opens the channels again, with files under the new
// path.
void TQLocalRecordOperator::switchLocalRecordFilepathRes() { stopAll(StopAll::NewSavePath); }

void TQLocalRecordOperator::DirFullShowMsg(bool start)
{
    // A stop sets no pause here; tick() does that itself when it finds every path full.
    if (start)
        m_paused = false;
    else
        stopAll(StopAll::DirFull);
}

// ---- Thread and events ------------------------------------------------------------------------------

void TQLocalRecordOperator::doWork() { m_timer.start(kPeriodMs, this); }

void TQLocalRecordOperator::quitWork()
{
    // Waits until a running pass has let the schedule go before the timer is stopped.
    QMutexLocker schedule(&m_manager->scheduleMutex());
    m_timer.stop();
}

// Only lifts the pause; the work itself resumes with the next timer event.
void TQLocalRecordOperator::startWork() { m_paused = false; }

void TQLocalRecordOperator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        tick();
    else
        QObject::timerEvent(event);
}

void TQLocalRecordOperator::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::CrossDay)
        return;
    void* user = static_cast<QCrossDayEvent*>(event)->user();
    // Serves only to find the stream by comparing pointers; a stream that has been closed since
    // matches nothing.
    if (!user)
        return;
    QMutexLocker lock(&m_mutex);
    for (auto it = m_recordStreams.begin(); it != m_recordStreams.end(); ++it) {
        if (it->preview != user)
            continue;
        if (it.key()->m_device)
            closeFileLocked(it.key(), it.value());
        // A null start makes the next switch check begin a new count, so the new day's file gets
        // its full length instead of the rest of the old one's.
        it.key()->m_recordFileStart = QDateTime();
        return;
    }
}
