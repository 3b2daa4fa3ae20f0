/*
 * Builds the button row of one live tile and turns its clicks into calls on that tile. Capture,
 * record, sound and magnifier act at once, and the button's look is then read back from the tile
 * instead of being tracked here. PTZ takes a longer way: the rights are checked, the dialog is
 * built if need be, and the panel's signals pass through small adapters into sendPtz(). The PTZ
 * and colour panels share one placing rule, which puts them beside the window. The tile's channel
 * is looked up at each command, so a changed channel needs no extra step.
 */
#include "TQVideoControlBar.h"

#include "LiveAdapter.h"
#include "LiveRights.h"
#include "LiveTileCommands.h"
#include "LiveToast.h"
#include "PreviewRgbControl.h"
#include "PreviewRgbPanel.h"
#include "PreviewVideo.h"
#include "PtzControlRequest.h"
#include "Widget_MainView_PTZ.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QHBoxLayout>
#include <QScreen>
#include <QToolButton>

namespace {

// The name goes through QString::fromLatin1, so icon names have to stay plain Latin-1 text.
QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

// The stand-alone window is this wide; its pop-ups open beside it.
constexpr int WindowWidth = 400;

} // namespace

TQVideoControlBar::TQVideoControlBar(PreviewVideo* tile, QWidget* parent)
    : QFrame(parent)
    , m_tile(tile)
{
    setObjectName(QStringLiteral("EMappreviewBar"));
    auto* row = new QHBoxLayout(this);
    // The rows follow the order of the Button enum, because the loop stores row i in m_buttons[i]:
    // row 3, the zoom icon, becomes m_buttons[Magnifier]. A new button needs the same place in
    // both, a higher loop bound and a larger array.
    const struct
    {
        int tooltip;
        const char* icon;
        QSize size;
    } table[] = {
        {547, "playback-capture", {16, 16}}, {548, "playback-record", {16, 16}}, {550, "playback-ptz", {16, 16}},
        {549, "playback-zoomout", {21, 17}}, {551, "playback-rgb", {16, 16}},    {552, "playback-sound_on", {16, 16}},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(this);
        b->setToolTip(LoadStringFromID(table[i].tooltip));
        b->setIconSize(table[i].size);
        b->setIcon(icon(table[i].icon));
        m_buttons[i] = b;
    }
    // Nothing offers PTZ, colour or sound here: only capture, record and the
    // magnifier are on the bar.
    m_buttons[Ptz]->hide();
    m_buttons[Colour]->hide();
    m_buttons[Sound]->hide();
    // Down while the tile is in magnifier mode.
    m_buttons[Magnifier]->setCheckable(true);
    // The leading stretch takes up the spare width, so the three buttons sit together at the right
    // and end 40 pixels before the edge.
    row->addStretch();
    row->addWidget(m_buttons[Capture]);
    row->addWidget(m_buttons[Record]);
    row->addWidget(m_buttons[Magnifier]);
    row->setContentsMargins(0, 0, 40, 0);
    row->setSpacing(6);

    connect(m_buttons[Capture], &QToolButton::clicked, this, &TQVideoControlBar::doStartCapture);
    connect(m_buttons[Record], &QToolButton::clicked, this, &TQVideoControlBar::doStartOrStopRecord);
    connect(m_buttons[Ptz], &QToolButton::clicked, this, &TQVideoControlBar::openPtzPanel);
    connect(m_buttons[Sound], &QToolButton::clicked, this, &TQVideoControlBar::doOpenOrCloseSound);
    connect(m_buttons[Magnifier], &QToolButton::clicked, this, &TQVideoControlBar::doSwitchMagnifierMode);
    connect(m_buttons[Colour], &QToolButton::clicked, this, &TQVideoControlBar::showRgbPanel);

    // The buttons must all exist by now, because the refresh touches the hidden ones too. It also
    // replaces the table's record and sound icons with those that match the tile.
    updateButtonStatus();
    for (QToolButton* b : m_buttons)
        b->setObjectName(QStringLiteral("emapPreviewButton"));
}

TQVideoControlBar::~TQVideoControlBar() = default;

// Enabling is decided here and nowhere else in the class, so after a change of channel or rights
// the buttons stay as they were until this is called. With no tile the rights are asked about a
// null channel.
void TQVideoControlBar::updateButtonStatus()
{
    const TQGroupChannel* channel = m_tile ? m_tile->channel() : nullptr;
    const LiveRights& rights = TQSeam<LiveRights>::one();
    m_buttons[Capture]->setEnabled(rights.userCapture(channel));
    m_buttons[Record]->setEnabled(rights.userRecord(channel));
    m_buttons[Ptz]->setEnabled(rights.userPtz(channel));
    updateRecordIcon();
    updateSoundIcon();
    updateMagnifierButton();
}

void TQVideoControlBar::updateRecordIcon()
{
    m_buttons[Record]->setIcon(icon(m_tile && m_tile->isRecording() ? "playback-record_r" : "playback-record"));
}

void TQVideoControlBar::updateSoundIcon()
{
    m_buttons[Sound]->setIcon(icon(m_tile && m_tile->isSoundOn() ? "playback-sound_on" : "playback-sound_off"));
}

void TQVideoControlBar::updateMagnifierButton()
{
    // setChecked() emits toggled() but not clicked(), so this does not start
    // doSwitchMagnifierMode() again.
    m_buttons[Magnifier]->setChecked(m_tile && m_tile->isMagnifier());
}

// ---- commands --------------------------------------------------------------------------

void TQVideoControlBar::doStartCapture()
{
    LiveTileCommands::capture(m_tile);
}

