/*
 * Keeps one tool bar on the bottom edge of whichever video cell the mouse is over and turns its
 * buttons into commands on that cell. Mouse events of the cells arrive in eventFilter; an Enter
 * leads through cellEntered and locateControlBar to updateButtonStatus, which sets the buttons
 * from rights, capabilities and the tile's state. The cell last taken as target is kept in
 * m_hover, which the commands and icon updates read, so it must be set before the bar is placed.
 * The commands also ask for that cell to become the selected one. The PTZ dialog and the colour
 * panel are handled by their own control objects.
 */
#include "VideoControlBarManager.h"

#include "LiveBarButtons.h"
#include "LiveEdition.h"
#include "LiveRights.h"
#include "PreviewMap.h"
#include "PreviewRgbControl.h"
#include "PreviewRgbPanel.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreen.h"
#include "WallPtzControl.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <Widget_Video_Controlbar.h>

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace {

// The bar shows every button it places each time it lays itself out; a
// button the channel lacks must stay hidden through that.
class BarButton : public QToolButton
{
public:
    // Lifting the suppression does not show the button again; callers that want it back call
    // show() themselves afterwards.
    void setSuppressed(bool on)
    {
        m_suppressed = on;
        if (on)
            QToolButton::setVisible(false);
    }
    // QWidget::show() and hide() both end in this virtual, so a show coming from the bar's own
    // layout is filtered here as well.
    void setVisible(bool visible) override { QToolButton::setVisible(visible && !m_suppressed); }

private:
    bool m_suppressed = false;
};

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

// The button starts without a parent. The constructor then either puts it in the list for the bar
// or parents it to the manager.
BarButton* makeButton(int tooltip, const char* iconName, QSize iconSize)
{
    auto* b = new BarButton;
    b->setToolTip(LoadStringFromID(tooltip));
    b->setIconSize(iconSize);
    b->setIcon(icon(iconName));
    return b;
}

BarButton* suppressible(QToolButton* b)
{
    // The cast is unchecked. It holds because the constructor fills every slot of m_buttons from
    // makeButton; a plain QToolButton put there would make it undefined behaviour.
    return static_cast<BarButton*>(b);
}

} // namespace

VideoControlBarManager::VideoControlBarManager(TQVideoScreen* wall)
    : QWidget(wall)
    , m_wall(wall)
{
    // It only serves as the wall's coordinate origin: never shown, so it
    // takes no clicks from the cells under it.
    hide();

    const QSize small(16, 16);
    m_buttons[Capture] = makeButton(745, "playback-capture", small);
    m_buttons[Record] = makeButton(746, "playback-record", small);
    m_buttons[Ptz] = makeButton(748, "playback-ptz", small);
    m_buttons[StopPreview] = makeButton(749, "playback-exit", small);
    m_buttons[Magnifier] = makeButton(747, "playback-zoomout", QSize(21, 17));
    m_buttons[Colour] = makeButton(751, "playback-rgb", small);
    m_buttons[Sound] = makeButton(752, "playback-sound_on", small);
    // Down while the hover cell's picture is in magnifier mode.
    m_buttons[Magnifier]->setCheckable(true);

    QList<QToolButton*> right;
    right << m_buttons[Capture] << m_buttons[Record];
    if (LiveEdition::brelvane()) {
        // Left off the bar in this edition, the button still has to exist, because the update
        // methods enable and disable it without asking for the edition. As a child of this hidden
        // widget it has an owner and stays out of sight.
        m_buttons[Ptz]->setParent(this);
        m_buttons[Ptz]->hide();
    } else {
        right << m_buttons[Ptz];
    }
    // The order counts, because cellEntered can hide the sixth right button by position. With PTZ
    // in the list the sixth is Colour; without it Colour moves up to fifth and Sound becomes the
    // sixth.
    right << m_buttons[StopPreview] << m_buttons[Magnifier] << m_buttons[Colour] << m_buttons[Sound];

    connect(m_buttons[Capture], &QToolButton::clicked, this, &VideoControlBarManager::doStartCapture);
    connect(m_buttons[Record], &QToolButton::clicked, this, &VideoControlBarManager::doStartOrStopRecord);
    connect(m_buttons[Ptz], &QToolButton::clicked, this, &VideoControlBarManager::openPtzPanel);
    connect(m_buttons[StopPreview], &QToolButton::clicked, this, &VideoControlBarManager::doStopPreview);
    connect(m_buttons[Magnifier], &QToolButton::clicked, this, &VideoControlBarManager::doSwitchMagnifierMode);
    connect(m_buttons[Colour], &QToolButton::clicked, this, &VideoControlBarManager::showRgbPanel);
    connect(m_buttons[Sound], &QToolButton::clicked, this, &VideoControlBarManager::doOpenOrCloseSound);

    QList<QToolButton*> left;
    m_bar = new Widget_Video_Controlbar(wall, left, right);
    m_bar->setObjectName(QStringLiteral("previewControlBar"));
    m_bar->hide();

    m_ptz = new WallPtzControl(wall, this);
    m_rgb = new PreviewRgbControl(PreviewRgbControl::WallTexts, this);

    connect(m_bar, &Widget_Video_Controlbar::controlBarWasHiden, this, &VideoControlBarManager::doControlBarWasHiden);
}

