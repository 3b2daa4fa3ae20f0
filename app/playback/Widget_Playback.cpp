/*
 * Builds the playback page and connects its parts, then mostly forwards work: bar buttons go to
 * the transport, the sound helper or the grid, and searches go to m_search, whose finds are read
 * back from the ruler rows. Signals from the windows come back here to lock controls, follow the
 * selection and stop the page when the last file ends. The parts share the window list, in which a
 * window's position is also its ruler row. Init has to run before the other set-up methods,
 * because they use the widgets, windows and connections it creates.
 */
#include "Widget_Playback.h"

#include "PlaybackChannelTree.h"
#include "PlaybackDownloads.h"
#include "PlaybackGroup.h"
#include "PlaybackLayout.h"
#include "PlaybackPageSound.h"
#include "PlaybackRecordTypes.h"
#include "PlaybackRights.h"
#include "PlaybackTransport.h"
#include "PlaybackWindowGrid.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"
#include "Widget_Playback_Videos.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <LiveEdition.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQUsersModel.h>
#include <QTQCodeEvent.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>
#include <TqCalendar.h>
#include <Widget_SearchBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// customEvent stops the page on this event type combined with the code below, and only while the
// group is running.
constexpr int kGroupMessage = 1005;
constexpr int kEndOfRecords = 11;

bool autoOpenSound()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->autoOpenSound.value();
}

} // namespace

Widget_Playback::Widget_Playback(QWidget* parent, int windows)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("playback"));
    setHostWindow(parent);
    // Set before Init, which sizes the ruler and the window list from it. Zero or a negative
    // argument falls back to the program's configured count.
    m_windowCount = windows > 0 ? windows : static_cast<int>(*GlobalArg::supportPlayBackWnd());
    Init();
    initFileType();
    SetStyle();
    InitText();
}

Widget_Playback::~Widget_Playback()
{
    // The windows stop and go here, while the page they name as their host
    // and the ruler they report to still exist (as children they would go
    // after both).
    stop();
    // Done while m_downloads still exists; it is created with the page and used through a plain
    // pointer.
    stopDownloads();
    // Cleared before the windows are deleted, so the shared selection never names a destroyed
    // window.
    m_selected = nullptr;
    // Cuts the signals whose receiver is the page, so that a window changing state while it is
    // being deleted cannot call back into slots that walk the half-deleted list.
    for (Widget_Playback_Video* w : m_windows)
        w->disconnect(this);
    // Deleting a window also removes it from its Qt parent, so it is not deleted a second time.
    // The list is then emptied, because the members destroyed after this body must not find
    // dangling pointers in it.
    qDeleteAll(m_windows);
    m_windows.clear();
}

// ---- construction -----------------------------------------------------------------------

