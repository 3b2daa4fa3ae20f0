/*
 * Runs what a channel's alarm configuration asks for when an alarm starts. dispatch() finds the
 * configuration for the alarm's kind and creates or reuses the channel's record in m_processes,
 * which the recording, snapshot and pop-up steps share. Their ends arrive later through timers,
 * window signals and a queued call from a worker, and each looks the record up again instead of
 * trusting an old pointer. stopAlarmProcess() is where a record is torn down, after its caller has
 * taken it out of the map. The sound is separate and needs no record.
 */
#include "LocalAlarmLinkage.h"

#include "AlarmAdapter.h"
#include "Model_Alarm.h"
#include "Model_Alarms.h"
#include "TQAlarmConfig.h"
#include "TQAlarmConfigModelMng.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <FileSearch.h>
#include <LivePreviewRequest.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <SoundPlayer.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQPreviewVideoForEmap.h>
#include <TQSeam.h>
#include <VideoWindow.h>

#include <TQLogging.h>
#include <QCoreApplication>
#include <QDebug>
#include <QRunnable>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

namespace {

AlarmAdapter& adapter()
{
    return TQSeam<AlarmAdapter>::one();
}

// The device that carries the channel's streams: for a channel of a
// virtual device the member's real device.
TQDevice* streamDevice(const TQGroupChannel* channel)
{
    return channel ? channel->m_device : nullptr;
}

// The device a channel belongs to as the operator sees it.
TQDevice* ownerDevice(const TQGroupChannel* channel)
{
    if (!channel)
        return nullptr;
    return channel->m_inVirtualDevice ? channel->m_virtualDevice : channel->m_device;
}

} // namespace

LocalAlarmLinkage::LocalAlarmLinkage(Model_Alarms& alarms) : m_alarms(alarms) {}

TQAlarmConfigModelMng* LocalAlarmLinkage::store()
{
    // A store set through setConfigStore() takes precedence over the shared instance.
    return m_store ? m_store : TQAlarmConfigModelMng::getInstance();
}

// Searches the map by value, so the cost grows with the number of records; null means the record
// is not in the map.
TQGroupChannel* LocalAlarmLinkage::channelOf(const AlarmProcess* process) const
{
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it)
        if (it.value() == process)
            return it.key();
    return nullptr;
}

TQAlarmConfig* LocalAlarmLinkage::dispatch(TQGroupChannel* channel, Model_Alarm* alarm)
{
    TQAlarmConfig* config = nullptr;
    AlarmProcess* process = m_processes.value(channel);
    if (!process) {
        const QList<TQAlarmConfig*> configs = store()->getAlarmCoconfigs(channel);
        for (TQAlarmConfig* c : configs) {
            // The first configuration of the alarm's kind wins.
            if (c->AlarmType == alarm->type) {
                config = c;
                break;
            }
        }
        if (!config)
            return nullptr;
        // A configuration with none of these three, such as one that only sets a sound, gets no
        // record but is still returned to the caller.
        if (config->TriggerCapture || config->TriggerRecord || config->TriggerPopup) {
            process = new AlarmProcess;
            process->configs = configs;
            // Tells this record from a later one for the same channel. Delayed callbacks keep the
            // channel and this number, not a pointer to the record.
            process->serial = ++m_processSerial;
            m_processes.insert(channel, process);
        }
    } else {
        // The configuration list is kept with the record and read again only while this flag is 1.
        if (channel->m_alarmStrategyChange == 1)
            process->configs = store()->getAlarmCoconfigs(channel);
        for (TQAlarmConfig* c : std::as_const(process->configs)) {
            if (c->AlarmType == alarm->type) {
                config = c;
                break;
            }
        }
    }
    // Without a configuration nothing is set for this kind; without a record there is only the
    // configuration to hand back.
    if (!config || !process)
        return config;

    if (config->TriggerRecord)
        processAlarmRecord(channel, config, process, alarm);
    else
        alarm->recordPath = QStringLiteral("");
    if (config->TriggerCapture) {
        // While a snapshot is in flight, further alarms share its path and send no second request.
        // The path must be set before the signal, because processAlarmCapture() reads it from the
        // record.
        if (process->capture == 0) {
            process->snapshotPath = generateCapturePath(channel);
            emit m_alarms.processAlarmCaptureSignal(channel, process);
        }
        alarm->snapshotPath = process->snapshotPath;
    } else {
        alarm->snapshotPath = QStringLiteral("");
    }
    if (config->TriggerPopup)
        processAlarmPopup(channel, config, process, alarm);
    return config;
}

