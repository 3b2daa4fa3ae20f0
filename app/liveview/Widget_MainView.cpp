#include "Widget_MainView.h"
#include "ui_Widget_MainView.h"

#include "DeviceClockSetter.h"
#include "LiveAdapter.h"
#include "LiveEdition.h"
#include "LivePasswordGate.h"
#include "LiveRights.h"
#include "LiveStreamSwitcher.h"
#include "LiveTalk.h"
#include "LiveToast.h"
#include "LiveViewPeers.h"
#include "MainViewTree.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "ScreenSwitchCtrlMenu.h"
#include "TQVideoScreen.h"
#include "TQVideoScreenLayoutManager.h"
#include "VideoControlBarManager.h"
#include "WallPtzControl.h"
#include "Widget_MainView_Date.h"
#include "Widget_MainView_LayoutMenu.h"
#include "Widget_MainView_PTZ.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TqItemDelegate.h>
#include <TQSeam.h>
#include <WindowStatus.h>

#include <TQLogging.h>
#include <QTQAdapterEvents.h>

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDebug>

#include <cstring>

namespace {

// Cell counts of the live layouts 0 to 16; the 128-cell layout 17 is what
// a count above them all gets.
const int kLayoutCounts[] = {1, 4, 6, 8, 9, 10, 10, 13, 13, 14, 16, 17, 19, 22, 25, 32, 64};

TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}

TQGroupsModel* groups()
{
    return Model_ServiceLocator::getGroups();
}

} // namespace

int Widget_MainView::layoutIndexFor(int n)
{
    for (int i = 0; i < int(std::size(kLayoutCounts)); ++i) {
        if (kLayoutCounts[i] >= n)
            return i;
    }
    return TQVideoScreenLayoutManager::LayoutCount - 1;
}

Widget_MainView::Widget_MainView(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::Widget_MainView)
    , m_layoutMenu(new Widget_MainView_LayoutMenu(nullptr))
    , m_clockSetter(new DeviceClockSetter(&TQSeam<LiveAdapter>::one(), {}, this))
    , m_talk(new LiveTalk(&TQSeam<LiveAdapter>::one(), this))
    , m_switchMenu(new ScreenSwitchCtrlMenu(nullptr))
{
    setHostWindow(parent);
    ui->setupUi(this);
    Init();
    SetStyle();
    CreateConnection();
    InitText();
}

Widget_MainView::~Widget_MainView()
{
    // Its talks end first: their end events are posted to this page.
    delete m_talk;
    delete m_layoutMenu;
    delete m_switchMenu;
    delete ui;
}

void Widget_MainView::saveStatus(ViewStatus& status)
{
    MainViewStatus wall;
    getLastStatus(wall);
    status.mainview_status = {wall};
}

void Widget_MainView::restoreStatus(const ViewStatus& status)
{
    for (const MainViewStatus& wall : status.mainview_status)
        restoreLastStatus(wall);
}

void Widget_MainView::autoStart()
{
    m_wall->openAllPreview();
}

MainViewTree* Widget_MainView::groupTree() const
{
    return ui->m_pGroupTree;
}

void Widget_MainView::setIcon(QWidget* button, const char* icon)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->setIcon(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icon))));
}

// ---- set-up -------------------------------------------------------------------------