void Widget_Playback::Init()
{
    auto* main = new QHBoxLayout(this);
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);

    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("m_pLayoutLeft"));
    left->setFixedWidth(205);
    left->setFrameShape(QFrame::StyledPanel);
    left->setFrameShadow(QFrame::Raised);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 5);

    auto* treeBox = new QVBoxLayout;
    treeBox->setContentsMargins(0, 0, 0, 0);
    treeBox->setSpacing(3);
    auto* searchBox = new Widget_SearchBox(left);
    m_tree = new PlaybackChannelTree(left);
    m_tree->setModel(Model_ServiceLocator::getGroups());
    treeBox->addWidget(searchBox, 0);
    treeBox->addWidget(m_tree, 1);
    // The tree takes the height to spare: the controls below keep theirs.
    leftLayout->addLayout(treeBox, 1);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 5, 10, 0);
    m_lbStreamType = new QLabel(left);
    m_cbStreamType = new QComboBox(left);
    m_lbFileType = new QLabel(left);
    m_cbFileType = new QComboBox(left);
    m_ckbSynchronous = new QCheckBox(left);
    m_ckbSynchronous->setStyleSheet(QStringLiteral("QCheckBox:disabled\n{\n    color:rgb(60,60,60);\n}"));
    // Starts as a child of the page, but adding the inner layout to the left column moves it under
    // that column together with the other controls.
    m_calendar = new TqCalendar(QDate::currentDate(), true, true, this);
    m_btnSearch = new QPushButton(left);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lbStreamType, m_cbStreamType, m_lbFileType, m_cbFileType,
                                                      m_ckbSynchronous, m_calendar, m_btnSearch})
        inner->addWidget(w);
    leftLayout->addLayout(inner);
    main->addWidget(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    m_stack = new QStackedWidget(this);
    // Created without a parent because the stack takes ownership of it on the next line.
    m_container = new Widget_Playback_Videos(nullptr);
    m_stack->addWidget(m_container);
    right->addWidget(m_stack, 1);
    m_controlBar = new QFrame(this);
    m_controlBar->setFixedHeight(60);
    m_controlBar->setAutoFillBackground(true);
    m_controlBar->setFrameShape(QFrame::StyledPanel);
    m_controlBar->setFrameShadow(QFrame::Raised);
    auto* bar = new QHBoxLayout(m_controlBar);
    bar->setSpacing(12);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    // Makes one flat bar button. The object name is the key barButton looks up later, and the
    // order of the calls below is the order of the buttons on the bar.
    auto tool = [&](const char* name) {
        auto* b = new QToolButton(m_controlBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(QSize(32, 28));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    m_btnPlay = tool("m_pBtnPlay");
    m_btnPause = tool("m_pBtnPause");
    m_btnStop = tool("m_pBtnStop");
    m_btnBack = tool("m_pBtnBack");
    m_btnForward = tool("m_pBtnForward");
    m_btnFullScreen = tool("m_pBtnFullScreen");
    m_btnLayoutOne = tool("m_pBtnLayoutOne");
    m_btnLayoutTwo = tool("m_pBtnLayoutTwo");
    m_btnLayout9 = tool("m_pBtnLayout9");
    m_btnLayout16 = tool("m_pBtnLayout16");
    m_btnSound = tool("m_pBtnSound");
    m_speed = new QLabel(m_controlBar);
    m_speed->setObjectName(QStringLiteral("Speed"));
    bar->addWidget(m_speed);
    bar->addStretch(1);
    right->addWidget(m_controlBar);

    const int n = m_windowCount;
    m_ruler = new Widget_Playback_TimeCtrl(this, n);
    m_ruler->setFixedHeight(130);
    right->addWidget(m_ruler);
    main->addLayout(right, 1);

    // The helpers are built while m_windows is still empty; the loop further down fills it, so
    // their constructors cannot count on finding windows. The group and the sound helper come
    // before the transport because it receives both.
    m_search = std::make_unique<PlaybackRecordSearch>(m_windows, m_ruler, m_calendar, this);
    m_group = new PlaybackGroup(m_windows, m_ruler, this);
    m_downloads = new PlaybackDownloads(this);
    m_sound = std::make_unique<PlaybackPageSound>(m_btnSound, m_windows, this);
    PlaybackTransport::Bar transportBar;
    transportBar.play = m_btnPlay;
    transportBar.pause = m_btnPause;
    transportBar.stop = m_btnStop;
    transportBar.back = m_btnBack;
    transportBar.forward = m_btnForward;
    transportBar.sound = m_btnSound;
    transportBar.speed = m_speed;
    transportBar.synchronous = m_ckbSynchronous;
    m_transport = std::make_unique<PlaybackTransport>(transportBar, m_windows, this, m_group, m_sound.get(), m_ruler,
                                                      m_calendar, this);
    m_grid = std::make_unique<PlaybackWindowGrid>(m_container, m_windows, this, m_ruler, this);

    for (int k = 0; k < n; ++k) {
        auto* w = new Widget_Playback_Video(this, this, m_ruler);
        connect(w, &Widget_Playback_Video::playStatusChanged, this, &Widget_Playback::playStatusChangeRes);
        connect(w, &Widget_Playback_Video::mouseDoubleClickSignal, this, [this] { m_grid->doubleClicked(); });
        connect(w, &Widget_Playback_Video::curIndexChanged, this, &Widget_Playback::curIndexChangedRes);
        connect(w, &Widget_Playback_Video::filePlayEnd, this, &Widget_Playback::filePlayEndRes);
        connect(w, &Widget_Playback_Video::soundStateChanged, this, &Widget_Playback::soundStateChangedRes);
        connect(w, &Widget_Playback_Video::speedStatusChanged, this, &Widget_Playback::updateSpeedStatus);
        connect(w, &Widget_Playback_Video::downloadDialogOpened, this, &Widget_Playback::openDownload);
        // The group is the context object here, so Qt drops this connection when the group is
        // destroyed and the lambda cannot run on a dead one.
        connect(w, &Widget_Playback_Video::repositioned, m_group, [this, w] { m_group->memberRepositioned(w); });
        // The index must equal the position in m_windows, since the searches use one number for
        // both the window and its ruler row. The caption counts from one: k = 0 is shown as 01.
        w->setWndIndex(k);
        w->setWindowText(LoadStringFromID(1096) + QString::asprintf("%02d", k + 1));
        w->hide();
        m_windows.append(w);
    }
    m_selected = nullptr;
    // The first layout is applied only now because the grid arranges windows that the loop above
    // has just created.
    setVideoLayout(1);

    connect(m_btnSound, &QToolButton::clicked, this, &Widget_Playback::sound);
    connect(m_btnLayoutOne, &QToolButton::clicked, this, [this] { setVideoLayout(0); });
    connect(m_btnLayoutTwo, &QToolButton::clicked, this, [this] { setVideoLayout(1); });
    connect(m_btnLayout9, &QToolButton::clicked, this, [this] { setVideoLayout(4); });
    connect(m_btnLayout16, &QToolButton::clicked, this, [this] { setVideoLayout(10); });
    connect(m_container, &Widget_Playback_Videos::searhRequest, this, &Widget_Playback::searchResponse);
    connect(m_btnSearch, &QPushButton::clicked, this, &Widget_Playback::searchRecFilesByDay);
    connect(m_btnPlay, &QToolButton::clicked, this, &Widget_Playback::play);
    connect(m_btnPause, &QToolButton::clicked, this, &Widget_Playback::pause);
    connect(m_btnStop, &QToolButton::clicked, this, &Widget_Playback::stop);
    connect(m_btnForward, &QToolButton::clicked, this, &Widget_Playback::fast);
    connect(m_btnBack, &QToolButton::clicked, this, &Widget_Playback::slow);
    connect(m_ruler, &Widget_Playback_TimeCtrl::SendChangePos, this, &Widget_Playback::changePlayPos);
    // Only the fully checked state turns synchronised playback on; any other state value turns it
    // off.
    connect(m_ckbSynchronous, &QCheckBox::stateChanged, this,
            [this](int state) { m_transport->setSynchronised(state == Qt::Checked); });
    // What the windows hold belongs to the date just left, so it is cleared before the month
    // search marks the calendar anew.
    connect(m_calendar, &TqCalendar::dateChanged, this, [this] {
        clearAllRecfiles();
        searchRecFilesByMonth();
    });
    // The group and user models may be absent; the page then still comes up, only without reacting
    // to check marks or to a change of operator.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        connect(groups, &TQGroupsModel::modelCheckBoxChange, this, &Widget_Playback::searchRecFilesByMonth);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_Playback::curUserChangeRes);
    connect(m_btnFullScreen, &QToolButton::clicked, this, &Widget_Playback::FullScreen);
    connect(m_tree, &QTreeView::clicked, this, &Widget_Playback::syncCurrentPlaybackVideo);
    connect(m_group, &PlaybackGroup::played, this, [this](const QTime& played) { m_transport->showPlayed(played); });
    // Brings the bar in line with the group's initial mode, since no mode change has been
    // signalled yet.
    m_transport->showMode(m_group->mode(), false);
}

void Widget_Playback::initFileType()
{
    // Without settings every flag that comes from them counts as off, and only the edition checks
    // decide which record types are offered.
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    PlaybackRecordTypes::Edition edition;
    edition.brelvane = LiveEdition::brelvane();
    edition.qeluOrShared = (s && s->bool_support_company_Qelu) || LiveEdition::shared();
    edition.jorvek = s && s->bool_support_company_Jorvek;
    edition.tosVark = s && s->bool_support_company_TosVark;
    edition.startsAtFifth = edition.brelvane || LiveEdition::mudrek() || (s && s->bool_support_company_FOSKEL);
    for (const PlaybackRecordTypes::Item& item : PlaybackRecordTypes::items(edition))
        m_cbFileType->addItem(item.text, item.type);
    // The starting row is computed from the same edition value as the items, so the two have to
    // change together. Each item carries its type as data, which keeps searches independent of the
    // row order.
    m_cbFileType->setCurrentIndex(PlaybackRecordTypes::initialIndex(edition));

    // The row number itself is the stream value passed to a search: the first entry is 0, the
    // second 1. Reordering or inserting entries would change what is asked of the device.
    m_cbStreamType->addItem(LoadStringFromID(605));
    m_cbStreamType->addItem(LoadStringFromID(606));
    m_lbStreamType->setText(LoadStringFromID(1275));
    // Hiding the box does not clear it. Its first row stays current, so searches then ask for
    // stream 0.
    const bool streams = s && (s->bool_support_company_pekro || s->bool_support_record_type);
    m_lbStreamType->setVisible(streams);
    m_cbStreamType->setVisible(streams);
}

void Widget_Playback::SetStyle()
{
    m_btnSearch->setObjectName(QStringLiteral("pushbutton"));
    m_btnSearch->setIcon(QIcon(Model_IconProvider::GetByName("serch")));
    m_btnPlay->setIcon(QIcon(Model_IconProvider::GetByName("mainview-play")));
    m_btnPause->setIcon(QIcon(Model_IconProvider::GetByName("playback-stop")));
    m_btnStop->setIcon(QIcon(Model_IconProvider::GetByName("mainview-stop")));
    m_btnForward->setIcon(QIcon(Model_IconProvider::GetByName("playback-forward")));
    m_btnBack->setIcon(QIcon(Model_IconProvider::GetByName("playback-back")));
    m_btnFullScreen->setIcon(QIcon(Model_IconProvider::GetByName("mainview-fullscreen")));
    m_btnLayoutOne->setIcon(QIcon(Model_IconProvider::GetByName("playback-layout1")));
    m_btnLayoutTwo->setIcon(QIcon(Model_IconProvider::GetByName("playback-layout4")));
    m_btnLayout9->setIcon(QIcon(Model_IconProvider::GetByName("mainview-layout9")));
    m_btnLayout16->setIcon(QIcon(Model_IconProvider::GetByName("mainview-layout16")));
    m_btnSound->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
    // The two larger layouts are offered only with exactly 16 windows. The test reads the filled
    // list, so it is valid only after Init.
    if (m_windows.size() != 16) {
        m_btnLayout9->hide();
        m_btnLayout16->hide();
    }
    if (!LiveEdition::brelvane()) {
        const std::pair<QToolButton*, int> tips[] = {
            {m_btnPlay, 1099},       {m_btnPause, 1100},    {m_btnStop, 1101},     {m_btnForward, 1102},
            {m_btnBack, 1103},       {m_btnFullScreen, 1104}, {m_btnLayoutOne, 1105}, {m_btnLayoutTwo, 1106},
            {m_btnLayout9, 1606},    {m_btnLayout16, 1610}, {m_btnSound, 1107}};
        for (const auto& t : tips)
            t.first->setToolTip(LoadStringFromID(t.second));
    }
    // Nothing plays yet; playStatusChangeRes enables the button when a window starts and disables
    // it after the last one stops.
    m_btnSound->setEnabled(false);
    m_speed->setFixedWidth(30);
    if (LiveEdition::mudrek())
        m_speed->setStyleSheet(QStringLiteral("color:rgb(1,193,172)"));
}

void Widget_Playback::InitText()
{
    m_lbFileType->setText(LoadStringFromID(1084));
    m_ckbSynchronous->setText(LoadStringFromID(1092));
    m_btnSearch->setText(LoadStringFromID(1093));
    // Emits stateChanged, which Init has already connected, so the transport switches to
    // synchronised mode along with the box. Run before that connection, the box and the transport
    // would disagree.
    if (LiveEdition::mudrek())
        m_ckbSynchronous->setChecked(true);
}

QToolButton* Widget_Playback::barButton(const QString& name) const
{
    // Matches the object names given in Init and returns null for a name that no bar button has.
    return m_controlBar->findChild<QToolButton*>(name);
}

QString Widget_Playback::speedText() const { return m_speed->text(); }

int Widget_Playback::groupMode() const { return m_group->mode(); }
bool Widget_Playback::groupRunning() const { return m_group->isRunning(); }

PlaybackRecordSearch::Kinds Widget_Playback::searchKinds() const
{
    // A combo box reports -1 when no row is current; that is passed on as stream 0.
    const int stream = m_cbStreamType->currentIndex();
    return {m_cbFileType->currentData().toInt(), stream < 0 ? 0 : stream};
}

int Widget_Playback::selectedIndex() const { return m_grid->selectedIndex(); }

int Widget_Playback::windowIndexOf(const QWidget* w) const
{
    // Compares addresses only, so a null pointer or any widget that is not itself a playback
    // window gives -1. searchResponse depends on that to go on trying the widget's ancestors.
    for (int i = 0; i < m_windows.size(); ++i)
        if (m_windows[i] == w)
            return i;
    return -1;
}

// ---- layouts, the grid's work --------------------------------------------------------------

void Widget_Playback::setVideoLayout(int code) { m_grid->show(code); }
int Widget_Playback::currentLayout() const { return m_grid->layout(); }

// ---- the transport's work ----------------------------------------------------------------------

bool Widget_Playback::isPlaying() const { return m_transport->isPlaying(); }
void Widget_Playback::play() { m_transport->play(); }
void Widget_Playback::pause() { m_transport->pause(); }
void Widget_Playback::fast() { m_transport->faster(); }
void Widget_Playback::slow() { m_transport->slower(); }
void Widget_Playback::stop() { m_transport->stop(); }
// The entry through which a window, knowing the page only as its host, stops everything; stopBusy
// takes the same path.
void Widget_Playback::stopAllPlayback() { stop(); }
void Widget_Playback::updateSpeedStatus(int mode, bool synchronised) { m_transport->showSpeed(mode, synchronised); }
void Widget_Playback::changePlayPos(QTime time, int window) { m_transport->moveTo(time, window); }

void Widget_Playback::deletePlaybackChannel(TQGroupChannel* channel)
{
    // Group members play together, so the whole group is stopped first, and then only the windows
    // showing this channel forget it. The other windows keep their channels.
    if (m_group->isRunning()) {
        stop();
        for (Widget_Playback_Video* w : m_windows)
            if (w->getChannel() == channel)
                w->clearChannelInfo();
        return;
    }
    // Outside a group, windows are independent: just those showing the channel are stopped, and
    // each is stopped before its channel information is cleared. The rest go on playing.
    for (Widget_Playback_Video* w : m_windows) {
        if (w->getChannel() == channel) {
            w->stop();
            w->clearChannelInfo();
        }
    }
}

// ---- sound ------------------------------------------------------------------------------------------

void Widget_Playback::sound() { m_sound->toggleAll(); }
void Widget_Playback::openAllChannelsSound() { m_sound->openAll(); }
void Widget_Playback::closeAllChannelsSound() { m_sound->closeAll(); }
void Widget_Playback::changeSoundBtnStatus() { m_sound->showSelected(); }

// ---- reactions to the windows ------------------------------------------------------------------------

void Widget_Playback::playStatusChangeRes(bool playing)
{
    // The synchronous box and the calendar are locked while anything plays, because changing the
    // date clears the channel information of every window. With two windows playing, the first to
    // stop finds anyWindowPlays still true and the lock stays; the second releases it.
    if (playing) {
        m_ckbSynchronous->setEnabled(false);
        m_calendar->setEnabled(false);
        m_btnSound->setEnabled(true);
    } else if (!m_transport->anyWindowPlays()) {
        m_ckbSynchronous->setEnabled(true);
        m_calendar->setEnabled(true);
        m_btnSound->setEnabled(false);
    }
    changeSoundBtnStatus();
}

void Widget_Playback::filePlayEndRes()
{
    // One window reaching its end must not interrupt the others. Once none plays, the full stop
    // also runs for the bar and the transport.
    if (!m_transport->anyWindowPlays())
        stop();
}

void Widget_Playback::curIndexChangedRes()
{
    // The sound button, the tree and the ruler each show the selected window, so all three are
    // refreshed on every change of selection.
    changeSoundBtnStatus();
    syncPlayBackGroupTree();
    m_ruler->setCurSelWnd(selectedIndex());
}

void Widget_Playback::soundStateChangedRes() { changeSoundBtnStatus(); }

void Widget_Playback::syncPlayBackGroupTree()
{
    // With no window selected the tree keeps whatever row the operator last chose.
    if (!m_selected)
        return;
    TQGroupChannel* channel = m_selected->getChannel();
    auto* groups = qobject_cast<TQGroupsModel*>(m_tree->model());
    const QModelIndex index = channel && groups ? groups->indexFromObjectPoint(channel) : QModelIndex();
    // Reached when the window has no channel, the tree has no groups model, or the channel is not
    // in that model. Clearing the selection avoids pointing at a channel the window does not show.
    if (!index.isValid()) {
        m_tree->clearSelection();
        return;
    }
    // Setting the current index in code does not emit clicked, so this does not loop back through
    // syncCurrentPlaybackVideo.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void Widget_Playback::syncCurrentPlaybackVideo(const QModelIndex& index)
{
    // Selects the first window holding the clicked channel. A row that is no channel, or a channel
    // that no window holds, falls through to the end, where the current window is deselected.
    if (TQGroupChannel* channel = m_tree->channelAt(index)) {
        for (Widget_Playback_Video* w : m_windows) {
            if (w->getChannel() == channel) {
                w->setSelected(true);
                return;
            }
        }
    }
    if (m_selected)
        m_selected->setSelected(false);
}

void Widget_Playback::clearAllRecfiles()
{
    // Does not stop playback itself. It is run on a change of date, and playStatusChangeRes keeps
    // the calendar disabled while a window plays.
    for (Widget_Playback_Video* w : m_windows)
        w->clearChannelInfo();
}

void Widget_Playback::curUserChangeRes()
{
    // A window whose channel the operator now logged in may not play back
    // loses what the previous operator found and played there before the
    // new one sees it; the calendar's marks came from the previous
    // operator's search.
    const PlaybackRights& rights = TQSeam<PlaybackRights>::one();
    bool cleared = false;
    for (Widget_Playback_Video* w : std::as_const(m_windows)) {
        TQGroupChannel* channel = w->getChannel();
        // Empty windows and channels the new operator may play back are left untouched, including
        // any playback running in them.
        if (!channel || rights.userPlayback(channel))
            continue;
        // Losing one member ends the group as a whole, so the page is stopped before this window
        // is cleared.
        if (m_group->isRunning())
            stop();
        w->stop();
        w->clearChannelInfo();
        w->showVideoCtrlBar(false);
        cleared = true;
    }
    if (cleared)
        m_calendar->clearRecordFlag();
}

// ---- full screen --------------------------------------------------------------------------------------

void Widget_Playback::FullScreen() { m_container->doFullscreen(); }

bool Widget_Playback::isFullScreen() const { return m_container->isFullScreenShown(); }

// ---- downloads ------------------------------------------------------------------------------------------

void Widget_Playback::openDownload(QWidget* window)
{
    // The signal carries a plain widget; null or anything other than a playback window is ignored.
    if (auto* w = qobject_cast<Widget_Playback_Video*>(window))
        m_downloads->open(w);
}

void Widget_Playback::stopDownloads() { m_downloads->stopAll(); }

void Widget_Playback::customEvent(QEvent* event)
{
    // Search answers are offered to the search first, and what it takes goes no further.
    if (m_search->handle(event))
        return;
    // The type is tested before the cast, since only an event of this type is treated as a
    // QTQCodeEvent. An end-of-records notice that arrives after the group has stopped is ignored.
    if (event->type() == kGroupMessage && m_group->isRunning()
        && static_cast<QTQCodeEvent*>(event)->code() == kEndOfRecords)
        stop();
}

// ---- record search --------------------------------------------------------------------------------------

void Widget_Playback::searchRecFilesByMonth() { m_search->month(); }

void Widget_Playback::searchRecFilesByDay()
{
    // Kept disabled for the length of the search so that it cannot be started twice. Every way out
    // of this method has to enable it again.
    m_btnSearch->setEnabled(false);
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const QList<TQGroupChannel*> channels = groups ? groups->getAllCheckedChannels() : QList<TQGroupChannel*>();
    // Each channel needs a window of its own: with four windows, five checked channels are turned
    // down before anything on the page is cleared.
    if (channels.isEmpty() || channels.size() > m_windows.size()) {
        Msg() << LoadStringFromID(1111);
        m_btnSearch->setEnabled(true);
        return;
    }
    // A running playback is left alone without a message, because the loop below would clear the
    // ruler rows it is using.
    if (m_transport->anyWindowPlays()) {
        m_btnSearch->setEnabled(true);
        return;
    }
    // All rows are cleared, not just those the new search will fill, so that no recordings of an
    // earlier search remain beside the new ones.
    for (int k = 0; k < m_windows.size(); ++k) {
        m_ruler->ClearWndRecFile(k);
        m_windows[k]->showVideoCtrlBar(false);
    }
    setVideoLayout(PlaybackLayout::codeForChannels(channels.size()));
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid()) {
        m_btnSearch->setEnabled(true);
        return;
    }
    RecordSearchVerdict::DayTally tally;
    // When this returns false no verdict is shown, whatever the tally holds by then. The button is
    // enabled before that test so that both outcomes release it.
    const bool done = m_search->days(channels, day, searchKinds(), &tally);
    m_btnSearch->setEnabled(true);
    if (!done)
        return;
    // With nothing found, three answers and one failure give an empty text and no toast. Two
    // refusals with two answers and no failure give the refused numbers followed by the text for
    // nothing found.
    const QString message = RecordSearchVerdict::dayMessage(tally);
    if (!message.isEmpty())
        Msg() << message;
}

void Widget_Playback::searchResponse(TQGroupChannel* channel, QWidget* widget)
{
    // A single window cannot be given another channel while it may belong to a running group.
    if (m_group->isRunning()) {
        Msg() << LoadStringFromID(1094);
        return;
    }
    // The drop may land on a control inside a window, so the widget, its parent and its
    // grandparent are tried in turn. A null widget ends with index -1.
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    int index = windowIndexOf(widget);
    if (index < 0)
        index = windowIndexOf(parent);
    if (index < 0 && parent)
        index = windowIndexOf(parent->parentWidget());
    // Checked before the index, so the operator hears of a missing right even when the drop hit no
    // window.
    if (channel && channel->getGroupDev() && !TQSeam<PlaybackRights>::one().devicePlayback(channel)) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    if (index < 0)
        return;
    Widget_Playback_Video* w = m_windows[index];
    // The old playback ends before its ruler row is cleared. From here on the window has lost its
    // former recordings, even if the date turns out invalid or the search fails.
    w->stop();
    m_ruler->ClearWndRecFile(index);
    w->showVideoCtrlBar(false);
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid())
        return;
    // A device that could not be asked has been reported: it found nothing
    // only because it was not searched.
    if (!m_search->window(index, channel, day, searchKinds()))
        return;
    // The search reports its finds through the ruler row, which was emptied above, so any count
    // here comes from this search alone.
    if (m_ruler->GetWndRecFileNum(index) <= 0) {
        Msg() << LoadStringFromID(1095);
        return;
    }
    w->showVideoCtrlBar(true);
    // In synchronised mode the transport starts playback for the page; otherwise only this window
    // starts, and only then is the automatic sound setting applied.
    if (m_ckbSynchronous->isChecked()) {
        play();
    } else {
        w->play(0);
        if (autoOpenSound())
            w->openSound();
    }
    // Reached only when recordings were found; every earlier return leaves the selection as it
    // was.
    w->setSelected(true);
}
