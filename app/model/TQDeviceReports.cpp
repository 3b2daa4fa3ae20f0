/*
 * Sorts a device's incoming reports by code, keeps what they say and builds the requests for
 * channel state. onReport() passes a report on or gives it to a private handler, which copies a
 * bounded number of bytes and then usually tells the hub. Channel states are kept once
 * allocChannelInfo() has run; without records the channel handlers return early. On the sending
 * side, the device kind, login reply and settings pick the request codes, and m_subscribers
 * decides when alarm reports are switched on and off.
 */
#include "TQDeviceReports.h"

#include "TQChannelStateReport.h"
#include "TQDevice.h"
#include "TQDeviceAdapter.h"
#include "TQDeviceHub.h"
#include "TQDeviceKind.h"
#include "TQFtpUpgradeDialog.h"
#include "TQVirtualChannel.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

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

// The field is little-endian and may be unaligned, which qFromLittleEndian allows for. The caller
// must know that four bytes follow offset.
quint32 u32At(const unsigned char* p, int offset)
{
    return qFromLittleEndian<quint32>(p + offset);
}

TQDeviceHub* reportsHub()
{
    return &TQSeam<TQDeviceHub>::one();
}

TQAppSettings* reportsSettings()
{
    return Model_ServiceLocator::getSettings();
}

} // namespace

void TQDeviceReports::copyFrom(const TQDeviceReports& other)
{
    m_subscribers = other.m_subscribers;
    // -1 equals no progress byte, so the next progress report is passed on whatever its value.
    m_lastUpgradeProgress = -1;
    if (!m_chnInfo || !DeviceKind::keepsChannelRecords(m_device.devKind()))
        return;
    if (!other.m_chnInfo) {
        releaseChannelInfo();
        return;
    }
    if (m_chnInfoCount != other.m_chnInfoCount)
        allocChannelInfo(other.m_chnInfoCount);
    std::memcpy(m_chnInfo.get(), other.m_chnInfo.get(), size_t(m_chnInfoCount) * sizeof(DevChnInfo));
}

// ---- channel records --------------------------------------------------------

void TQDeviceReports::allocChannelInfo(int count)
{
    // The old records go even when count is zero or negative, so the pointer is null exactly when
    // the count is 0. Pointers got from channelInfo() end here.
    releaseChannelInfo();
    if (count <= 0)
        return;
    m_chnInfo.reset(new DevChnInfo[size_t(count)]);
    // new[] leaves the bytes uninitialized, and the accessors would read them before the first
    // report.
    std::memset(m_chnInfo.get(), 0, size_t(count) * sizeof(DevChnInfo));
    m_chnInfoCount = count;
}

void TQDeviceReports::releaseChannelInfo()
{
    m_chnInfo.reset();
    m_chnInfoCount = 0;
}

// The bounds check behind the per-channel accessors. The array and ChannelNum are tested
// separately because they can differ: with 16 records and ChannelNum 8, channel 10 gives null.
// Negative channels are refused before the cast would make them large.
DevChnInfo* TQDeviceReports::channelInfoFor(int channel)
{
    if (!m_chnInfo || channel < 0 || channel >= m_chnInfoCount || quint32(channel) >= m_device.ChannelNum)
        return nullptr;
    return &m_chnInfo[channel];
}

const DevChnInfo* TQDeviceReports::channelInfo(int channel) const
{
    return const_cast<TQDeviceReports*>(this)->channelInfoFor(channel);
}

int TQDeviceReports::channelConnectState(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c ? c->bytes[DevChnInfo::ConnectState] : 0;
}

bool TQDeviceReports::channelVideoLoss(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c && c->bytes[DevChnInfo::VideoLoss] != 0;
}

quint32 TQDeviceReports::channelCapability(int channel) const
{
    const DevChnInfo* c = channelInfo(channel);
    return c ? u32At(c->bytes, DevChnInfo::Capability) : 0;
}

void TQDeviceReports::saveVideolossState(int channel, int value)
{
    if (DevChnInfo* c = channelInfoFor(channel))
        c->bytes[DevChnInfo::VideoLoss] = static_cast<unsigned char>(value);
}