VideoControlBarManager::~VideoControlBarManager() = default;

QToolButton* VideoControlBarManager::button(Button which) const
{
    return m_buttons[which];
}

int VideoControlBarManager::barHeight() const
{
    return m_bar->height();
}

// ---- following the mouse ---------------------------------------------------------------

bool VideoControlBarManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<PreviewVideoFrame*>(watched);
    if (!cell)
        return false;
    // Each event of a cell is fed in, not just the releases, though the answer is used only on a
    // release.
    const bool plainClick = m_click.feed(event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // A plain click on a zoomed picture shows the whole picture again
        // and keeps magnifier mode: leaving it restores the picture.
        if (plainClick && m_hover && m_hover->tile()->isMagnifier()) {
            doSwitchMagnifierMode();
            doSwitchMagnifierMode();
        }
        break;
    case QEvent::MouseButtonDblClick: m_hover = cell; break;
    case QEvent::Enter:
        // Re-parenting, raising and showing the bar send Enter and Leave
        // events of their own while one is handled.
        if (!m_busy) {
            m_busy = true;
            cellEntered(cell);
            m_busy = false;
        }
        break;
    case QEvent::Leave:
        // Enter and Leave share the flag, so a Leave sent while cellEntered is moving the bar is
        // dropped instead of hiding the bar just being placed.
        if (!m_busy) {
            m_busy = true;
            cellLeft(cell);
            m_busy = false;
        }
        break;
    // Places the bar by the hover cell, whichever cell was resized; with no hover cell the call
    // does nothing.
    case QEvent::Resize: locateControlBar(m_hover); break;
    default: break;
    }
    // The events are only watched: the cell still receives each of them.
    return false;
}

bool VideoControlBarManager::cursorIn(const QRect& rect) const
{
    return rect.contains(mapFromGlobal(QCursor::pos()));
}

void VideoControlBarManager::cellEntered(PreviewVideoFrame* cell)
{
    TQGroupChannel* channel = cell->getChannel();
    if (!channel) {
        // A cell without a channel gets no bar. The previous hover cell is told that the bar has
        // gone, but m_hover goes on naming it.
        if (m_hover)
            m_hover->controlBarEnter(false, barHeight());
        m_bar->hide();
        return;
    }
    TQDevice* device = channel->m_device;
    const bool noColour = device && device->m_capability21;
    // In edition Brelvane the sixth right button is the sound button, which
    // stays; the colour button is kept off the bar by itself alone.
    m_bar->hideSixthRightButton = noColour && !LiveEdition::brelvane();
    suppressible(m_buttons[Colour])->setSuppressed(noColour);
    if (!noColour)
        m_buttons[Colour]->show();
    // Does not look at the user's PTZ right; updateButtonStatus applies that once locateControlBar
    // runs below.
    UpdatePtzAndColorBtn(device, channel);

    // The cursor may have moved on by the time the Enter is handled; the bar then stays where it
    // is.
    if (!cursorIn(cell->geometry()))
        return;
    if (m_hover && m_hover != cell) {
        m_hover->controlBarEnter(false, barHeight());
        m_bar->hide();
    }
    // Must come before locateControlBar, whose updateButtonStatus reads m_hover and not the cell
    // passed in.
    m_hover = cell;
    m_bar->raise();
    m_bar->setMenuHide();
    locateControlBar(cell);
    // Moving the bar to another parent hides it, so it has to be shown again here. If it is still
    // visible, locateControlBar has already told the cell about it.
    if (!m_bar->isVisible()) {
        cell->controlBarEnter(true, barHeight());
        m_bar->show();
        m_bar->raise();
    }
}

