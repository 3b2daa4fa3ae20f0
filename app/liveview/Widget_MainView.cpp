/*
 * Builds the live view page from a channel tree, a video wall and a bottom bar, and wires them
 * together. The constructor runs Init(), SetStyle(), CreateConnection() and InitText() in that
 * order, as the later steps use the wall and helpers made in the first. Most slots only pass on:
 * the bar's buttons go to m_bar, stream choices to m_streams and the tree's device menu to
 * m_commands, which ask this page for the tree's current row through callbacks. The page itself
 * keeps the layout index, which the wall and the layout menu must both follow.
 */
#include "Widget_MainView.h"
#include "ui_Widget_MainView.h"

#include "DeviceClockSetter.h"
#include "LiveAdapter.h"
#include "LiveEdition.h"
#include "LivePageBar.h"
#include "LivePasswordGate.h"
#include "LiveStreamSwitcher.h"
#include "LiveTalk.h"
#include "LiveToast.h"
#include "LiveTreeCommands.h"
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
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TqItemDelegate.h>
#include <TQSeam.h>
#include <WindowStatus.h>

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

// Asked for anew at each use and possibly null, so each caller checks it before use.
TQGroupsModel* groups()
{
    return Model_ServiceLocator::getGroups();
}

} // namespace

int Widget_MainView::layoutIndexFor(int n)
{
    // The counts ascend, so the first one that is large enough is the smallest fitting layout. For
    // n = 5 that is index 2 with 6 cells, for n = 10 index 5, the first of the two with 10 cells,
    // and for n = 65 the loop finds none. Zero or less gives index 0.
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
    // The form's widgets must exist before Init() touches them, and Init() must have made m_wall
    // before CreateConnection() and InitText() use it.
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
    // Both menus were created without a parent, so nothing else deletes them.
    delete m_layoutMenu;
    delete m_switchMenu;
    delete ui;
}

void Widget_MainView::saveStatus(ViewStatus& status)
{
    MainViewStatus wall;
    getLastStatus(wall);
    // Replaces whatever the list held: this page saves exactly one wall.
    status.mainview_status = {wall};
}

void Widget_MainView::restoreStatus(const ViewStatus& status)
{
    // Each entry is applied to the same wall, so after several of them the last one's layout
    // stands. An empty list leaves the wall as it is.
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
    // A widget that is not a button is passed over silently, as is null.
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->setIcon(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icon))));
}

// ---- set-up -------------------------------------------------------------------------

void Widget_MainView::Init()
{
    MainViewTree* tree = ui->m_pGroupTree;
    tree->setFocusPolicy(Qt::NoFocus);
    // The view does not take ownership of a delegate, so the tree is made its parent to have it
    // deleted with the tree.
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
    // Made without a parent, but the stacked widget takes ownership in the next step, which is why
    // the destructor does not delete it.
    m_wall = new TQVideoScreen(nullptr);
    ui->stackedWidget->addWidget(m_wall);
    // The wall and the layout menu both start from m_layoutIndex. Wherever the index changes
    // later, the same two calls follow.
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
    // Borrowed from the wall's control bar. A docked panel attaches to this same control.
    m_ptz = m_wall->controlBar()->ptzControl();
    // The callbacks are asked when a command runs, not now, so they give the tree row and load
    // limit of that moment.
    LiveStreamSwitcher::Page page;
    page.currentChannel = [this] { return currentGroupChannel(); };
    page.currentDevice = [this] { return currentGroupDevice(); };
    page.currentGroup = [this] { return currentGroup(); };
    page.loadPercent = [this] { return m_loadPercent; };
    m_streams = new LiveStreamSwitcher(m_wall, std::move(page), this);
    connect(m_streams, &LiveStreamSwitcher::modeIconChanged, this,
            [this](const char* icon) { setIcon(ui->m_pVideoModeSwitch, icon); });

    LivePageBar::Buttons buttons;
    buttons.volume = ui->m_pBtnVolume;
    buttons.recording = ui->m_pBtnRecording;
    buttons.capture = ui->m_pBtnCapture;
    buttons.streamMode = ui->m_pVideoModeSwitch;
    buttons.stopAll = ui->m_pBtnStopAll;
    m_bar = new LivePageBar(buttons, m_wall, m_switchMenu, m_streams, m_ptz,
                            [this](bool allowed) {
                                // The permission is remembered even while no docked panel exists,
                                // so that dockedPtzPanel() can apply it when it builds one later.
                                m_dockedPtzAllowed = allowed;
                                if (m_dockedPtz) {
                                    m_dockedPtz->SetPTZEnable(allowed);
                                    m_dockedPtz->setEnabled(allowed);
                                }
                            },
                            this);
    LiveTreeCommands::Page commandsPage;
    commandsPage.currentDevice = [this] { return currentGroupDevice(); };
    commandsPage.currentGroup = [this] { return currentGroup(); };
    // Takes a number of channels, not a layout index: 12 channels give index 7, the first layout
    // with 13 cells.
    commandsPage.fitLayout = [this](int channels) { switchScreenLayout(layoutIndexFor(channels)); };
    commandsPage.window = this;
    // Comes last because it takes the wall, the bar, the talk and the clock setter, all of which
    // must exist by now.
    m_commands = new LiveTreeCommands(std::move(commandsPage), m_wall, m_bar, m_talk, m_clockSetter, this);
}