// ---- recording ---------------------------------------------------------------

void LocalAlarmLinkage::processAlarmRecord(TQGroupChannel* channel, TQAlarmConfig* config, AlarmProcess* process,
                                           Model_Alarm* alarm)
{
    if (!channel || !config || !process || !alarm)
        return;
    // With the default minute of 60000 ms, a setting of 2 gives 120005 ms.
    const int length = config->TriggerRecordTime * m_minuteMs + 5;
    if (!process->recordFile.isEmpty()) {
        // A repeated alarm keeps the one file running until a full length
        // after the latest alarm.
        alarm->recordPath = process->recordFile;
        process->recordTimer->start(length);
        return;
    }
    // If no stream can be opened the record stays as it was, and the next alarm tries again.
    if (!process->stream) {
        _TQ_PREVIEW_* stream = getStream(channel);
        if (!stream)
            return;
        process->stream = stream;
        // Kept so that the stream is later stopped on the connection it was started on, whatever
        // the device's connection is by then.
        process->streamHandle = streamDevice(channel)->devConnection();
        process->recordFile = record(channel, stream);
    }
    if (!process->recordTimer) {
        process->recordTimer = new QTimer;
        process->recordTimer->setSingleShot(true);
        connect(process->recordTimer, &QTimer::timeout, this, qOverload<>(&LocalAlarmLinkage::stopRecord));
    }
    // Started even when record() gave back an empty path; the timeout is then what closes the
    // opened stream.
    process->recordTimer->start(length);
    alarm->recordPath = process->recordFile;
}

_TQ_PREVIEW_* LocalAlarmLinkage::getStream(TQGroupChannel* channel)
{
    TQDevice* device = streamDevice(channel);
    if (!device)
        return nullptr;
    // The main stream or what the channel has instead, never the zero
    // channel's composite: the rule is not told the device offers it.
    const LiveStreamRule::Request request =
        LiveStreamRule::choose(LivePreviewRequest::inputs(device, channel->NO, 0));
    QTQNetPreviewParam preview = LivePreviewRequest::param(request, this);
    preview.timepos = 1;
    PlayPreviewParam play{};
    return adapter().startPreview(device->devConnection(), &preview, &play);
}

QString LocalAlarmLinkage::record(TQGroupChannel* channel, _TQ_PREVIEW_* stream)
{
    const QString path = FileSearch::getRecordFileName(channel, FileSearch::AlarmRecord);
    TQLocalRecordParamEx param{};
    const bool named = FileSearch::QMemcpy(param.path, path, sizeof param.path);
    FileSearch::QMemcpy(param.picturePath, FileSearch::getRecordSnapName(path), sizeof param.picturePath);
    TQDevice* device = streamDevice(channel);
    // The device is tested before its connection is used. If the path was not copied, there is no
    // device or the start returns non-zero, the operator gets a message and the caller an empty
    // path, which means no recording.
    if (named && device
        && adapter().startLocalRecord(device->devConnection(), reinterpret_cast<unsigned long>(stream->play), &param) == 0)
        return path;
    Msg()->Popup(LoadStringFromID(342), 0, 3000);
    return QStringLiteral("");
}

void LocalAlarmLinkage::stopRecord()
{
    // Works only as a slot of a record's timer, since the sender is what identifies the record.
    auto* timer = qobject_cast<QTimer*>(sender());
    AlarmProcess* process = nullptr;
    for (AlarmProcess* p : std::as_const(m_processes))
        if (p->recordTimer && p->recordTimer == timer)
            process = p;
    if (!process || !channelOf(process))
        return;
    // The recording is stopped before the preview, because it is addressed through the stream's
    // play value.
    stopRecord(channelOf(process), process->stream, process->streamHandle);
    if (process->stream)
        adapter().stopPreview(process->streamHandle, process->stream);
    // Called from the timer's own signal: it goes once the signal returns.
    process->recordTimer->stop();
    process->recordTimer->deleteLater();
    // Back to the initial state, so the next alarm opens a new stream and file. The record itself
    // stays in the map, as its pop-up or snapshot may still be running.
    process->recordTimer = nullptr;
    process->recordFile = QStringLiteral("");
    process->stream = nullptr;
    process->streamHandle = nullptr;
}

