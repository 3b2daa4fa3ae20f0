// The zero channel's choice of picture: a double click on the zero channel
// asks the device how it composes the picture now (a device-side test of
// type 336), and its answer decides which channel the device shows next
// and whether the wall enlarges or restores the cell.
#include "PreviewVideo.h"

#include "LiveAdapter.h"
#include "LiveToast.h"
#include "TQVideoScreen.h"
#include "VideoScreen.h"
#include "ZeroChannelRule.h"

#include <QAlaramEvent.h>
#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

void PreviewVideo::processZeroChnPlay(bool maximized)
{
    if (!m_channel)
        return;
    m_maximizedAtClick = maximized;
    char query[ZeroChannelRule::QueryLength] = {};
    QTQNetRemoteTestParam param{};
    param.msgType = ZeroChannelRule::MessageType;
    param.data = query;
    param.length = sizeof query;
    param.extra = ZeroChannelRule::QueryExtra;
    param.user = this;
    param.receiver = this;
    if (TQSeam<LiveAdapter>::one().remoteTest(m_adapterHandle, &param) != 0) {
        LiveToast::show(QStringLiteral("Zero-channel mode changed fail,please retry or give up!"));
        return;
    }
    m_zeroQueryPending = true;
    m_zeroQuery = m_channel;
}

void PreviewVideo::onZeroChannelAnswer(const QByteArray& answer)
{
    TQGroupChannel* asked = m_zeroQuery;
    m_zeroQueryPending = false;
    m_zeroQuery = nullptr;
    // An answer for a channel the tile no longer shows has no picture to
    // choose from.
    if (!asked || asked != m_channel)
        return;
    const ZeroChannelRule::Decision d =
        ZeroChannelRule::decide(answer, m_maximizedAtClick, m_lastPress, m_surface->size());
    if (d.send) {
        TQDevice* owner = m_channel->m_device;
        QByteArray command = ZeroChannelRule::command(d);
        TQSeam<LiveAdapter>::one().simpleCmd(owner ? owner->devConnection() : m_adapterHandle, 0,
                                             ZeroChannelRule::MessageType, command.data(), int(command.size()));
    }
    if (d.toggleWall && m_wall)
        m_wall->maxmizeOrRestoreVideo(true);
}

void PreviewVideo::forgetZeroChannelQuery()
{
    if (!m_zeroQueryPending)
        return;
    m_zeroQueryPending = false;
    m_zeroQuery = nullptr;
    // Only a handle whose connection still runs may be used: once the
    // session stopped the connection, the query went with it.
    if (m_device && m_device->devConnection() == m_adapterHandle)
        TQSeam<LiveAdapter>::one().remoteTestStop(m_adapterHandle, ZeroChannelRule::MessageType);
}