Widget_MainView_PTZ* Widget_MainView::dockedPtzPanel()
{
    // Built on the first call and kept, so that it is added to the layout and attached to the PTZ
    // control only once. Later calls return the same panel.
    if (!m_dockedPtz) {
        m_dockedPtz = new Widget_MainView_PTZ(this);
        m_dockedPtz->setObjectName(QStringLiteral("m_pPtz"));
        m_dockedPtz->setMinimumSize(QSize(200, 0));
        m_dockedPtz->setMaximumSize(QSize(200, QWIDGETSIZE_MAX));
        // Catches up with a permission that the bar reported before the panel existed.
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
    // Pairs each button with its first icon and its object name. The stop button's icon may be
    // replaced in InitText(), which therefore has to run after this.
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
        // Replaces the names from the form. All but one button end up with the same name, which
        // lets a style sheet address them together, but findChild() can no longer tell them apart
        // by name.
        b.button->setObjectName(QString::fromLatin1(b.name));
    }
    // No channel has been opened at this point, so the buttons that act on a playing picture start
    // disabled. Init() has already handed these four to m_bar.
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
    // The menu sends a layout index, which goes straight to switchScreenLayout(). The wall's
    // request further down sends a channel count instead and has to pass through
    // ChangeScreenLayout() first.
    connect(m_layoutMenu, &Widget_MainView_LayoutMenu::currentIndexChanged, this,
            &Widget_MainView::switchScreenLayout);
    connect(wall, &TQVideoScreen::ChangeScreenLayoutRequest, this, &Widget_MainView::ChangeScreenLayout);
    // Tree and wall follow each other: a click in the tree selects the channel's cell, and a
    // request from the wall moves the tree's current row. This does not loop, because setting the
    // current row in code does not emit clicked().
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
    // The lambdas drop the checked flag that triggered() carries, so these slots run with their
    // default argument instead of a given channel or device.
    connect(tree->channelMainAction(), &QAction::triggered, this, [this] { mainStream(); });
    connect(tree->channelSubAction(), &QAction::triggered, this, [this] { subStream(); });
    connect(tree->channelMobileAction(), &QAction::triggered, this, [this] { mobileStream(); });
    connect(tree->deviceMainAction(), &QAction::triggered, this, [this] { mainStreamAll1(); });
    connect(tree->deviceSubAction(), &QAction::triggered, this, [this] { subStreamAll1(); });
    connect(tree->deviceMobileAction(), &QAction::triggered, this, [this] { mobileStreamAll1(); });
    connect(tree->mainStreamAllAction(), &QAction::triggered, this, &Widget_MainView::mainStreamAll);
    connect(tree->subStreamAllAction(), &QAction::triggered, this, &Widget_MainView::subStreamAll);
    // Automatic switching uses the same slot as the next button, so a change to that slot affects
    // both.
    connect(m_switchMenu, &ScreenSwitchCtrlMenu::autoSwitchScreenRequest, wall, &TQVideoScreen::nextScreenPage);
    connect(m_switchMenu, &ScreenSwitchCtrlMenu::updateRemainTicksRequest, ui->mRemainTicksLabel, &QLabel::setText);
    // NotRead shows no toast at all. Written shows text 649 and any other result text 1778.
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
    // Fetched by hand once: the label was connected only after Init() had set the layout, so any
    // page text the wall announced there did not reach it. Later changes come through
    // updatePageInfoRequest.
    ui->mInfoLabel->setText(m_wall->pageText());
    if (LiveEdition::mudrek())
        ui->mInfoLabel->setStyleSheet(QStringLiteral("color:rgb(1,193,172)"));
    else
        ui->m_pBtnSwitchOriginal->hide();
    // In this edition the docked panel is built at start and the stop button gets the play icon in
    // place of the one from SetStyle(). In the others the stream mode button is hidden, and no
    // panel is made here.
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
    // Three owners fill one record: this page gives the layout index, the wall its cells and page,
    // and the switch menu its interval and flags.
    status.screenIndex = m_layoutIndex;
    m_wall->getLastStatus(status);
    m_switchMenu->getLastStatus(status);
}