void TQVideoControlBar::doStartOrStopRecord()
{
    LiveTileCommands::record(m_tile);
    // The icon shows what the tile reports after the command: if no recording is running by then,
    // it is the plain one.
    updateRecordIcon();
}

void TQVideoControlBar::doOpenOrCloseSound()
{
    if (!m_tile || !m_tile->channel())
        return;
    m_tile->openOrCloseSound();
    updateSoundIcon();
}

void TQVideoControlBar::doSwitchMagnifierMode()
{
    if (m_tile && m_tile->channel())
        m_tile->zoom();
    // The click toggled the button; the tile decides whether it is down.
    updateMagnifierButton();
}

// ---- PTZ -------------------------------------------------------------------------------

void TQVideoControlBar::openPtzPanel()
{
    TQGroupChannel* channel = m_tile ? m_tile->channel() : nullptr;
    if (!channel) {
        LiveToast::show(LoadStringFromID(561));
        return;
    }
    TQGroupDevice* groupDevice = channel->getGroupDev();
    // Both the user's right and the device's right for this channel are needed. A channel without
    // a group device is judged by the user's right alone.
    if (!TQSeam<LiveRights>::one().userPtz(channel) || (groupDevice && !groupDevice->devRemoteRight(2, channel))) {
        LiveToast::show(LoadStringFromID(562));
        return;
    }
    if (!m_ptzDialog)
        createPtzDialog();
    // Placed anew at every opening, since the window may have been moved in the meantime; this
    // also overrides the position set when the dialog was built.
    m_ptzDialog->move(popupPlace(m_ptzDialog));
    m_ptzDialog->show();
}

void TQVideoControlBar::createPtzDialog()
{
    // Built on first use: every alarm pop-up carries this bar, and nothing
    // on it offers PTZ yet.
    m_ptzPanel = new Widget_MainView_PTZ;
    m_ptzDialog = new Dialog_Base(m_ptzPanel, LoadStringFromID(553), this);
    m_ptzDialog->move(600, 300);
    m_ptzDialog->hide();
    // Connected once, with the building of the panel. Connecting at each opening would send every
    // command once per opening so far.
    connect(m_ptzPanel, &Widget_MainView_PTZ::ptzNormalCtrlReq, this, &TQVideoControlBar::ptzNormalCtrl);
    connect(m_ptzPanel, &Widget_MainView_PTZ::ptzPresetCtrlReq, this, &TQVideoControlBar::ptzPresetCtrl);
    connect(m_ptzPanel, &Widget_MainView_PTZ::ptzCruiseCtrlReq, this, &TQVideoControlBar::ptzCruiseCtrl);
}

// The three panel signals all end here. Success is silent and only a failed sending shows a
// message.
void TQVideoControlBar::sendPtz(uint32_t command, uint32_t second, uint32_t third)
{
    const TQGroupChannel* channel = m_tile ? m_tile->channel() : nullptr;
    PtzControlRequest::send(channel, command, second, third, this, [](bool sent) {
        if (!sent)
            LiveToast::show(LoadStringFromID(560));
    });
}

void TQVideoControlBar::ptzNormalCtrl(UINT command, UINT flag, UINT speed)
{
    sendPtz(command, flag, speed);
}

// Rows count from 0 and the request from 1: the first row, 0, is sent as 1.
void TQVideoControlBar::ptzPresetCtrl(UINT row, UINT command)
{
    // This panel's preset marks are never set: nothing here reports back.
    sendPtz(command, row + 1, 0);
}

void TQVideoControlBar::ptzCruiseCtrl(UINT flag, UINT value)
{
    // A camera runs only its first cruise; other devices take the panel's.
    const TQGroupChannel* channel = m_tile ? m_tile->channel() : nullptr;
    // Without a channel or device the test is false, and the panel's value goes out unchanged.
    const bool camera = channel && channel->m_device && channel->m_device->devKind() == DeviceKind::IpChannelRecorder;
    sendPtz(PtzControlRequest::CruiseCommand, flag, camera ? 1 : value);
}

// ---- pop-ups ---------------------------------------------------------------------------

QPoint TQVideoControlBar::popupPosition(int x0, int popupWidth, int desktopWidth, const QPoint& windowPos)
{
    // With a desktop 1920 wide and a pop-up of 300, x0 = 1000 gives 1700, which fits, so the
    // pop-up opens at the window's x + 400. x0 = 1400 gives 2100, so it opens at the window's x -
    // 300.
    if (x0 + popupWidth + WindowWidth <= desktopWidth)
        return QPoint(windowPos.x() + WindowWidth, windowPos.y());
    return QPoint(windowPos.x() - popupWidth, windowPos.y());
}

QPoint TQVideoControlBar::popupPlace(const QWidget* popup) const
{
    const QWidget* host = parentWidget() ? parentWidget() : this;
    const int x0 = host->mapToGlobal(host->pos()).x();
    const QScreen* screen = this->screen();
    // QRect::right() is the last column inside: 1919 for a desktop of 1920 pixels from 0, hence
    // the + 1. With no screen the width is 0, and for an x0 of 0 or more the pop-up goes to the
    // left.
    const int desktopWidth = screen ? screen->virtualGeometry().right() + 1 : 0;
    return popupPosition(x0, popup->width(), desktopWidth, window()->pos());
}

// ---- colour ----------------------------------------------------------------------------

void TQVideoControlBar::showRgbPanel()
{
    if (!m_tile || !m_tile->channel())
        return;
    // Built on first use, as the PTZ dialog: every alarm pop-up carries
    // this bar.
    if (!m_rgb)
        m_rgb = new PreviewRgbControl(PreviewRgbControl::WindowTexts, this);
    m_rgb->open(m_tile, nullptr, popupPlace(m_rgb->panel()));
}
