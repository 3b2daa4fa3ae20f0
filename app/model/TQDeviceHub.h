// What a device session hands to the device message hub: status fan-out,
// alarms, channel state, firmware-upgrade relay, analysis state and status
// reports. A seam with one part (TQSeam<TQDeviceHub>::one()): the hub, added
// as it is made; until then (and in tests that do not care) these bodies do
// nothing.
#pragma once

#include <QtGlobal>

class QAlaramEvent;
class TQDevice;
struct DevChnInfo;

class TQDeviceHub
{
public:
    virtual ~TQDeviceHub() = default;

    // Status fan-out.
    virtual void updataDevModelDevState(TQDevice*, bool) {}
    virtual void updateGroupDevStatus(TQDevice*) {}
    virtual void emitLoginSuccessByChannel(TQDevice*) {}
    virtual void prepareLogoutDev(TQDevice*) {}
    virtual void prepareLogouChannel(qint64 virtualDeviceId, qint64 virtualChannelId)
    {
        Q_UNUSED(virtualDeviceId) Q_UNUSED(virtualChannelId)
    }

    // Reports. Alarm reports (189, 191, 192) become one record per channel:
    // TQDevice::alarmRecords() splits them as the device's login reply says.
    virtual void distributeAlarm(TQDevice*, QAlaramEvent*, DevChnInfo*) {}
    virtual void distributeHddAlarm(TQDevice*, QAlaramEvent*) {}
    virtual void updateNvrChStatus(TQDevice*, int channel, int state) { Q_UNUSED(channel) Q_UNUSED(state) }
    // statusBits: 8 words, bit i for channel i connected.
    virtual void updateNvrDevStatus(TQDevice*, unsigned int* statusBits) { Q_UNUSED(statusBits) }
    virtual void UpdateInAnalysisStatus(TQDevice*, unsigned short type) { Q_UNUSED(type) }
    virtual void LastRecordReport() {}
    virtual void InitOsdIPCPreview(void* report, int length, TQDevice*) { Q_UNUSED(report) Q_UNUSED(length) }
    virtual void RecordStatusReport(void* report, int length, TQDevice*) { Q_UNUSED(report) Q_UNUSED(length) }

    // Firmware upgrade over FTP.
    virtual bool UpdateFtpUpgradeStatus(TQDevice*, unsigned char status, unsigned char progress,
                                        bool remove)
    {
        Q_UNUSED(status) Q_UNUSED(progress) Q_UNUSED(remove)
        return false;
    }
    virtual void InstantFtpUpgrade(TQDevice*) {}
    virtual void StartFtpUpgrade(TQDevice*) {}

    // Playback status of the connection (event 1016).
    virtual void StopDownloadAndPlayback() {}
    virtual void turnoffPreviewAndPlayback(TQDevice*) {}
};