void VideoControlBarManager::cellLeft(PreviewVideoFrame* cell)
{
    // Still over the cell: over the bar or over the tile's own view.
    if (cursorIn(cell->geometry().adjusted(1, 0, -2, -1))) {
        m_hover = cell;
        return;
    }
    m_bar->hide();
    cell->controlBarEnter(false, barHeight());
}

void VideoControlBarManager::locateControlBar(PreviewVideoFrame* cell)
{
    if (!cell)
        return;
    // From here on the bar is a child of the cell and moves in the cell's coordinates. The test
    // matters because setParent hides a widget, which would make the bar vanish at each resize.
    if (m_bar->parentWidget() != cell)
        m_bar->setParent(cell);
    // Leaves one pixel free at the left, right and bottom. In a cell of 320 by 240 with a bar 24
    // high, the bar is 318 wide at (1, 215) and covers rows 215 to 238.
    m_bar->setFixedWidth(cell->width() - 2);
    m_bar->move(1, cell->height() - barHeight() - 1);
    updateButtonStatus();
    if (m_bar->isVisible())
        cell->controlBarEnter(true, barHeight());
}

void VideoControlBarManager::hideControlBar()
{
    m_bar->hide();
    m_bar->setMenuHide();
    if (m_hover)
        m_hover->controlBarEnter(false, barHeight());
}

void VideoControlBarManager::doControlBarWasHiden()
{
    // The signal is passed on only if the bar is still hidden when it is handled; otherwise the
    // cell would be told that a visible bar had left.
    if (m_hover && !m_bar->isVisible())
        m_hover->controlBarEnter(false, barHeight());
}

// ---- buttons ---------------------------------------------------------------------------

void VideoControlBarManager::UpdatePtzAndColorBtn(const TQDevice* device, const TQGroupChannel* channel)
{
    LiveBarButtons::Input in;
    // With no device or no channel the input keeps its defaults, and decide still sets both
    // buttons from them.
    if (device && channel) {
        in.deviceKind = device->devKind();
        in.channelRecords = device->hasChannelInfo();
        in.capability = device->channelCapability(channel->NO);
    }
    in.ptz = true; // the user's right is the caller's to add
    const LiveBarButtons::Buttons b = LiveBarButtons::decide(in);
    m_buttons[Ptz]->setEnabled(b.ptzEnabled);
    m_buttons[Colour]->setEnabled(b.colourEnabled);
}

void VideoControlBarManager::updateButtonStatus()
{
    updateMagnifierButton();
    TQGroupChannel* channel = m_hover ? m_hover->getChannel() : nullptr;
    if (!channel)
        return;
    const LiveRights& rights = TQSeam<LiveRights>::one();
    m_buttons[Capture]->setEnabled(rights.userCapture(channel));
    m_buttons[Record]->setEnabled(rights.userRecord(channel));
    // Without the right only the PTZ button is switched off; the colour button keeps the state it
    // had.
    if (rights.userPtz(channel))
        UpdatePtzAndColorBtn(channel->m_device, channel);
    else
        m_buttons[Ptz]->setEnabled(false);

    // Without a running preview the record icon and the sound button stay as they were.
    if (!PreviewMap::getPreviewVideo(channel))
        return;
    updateRecordIcon();
    LiveBarButtons::Input in;
    if (const TQDevice* device = channel->m_device)
        in.soundByte = device->loginReply().byte(121);
    const bool sound = LiveBarButtons::decide(in).soundVisible;
    suppressible(m_buttons[Sound])->setSuppressed(!sound);
    if (sound)
        m_buttons[Sound]->show();
    updateSoundIcon();
}