void TQDeviceReports::clearConnectStates()
{
    if (!m_chnInfo)
        return;
    for (int i = 0; i < m_chnInfoCount; ++i)
        m_chnInfo[i].bytes[DevChnInfo::ConnectState] = 0;
}

void TQDeviceReports::resetLastRecords(int channelCount)
{
    // Sets the size that onLastRecords() fills but never grows: 16 channels give 16 * 32 = 512
    // bytes.
    m_lastRecords = QByteArray(channelCount * LastRecordSize, '\0');
}

QList<TQAlarmReport::Record> TQDeviceReports::alarmRecords(const QAlaramEvent& event) const
{
    const TQLoginReply& reply = m_device.loginReply();
    return TQAlarmReport::split(event.code(), event.data(), int(event.length()), reply.longReports(),
                                reply.channelCount());
}

// ---- the reports ------------------------------------------------------------

void TQDeviceReports::onReport(QAlaramEvent* event)
{
    const char* data = event->data();
    const int length = data ? int(event->length()) : 0;
    switch (event->code()) {
    case 189:
        sendChstatusReq(0);
        reportsHub()->distributeAlarm(&m_device, event, nullptr);
        break;
    case 191:
    case 192:
        reportsHub()->distributeAlarm(&m_device, event, nullptr);
        break;
    case 190:
        onChannelState(data, length);
        break;
    case 203:
        onFtpUpgrade(data, length);
        break;
    case 205:
        // The division counts whole records, so a last one that is cut off is left out.
        m_device.SetPeaInfo(reinterpret_cast<const SolePEAAlarmRpt*>(data),
                            length / int(sizeof(SolePEAAlarmRpt)));
        reportsHub()->UpdateInAnalysisStatus(&m_device, 566);
        break;
    case 206:
        m_device.SetOscInfo(reinterpret_cast<const SoleGoodsLostMsg*>(data),
                            length / int(sizeof(SoleGoodsLostMsg)));
        reportsHub()->UpdateInAnalysisStatus(&m_device, 568);
        break;
    case 213:
        reportsHub()->distributeHddAlarm(&m_device, event);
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

void TQDeviceReports::onChannelState(const char* data, int length)
{
    const TQChannelStateReport::OneChannel r =
        TQChannelStateReport::one(data, length, m_device.loginReply().longReports());
    // Compared as unsigned before the index is narrowed to int, so a huge value from the network
    // cannot turn negative.
    if (r.index >= m_device.ChannelNum)
        return;
    DevChnInfo* c = channelInfoFor(int(r.index));
    if (!c)
        return;
    // The record keeps the low byte while the hub gets the full state: 0x102 is stored as 2 but
    // passed on as 258.
    c->bytes[DevChnInfo::ConnectState] = static_cast<unsigned char>(r.state & 0xFF);
    qToLittleEndian<quint32>(r.word40, c->bytes + DevChnInfo::Word40);
    qToLittleEndian<quint32>(r.capability, c->bytes + DevChnInfo::Capability);
    c->bytes[DevChnInfo::Byte38] = r.byte38;

    qCDebug(lcDevHub) << "ch:" << r.index << " state:" << r.state;
    reportsHub()->updateNvrChStatus(&m_device, int(r.index), int(r.state));
    reportsHub()->updataDevModelDevState(&m_device, false);
}

void TQDeviceReports::onAllChannelState(const char* data, int length)
{
    if (!m_chnInfo)
        return;
    const quint32 channelCount = m_device.ChannelNum;
    // The limit is the smaller of the device's channels and the allocated records, because i
    // indexes m_chnInfo directly below.
    const QList<TQChannelStateReport::Record> records = TQChannelStateReport::all(
        data, length, int(std::min<quint32>(channelCount, quint32(m_chnInfoCount))));
    for (int i = 0; i < records.size(); ++i) {
        DevChnInfo& c = m_chnInfo[i];
        const unsigned char oldLoss = c.bytes[DevChnInfo::VideoLoss];
        std::memcpy(c.bytes, records[i].bytes, size_t(records[i].size));
        // A record of 33 bytes or fewer ends before the loss byte, which then keeps its older
        // value. The signal is sent for a connected channel whose byte changed: 0 to 1 emits true,
        // 1 to 1 nothing.
        const bool coversLoss = records[i].size > DevChnInfo::VideoLoss;
        if (coversLoss && c.bytes[DevChnInfo::ConnectState] == 2) {
            const unsigned char newLoss = c.bytes[DevChnInfo::VideoLoss];
            if (oldLoss != newLoss)
                emit m_device.devVideolossState(i, newLoss != 0);
        }
    }

    // Built from the kept records, so a channel the report left out counts with its last known
    // state. Channel 37 sets bit 5 of mask[1]; channels from 256 on have no bit.
    unsigned int mask[StatusMaskWords] = {};
    const int channels = std::min(m_chnInfoCount, StatusMaskWords * 32);
    for (int i = 0; i < channels && quint32(i) < channelCount; ++i)
        if (m_chnInfo[i].bytes[DevChnInfo::ConnectState] == 2)
            mask[i / 32] |= 1u << (i % 32);
    reportsHub()->updateNvrDevStatus(&m_device, mask);
    reportsHub()->updataDevModelDevState(&m_device, false);
}

void TQDeviceReports::onLastRecords(const char* data, int length)
{
    if (data && length > 0 && !m_lastRecords.isEmpty()) {
        // The smallest of the three sizes wins: 600 bytes for 16 channels copy 512. A shorter
        // report leaves the later records as they were.
        const int n = std::min({length, int(m_device.ChannelNum) * LastRecordSize, int(m_lastRecords.size())});
        std::memcpy(m_lastRecords.data(), data, size_t(n));
    }
    reportsHub()->LastRecordReport();
}

void TQDeviceReports::onChannelInformation(const char* data, int length)
{
    unsigned char buf[ChannelInfoReportSize] = {};
    const int n = data && length > 0 ? std::min(length, ChannelInfoReportSize) : 0;
    if (n > 0)
        std::memcpy(buf, data, size_t(n));
    TQAppSettings* s = reportsSettings();

    if (m_device.m_ftpUpgradeCapable) {
        // A report that ends before this byte reads as command 0, which starts no upgrade.
        const unsigned char command = buf[332];
        if (s->bool_support_company_Brelvane) {
            if (m_device.m_ftpUpgradeDialog)
                m_device.m_ftpUpgradeDialog->updateDialog(command);
        } else if (command == 5) {
            // Without this, a first progress value equal to the last upgrade's final one would be
            // held back by onFtpUpgrade().
            m_lastUpgradeProgress = -1;
            reportsHub()->InstantFtpUpgrade(&m_device);
        } else if (command == 1) {
            m_lastUpgradeProgress = -1;
            reportsHub()->StartFtpUpgrade(&m_device);
        }
    }
    if (!s->bool_support_company_Brelvane && !s->bool_support_company_pekro)
        reportsHub()->InitOsdIPCPreview(buf, n, &m_device);
    if (s->bool_support_company_VUPO || s->bool_support_company_QJ)
        reportsHub()->RecordStatusReport(buf, n, &m_device);
}

void TQDeviceReports::onFtpUpgrade(const char* data, int length)
{
    if (!m_device.m_ftpUpgradeCapable)
        return;
    unsigned char buf[4] = {};
    if (data && length > 0)
        std::memcpy(buf, data, size_t(std::min(length, 4)));
    const unsigned char progress = buf[0];
    const unsigned char state = buf[1];
    // Equal progress values in a row are dropped, so 10, 10, 11 reaches the hub twice. States 0, 2
    // and 3 are passed on each time; other states are ignored.
    if (state == 1) {
        if (progress != m_lastUpgradeProgress) {
            reportsHub()->UpdateFtpUpgradeStatus(&m_device, 1, progress, false);
            m_lastUpgradeProgress = progress;
        }
    } else if (state == 0 || state == 2 || state == 3) {
        reportsHub()->UpdateFtpUpgradeStatus(&m_device, state, progress, false);
    }
}

// ---- requests ---------------------------------------------------------------

QList<int> TQDeviceReports::chstatusRequests(bool force) const
{
    QList<int> codes;
    if (!m_device.devConnection())
        return codes;
    TQAppSettings* s = reportsSettings();
    const TQLoginReply& reply = m_device.loginReply();
    const int kind = m_device.devKind();
    const unsigned char b240 = reply.byte(240);
    const bool low244is1 = (reply.byte(244) & 0x0F) == 1;
    bool want = kind != DeviceKind::Recorder && reply.analogChannelCount() == reply.channelCount();

    // Takes in IP channel recorders and, cameras excepted, devices whose byte 244 has 1 in its low
    // four bits (0x21 does, 0x12 does not). A forced ask puts 611 first and goes on; an unforced
    // one can end here with no request, depending on the settings.
    if (kind != DeviceKind::IpCamera && (kind == DeviceKind::IpChannelRecorder || low244is1)) {
        if (force)
            codes.append(611);
        want = true;
        if (!force && low244is1 && (s->bool_support_company_pekro || s->bool_support_company_Brelvane))
            return codes;
    }

    // Bit 1 of byte 240 selects 614, so 0x02 gives 614 and 0x01 gives 610. An IP channel recorder
    // gets 610 whatever the bit says.
    int code = 610;
    if (kind != DeviceKind::IpChannelRecorder)
        code = (b240 & 0x02) ? 614 : 610;
    if (kind == DeviceKind::IpCamera
        || ((b240 & 0x01)
            && (s->bool_support_company_Qelu || s->bool_support_company_Tivok
                || s->bool_support_company_TosVark))
        || s->bool_support_company_RUSVO || s->bool_support_company_Telvora)
        want = true;

    // An unforced ask to an IP channel recorder that gets this far returns 610. A forced one
    // returns 611, then 610, if forcedStatusUses611() is false.
    if (force && reply.forcedStatusUses611())
        codes.append(611);
    else if (want)
        codes.append(code);
    return codes;
}

void TQDeviceReports::sendChstatusReq(signed char force)
{
    void* handle = m_device.devConnection();
    // Without a session the list is empty, so a null handle does not reach the adapter.
    for (int code : chstatusRequests(force != 0))
        m_device.adapter()->SimpleCmd(handle, code, 890, nullptr, 0);
}

void TQDeviceReports::subscribe()
{
    if (m_device.IsVirtualDevice) {
        // Each member with a real device adds one: two such members out of three make the count 2.
        // cancelSubscribe() counts down the same way.
        for (TQVirtualChannel* m : m_device.GetVirtualChsList()) {
            if (!m->RealDevice)
                continue;
            m->RealDevice->subscribeAlarmRequest();
            ++m_subscribers;
        }
        return;
    }
    // The count rises even while the device is offline; the request goes out just for the first
    // subscriber of an online device.
    if (m_subscribers++ == 0 && m_device.devStatus() == TQDevice::DEV_ONLINE)
        m_device.adapter()->AlarmSubscribe(m_device.devConnection(), 1);
}

void TQDeviceReports::cancelSubscribe()
{
    // A cancel without a subscription must not take the count below zero, or the next subscribe()
    // would not find 0 and would send nothing.
    if (m_subscribers < 1) {
        qCDebug(lcDevHub) << LoadStringFromID(438);
        return;
    }
    if (m_device.IsVirtualDevice) {
        for (TQVirtualChannel* m : m_device.GetVirtualChsList()) {
            if (!m->RealDevice)
                continue;
            m->RealDevice->cancelAlarmSubscribeRequest();
            --m_subscribers;
        }
        return;
    }
    // The test sees the old value: going from 2 to 1 sends nothing, going from 1 to 0 switches the
    // alarm reports off.
    if (m_subscribers-- == 1 && m_device.devStatus() == TQDevice::DEV_ONLINE)
        m_device.adapter()->AlarmSubscribe(m_device.devConnection(), 0);
}