void LocalAlarmLinkage::stopRecord(TQGroupChannel* channel, _TQ_PREVIEW_* stream, void* handle)
{
    // A null stream means there is nothing to stop, which lets stopAlarmProcess() call this
    // without checking first.
    if (!stream || !channel)
        return;
    uint64_t first = 0;
    uint64_t last = 0;
    if (adapter().stopLocalRecord(handle, reinterpret_cast<unsigned long>(stream->play), first, last) != 0)
        Msg()->Popup(LoadStringFromID(343), 0, 3000);
}

// ---- snapshot ----------------------------------------------------------------

QString LocalAlarmLinkage::generateCapturePath(TQGroupChannel* channel)
{
    QString path = FileSearch::getCaptureFileName(channel, FileSearch::AlarmCapture);
    qCDebug(lcAlarms) << "alarmCapturePath = " << path;
    // Whatever follows the last dot is replaced, so "a.bmp" becomes "a.jpg"; a path without a dot
    // just gets the ending added.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        path.truncate(dot);
    return path + QStringLiteral(".jpg");
}

void LocalAlarmLinkage::processAlarmCapture(TQGroupChannel* channel, AlarmProcess* process)
{
    TQDevice* device = streamDevice(channel);
    if (!channel || !process)
        return;
    QTQNetDevCaptureParam param{};
    param.channel = channel->NO;
    // A copy, because the record may be gone by the time the worker is done.
    const QString path = process->snapshotPath;
    // The device's snapshot request words: 8, then 0x20002.
    const uint32_t request[2] = {8, 131074};
    std::memcpy(param.request, request, sizeof request);
    // Fails before the capture flag is set, so the next alarm can try again. The finished signal
    // is still sent, so listeners learn the outcome.
    if (!device || !FileSearch::QMemcpy(param.path, path, sizeof param.path)) {
        Msg() << LoadStringFromID(341);
        emit m_alarms.alarmCaptureFinished(path, false);
        return;
    }
    // The device may take seconds to answer, or never: the round trip runs on
    // a worker and the GUI learns the outcome from a queued call. The flag
    // keeps a second snapshot of the channel from starting meanwhile.
    process->capture = 1;
    const quint64 serial = process->serial;
    // The linkage may be destroyed while the worker runs. The worker only carries this pointer
    // along; it is tested and used on the GUI thread.
    QPointer<LocalAlarmLinkage> self(this);
    // The worker holds the gate rather than the device, so it never touches the device object
    // itself.
    std::shared_ptr<TQDeviceCallGate> gate = device->callGate();
    QThreadPool::globalInstance()->start([self, gate, param, serial, channel, path]() {
        // Starts as a failure, so a call that gets no handle is reported as one. The inner block
        // ends the gate call before the result is queued.
        int rc = 1;
        {
            TQDeviceCallGate::Call call(gate);
            if (call.handle())
                rc = adapter().deviceCapture(call.handle(), &param);
        }
        // Aimed at the application object, which outlives the linkage as a target, so the lambda
        // runs on the GUI thread and can find out there whether the linkage still exists.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, serial, channel, path, rc]() {
                if (!self)
                    return;
                // The channel serves only as a key here and is not dereferenced. If record 3 was
                // removed and record 4 made for the same channel, the late answer for 3 leaves the
                // flag of 4 alone.
                AlarmProcess* p = self->m_processes.value(channel);
                if (p && p->serial == serial)
                    p->capture = 0;
                if (rc != 0)
                    Msg() << LoadStringFromID(341);
                emit self->m_alarms.alarmCaptureFinished(path, rc == 0);
            },
            Qt::QueuedConnection);
    });
}

// ---- pop-up -------------------------------------------------------------------