void Widget_MainView::restoreLastStatus(const MainViewStatus& status)
{
    // A saved index may be out of range for the layouts there are, so it is clamped before it is
    // used to fetch one.
    m_layoutIndex = TQVideoScreenLayoutManager::clampedIndex(status.screenIndex);
    m_wall->controlBar()->hideControlBar();
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
    // Follows setLayout(), since the saved page start and enlarged cell are to be shown in the
    // restored layout, not in the one that was there before.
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
    // The button's position is mapped through the control bar to the screen. The menu is 140 high
    // and starts 140 above that point, so it ends right at the button's top: with the top at 900
    // it covers 760 to 899.
    const QPoint p = ui->m_pControlBar->mapToGlobal(ui->m_pBtnLayout->pos());
    m_layoutMenu->setGeometry(p.x(), p.y() - 140, 255, 140);
    m_layoutMenu->show();
}

void Widget_MainView::showScreenAutoSwitchMenu()
{
    const QPoint p = ui->m_pControlBar->mapToGlobal(ui->m_pBtnAutoSwitchScreen->pos());
    const int h = ui->m_pBtnAutoSwitchScreen->height();
    // The menu stays clear of the button by the button's height plus 2. With the top at 900 and a
    // height of 30 it starts at 618, ends at 868 and leaves 32 free.
    m_switchMenu->setGeometry(p.x(), p.y() - h - 252, 325, 250);
    m_switchMenu->show();
}

// The common path for a layout change from the menu, the wall or a tree command. The index is
// clamped first and the menu is set last, so that its mark is right even when the change did not
// come from the menu.
void Widget_MainView::switchScreenLayout(int index)
{
    m_wall->controlBar()->hideControlBar();
    m_layoutIndex = TQVideoScreenLayoutManager::clampedIndex(index);
    m_wall->setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(m_layoutIndex));
    m_layoutMenu->setCurrentIndex(m_layoutIndex);
}

void Widget_MainView::ChangeScreenLayout(int chCount)
{
    // A request for 5 channels gives index 2, the layout with 6 cells. Passing the count on as an
    // index would choose a quite different layout.
    switchScreenLayout(layoutIndexFor(chCount));
}

void Widget_MainView::showGroupList()
{
    // isHidden() tells whether the tree itself was hidden, whereas isVisible() would also be false
    // while the whole page is not shown. The icon names what the next click does: "hide" while the
    // tree is there.
    const bool show = ui->m_pGroupTree->isHidden();
    setIcon(ui->m_pBtnShow, show ? "hide" : "show");
    ui->m_pGroupTree->setVisible(show);
    // The panel sits below the tree and has to be hidden and shown along with it. In other
    // editions the call is skipped, which also avoids building a panel there.
    if (LiveEdition::brelvane())
        dockedPtzPanel()->setVisible(show);
}

// ---- bottom bar ------------------------------------------------------------------------

void Widget_MainView::syncMainViewSoundBtn()
{
    // This slot and the ones below hold no state of their own. m_bar was given the buttons, the
    // wall and the switch menu in Init(), so the behaviour is changed there.
    m_bar->showSelectedSound();
}

void Widget_MainView::doSoundButtonClicked()
{
    m_bar->soundClicked();
}

void Widget_MainView::doRecordButtonClicked()
{
    m_bar->recordClicked();
}

void Widget_MainView::doCaptureButtonClicked()
{
    m_bar->captureClicked();
}

void Widget_MainView::doStopAllClicked()
{
    m_bar->stopAllClicked();
}

void Widget_MainView::startOrStopAllPreview()
{
    m_bar->startOrStopAll();
}

void Widget_MainView::doCurVideoStatusChanged(PreviewVideoFrame* cell)
{
    // Reached by the wall's signal and also directly after a double click in the tree has opened a
    // channel.
    m_bar->showCell(cell);
}

// ---- the tree ---------------------------------------------------------------------------

