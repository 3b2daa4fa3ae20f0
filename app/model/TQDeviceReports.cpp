// The device session's reports: alarms, channel state, last records,
// channel information and FTP upgrade progress. Report bytes come from the
// network, so every field is read from a copy of the layout's size (zero
// beyond the report's end) or after a bounds check.
#include "TQDevice.h"

#include "TQChannelStateReport.h"

#include "TQDeviceAdapter.h"
#include "TQDeviceHub.h"
#include "TQDeviceKind.h"
#include "TQFtpUpgradeDialog.h"
#include "TQVirtualChannel.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <TQLogging.h>
#include <QTQAdapter.h>

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int StatusMaskWords = 8; // 256 channels
static_assert(TQChannelStateReport::ChannelBytes == DevChnInfo::Size,
              "a channel keeps what report 611 holds of it");

quint32 u32At(const unsigned char* p, int offset)
{
    return qFromLittleEndian<quint32>(p + offset);
}

} // namespace

void TQDevice::allocChannelInfo(int count)
{
    releaseChannelInfo();
    if (count <= 0)
        return;
    m_chnInfo.reset(new DevChnInfo[size_t(count)]);
    std::memset(m_chnInfo.get(), 0, size_t(count) * sizeof(DevChnInfo));
    m_chnInfoCount = count;
}

void TQDevice::releaseChannelInfo()
{
    m_chnInfo.reset();
    m_chnInfoCount = 0;
}

DevChnInfo* TQDevice::channelInfoFor(int channel)
{
    if (!m_chnInfo || channel < 0 || channel >= m_chnInfoCount || quint32(channel) >= ChannelNum)
        return nullptr;
    return &m_chnInfo[channel];
}

const DevChnInfo* TQDevice::channelInfo(int channel) const
{
    return const_cast<TQDevice*>(this)->channelInfoFor(channel);
}

int TQDevice::channelConnectState(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c ? c->bytes[DevChnInfo::ConnectState] : 0;
}

bool TQDevice::channelVideoLoss(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c && c->bytes[DevChnInfo::VideoLoss] != 0;
}

quint32 TQDevice::channelCapability(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c ? u32At(c->bytes, DevChnInfo::Capability) : 0;
}

void TQDevice::saveVideolossState(int channel, int value)
{
    if (DevChnInfo* c = channelInfoFor(channel))
        c->bytes[DevChnInfo::VideoLoss] = static_cast<unsigned char>(value);
}

QList<TQAlarmReport::Record> TQDevice::alarmRecords(const QAlaramEvent& event) const
{
    return TQAlarmReport::split(event.code(), event.data(), int(event.length()),
                                m_loginRsp.longReports(), m_loginRsp.channelCount());
}

void TQDevice::onReport(QAlaramEvent* event)
{
    const char* data = event->data();
    const int length = data ? int(event->length()) : 0;
    switch (event->code()) {
    case 189:
        sendChstatusReq(0);
        hub()->distributeAlarm(this, event, nullptr);
        break;
    case 191:
    case 192:
        hub()->distributeAlarm(this, event, nullptr);
        break;
    case 190:
        onChannelState(data, length);
        break;
    case 203:
        onFtpUpgrade(data, length);
        break;
    case 205:
        SetPeaInfo(reinterpret_cast<const SolePEAAlarmRpt*>(data),
                   length / int(sizeof(SolePEAAlarmRpt)));
        hub()->UpdateInAnalysisStatus(this, 566);
        break;
    case 206:
        SetOscInfo(reinterpret_cast<const SoleGoodsLostMsg*>(data),
                   length / int(sizeof(SoleGoodsLostMsg)));
        hub()->UpdateInAnalysisStatus(this, 568);
        break;
    case 213:
        hub()->distributeHddAlarm(this, event);
        break;
    case 610:
    case 614:
        onChannelInformation(data, length);
        break;
    case 611:
        onAllChannelState(data, length);
        break;
    case 616:
        onLastRecords(data, length);
        break;
    default:
        break;
    }
}

void TQDevice::onChannelState(const char* data, int length)
{
    const TQChannelStateReport::OneChannel r =
        TQChannelStateReport::one(data, length, m_loginRsp.longReports());
    if (r.index >= ChannelNum)
        return;
    DevChnInfo* c = channelInfoFor(int(r.index));
    if (!c)
        return;
    c->bytes[DevChnInfo::ConnectState] = static_cast<unsigned char>(r.state & 0xFF);
    qToLittleEndian<quint32>(r.word40, c->bytes + DevChnInfo::Word40);
    qToLittleEndian<quint32>(r.capability, c->bytes + DevChnInfo::Capability);
    c->bytes[DevChnInfo::Byte38] = r.byte38;

    qCDebug(lcDevHub) << "ch:" << r.index << " state:" << r.state;
    hub()->updateNvrChStatus(this, int(r.index), int(r.state));
    hub()->updataDevModelDevState(this, false);
}

