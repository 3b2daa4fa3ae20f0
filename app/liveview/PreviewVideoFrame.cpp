/*
 * Binds one channel at a time to a live tile and keeps the tile's place, the log and the status
 * marks in step with it. setChannel() stops this cell's stream, then the other cell showing the
 * channel, and only then binds, places and plays; stopPreview() is the way back and announces it
 * with previewStoped. Marks given to SetOsdStatus() are remembered so that resizeEvent() can send
 * them again for the new width. A drag carries the tile pointer to another cell, whose dropEvent()
 * emits switchVideoFrame and leaves the exchange to the receiver.
 */
#include "PreviewVideoFrame.h"

#include "LiveAdapter.h"
#include "LiveOsdMark.h"
#include "LiveTileCommands.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"

#include <CXmlLanguage.h>
#include <MimeData.h>
#include <Model_IconProvider.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <QApplication>
#include <QBackingStore>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace {

using TileMime = MimeData<PreviewVideo*>;

// The log rows of a channel's network preview take the ids its rows store.
void logPreview(TQGroupChannel* channel, bool start)
{
    TQGroupDevice* groupDevice = channel->getGroupDev();
    const qint64 group = groupDevice ? groupDevice->GroupID : -1;
    const qint64 device = groupDevice ? groupDevice->ID : -1;
    if (start)
        TQLog::StartNetworkPreviewOperation(group, device, channel->ID);
    else
        TQLog::StopNetworkPreviewOperation(group, device, channel->ID);
}

} // namespace

PreviewVideoFrame::PreviewVideoFrame(QWidget* parent)
    : QFrame(parent)
    , m_tile(new PreviewVideo(this, this))
{
    // The array has no initial values of its own, and osdItem() can be read before a mark is set.
    std::memset(m_osd, 0, sizeof m_osd);
    setAcceptDrops(true);
    connect(m_tile, &PreviewVideo::videoStatusChanged, this, &PreviewVideoFrame::videoStatusChanged);
}

TQGroupChannel* PreviewVideoFrame::getChannel() const
{
    return m_channel;
}

void PreviewVideoFrame::placeTile()
{
    // One pixel is left free on each side: a 400 x 300 cell gives a tile of 398 x 298, or 398 x
    // 268 while a bar 30 high is inside and a channel is bound.
    int h = height() - 2;
    if (m_channel && m_barInside)
        h -= m_barHeight;
    m_tile->setGeometry(1, 1, width() - 2, h);
}

void PreviewVideoFrame::clearMarks()
{
    // Forgets the remembered states only; m_osd and marks already in the picture are not touched.
    m_markM = m_markI = m_markR = m_markH = false;
    m_flagM = m_flagI = false;
    m_markP = m_markA = m_markO = false;
}

void PreviewVideoFrame::setChannel(TQGroupChannel* channel)
{
    if (!channel) {
        stopPreview();
        return;
    }
    // Runs before the comparison, so setting the same channel again drops the remembered marks
    // although the stream runs on.
    clearMarks();
    if (channel == m_channel)
        return;
    stopPreview();
    if (PreviewVideo* other = PreviewMap::getPreviewVideo(channel)) {
        if (PreviewVideoFrame* cell = other->videoFrame())
            cell->stopPreview();
    }
    m_tile->setPreviewChannel(channel);
    m_channel = channel;
    placeTile();
    // A channel in another state stays bound, but is neither started nor logged here.
    if (m_tile->channel() && channel->getPreviewStatus() == TQGroupChannel::ClosedOnline) {
        m_tile->play();
        logPreview(channel, true);
    }
    m_tile->show();
}

void PreviewVideoFrame::stopPreview()
{
    if (!m_tile->channel() || !m_channel)
        return;
    TQGroupChannel* channel = m_channel;
    m_tile->stop();
    logPreview(channel, false);
    // Cleared before the signal, so that a receiver finds the cell empty and can bind a new
    // channel at once. setChannel() has then placed the tile already, and the test below skips a
    // second placement.
    m_channel = nullptr;
    emit previewStoped(this);
    if (!m_channel)
        placeTile();
}

// ---- commands -------------------------------------------------------------------

void PreviewVideoFrame::startCapture()
{
    LiveTileCommands::capture(m_tile);
}

void PreviewVideoFrame::startOrStopRecord()
{
    LiveTileCommands::record(m_tile);
}

void PreviewVideoFrame::startSwitchRecord()
{
    if (m_tile->channel())
        m_tile->switchRecord();
}

void PreviewVideoFrame::switchVideoMode()
{
    if (m_tile->channel())
        m_tile->switchMode();
}

void PreviewVideoFrame::openSound(bool on)
{
    if (!m_tile->channel())
        return;
    if (on)
        m_tile->openSound();
    else
        m_tile->closeSound();
}

void PreviewVideoFrame::openSoundSwitchVideo(bool on)
{
    if (!m_tile->channel())
        return;
    if (on)
        m_tile->openSoundSwitchVideo();
    else
        m_tile->closeSoundSwitchVideo();
}

void PreviewVideoFrame::openOrCloseSound()
{
    if (m_tile->channel())
        m_tile->openOrCloseSound();
}

void PreviewVideoFrame::controlBarEnter(bool entered, int barHeight)
{
    m_barInside = entered;
    m_barHeight = barHeight;
    placeTile();
}