void Widget_MainView::Init()
{
    MainViewTree* tree = ui->m_pGroupTree;
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setItemDelegate(new TqItemDelegate(tree));
    if (groups())
        tree->setModel(groups());
    ui->mRemainTicksLabel->setStyleSheet(QStringLiteral("color:rgb(1,193,172)"));

    connect(tree->openAllAction(), &QAction::triggered, this, &Widget_MainView::openAllChannel);
    connect(tree->closeAllAction(), &QAction::triggered, this, &Widget_MainView::closeAllChannel);
    connect(tree->remoteConfigAction(), &QAction::triggered, this, &Widget_MainView::remoteConfig);
    connect(tree->dualTalkAction(), &QAction::triggered, this, &Widget_MainView::devDualTalk);
    connect(tree->subscribeAction(), &QAction::triggered, this, &Widget_MainView::subscribeAlarm);
    connect(tree->devTimeAction(), &QAction::triggered, this, &Widget_MainView::setDevTimeAll);
    connect(ui->m_pBtnShow, &QPushButton::clicked, this, &Widget_MainView::showGroupList);
    // The configuration entry leads nowhere without the configuration dialog.
    tree->remoteConfigAction()->setVisible(
        TQSeam<LiveViewPeers>::first([](LiveViewPeers& p) { return p.offersRemoteConfig(); }));

    m_date = new Widget_MainView_Date(ui->m_pControlBar);
    ui->horizontalLayout_2->insertWidget(0, m_date);
    for (int count : kLayoutCounts)
        m_layoutCounts.append(count);

    setAcceptDrops(true);
    m_wall = new TQVideoScreen(nullptr);
    ui->stackedWidget->addWidget(m_wall);
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
    m_ptz = m_wall->controlBar()->ptzControl();
    LiveStreamSwitcher::Page page;
    page.currentChannel = [this] { return currentGroupChannel(); };
    page.currentDevice = [this] { return currentGroupDevice(); };
    page.currentGroup = [this]() -> TQGroup* {
        TQGroupsModel* model = groups();
        const QModelIndex index = ui->m_pGroupTree->currentIndex();
        if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_TYPE)
            return nullptr;
        return static_cast<TQGroup*>(model->objectPointFromIndex(index));
    };
    page.loadPercent = [this] { return m_loadPercent; };
    m_streams = new LiveStreamSwitcher(m_wall, std::move(page), this);
    connect(m_streams, &LiveStreamSwitcher::modeIconChanged, this,
            [this](const char* icon) { setIcon(ui->m_pVideoModeSwitch, icon); });
}

Widget_MainView_PTZ* Widget_MainView::dockedPtzPanel()
{
    if (!m_dockedPtz) {
        m_dockedPtz = new Widget_MainView_PTZ(this);
        m_dockedPtz->setObjectName(QStringLiteral("m_pPtz"));
        m_dockedPtz->setMinimumSize(QSize(200, 0));
        m_dockedPtz->setMaximumSize(QSize(200, QWIDGETSIZE_MAX));
        m_dockedPtz->SetPTZEnable(m_dockedPtzAllowed);
        m_dockedPtz->setEnabled(m_dockedPtzAllowed);
        // Under the tree, which it follows when the tree is hidden.
        ui->verticalLayout_2->addWidget(m_dockedPtz);
        m_ptz->attach(m_dockedPtz);
    }
    return m_dockedPtz;
}

void Widget_MainView::SetStyle()
{
    ui->m_pControlBar->setAutoFillBackground(true);
    struct Button
    {
        QAbstractButton* button;
        const char* icon;
        const char* name;
    };
    const Button buttons[] = {
        {ui->m_pBtnFullScreen, "mainview-fullscreen", "controlbutton"},
        {ui->m_pBtnLayout, "mainview-layout1", "controlbutton"},
        {ui->m_pBtnStopAll, "mainview-stop", "controlbutton"},
        {ui->m_pBtnCapture, "playback-capture", "controlbutton"},
        {ui->m_pBtnRecording, "playback-record", "controlbutton"},
        {ui->m_pBtnPrve, "mainview-prev", "controlbutton"},
        {ui->m_pBtnNext, "mainview-next", "controlbutton"},
        {ui->m_pBtnAutoSwitchScreen, "auto-switch-screen", "controlbutton"},
        {ui->m_pBtnVolume, "playback-sound_off", "controlbutton"},
        {ui->m_pBtnShow, "hide", "showorhide"},
        {ui->m_pVideoModeSwitch, "mainview_SD", "controlbutton"},
        {ui->m_pBtnSwitchOriginal, "original", "controlbutton"},
    };
    for (const Button& b : buttons) {
        setIcon(b.button, b.icon);
        b.button->setObjectName(QString::fromLatin1(b.name));
    }
    ui->m_pBtnCapture->setEnabled(false);
    ui->m_pBtnRecording->setEnabled(false);
    ui->m_pBtnVolume->setEnabled(false);
    ui->m_pVideoModeSwitch->setEnabled(false);
    if (LiveEdition::vantriks())
        ui->m_pBtnVolume->hide();
}

