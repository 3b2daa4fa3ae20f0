/*
 * Carries a placed channel's check state and its view statuses, and tells the tree when they
 * change. A check state goes out as a signal and as a direct call to the owning group device,
 * which recounts. The status setters can repaint the row through the groups model, whereas
 * syncStatusWithDevice() only stores.
 */
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupsModel.h"

#include <Model_ServiceLocator.h>

TQGroupChannel::TQGroupChannel(TQModel_Base* parent)
    : TQModel_Base(ChannelType, parent)
{
}

TQGroupChannel::TQGroupChannel(const QString& name, ushort no, qint64 groupDeviceID, ushort orderNum,
                               QObject* parent)
    : TQModel_Base(ChannelType, parent)
    , Name(name)
    , GroupDeviceID(groupDeviceID)
    , NO(no)
    , OrderNum(orderNum)
{
}

TQGroupChannel::TQGroupChannel(const QString& name, int id, QObject* parent)
    : TQModel_Base(ChannelType, parent)
    , Name(name)
    , NO(65535)
{
    ID = id;
    // A parent that is no tree object leaves GroupDeviceID at -1.
    if (auto* owner = qobject_cast<TQModel_Base*>(parent))
        GroupDeviceID = owner->ID;
}

bool TQGroupChannel::setCheckState(uchar state)
{
    m_checkState = state;
    emit checkStateChange();
    // The state must be stored before this call, because the owner recounts by reading
    // m_checkState of its channels.
    if (m_checkOwner)
        m_checkOwner->channelcheckStateChangeresponse();
    return true;
}

TQGroupDevice* TQGroupChannel::getGroupDev() const
{
    return qobject_cast<TQGroupDevice*>(parent());
}

namespace {

void repaint(TQGroupChannel* channel)
{
    if (TQGroupsModel* model = Model_ServiceLocator::getGroups())
        model->updateChIcon(channel->getGroupDev(), channel);
}

} // namespace

void TQGroupChannel::setPreviewStatus(STATUS status, bool updateIcon)
{
    m_previewStatus = status;
    if (updateIcon)
        repaint(this);
}

void TQGroupChannel::setPlaybackStatus(STATUS status, bool updateIcon)
{
    m_playbackStatus = status;
    if (updateIcon)
        repaint(this);
}

void TQGroupChannel::setEmapStatus(STATUS status)
{
    m_emapStatus = status;
    repaint(this);
}

TQGroupChannel::STATUS TQGroupChannel::statusForDevice(STATUS current, int deviceStatus)
{
    // An OpenOnline channel becomes OpenOffline on 2 and OpenOnline again on 0. After a 1 it is
    // ClosedOffline, and a later 0 gives only ClosedOnline, so the view is not reopened.
    const bool open = current == OpenOnline || current == OpenOffline;
    switch (deviceStatus) {
    case 0:
        return open ? OpenOnline : ClosedOnline;
    case 1:
        return ClosedOffline;
    case 2:
        return open ? OpenOffline : ClosedOffline;
    default:
        return current;
    }
}

void TQGroupChannel::syncStatusWithDevice(int deviceStatus)
{
    // Nothing is repainted here, so a caller can update many channels and repaint once.
    m_previewStatus = statusForDevice(m_previewStatus, deviceStatus);
    m_playbackStatus = statusForDevice(m_playbackStatus, deviceStatus);
}

void TQGroupChannel::emitLoginSuccessSignal()
{
    emit LoginSuccess(QList<TQGroupChannel*>{this});
}