void LocalAlarmLinkage::processAlarmPopup(TQGroupChannel* channel, TQAlarmConfig* config, AlarmProcess* process,
                                          Model_Alarm* alarm)
{
    if (!channel || !config || !process || !alarm)
        return;
    // At the limit the whole step is skipped, including the timer restart for a window that is
    // already open.
    if (m_popupCount >= MaxPopups)
        return;
    if (!process->popup) {
        QString title = LoadStringFromID(344);
        // Channel numbers count from 0 but are shown from 1: NO 0 on a device named "Gate" ends
        // the title with "(Gate_1)".
        if (TQDevice* device = ownerDevice(channel))
            title = QStringLiteral("%1(%2_%3)").arg(title, device->Name).arg(channel->NO + 1);
        auto* live = new TQPreviewVideoForEmap(channel, nullptr);
        auto* frame = new Dialog_Base(live, title, nullptr);
        VideoWindow::prepare(frame);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        process->popup = frame;
        process->popupCounted = false;
        connect(frame, &Dialog_Base::sendCloseReq, this, &LocalAlarmLinkage::onClosePopupWindow);
        // However it goes (Escape, the window manager, its timer), the count
        // follows, and the next alarm opens a new window rather than
        // raising one on its way out.
        const quint64 serial = process->serial;
        connect(frame, &QDialog::finished, this, [this, channel, serial, frame]() {
            AlarmProcess* p = m_processes.value(channel);
            // Comparing the window keeps this from acting twice: when a slot here closes it,
            // popupGone() has already cleared the pointer.
            if (p && p->serial == serial && p->popup == frame)
                popupGone(p);
        });
        connect(frame, &QObject::destroyed, this, [this, channel, serial]() {
            AlarmProcess* p = m_processes.value(channel);
            // The guarded pointer is already null when destroyed is sent, so a null popup is
            // expected here. A non-null one is a newer window, whose count must stay.
            if (p && p->serial == serial && !p->popup)
                popupGone(p);
        });
    }
    QWidget* popup = process->popup;
    popup->activateWindow();
    if (m_mainWindow) {
        // Each window is counted once, however many alarms place it again. placePopup() needs the
        // main window for its screen, so without one the pop-up is neither counted nor placed
        // here.
        if (!popup->isVisible() && !process->popupCounted) {
            ++m_popupCount;
            process->popupCounted = true;
        }
        placePopup(popup);
    }
    if (!process->popupTimer) {
        process->popupTimer = new QTimer;
        process->popupTimer->setSingleShot(true);
        connect(process->popupTimer, &QTimer::timeout, this, &LocalAlarmLinkage::onTimeoutPopup);
    }
    // Every alarm that gets this far restarts the timer, so the window closes a full period after
    // the latest one; a setting of 1 gives 60005 ms by default.
    process->popupTimer->start(config->TriggerPopupTime * m_minuteMs + 5);
}

namespace {

// An alarm's pop-up is seen only above the main window, and the operator
// answers it at once (placed by the cascade, so it keeps its place).
void showInFront(QWidget* popup)
{
    if (auto* frame = qobject_cast<Dialog_Base*>(popup)) {
        frame->showInFront();
        return;
    }
    popup->show();
    popup->raise();
    popup->activateWindow();
}

} // namespace

void LocalAlarmLinkage::placePopup(QWidget* popup)
{
    QScreen* screen = m_mainWindow->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    // A different screen area restarts the cascade from the centre.
    if (area != m_lastScreen) {
        m_lastScreen = area;
        m_nextPopupPos = QPoint(0, 0);
    }
    // The point (0, 0) means that no cascade has begun, which sends the first window to the
    // centred branch below.
    if (m_popupCount != 0 && m_nextPopupPos != QPoint(0, 0)) {
        // The size of the first, centred window stands for all later ones. On a screen from 0 to
        // 1919, a 400 wide window at x 1530 would reach 1930, so x returns to 30; running past the
        // bottom returns both coordinates to the top left.
        if (m_nextPopupPos.x() + m_popupRect.width() > area.right())
            m_nextPopupPos.setX(area.left() + 30);
        if (m_nextPopupPos.y() + m_popupRect.height() > area.bottom())
            m_nextPopupPos = QPoint(area.left() + 30, area.top() + 30);
        popup->move(m_nextPopupPos);
        showInFront(popup);
        m_nextPopupPos += QPoint(30, 30);
    } else {
        popup->adjustSize();
        // A 400 by 300 window on a 1920 by 1080 screen lands at (760, 390), and the next one goes
        // to (790, 420).
        m_popupRect = QRect(0, 0, popup->width(), popup->height());
        m_popupRect.moveCenter(area.center());
        popup->setGeometry(m_popupRect);
        showInFront(popup);
        m_nextPopupPos = m_popupRect.topLeft() + QPoint(30, 30);
    }
}

void LocalAlarmLinkage::popupGone(AlarmProcess* process)
{
    // The flag makes the count drop at most once per window, although several signals may report
    // the same closing.
    if (process->popupCounted) {
        --m_popupCount;
        process->popupCounted = false;
    }
    process->popup = nullptr;
}