void Widget_MainView::CreateConnection()
{
    TQVideoScreen* wall = m_wall;
    MainViewTree* tree = ui->m_pGroupTree;
    connect(ui->m_pBtnLayout, &QToolButton::clicked, this, &Widget_MainView::showLayoutMenu);
    connect(m_layoutMenu, &Widget_MainView_LayoutMenu::currentIndexChanged, this,
            &Widget_MainView::switchScreenLayout);
    connect(wall, &TQVideoScreen::ChangeScreenLayoutRequest, this, &Widget_MainView::ChangeScreenLayout);
    connect(tree, &QAbstractItemView::clicked, this, &Widget_MainView::syncCurrentVideo);
    connect(wall, &TQVideoScreen::syncGroupTreeRequest, this, &Widget_MainView::doSyncCurrentTreeIndex);
    connect(wall, &TQVideoScreen::curVideoStatusChanged, this, &Widget_MainView::doCurVideoStatusChanged);
    connect(ui->m_pBtnFullScreen, &QToolButton::clicked, wall, &TQVideoScreen::dofullOrRestoreScreen);
    connect(ui->m_pBtnSwitchOriginal, &QToolButton::clicked, wall, &TQVideoScreen::doVideoModeSwicthClicked);
    connect(ui->m_pBtnStopAll, &QToolButton::clicked, this, &Widget_MainView::doStopAllClicked);
    connect(ui->m_pBtnCapture, &QToolButton::clicked, this, &Widget_MainView::doCaptureButtonClicked);
    connect(ui->m_pBtnRecording, &QToolButton::clicked, this, &Widget_MainView::doRecordButtonClicked);
    connect(ui->m_pBtnNext, &QToolButton::clicked, wall, &TQVideoScreen::nextScreenPage);
    connect(ui->m_pBtnPrve, &QToolButton::clicked, wall, &TQVideoScreen::lastScreenPage);
    connect(ui->m_pBtnVolume, &QToolButton::clicked, this, &Widget_MainView::doSoundButtonClicked);
    connect(tree, &QAbstractItemView::doubleClicked, this, &Widget_MainView::doTreeItemDoubleClicked);
    connect(wall, &TQVideoScreen::updatePageInfoRequest, ui->mInfoLabel, &QLabel::setText);
    connect(ui->m_pBtnAutoSwitchScreen, &QToolButton::clicked, this, &Widget_MainView::showScreenAutoSwitchMenu);
    connect(ui->m_pVideoModeSwitch, &QToolButton::clicked, this, &Widget_MainView::doSwitchAllStreamMode);
    connect(tree->channelMainAction(), &QAction::triggered, this, [this] { mainStream(); });
    connect(tree->channelSubAction(), &QAction::triggered, this, [this] { subStream(); });
    connect(tree->channelMobileAction(), &QAction::triggered, this, [this] { mobileStream(); });
    connect(tree->deviceMainAction(), &QAction::triggered, this, [this] { mainStreamAll1(); });
    connect(tree->deviceSubAction(), &QAction::triggered, this, [this] { subStreamAll1(); });
    connect(tree->deviceMobileAction(), &QAction::triggered, this, [this] { mobileStreamAll1(); });
    connect(tree->mainStreamAllAction(), &QAction::triggered, this, &Widget_MainView::mainStreamAll);
    connect(tree->subStreamAllAction(), &QAction::triggered, this, &Widget_MainView::subStreamAll);
    connect(m_switchMenu, &ScreenSwitchCtrlMenu::autoSwitchScreenRequest, wall, &TQVideoScreen::nextScreenPage);
    connect(m_switchMenu, &ScreenSwitchCtrlMenu::updateRemainTicksRequest, ui->mRemainTicksLabel, &QLabel::setText);
    connect(m_clockSetter, &DeviceClockSetter::deviceDone, this, [](int result) {
        if (result != DeviceClockSetter::NotRead)
            LiveToast::show(LoadStringFromID(result == DeviceClockSetter::Written ? 649 : 1778));
    });
}