// ---- status marks ---------------------------------------------------------------

void PreviewVideoFrame::SetOsdStatus(int type, signed char on, int slot, signed char flag)
{
    if (slot < 0 || slot >= LiveOsdMark::SlotCount)
        return;
    const LiveOsdMark::Item mark = LiveOsdMark::item(type, flag, width());
    __osd_info_t& item = m_osd[slot];
    // Zeroing also supplies the terminator of text, since the letter is copied below without one.
    std::memset(&item, 0, sizeof item);
    std::strcpy(item.fontName, "Arial");
    item.fontSize = mark.fontSize;
    item.red = uint8_t(mark.colour.red());
    item.green = uint8_t(mark.colour.green());
    item.blue = uint8_t(mark.colour.blue());
    // Without a channel the item holds only font and colour; no state is remembered and nothing is
    // sent.
    if (!m_channel)
        return;

    switch (type) {
    case LiveOsdMark::H: m_markH = on; break;
    case LiveOsdMark::R: m_markR = on; break;
    case LiveOsdMark::I: m_markI = on; m_flagI = flag; break;
    case LiveOsdMark::M: m_markM = on; m_flagM = flag; break;
    case LiveOsdMark::P: m_markP = on; break;
    case LiveOsdMark::A: m_markA = on; break;
    case LiveOsdMark::O: m_markO = on; break;
    default: break;
    }
    item.left = mark.left;
    item.right = mark.right;
    item.top = mark.top;
    item.bottom = mark.bottom;
    const QByteArray letter = mark.letter.toUtf8();
    std::memcpy(item.text, letter.constData(), size_t(letter.size()));

    // Marks of a cell without a stream wait for the next resize or report.
    if (!m_tile->playHandle())
        return;
    LiveAdapter* adapter = &TQSeam<LiveAdapter>::one();
    if (on)
        adapter->setOsd(m_tile->adapterHandle(), m_tile->playHandle(), slot, &item);
    else
        adapter->removeOsd(m_tile->adapterHandle(), m_tile->playHandle(), slot);
}

void PreviewVideoFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeTile();
    // The items are computed from the cell's width, so every mark is set again, each in a fixed
    // slot. While a stream plays, marks that are off go through removeOsd().
    SetOsdStatus(LiveOsdMark::M, m_markM, 3, m_flagM);
    SetOsdStatus(LiveOsdMark::I, m_markI, 2, m_flagI);
    SetOsdStatus(LiveOsdMark::R, m_markR, 1, 1);
    SetOsdStatus(LiveOsdMark::H, m_markH, 0, 1);
    SetOsdStatus(LiveOsdMark::P, m_markP, 4, 0);
    SetOsdStatus(LiveOsdMark::A, m_markA, 5, 0);
    SetOsdStatus(LiveOsdMark::O, m_markO, 6, 0);
}

void PreviewVideoFrame::paintEvent(QPaintEvent* event)
{
    {
        // A grab() paints elsewhere and leaves the window's image as it was.
        // Nothing inside the cell paints over its ground alone (else its
        // look is unknown): whatever is repainted in the cell repaints the
        // frame too, so this paint sees every change of the look.
        QPainter probe(this);
        QBackingStore* store = window()->backingStore();
        if (store && probe.paintEngine() && probe.paintEngine()->paintDevice() == store->paintDevice())
            m_shownLook = CellLook::of(this);
    }
    // The probe's scope has ended by here: the base class paints with a painter of its own, and Qt
    // allows only one active painter on a widget at a time.
    QFrame::paintEvent(event);
}

// ---- dragging cells onto cells ----------------------------------------------------

void PreviewVideoFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragStart = event->position().toPoint();
        event->accept();
    } else {
        event->ignore(); // the wall opens its menu
    }
}

void PreviewVideoFrame::mouseMoveEvent(QMouseEvent* event)
{
    // In magnifier mode a drag over the picture selects the part to enlarge, so it must not start
    // a cell drag.
    if (!m_channel || m_tile->isMagnifier() || !(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, a move of 6 right and 5 down counts as 11 and starts the drag.
    if ((event->position().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* data = new TileMime;
    data->setData(QString::fromLatin1(DragMimeType), m_tile);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QPixmap icon(Model_IconProvider::GetByName(QStringLiteral("channel-preview")));
    if (!icon.isNull())
        drag->setPixmap(icon.scaledToHeight(30, Qt::FastTransformation));
    drag->setHotSpot(QPoint(20, 13));
    // Returns only when the drag has ended, so the target's dropEvent() may have run by then. The
    // drag owns the mime data, and Qt deletes the drag itself.
    drag->exec(Qt::MoveAction);
    event->ignore(); // the wall sees the move as well
}

void PreviewVideoFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(DragMimeType)))
        return; // channels from the tree are the wall's
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PreviewVideoFrame::dropEvent(QDropEvent* event)
{
    const QString type = QString::fromLatin1(DragMimeType);
    if (!event->mimeData()->hasFormat(type))
        return;
    const TileMime* data = TileMime::from(event->mimeData());
    PreviewVideo* const* dragged = data ? data->data(type) : nullptr;
    if (dragged && *dragged != m_tile && (*dragged)->videoFrame())
        emit switchVideoFrame((*dragged)->videoFrame(), this);
    event->accept();
}