void TQDevice::onAllChannelState(const char* data, int length)
{
    if (!m_chnInfo)
        return;
    const QList<TQChannelStateReport::Record> records = TQChannelStateReport::all(
        data, length, int(std::min<quint32>(ChannelNum, quint32(m_chnInfoCount))));
    for (int i = 0; i < records.size(); ++i) {
        DevChnInfo& c = m_chnInfo[i];
        const unsigned char oldLoss = c.bytes[DevChnInfo::VideoLoss];
        std::memcpy(c.bytes, records[i].bytes, size_t(records[i].size));
        const bool coversLoss = records[i].size > DevChnInfo::VideoLoss;
        if (coversLoss && c.bytes[DevChnInfo::ConnectState] == 2) {
            const unsigned char newLoss = c.bytes[DevChnInfo::VideoLoss];
            if (oldLoss != newLoss)
                emit devVideolossState(i, newLoss != 0);
        }
    }

    unsigned int mask[StatusMaskWords] = {};
    const int channels = std::min(m_chnInfoCount, StatusMaskWords * 32);
    for (int i = 0; i < channels && quint32(i) < ChannelNum; ++i)
        if (m_chnInfo[i].bytes[DevChnInfo::ConnectState] == 2)
            mask[i / 32] |= 1u << (i % 32);
    hub()->updateNvrDevStatus(this, mask);
    hub()->updataDevModelDevState(this, false);
}

void TQDevice::onLastRecords(const char* data, int length)
{
    if (data && length > 0 && !m_lastRecords.isEmpty()) {
        const int n = std::min({length, int(ChannelNum) * LastRecordSize, int(m_lastRecords.size())});
        std::memcpy(m_lastRecords.data(), data, size_t(n));
    }
    hub()->LastRecordReport();
}

void TQDevice::onChannelInformation(const char* data, int length)
{
    unsigned char buf[ChannelInfoReportSize] = {};
    const int n = data && length > 0 ? std::min(length, ChannelInfoReportSize) : 0;
    if (n > 0)
        std::memcpy(buf, data, size_t(n));
    TQAppSettings* s = Model_ServiceLocator::getSettings();

    if (m_ftpUpgradeCapable) {
        const unsigned char command = buf[332];
        if (s->bool_support_company_Brelvane) {
            if (m_ftpUpgradeDialog)
                m_ftpUpgradeDialog->updateDialog(command);
        } else if (command == 5) {
            m_lastUpgradeProgress = -1;
            hub()->InstantFtpUpgrade(this);
        } else if (command == 1) {
            m_lastUpgradeProgress = -1;
            hub()->StartFtpUpgrade(this);
        }
    }
    if (!s->bool_support_company_Brelvane && !s->bool_support_company_pekro)
        hub()->InitOsdIPCPreview(buf, n, this);
    if (s->bool_support_company_VUPO || s->bool_support_company_QJ)
        hub()->RecordStatusReport(buf, n, this);
}

void TQDevice::onFtpUpgrade(const char* data, int length)
{
    if (!m_ftpUpgradeCapable)
        return;
    unsigned char buf[4] = {};
    if (data && length > 0)
        std::memcpy(buf, data, size_t(std::min(length, 4)));
    const unsigned char progress = buf[0];
    const unsigned char state = buf[1];
    if (state == 1) {
        if (progress != m_lastUpgradeProgress) {
            hub()->UpdateFtpUpgradeStatus(this, 1, progress, false);
            m_lastUpgradeProgress = progress;
        }
    } else if (state == 0 || state == 2 || state == 3) {
        hub()->UpdateFtpUpgradeStatus(this, state, progress, false);
    }
}

void TQDevice::sendChstatusReq(signed char force)
{
    if (!m_handle)
        return;
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const unsigned char b240 = m_loginRsp.byte(240);
    const bool low244is1 = (m_loginRsp.byte(244) & 0x0F) == 1;
    bool want = m_devKind != DeviceKind::Recorder
                && m_loginRsp.analogChannelCount() == m_loginRsp.channelCount();

    if (m_devKind != DeviceKind::IpCamera && (m_devKind == DeviceKind::IpChannelRecorder || low244is1)) {
        if (force)
            m_adapter->SimpleCmd(m_handle, 611, 890, nullptr, 0);
        want = true;
        if (!force && low244is1 && (s->bool_support_company_pekro || s->bool_support_company_Brelvane))
            return;
    }

    int code = 610;
    if (m_devKind != DeviceKind::IpChannelRecorder)
        code = (b240 & 0x02) ? 614 : 610;
    if (m_devKind == DeviceKind::IpCamera
        || ((b240 & 0x01)
            && (s->bool_support_company_Qelu || s->bool_support_company_Tivok
                || s->bool_support_company_TosVark))
        || s->bool_support_company_RUSVO || s->bool_support_company_Telvora)
        want = true;

    if (force && m_loginRsp.forcedStatusUses611())
        m_adapter->SimpleCmd(m_handle, 611, 890, nullptr, 0);
    else if (want)
        m_adapter->SimpleCmd(m_handle, code, 890, nullptr, 0);
}

void TQDevice::subscribeAlarmRequest()
{
    if (IsVirtualDevice) {
        for (TQVirtualChannel* m : qAsConst(m_virtualChs)) {
            if (!m->RealDevice)
                continue;
            m->RealDevice->subscribeAlarmRequest();
            ++m_alarmSubscribers;
        }
        return;
    }
    if (m_alarmSubscribers++ == 0 && m_status == DEV_ONLINE)
        m_adapter->AlarmSubscribe(m_handle, 1);
}

void TQDevice::cancelAlarmSubscribeRequest()
{
    if (m_alarmSubscribers < 1) {
        qCDebug(lcDevHub) << LoadStringFromID(438);
        return;
    }
    if (IsVirtualDevice) {
        for (TQVirtualChannel* m : qAsConst(m_virtualChs)) {
            if (!m->RealDevice)
                continue;
            m->RealDevice->cancelAlarmSubscribeRequest();
            --m_alarmSubscribers;
        }
        return;
    }
    if (m_alarmSubscribers-- == 1 && m_status == DEV_ONLINE)
        m_adapter->AlarmSubscribe(m_handle, 0);
}