void Widget_MainView::InitText()
{
    const bool brelvane = LiveEdition::brelvane();
    if (!brelvane) {
        ui->m_pBtnFullScreen->setToolTip(LoadStringFromID(1030));
        ui->m_pBtnLayout->setToolTip(LoadStringFromID(1031));
        ui->m_pBtnStopAll->setToolTip(LoadStringFromID(1032));
        ui->m_pBtnRecording->setToolTip(LoadStringFromID(1033));
        ui->m_pBtnCapture->setToolTip(LoadStringFromID(1034));
        ui->m_pBtnPrve->setToolTip(LoadStringFromID(1035));
        ui->m_pBtnNext->setToolTip(LoadStringFromID(1036));
        ui->m_pBtnAutoSwitchScreen->setToolTip(LoadStringFromID(1037));
        ui->m_pBtnVolume->setToolTip(LoadStringFromID(1038));
        ui->m_pVideoModeSwitch->setToolTip(LoadStringFromID(1831));
        ui->m_pBtnSwitchOriginal->setToolTip(QStringLiteral("Original"));
    }
    ui->mInfoLabel->setText(m_wall->pageText());
    if (LiveEdition::mudrek())
        ui->mInfoLabel->setStyleSheet(QStringLiteral("color:rgb(1,193,172)"));
    else
        ui->m_pBtnSwitchOriginal->hide();
    if (brelvane) {
        setIcon(ui->m_pBtnStopAll, "mainview-play");
        dockedPtzPanel();
    } else {
        ui->m_pVideoModeSwitch->hide();
    }
}

// ---- saved state ----------------------------------------------------------------------

void Widget_MainView::getLastStatus(MainViewStatus& status) const
{
    status.screenIndex = m_layoutIndex;
    m_wall->getLastStatus(status);
    m_switchMenu->getLastStatus(status);
}

void Widget_MainView::restoreLastStatus(const MainViewStatus& status)
{
    m_layoutIndex = TQVideoScreenLayoutManager::clampedIndex(status.screenIndex);
    m_wall->controlBar()->hideControlBar();
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
    m_wall->restoreLayoutStatus(status);
    m_switchMenu->restoreLastStatus(status.autoSwitchInterval, status.autoSwitchIndependent != 0,
                                    status.autoSwitchIsOn != 0);
}

bool Widget_MainView::isPreviewing() const
{
    return m_wall->getOpenedVideoCount() != 0;
}

void Widget_MainView::stopAllPreview()
{
    m_wall->MutexStopAllPreview();
}

void Widget_MainView::restorePreview()
{
    m_wall->restoreOpenChannels(m_layoutIndex);
}

// ---- layouts ---------------------------------------------------------------------------

void Widget_MainView::showLayoutMenu()
{
    const QPoint p = ui->m_pControlBar->mapToGlobal(ui->m_pBtnLayout->pos());
    m_layoutMenu->setGeometry(p.x(), p.y() - 140, 255, 140);
    m_layoutMenu->show();
}

void Widget_MainView::showScreenAutoSwitchMenu()
{
    const QPoint p = ui->m_pControlBar->mapToGlobal(ui->m_pBtnAutoSwitchScreen->pos());
    const int h = ui->m_pBtnAutoSwitchScreen->height();
    m_switchMenu->setGeometry(p.x(), p.y() - h - 252, 325, 250);
    m_switchMenu->show();
}

void Widget_MainView::switchScreenLayout(int index)
{
    m_wall->controlBar()->hideControlBar();
    m_layoutIndex = TQVideoScreenLayoutManager::clampedIndex(index);
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
}

void Widget_MainView::ChangeScreenLayout(int chCount)
{
    switchScreenLayout(layoutIndexFor(chCount));
}

void Widget_MainView::showGroupList()
{
    const bool show = ui->m_pGroupTree->isHidden();
    setIcon(ui->m_pBtnShow, show ? "hide" : "show");
    ui->m_pGroupTree->setVisible(show);
    if (LiveEdition::brelvane())
        dockedPtzPanel()->setVisible(show);
}

// ---- bottom bar ------------------------------------------------------------------------

void Widget_MainView::syncMainViewSoundBtn()
{
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    if (!cell || !cell->getChannel())
        return;
    setIcon(ui->m_pBtnVolume, cell->tile()->isSoundOn() ? "playback-sound_on" : "playback-sound_off");
}

void Widget_MainView::doSoundButtonClicked()
{
    m_wall->controlBar()->hideControlBar();
    if (settings()->enableMultiSound.value()) {
        m_wall->OpenOrCloseAllSound(m_allSound);
        if (m_allSound) {
            m_allSound = false;
            setIcon(ui->m_pBtnVolume, "playback-sound_off");
        } else {
            m_allSound = true;
            setIcon(ui->m_pBtnVolume, "playback-sound_on");
            m_wall->closeAllChannelSound();
        }
        return;
    }
    PreviewVideoFrame* cell = m_wall->selectedVideo();
    if (cell && cell->getChannel()) {
        cell->openOrCloseSound();
        syncMainViewSoundBtn();
    }
}

