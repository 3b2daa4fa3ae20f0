#include "LiveZeroChannelSwitch.h"

#include "LiveAdapter.h"
#include "LiveDeviceSender.h"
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
    LiveDeviceSender* sender = LiveDeviceSender::of(channel ? channel->m_device : nullptr);
    if (!sender)
        return;
    m_maximizedAtClick = maximized;
    m_pending = true;
    m_asked = channel;
    // The answer comes to the sender, which outlives the request, and is
    // handed to the tile while it lives.
    QObject* receiver = sender->answersFor(m_tile.receiver);
    void* user = m_tile.receiver;
    LiveDeviceSender::Request request;
    request.key = QStringLiteral("zero-channel query");
    request.send = [receiver, user](LiveAdapter& adapter, void* handle) {
        char query[ZeroChannelRule::QueryLength] = {};
        QTQNetRemoteTestParam param{};
        param.msgType = ZeroChannelRule::MessageType;
        param.data = query;
        param.length = sizeof query;
        param.extra = ZeroChannelRule::QueryExtra;
        param.user = user;
        param.receiver = receiver;
        return adapter.remoteTest(handle, &param) == 0;
    };
    request.context = this;
    request.done = [this, channel = QPointer<TQGroupChannel>(channel)](bool sent) {
        if (sent || !m_pending || m_asked.data() != channel.data())
            return;
        m_pending = false;
        m_asked = nullptr;
        LiveToast::show(QStringLiteral("Zero-channel mode changed fail,please retry or give up!"));
    };
    sender->post(std::move(request));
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
        if (LiveDeviceSender* sender = LiveDeviceSender::of(channel->m_device)) {
            LiveDeviceSender::Request request;
            // Only the newest choice of picture matters.
            request.key = QStringLiteral("zero-channel command");
            request.send = [command = ZeroChannelRule::command(d)](LiveAdapter& adapter, void* handle) mutable {
                adapter.simpleCmd(handle, 0, ZeroChannelRule::MessageType, command.data(), int(command.size()));
                return true;
            };
            sender->post(std::move(request));
        }
    }
    if (d.toggleWall)
        emit toggleWall();
}

void LiveZeroChannelSwitch::forget()
{
    if (!m_pending)
        return;
    TQGroupChannel* channel = m_asked;
    m_pending = false;
    m_asked = nullptr;
    // Only a handle whose connection still runs may be used: once the
    // session stopped the connection, the query went with it.
    LiveDeviceSender* sender = LiveDeviceSender::of(channel ? channel->m_device : nullptr);
    if (!sender || !m_tile.connectionRuns())
        return;
    // After the query in the sender's order: a query still waiting there
    // would otherwise leave its receiver behind.
    LiveDeviceSender::Request request;
    request.send = [](LiveAdapter& adapter, void* handle) {
        adapter.remoteTestStop(handle, ZeroChannelRule::MessageType);
        return true;
    };
    sender->post(std::move(request));
}