void LocalAlarmLinkage::onTimeoutPopup()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    for (AlarmProcess* p : std::as_const(m_processes)) {
        if (p->popupTimer == timer && p->popup) {
            QWidget* popup = p->popup;
            // Cleared before close(), which can send finished at once; that handler then finds no
            // matching window and leaves the count alone. The timer stays in the record for the
            // next pop-up.
            popupGone(p);
            popup->close();
        }
    }
}

void LocalAlarmLinkage::onClosePopupWindow()
{
    QObject* frame = sender();
    for (AlarmProcess* p : std::as_const(m_processes)) {
        if (p->popup && p->popup == frame) {
            QWidget* popup = p->popup;
            popupGone(p);
            // The timer was running for this window; the next alarm that opens one starts it
            // again.
            if (p->popupTimer)
                p->popupTimer->stop();
            popup->close();
        }
    }
}

// ---- sound ---------------------------------------------------------------------

void LocalAlarmLinkage::emitAlarmSound(TQAlarmConfig* config, Model_Alarm* alarm)
{
    if (!config || !config->TriggerSound || !alarm)
        return;
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    if (!settings)
        return;
    QString file;
    switch (alarm->type) {
    case ALARM_MOTION: file = settings->soundMotionDetection.value(); break;
    case ALARM_INPUT: file = settings->soundAlarmInput.value(); break;
    case ALARM_VIDEOLOSS: file = settings->soundVideoException.value(); break;
    // Other kinds, disk alarms among them, have no sound.
    default: return;
    }
    TQSeam<SoundPlayer>::one().playOnce(file);
}

// ---- ending ----------------------------------------------------------------------

void LocalAlarmLinkage::stopAlarmProcess(TQGroupChannel* channel, AlarmProcess*& process)
{
    // The caller must already have taken the record out of m_processes: closing the window can run
    // handlers that look the channel up, and they must not find a record being deleted.
    if (!process)
        return;
    // The timers go first, so that no timeout can reach a record that is partly torn down.
    delete process->recordTimer;
    process->recordTimer = nullptr;
    if (process->popupTimer) {
        disconnect(process->popupTimer, &QTimer::timeout, this, &LocalAlarmLinkage::onTimeoutPopup);
        delete process->popupTimer;
        process->popupTimer = nullptr;
    }
    if (process->popup) {
        QWidget* popup = process->popup;
        popupGone(process);
        // Closed now, not at the next event loop: its live window stops the
        // stream before the device it plays from may go.
        popup->close();
        // WA_DeleteOnClose only schedules the deletion for the event loop; this carries it out
        // now, and the pending request goes with the object.
        delete popup;
    }
    stopRecord(channel, process->stream, process->streamHandle);
    if (process->stream)
        adapter().stopPreview(process->streamHandle, process->stream);
    delete process;
    process = nullptr;
}

void LocalAlarmLinkage::stopAllAlarmRecord()
{
    // A copy of the keys, because take() changes the map during the loop.
    const auto channels = m_processes.keys();
    for (TQGroupChannel* channel : channels) {
        AlarmProcess* process = m_processes.take(channel);
        stopAlarmProcess(channel, process);
    }
    m_processes.clear();
}

void LocalAlarmLinkage::processDelRealDev(TQDevice* device)
{
    if (!device)
        return;
    const auto channels = m_processes.keys();
    for (TQGroupChannel* channel : channels) {
        if (ownerDevice(channel) != device)
            continue;
        AlarmProcess* process = m_processes.take(channel);
        stopAlarmProcess(channel, process);
    }
}

void LocalAlarmLinkage::processDelGroupChannel(TQGroupChannel* channel)
{
    if (!channel || !m_processes.contains(channel))
        return;
    AlarmProcess* process = m_processes.take(channel);
    stopAlarmProcess(channel, process);
}

void LocalAlarmLinkage::processDelVirtualChannel(quint64 virtualChannelId)
{
    // The all-ones id is treated as no virtual channel.
    if (virtualChannelId == quint64(-1))
        return;
    const auto channels = m_processes.keys();
    for (TQGroupChannel* channel : channels) {
        if (!channel->m_inVirtualDevice || channel->VirtualChID != virtualChannelId)
            continue;
        AlarmProcess* process = m_processes.take(channel);
        stopAlarmProcess(channel, process);
    }
}