void Widget_MainView::doRecordButtonClicked()
{
    if (!LiveEdition::brelvane()) {
        m_wall->startOrStopRecord();
        return;
    }
    m_wall->StartOrStopAllRecord(m_allRecord);
    m_allRecord = !m_allRecord;
    setIcon(ui->m_pBtnRecording, m_allRecord ? "playback-record_r" : "playback-record");
}

void Widget_MainView::doCaptureButtonClicked()
{
    if (LiveEdition::brelvane())
        m_wall->StartAllVideoCapture();
    else
        m_wall->startCapture();
}

void Widget_MainView::doStopAllClicked()
{
    if (!LiveEdition::brelvane()) {
        m_wall->stopAllPreview();
        m_switchMenu->StopSwitchTimer();
        return;
    }
    startOrStopAllPreview();
    setIcon(ui->m_pBtnRecording, "playback-record");
    ui->m_pBtnRecording->setEnabled(false);
    ui->m_pBtnCapture->setEnabled(false);
    ui->m_pVideoModeSwitch->setEnabled(false);
    setIcon(ui->m_pBtnVolume, "playback-sound_off");
    ui->m_pBtnVolume->setEnabled(false);
    m_allSound = false;
}

void Widget_MainView::startOrStopAllPreview()
{
    if (m_allPreview) {
        m_wall->stopAllPreview();
        setIcon(ui->m_pBtnStopAll, "mainview-play");
        m_allPreview = false;
        return;
    }
    m_wall->openAllPreview();
    m_wall->setLastOpening(TQVideoScreen::OpenedGroup, nullptr);
    setIcon(ui->m_pBtnStopAll, "mainview-stop");
    m_allPreview = true;
    m_switchMenu->StopSwitchTimer();
}

void Widget_MainView::doCurVideoStatusChanged(PreviewVideoFrame* cell)
{
    TQGroupChannel* channel = cell ? cell->getChannel() : nullptr;
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    if (LiveEdition::brelvane()) {
        if (!cell) {
            ui->m_pBtnRecording->setEnabled(false);
            ui->m_pBtnCapture->setEnabled(false);
            ui->m_pVideoModeSwitch->setEnabled(false);
            ui->m_pBtnVolume->setEnabled(false);
            return;
        }
        if (!channel)
            return;
        ui->m_pBtnRecording->setEnabled(true);
        ui->m_pBtnCapture->setEnabled(true);
        ui->m_pVideoModeSwitch->setEnabled(true);
        if (channel->StreamType == 1 || channel->StreamType == 2) {
            const int kind = channel->m_device ? channel->m_device->devKind() : 0;
            m_streams->setStreamMode(kind == DeviceKind::IpChannelRecorder || kind == DeviceKind::IpCamera ? 2 : 1);
            setIcon(ui->m_pVideoModeSwitch, "mainview_SD");
        } else {
            m_streams->setStreamMode(0);
            setIcon(ui->m_pVideoModeSwitch, "mainview_HD");
        }
        ui->m_pBtnVolume->setEnabled(true);
        setIcon(ui->m_pBtnStopAll, "mainview-stop");
        m_allPreview = true;
        if (TQGroupDevice* groupDevice = channel->getGroupDev()) {
            m_dockedPtzAllowed = rights->userPtz(channel) && groupDevice->devRemoteRight(2, channel);
            if (m_dockedPtz) {
                m_dockedPtz->SetPTZEnable(m_dockedPtzAllowed);
                m_dockedPtz->setEnabled(m_dockedPtzAllowed);
            }
        }
        return;
    }
    if (!channel) {
        m_ptz->hidePtzPanel();
        ui->m_pBtnCapture->setEnabled(false);
        ui->m_pBtnRecording->setEnabled(false);
        setIcon(ui->m_pBtnRecording, "playback-record");
        setIcon(ui->m_pBtnVolume, "playback-sound_off");
        ui->m_pBtnVolume->setEnabled(false);
        return;
    }
    if (!rights->userPtz(channel))
        m_ptz->hidePtzPanel();
    ui->m_pBtnCapture->setEnabled(rights->userCapture(channel));
    ui->m_pBtnRecording->setEnabled(rights->userRecord(channel));
    ui->m_pBtnVolume->setEnabled(true);
    setIcon(ui->m_pBtnVolume, cell->tile()->isSoundOn() ? "playback-sound_on" : "playback-sound_off");
    setIcon(ui->m_pBtnRecording, cell->tile()->isRecording() ? "playback-record_r" : "playback-record");
}

