#include "TQPreviewVideoForEmap.h"

#include "PreviewVideo.h"

#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>

#include <QVBoxLayout>

TQPreviewVideoForEmap::TQPreviewVideoForEmap(TQGroupChannel* channel, QWidget* parent)
    : QFrame(parent)
{
    setFixedSize(400, 300);
    m_tile = new PreviewVideo(nullptr, this);
    m_tile->setPreviewChannelForEMap(channel);
    m_tile->playForEmap();
    m_tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_tile);
}

TQPreviewVideoForEmap::~TQPreviewVideoForEmap()
{
    if (!m_closed)
        OnClose();
}

void TQPreviewVideoForEmap::OnClose()
{
    if (m_tile) {
        if (TQGroupChannel* channel = m_tile->channel()) {
            TQGroupDevice* device = channel->getGroupDev();
            TQGroup* group = device ? device->getGroup() : nullptr;
            m_tile->stopForEmap();
            TQLog::StopNetworkPreviewOperation(group ? group->ID : -1, device ? device->ID : -1, channel->ID);
        }
        delete m_tile;
        m_tile = nullptr;
    }
    m_closed = true;
}