void Widget_MainView::syncCurrentVideo(QModelIndex index)
{
    TQGroupsModel* model = groups();
    TQGroupChannel* channel = nullptr;
    // The model hands out an untyped pointer, so the cast is valid only after the row's type has
    // been checked. Rows of groups and devices leave the channel null and end in the last branch
    // below.
    if (model && model->objectTypeFromindex(index) == TQGroupsModel::GROUP_CHANNEL_TYPE)
        channel = static_cast<TQGroupChannel*>(model->objectPointFromIndex(index));
    PreviewVideo* tile = channel ? PreviewMap::getPreviewVideo(channel) : nullptr;
    TQVideoScreen* wall = tile ? tile->wall() : nullptr;
    // m_wall is set once Init() has run, so being equal to it also proves that there is a tile.
    if (wall == m_wall) {
        m_wall->setSelectedVideo(tile->videoFrame());
    } else if (wall) {
        // The channel plays on another wall: this one gives up its selection and the other selects
        // the cell, so that the clicked channel is not marked in two places.
        m_wall->setSelectedVideo(nullptr);
        wall->setSelectedVideo(tile->videoFrame());
        wall->controlBar()->hideControlBar();
    } else {
        // Nothing is open for this row, so no cell here may stay selected as if it belonged to it.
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
        // Clears only the highlight. The tree's current index stays, so currentGroupChannel() and
        // its siblings still answer with the earlier row.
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
    // The double click ends with the password change, and this method does not go on to open the
    // channel.
    if (LivePasswordGate::mustChange(device)) {
        LivePasswordGate::run(device, 1040, 1041, 1042);
        return;
    }
    // An open channel is not opened twice: its wall enlarges or restores it instead. The first
    // click of the double click has already run syncCurrentVideo(), which selected its cell.
    if (PreviewVideo* tile = PreviewMap::getPreviewVideo(channel)) {
        if (TQVideoScreen* wall = tile->wall()) {
            wall->controlBar()->hideControlBar();
            wall->maxmizeOrRestoreVideo(false);
        }
        return;
    }
    m_wall->openChannel(channel);
    // A tile exists only if the opening got through, so a refused one leaves the bar as it was.
    if (PreviewMap::getPreviewVideo(channel))
        doCurVideoStatusChanged(m_wall->selectedVideo());
}

TQGroupChannel* Widget_MainView::currentGroupChannel() const
{
    TQGroupsModel* model = groups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    // Only a channel row counts. The three getters each test for a different type, so for any
    // current row at most one of them returns an object, and a channel row yields neither its
    // device nor its group.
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

TQGroup* Widget_MainView::currentGroup() const
{
    TQGroupsModel* model = groups();
    const QModelIndex index = ui->m_pGroupTree->currentIndex();
    if (!model || model->objectTypeFromindex(index) != TQGroupsModel::GROUP_TYPE)
        return nullptr;
    return static_cast<TQGroup*>(model->objectPointFromIndex(index));
}

// ---- the tree's device menu, the commands' work -------------------------------------------

void Widget_MainView::openAllChannel()
{
    // The commands take no row from here: they ask for the current device or group through the
    // callbacks set in Init(), so they act on the row that is current when they run.
    m_commands->openAll();
}

void Widget_MainView::closeAllChannel()
{
    m_commands->closeAll();
}

void Widget_MainView::remoteConfig()
{
    m_commands->remoteConfig();
}

// The action's checked flag is ignored: each trigger toggles the talk, whatever the menu shows.
void Widget_MainView::devDualTalk(bool)
{
    m_commands->toggleTalk();
}

void Widget_MainView::subscribeAlarm(bool on)
{
    m_commands->subscribeAlarm(on);
}

void Widget_MainView::setDevTimeAll()
{
    m_commands->setGroupClocks();
}

void Widget_MainView::customEvent(QEvent* event)
{
    // The type test must come before the cast to QTalkEvent. Any other custom event goes to the
    // base class.
    if (event->type() != QTQEvent::TalkEnd) {
        QFrame::customEvent(event);
        return;
    }
    const auto* talk = static_cast<QTalkEvent*>(event);
    // Only code 350 is passed to the talk, and other codes are dropped here.
    if (talk->code() == 350)
        m_talk->ended(talk->user());
}

// ---- the stream choice, the switcher's work -------------------------------------

int Widget_MainView::streamMode() const
{
    return m_streams->streamMode();
}

void Widget_MainView::mainStream(TQGroupChannel* channel)
{
    // The tree menu calls this without a channel. The switcher has the currentChannel callback
    // from Init() to find the row that is meant.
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
    // The same holds for a whole device: the menu gives none, and currentDevice is the callback
    // for it.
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
    // Runs from the bar's stream mode button. The button's new icon comes back through
    // modeIconChanged, so it is not set here.
    m_streams->doSwitchAllStreamMode();
}