// ---- the tree ---------------------------------------------------------------------------

void Widget_MainView::syncCurrentVideo(QModelIndex index)
{
    TQGroupsModel* model = groups();
    TQGroupChannel* channel = nullptr;
    if (model && model->objectTypeFromindex(index) == TQGroupsModel::GROUP_CHANNEL_TYPE)
        channel = static_cast<TQGroupChannel*>(model->objectPointFromIndex(index));
    PreviewVideo* tile = channel ? PreviewMap::getPreviewVideo(channel) : nullptr;
    TQVideoScreen* wall = tile ? tile->wall() : nullptr;
    if (wall == m_wall) {
        m_wall->setSelectedVideo(tile->videoFrame());
    } else if (wall) {
        m_wall->setSelectedVideo(nullptr);
        wall->setSelectedVideo(tile->videoFrame());
        wall->controlBar()->hideControlBar();
    } else {
        m_wall->setSelectedVideo(nullptr);
    }
    m_wall->controlBar()->hideControlBar();
}

void Widget_MainView::doSyncCurrentTreeIndex(QModelIndex index)
{
    MainViewTree* tree = ui->m_pGroupTree;
    if (index.isValid()) {
        tree->setCurrentIndex(index);
        tree->scrollTo(index, QAbstractItemView::EnsureVisible);
    } else {
        tree->clearSelection();
    }
}

void Widget_MainView::doTreeItemDoubleClicked(QModelIndex index)
{
    TQGroupsModel* model = groups();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return;
    auto* channel = static_cast<TQGroupChannel*>(model->objectPointFromIndex(index));
    TQGroupDevice* groupDevice = channel->getGroupDev();
    TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
    if (!device)
        return;
    if (LivePasswordGate::mustChange(device)) {
        LivePasswordGate::run(device, 1040, 1041, 1042);
        return;
    }
    if (PreviewVideo* tile = PreviewMap::getPreviewVideo(channel)) {
        if (TQVideoScreen* wall = tile->wall()) {
            wall->controlBar()->hideControlBar();
            wall->maxmizeOrRestoreVideo(false);
        }
        return;
    }
    m_wall->openChannel(channel);
    if (PreviewMap::getPreviewVideo(channel))
        doCurVideoStatusChanged(m_wall->selectedVideo());
}

TQGroupChannel* Widget_MainView::currentGroupChannel() const
{
    TQGroupsModel* model = groups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return nullptr;
    return static_cast<TQGroupChannel*>(model->objectPointFromIndex(index));
}

TQGroupDevice* Widget_MainView::currentGroupDevice() const
{
    TQGroupsModel* model = groups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_DEVICE_TYPE)
        return nullptr;
    return static_cast<TQGroupDevice*>(model->objectPointFromIndex(index));
}

TQDevice* Widget_MainView::onlineCurrentDevice() const
{
    TQGroupDevice* groupDevice = currentGroupDevice();
    if (!groupDevice || groupDevice->devStatus() != TQDevice::DEV_ONLINE)
        return nullptr;
    return groupDevice->getRealDevice();
}

bool Widget_MainView::passwordGate(TQDevice* device)
{
    if (!LivePasswordGate::mustChange(device))
        return true;
    qCDebug(lcLiveView) << "RemoteCfg:ChangePwd";
    LivePasswordGate::run(device, 1040, 1041, 1042);
    return false;
}

void Widget_MainView::openAllChannel()
{
    TQDevice* device = onlineCurrentDevice();
    if (!device || !passwordGate(device))
        return;
    TQGroupDevice* groupDevice = currentGroupDevice();
    switchScreenLayout(layoutIndexFor(int(device->ChannelNum)));
    m_wall->openDeviceRequest(groupDevice, QModelIndex());
}

