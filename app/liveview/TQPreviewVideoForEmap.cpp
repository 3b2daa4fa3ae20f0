/*
 * Shows one channel's live picture in a small fixed frame, with a control bar that is visible only
 * while the pointer is inside. The constructor starts the picture and builds the bar on the tile;
 * OnClose takes both down, and the destructor calls it if that has not happened.
 */
#include "TQPreviewVideoForEmap.h"

#include "PreviewVideo.h"
#include "TQVideoControlBar.h"

#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>

#include <QEnterEvent>
#include <QVBoxLayout>

TQPreviewVideoForEmap::TQPreviewVideoForEmap(TQGroupChannel* channel, QWidget* parent)
    : QFrame(parent)
{
    setFixedSize(400, 300);
    // The frame filters its own events, which is how clicks reach m_click.
    installEventFilter(this);
    m_tile = new PreviewVideo(nullptr, this);
    m_tile->setPreviewChannelForEMap(channel);
    m_tile->playForEmap();
    m_tile->show();
    m_tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_bar = new TQVideoControlBar(m_tile, this);
    m_bar->setFixedHeight(30);
    m_bar->show();
    m_bar->setFixedWidth(400);
    m_bar->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_tile);
    layout->addWidget(m_bar);
    m_bar->hide();
}

TQPreviewVideoForEmap::~TQPreviewVideoForEmap()
{
    if (!m_closed)
        OnClose();
}

void TQPreviewVideoForEmap::OnClose()
{
    if (m_bar) {
        // The bar was built with a pointer to the tile, so it goes first.
        m_bar->setParent(nullptr);
        delete m_bar;
        m_bar = nullptr;
    }
    if (m_tile) {
        if (TQGroupChannel* channel = m_tile->channel()) {
            TQGroupDevice* device = channel->getGroupDev();
            TQGroup* group = device ? device->getGroup() : nullptr;
            // The picture is stopped while the tile still exists; the log then gets -1 for a
            // missing group or device.
            m_tile->stopForEmap();
            TQLog::StopNetworkPreviewOperation(group ? group->ID : -1, device ? device->ID : -1, channel->ID);
        }
        delete m_tile;
        // Cleared pointers make later pointer events and a second OnClose skip the deleted
        // widgets.
        m_tile = nullptr;
    }
    m_closed = true;
}

bool TQPreviewVideoForEmap::eventFilter(QObject* watched, QEvent* event)
{
    // A plain click on a zoomed picture shows the whole picture again and
    // keeps magnifier mode: leaving it restores the picture.
    if (watched == this && m_click.feed(event) && m_bar && m_tile && m_tile->isMagnifier()) {
        m_bar->doSwitchMagnifierMode();
        m_bar->doSwitchMagnifierMode();
    }
    return false;
}

void TQPreviewVideoForEmap::enterEvent(QEnterEvent* event)
{
    if (m_bar)
        m_bar->show();
    event->ignore();
}

void TQPreviewVideoForEmap::leaveEvent(QEvent* event)
{
    if (m_bar)
        m_bar->hide();
    event->ignore();
}
