#include "LiveZeroChannelSwitch.h"

#include "LiveAdapter.h"
#include "LiveToast.h"
#include "ZeroChannelRule.h"

#include <QTQAdapterRecords.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

LiveZeroChannelSwitch::LiveZeroChannelSwitch(Tile tile, QObject* parent)
    : QObject(parent), m_tile(std::move(tile))
{
}

void LiveZeroChannelSwitch::ask(bool maximized)
{
    TQGroupChannel* channel = m_tile.channel();
    if (!channel)
        return;
    m_maximizedAtClick = maximized;
    char query[ZeroChannelRule::QueryLength] = {};
    QTQNetRemoteTestParam param{};
    param.msgType = ZeroChannelRule::MessageType;
    param.data = query;
    param.length = sizeof query;
    param.extra = ZeroChannelRule::QueryExtra;
    param.user = m_tile.receiver;
    param.receiver = m_tile.receiver;
    if (TQSeam<LiveAdapter>::one().remoteTest(m_tile.handle(), &param) != 0) {
        LiveToast::show(QStringLiteral("Zero-channel mode changed fail,please retry or give up!"));
        return;
    }
    m_pending = true;
    m_asked = channel;
}

void LiveZeroChannelSwitch::answer(int type, const QByteArray& body)
{
    if (type == ZeroChannelRule::MessageType && m_pending)
        answered(body);
}

void LiveZeroChannelSwitch::answered(const QByteArray& answer)
{
    TQGroupChannel* asked = m_asked;
    m_pending = false;
    m_asked = nullptr;
    // An answer for a channel the tile no longer shows has no picture to
    // choose from.
    TQGroupChannel* channel = m_tile.channel();
    if (!asked || asked != channel)
        return;
    const ZeroChannelRule::Decision d =
        ZeroChannelRule::decide(answer, m_maximizedAtClick, m_tile.lastPress(), m_tile.surfaceSize());
    if (d.send) {
        TQDevice* owner = channel->m_device;
        QByteArray command = ZeroChannelRule::command(d);
        TQSeam<LiveAdapter>::one().simpleCmd(owner ? owner->devConnection() : m_tile.handle(), 0,
                                             ZeroChannelRule::MessageType, command.data(), int(command.size()));
    }
    if (d.toggleWall)
        emit toggleWall();
}

void LiveZeroChannelSwitch::forget()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_asked = nullptr;
    // Only a handle whose connection still runs may be used: once the
    // session stopped the connection, the query went with it.
    if (m_tile.connectionRuns())
        TQSeam<LiveAdapter>::one().remoteTestStop(m_tile.handle(), ZeroChannelRule::MessageType);
}
