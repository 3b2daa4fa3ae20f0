/*
 * One timer serves all relayed channels: opening any of them sets it back to the full 180000 ms.
 * Its timeout walks groups, devices and channels and stops the tiles of relayed devices, whichever
 * channel started the limit.
 */
#include "WallRelayLimit.h"

#include "LiveToast.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"

#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

#include <QTimer>

WallRelayLimit::WallRelayLimit(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &WallRelayLimit::stopRelayed);
}

void WallRelayLimit::restart(const TQGroupChannel* channel)
{
    // A null channel, one without a device or one that is not relayed leaves a running limit as it
    // is.
    if (channel && channel->m_device && channel->m_device->m_p2pRelay)
        m_timer->start(RelayLimitMs);
}

void WallRelayLimit::stopRelayed()
{
    // The timer repeats, so without this stop it would fire again every three minutes.
    m_timer->stop();
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (!model)
        return;
    for (TQGroup* group : model->toList()) {
        for (TQGroupDevice* groupDevice : *group->toList()) {
            TQDevice* device = groupDevice->getRealDevice();
            if (!device || !device->m_p2pRelay)
                continue;
            for (TQGroupChannel* channel : *groupDevice->getChannels()) {
                PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
                if (tile && tile->videoFrame())
                    tile->videoFrame()->stopPreview();
                LiveToast::show(QStringLiteral("Connection time's up.Please reconnect."));
            }
        }
    }
}