void VideoControlBarManager::updateRecordIcon()
{
    // No tile counts as not recording, so the button falls back to its normal icon.
    PreviewVideo* tile = m_hover ? PreviewMap::getPreviewVideo(m_hover->getChannel()) : nullptr;
    m_buttons[Record]->setIcon(icon(tile && tile->isRecording() ? "playback-record_r" : "playback-record"));
}

void VideoControlBarManager::updateSoundIcon()
{
    PreviewVideo* tile = m_hover ? PreviewMap::getPreviewVideo(m_hover->getChannel()) : nullptr;
    m_buttons[Sound]->setIcon(icon(tile && tile->isSoundOn() ? "playback-sound_on" : "playback-sound_off"));
}

void VideoControlBarManager::updateMagnifierButton()
{
    const PreviewVideo* tile = m_hover ? m_hover->tile() : nullptr;
    m_buttons[Magnifier]->setChecked(tile && tile->isMagnifier());
}

// ---- commands on the hover cell --------------------------------------------------------

void VideoControlBarManager::doStartCapture()
{
    if (!m_hover)
        return;
    m_hover->startCapture();
    emit setVideoSelRequest(m_hover);
}

void VideoControlBarManager::doStartOrStopRecord()
{
    if (!m_hover)
        return;
    m_hover->startOrStopRecord();
    updateRecordIcon();
    emit setVideoSelRequest(m_hover);
}

void VideoControlBarManager::doOpenOrCloseSound()
{
    if (!m_hover)
        return;
    m_hover->openOrCloseSound();
    updateSoundIcon();
    emit setVideoSelRequest(m_hover);
}

void VideoControlBarManager::doStopPreview()
{
    if (!m_hover)
        return;
    m_hover->stopPreview();
    m_bar->hide();
    m_bar->setMenuHide();
    // m_hover stays set after the stop, so the cell can still be told that the bar has gone and be
    // selected.
    m_hover->controlBarEnter(false, barHeight());
    emit setVideoSelRequest(m_hover);
}

void VideoControlBarManager::doSwitchMagnifierMode()
{
    if (m_hover && m_hover->getChannel())
        m_hover->tile()->zoom();
    // The click toggled the button; the tile decides whether it is down.
    updateMagnifierButton();
}

// ---- PTZ -------------------------------------------------------------------------------

void VideoControlBarManager::openPtzPanel()
{
    // A bar button acts on its own cell: that cell becomes the selected one.
    if (m_hover)
        emit setVideoSelRequest(m_hover);
    // Opened after the selection request, whereas the other commands send theirs last, so a
    // directly connected receiver has already switched cells when the panel opens.
    m_ptz->openPtzPanel();
}

void VideoControlBarManager::hidePtzPanel()
{
    m_ptz->hidePtzPanel();
}

// ---- colour panel ----------------------------------------------------------------------

QPoint VideoControlBarManager::rgbPanelPosition(const QPoint& barTopLeft, const QSize& bar, const QSize& panel,
                                                int desktopRight)
{
    // With a bar 300 wide at x 100, a panel 200 wide and a desktop ending at 1920, the panel opens
    // at 400. With the bar at 1600, 1900 + 200 passes 1920, so it opens at 1400. If the desktop
    // ended at 450 and the bar stood at 100, the left side would give -100, so it opens at 100.
    int x = barTopLeft.x() + bar.width();
    if (x + panel.width() > desktopRight) {
        x = barTopLeft.x() - panel.width();
        if (x < 0)
            x = barTopLeft.x();
    }
    return QPoint(x, barTopLeft.y() + bar.height() - panel.height());
}

void VideoControlBarManager::showRgbPanel()
{
    if (!m_hover)
        return;
    const QScreen* screen = m_bar->screen();
    // QRect::right() is the last column inside the rectangle, hence the + 1. The virtual geometry
    // spans all screens of the desktop, so the panel may open on the neighbouring one. With no
    // screen the 0 rules out the right side for a bar at a positive x.
    const int desktopRight = screen ? screen->virtualGeometry().right() + 1 : 0;
    const QPoint at = rgbPanelPosition(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size(), m_rgb->panel()->size(),
                                       desktopRight);
    m_rgb->open(m_hover->tile(), m_hover, at);
    emit setVideoSelRequest(m_hover);
}