void Widget_MainView::closeAllChannel()
{
    TQGroupDevice* groupDevice = currentGroupDevice();
    if (!groupDevice)
        return;
    for (TQGroupChannel* channel : *groupDevice->getChannels()) {
        PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
        if (tile && tile->videoFrame())
            tile->videoFrame()->stopPreview();
    }
    m_wall->controlBar()->hideControlBar();
    if (m_wall->isAllPreviewStop()) {
        setIcon(ui->m_pBtnVolume, "playback-sound_off");
        ui->m_pBtnVolume->setEnabled(false);
        m_allSound = false;
    }
}

void Widget_MainView::remoteConfig()
{
    TQGroupDevice* groupDevice = currentGroupDevice();
    TQDevice* device = groupDevice ? groupDevice->getRealDevice() : nullptr;
    if (!device)
        return;
    // The menu entry is disabled without these rights; the slot does not
    // rely on it.
    if (groupDevice->m_isVirtual || !TQSeam<LiveRights>::one().remoteConfig(device))
        return;
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(1043));
        return;
    }
    if (!passwordGate(device))
        return;
    TQSeam<LiveViewPeers>::first([&](LiveViewPeers& p) { return p.runRemoteConfig(device, this); });
}

void Widget_MainView::devDualTalk(bool)
{
    TQGroupDevice* groupDevice = currentGroupDevice();
    TQDevice* device = groupDevice && !groupDevice->m_isVirtual ? groupDevice->getRealDevice() : nullptr;
    if (!device)
        return;
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        LiveToast::show(LoadStringFromID(1043));
        return;
    }
    m_talk->toggle(groupDevice);
}

void Widget_MainView::customEvent(QEvent* event)
{
    if (event->type() != QTQEvent::TalkEnd) {
        QFrame::customEvent(event);
        return;
    }
    const auto* talk = static_cast<QTalkEvent*>(event);
    if (talk->code() == 350)
        m_talk->ended(talk->user());
}

void Widget_MainView::subscribeAlarm(bool on)
{
    TQDevice* device = onlineCurrentDevice();
    if (!device || !passwordGate(device))
        return;
    currentGroupDevice()->subScribeAlarm(on);
}

// ---- device time -------------------------------------------------------------------------

void Widget_MainView::setDevTimeAll()
{
    TQGroupsModel* model = groups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_TYPE)
        return;
    auto* group = static_cast<TQGroup*>(model->objectPointFromIndex(index));
    // The round trips run on a worker: a device that is slow to answer
    // holds up neither the page nor the other devices' toasts.
    QVector<std::shared_ptr<TQDeviceCallGate>> devices;
    for (TQGroupDevice* groupDevice : *group->toList()) {
        TQDevice* device = groupDevice->getRealDevice();
        // Setting a device's clock changes its configuration: the user's
        // right is checked here as well as on the menu.
        if (device && TQSeam<LiveRights>::one().userDevConfig(device))
            devices.append(device->callGate());
    }
    m_clockSetter->setClocks(devices);
}

// ---- the stream choice, the switcher's work -------------------------------------

int Widget_MainView::streamMode() const
{
    return m_streams->streamMode();
}

void Widget_MainView::mainStream(TQGroupChannel* channel)
{
    m_streams->switchStream(channel, StreamSwitchRule::Main);
}

void Widget_MainView::subStream(TQGroupChannel* channel)
{
    m_streams->switchStream(channel, StreamSwitchRule::Sub);
}

void Widget_MainView::mobileStream(TQGroupChannel* channel)
{
    m_streams->switchStream(channel, StreamSwitchRule::Mobile);
}

void Widget_MainView::mainStreamAll1(TQGroupDevice* device)
{
    m_streams->mainStreamAll1(device);
}

void Widget_MainView::subStreamAll1(TQGroupDevice* device)
{
    m_streams->subStreamAll1(device);
}

void Widget_MainView::mobileStreamAll1(TQGroupDevice* device)
{
    m_streams->mobileStreamAll1(device);
}

void Widget_MainView::mainStreamAll()
{
    m_streams->mainStreamAll();
}

void Widget_MainView::subStreamAll()
{
    m_streams->subStreamAll();
}

void Widget_MainView::SwitchStreamToSD()
{
    m_streams->SwitchStreamToSD();
}

void Widget_MainView::doSwitchAllStreamMode()
{
    m_streams->doSwitchAllStreamMode();
}
