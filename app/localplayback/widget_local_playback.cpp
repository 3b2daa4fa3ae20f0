/*
 * Builds the local playback page and turns its buttons, calendar, tree and bars into calls on 32
 * playback windows. The transport slots first ask whether the synchronised group runs: if so they
 * drive the group, otherwise they address the windows one by one. File lists sit in the model
 * under a window's index and the bars hold copies, so code that changes a list must have the bar
 * re-read it. A window's position in m_windows, its own index, its bar's row and its model record
 * have to agree, which is why a swap changes them together. Signals from the windows flow back to
 * keep the pointers, speed label, sound button and tree row in step with the selection and the
 * playback.
 */
#include "widget_local_playback.h"
#include "widget_Localplayback_timectrl.h"
#include "LocalPlaybackGroup.h"
#include "LocalPlaybackScreens.h"
#include "LocalPlaybackSearch.h"
#include "Widget_local_Playback_Video.h"
#include "Widget_Local_Playback_Videos.h"
#include "Widget_local_playback_layoutMenu.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <PlaybackModes.h>
#include <TQCheckRoleDelegate.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQAppSettings.h>
#include <TQTreeModel.h>
#include <TQUsersModel.h>
#include <TqCalendar.h>
#include <TqFullScreen.h>
#include <TqSplashScreen.h>
#include <TqTreeView.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Reads one boolean setting through a pointer to member, so callers name the item, as in
// setting(&TQAppSettings::autoOpenSound). Without a settings object the answer is false, which
// leaves the optional behaviour off.
bool setting(TQAppSettingItem<bool> TQAppSettings::*item)
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && (s->*item).value();
}

} // namespace

// The order of the calls matters: CreateConnection and InitText dereference the widgets that
// CreateWidget makes, and CreateWidget hands m_model to the tree, the windows and the ruler, so
// the fallback to the shared model is settled in the initialiser list.
widget_local_playback::widget_local_playback(QWidget* host, TQTreeModel* model)
    : QFrame(host)
    , m_model(model ? model : TQTreeModel::getInstance())
{
    setObjectName(QStringLiteral("localplayback"));
    setHostWindow(host);
    CreateWidget();
    CreateConnection();
    InitText();
    m_model->localPlaybackOpen = true;
}

// Teardown runs from the outside in: playback ends and the lists are cleared while windows, ruler
// and model still work together, and the windows are deleted last. Left to ~QWidget they would
// outlive the TqLocalIndexObject base, because bases are destroyed in reverse order of declaration
// and QFrame comes first.
widget_local_playback::~widget_local_playback()
{
    stop();
    if (m_videosFullScreen)
        FullScreen();
    clearAllRecfiles();
    // The windows go while the selection they share still exists.
    qDeleteAll(m_windows);
    // qDeleteAll frees the objects but leaves their addresses in the vector; emptying it makes
    // later loops and value() lookups find nothing instead of freed windows.
    m_windows.clear();
    m_model->localPlaybackOpen = false;
}

// Creation order follows the dependencies: the grid comes from m_videos, the group and the screens
// need the filled window vector, and the search needs ruler and calendar. Moving one of these up
// would hand it a null pointer or an empty vector.
void widget_local_playback::CreateWidget()
{
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("m_pLayoutLeft"));
    left->setFixedWidth(205);
    m_tree = new TqTreeView(left);
    m_tree->setChannelDragEnabled(true);
    m_tree->setHeaderHidden(true);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setIconSize(QSize(25, 25));
    m_tree->setModel(m_model);
    // A view does not take ownership of its delegate, so the tree is also given as the parent and
    // frees it.
    m_tree->setItemDelegate(new TQCheckRoleDelegate(TQTreeModel::CheckRole, false, m_tree));
    m_calendar = new TqCalendar(QDate::currentDate(), true, true, left);
    m_synchronous = new QCheckBox(left);
    m_synchronous->setObjectName(QStringLiteral("m_CkbSynchronous"));
    m_search = new QPushButton(left);
    m_search->setObjectName(QStringLiteral("pushbutton"));
    m_search->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("serch"))));
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(10, 5, 10, 5);
    leftBox->addWidget(m_tree, 1);
    leftBox->addWidget(m_calendar);
    leftBox->addWidget(m_synchronous);
    leftBox->addWidget(m_search);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("m_pVideosStackedWidget"));
    m_videos = new Widget_Local_Playback_Videos(m_stack);
    m_stack->addWidget(m_videos);
    m_grid = m_videos->grid();
    // The loop counter becomes the window's index and its position in the vector. The windows
    // start hidden; which of them appear in the grid is left to m_screens.
    for (int i = 0; i < kWindows; ++i) {
        auto* w = new Widget_local_Playback_Video(m_model, i, this, this);
        w->hide();
        m_windows.append(w);
    }
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("m_pControlBar"));
    bar->setFixedHeight(60);
    auto* barBox = new QHBoxLayout(bar);
    barBox->setSpacing(12);
    barBox->setContentsMargins(0, 0, 0, 0);
    barBox->addStretch();
    // Each call appends to the bar's layout, so the order of the calls below is the order on
    // screen from left to right. The object name is also the key that controlButton searches for.
    const auto button = [&](const char* name, const char* icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(icon))));
        b->setIconSize(QSize(32, 28));
        barBox->addWidget(b);
        return b;
    };
    m_play = button("m_pBtnPlay", "mainview-play");
    m_pause = button("m_pBtnPause", "playback-stop");
    m_stop = button("m_pBtnStop", "playback-exit");
    // The settings may be absent; the back button then gets the ordinary icon.
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    const bool sky = s && (s->bool_support_company_GIRU || s->bool_support_company_KOZ);
    m_back = button("m_pBtnBack", sky ? "playback-back_sky" : "playback-back");
    m_forward = button("m_pBtnForward", "playback-forward");
    m_fullScreenBtn = button("m_pBtnFullScreen", "mainview-fullscreen");
    m_layoutOne = button("m_pBtnLayoutOne", "playback-layout1");
    m_soundBtn = button("m_pBtnSound", "playback-sound_off");
    m_speed = new QLabel(bar);
    m_speed->setObjectName(QStringLiteral("Speed"));
    barBox->addWidget(m_speed);
    // Together with the stretch added before the first button, this one keeps the controls centred
    // whatever the width of the bar.
    barBox->addStretch();
    m_ruler = new widget_Localplayback_timectrl(m_model, this);
    m_ruler->setFixedHeight(130);

    // Created without a parent: box->addLayout below adopts it, and its widgets with it.
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(m_stack, 1);
    right->addWidget(bar);
    right->addWidget(m_ruler);
    auto* box = new QHBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(left);
    box->addLayout(right, 1);

    // Made after the loop above so that it receives all 32 windows.
    m_group = new LocalPlaybackGroup(m_windows, this);
    m_layoutMenu = new Widget_local_playback_layoutMenu(this);
    m_screens = std::make_unique<LocalPlaybackScreens>(m_grid, m_windows, 1);
    m_recordSearch = std::make_unique<LocalPlaybackSearch>(m_model, m_windows, m_ruler, m_calendar);
    // Needs m_soundBtn, and gives it an icon and an enabled state that match the selection before
    // the first signal arrives.
    changeSoundBtnStatus();
}

// Runs once, after CreateWidget. The page is the receiver or context of the connections made here,
// so Qt drops them when the page goes.
void widget_local_playback::CreateConnection()
{
    connect(m_search, &QPushButton::clicked, this, &widget_local_playback::searchRecFilesByDay);
    connect(m_play, &QToolButton::clicked, this, &widget_local_playback::play);
    connect(m_pause, &QToolButton::clicked, this, &widget_local_playback::pause);
    connect(m_stop, &QToolButton::clicked, this, &widget_local_playback::stop);
    connect(m_forward, &QToolButton::clicked, this, &widget_local_playback::fast);
    connect(m_layoutOne, &QToolButton::clicked, this, &widget_local_playback::layout1Response);
    connect(m_layoutMenu, &Widget_local_playback_layoutMenu::currentIndexChanged, this,
            &widget_local_playback::switchVideoLayout);
    connect(m_back, &QToolButton::clicked, this, &widget_local_playback::slow);
    connect(m_ruler, &widget_Localplayback_timectrl::SendChangePos, this, &widget_local_playback::changePlayPos);
    // A press on a bar selects that row's window. value() yields null for a row out of range, and
    // a window without a channel is left unselected.
    connect(m_ruler, &widget_Localplayback_timectrl::sendProgressbarPress, this, [this](int row) {
        Widget_local_Playback_Video* w = m_windows.value(row);
        if (w && w->getChannel())
            w->setSelected(true);
    });
    // The files shown belong to the day before the change, so they are dropped before the month is
    // read again.
    connect(m_calendar, &TqCalendar::dateChanged, this, [this] {
        clearAllRecfiles();
        searchRecFilesByMonth();
    });
    connect(m_model, &TQTreeModel::LocalRecordChannleCheckBoxChange, this,
            &widget_local_playback::searchRecFilesByMonth);
    // This signal comes while the rows still exist, so the slot can still read the nodes from
    // their indexes. After the removal it would be too late.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &widget_local_playback::unbindRemovedRows);
    connect(m_group, &LocalPlaybackGroup::played, this, &widget_local_playback::changeSysPointerTimer);
    connect(m_fullScreenBtn, &QToolButton::clicked, this, &widget_local_playback::FullScreen);
    connect(m_soundBtn, &QToolButton::clicked, this, &widget_local_playback::sound);
    connect(m_synchronous, &QCheckBox::stateChanged, this, &widget_local_playback::sysCheckChanged);
    connect(m_tree, &QTreeView::clicked, this, &widget_local_playback::syncCurrentPlaybackVideo);
    connect(m_videos, &Widget_Local_Playback_Videos::searhRequest, this, &widget_local_playback::searchResponse);
    connect(m_videos, &Widget_Local_Playback_Videos::switchLayoutMaxOrOneReq, this,
            &widget_local_playback::switchLayoutMaxOrOneRes);
    connect(m_videos, &Widget_Local_Playback_Videos::fullScreenRequest, this, &widget_local_playback::FullScreen);
    // There may be no users model; the page then works without reacting to a change of user.
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &widget_local_playback::curUserChangeRes);
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        connectWindow(w);
}

// Connections belong to the window object, not to its place. After a swap the handlers therefore
// see the new index, because they ask w->index() when the signal arrives.
void widget_local_playback::connectWindow(Widget_local_Playback_Video* w)
{
    using W = Widget_local_Playback_Video;
    connect(w, &W::playStatusChanged, this, &widget_local_playback::playStatusChangeRes);
    connect(w, &W::filePlayEnd, this, [this, w] {
        // The end of one list ends the group; a window alone has stopped.
        if (m_group->isRunning())
            stop();
        else
            m_ruler->ShowPointer(w->index(), false, false);
    });
    connect(w, &W::mouseDoubleClickSignal, this, &widget_local_playback::mouseDoubleRes);
    connect(w, &W::speedStatusChanged, this, &widget_local_playback::updateSpeedStatus);
    connect(w, &W::curIndexChanged, this, &widget_local_playback::curIndexChangedRes);
    connect(w, &W::soundStateChanged, this, &widget_local_playback::changeSoundBtnStatus);
    connect(w, &W::switchVideoFrame, this, &widget_local_playback::switchVideoFrameRes);
    connect(w, &W::updateTimeposForPlay, this, &widget_local_playback::updateTimeposForPlayRes);
    connect(w->pageAction(W::FullScreenAction), &QAction::triggered, this, &widget_local_playback::FullScreen);
    connect(w->pageAction(W::PreScreenAction), &QAction::triggered, this, &widget_local_playback::OnPreScreen);
    connect(w->pageAction(W::NextScreenAction), &QAction::triggered, this, &widget_local_playback::OnNextScreen);
    connect(w->pageAction(W::OpenAllSoundAction), &QAction::triggered, this,
            &widget_local_playback::openAllChannelsSound);
    connect(w->pageAction(W::CloseAllSoundAction), &QAction::triggered, this,
            &widget_local_playback::closeAllChannelsSound);
}

void widget_local_playback::InitText()
{
    m_synchronous->setText(LoadStringFromID(1092));
    m_search->setText(LoadStringFromID(1093));
    m_play->setToolTip(LoadStringFromID(1392));
    m_pause->setToolTip(LoadStringFromID(1393));
    m_stop->setToolTip(LoadStringFromID(1394));
    m_forward->setToolTip(LoadStringFromID(1395));
    m_back->setToolTip(LoadStringFromID(1396));
    m_layoutOne->setToolTip(LoadStringFromID(1398));
    m_fullScreenBtn->setToolTip(LoadStringFromID(1397));
    m_soundBtn->setToolTip(LoadStringFromID(1399));
}

TqTreeView* widget_local_playback::tree() const
{
    return m_tree;
}

// Searches all descendants by the names given in CreateWidget, for example "m_pBtnPlay"; an
// unknown name gives null.
QToolButton* widget_local_playback::controlButton(const char* objectName) const
{
    return findChild<QToolButton*>(QLatin1String(objectName));
}

int widget_local_playback::selectedWindow() const
{
    return selectedVideo() ? selectedVideo()->index() : -1;
}

bool widget_local_playback::hasGroup() const { return m_group->isRunning(); }
int widget_local_playback::groupMode() const { return m_group->mode(); }
QList<int> widget_local_playback::shownWindows() const { return m_screens->shownWindows(); }
int widget_local_playback::firstShownWindow() const { return m_screens->firstShown(); }

void widget_local_playback::layout1Response()
{
    const QPoint at = m_layoutOne->mapToGlobal(QPoint(0, 0));
    // The menu is 91 high and starts 91 above the button, so its lower edge meets the button's
    // top: a button at y 700 puts the menu from 609 to 700.
    m_layoutMenu->setGeometry(at.x(), at.y() - 91, 126, 91);
    m_layoutMenu->show();
}

void widget_local_playback::switchVideoLayout(int index) { m_screens->chooseLayout(index); }

// Double-clicking selects the window just when m_screens reports true; otherwise the selection
// stays as it was.
void widget_local_playback::mouseDoubleRes(int index)
{
    if (m_screens->aloneOrBack(index))
        selectWindow(index);
}

void widget_local_playback::OnNextScreen() { m_screens->nextScreen(); }
void widget_local_playback::OnPreScreen() { m_screens->previousScreen(); }

// A running group counts as playing even if no window says so itself. This answer also decides
// whether the page is busy and whether a day search may bind channels.
bool widget_local_playback::isPlaying() const
{
    if (m_group->isRunning())
        return true;
    return std::any_of(m_windows.cbegin(), m_windows.cend(),
                       [](const Widget_local_Playback_Video* w) { return w->isPlaying(); });
}

void widget_local_playback::searchRecFilesByMonth() { m_recordSearch->month(); }

// Since a bar works on a copy, call this after the window's list in the model has changed; the bar
// would otherwise keep drawing the old files.
void widget_local_playback::readBar(int index)
{
    m_ruler->setWndIndex(index);
}

void widget_local_playback::clearAllRecfiles()
{
    // Must come before the loop: readBar copies whatever the model holds at that moment, so the
    // reverse order would put the old files back on the bars.
    m_model->initPlayingFileInfo();
    // Every bar re-reads, also those of windows without a channel: a bar
    // never keeps files of lists that are gone.
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        readBar(w->index());
        w->clearChannelInfo();
    }
}

void widget_local_playback::searchRecFilesByDay()
{
    TqSplashScreen splash(this);
    splash.showMessage(LoadStringFromID(883), Qt::AlignCenter, Qt::red);
    splash.show();
    m_search->setEnabled(false);
    clearAllRecfiles();
    const QList<TQGroupChannel*> channels = m_model->getCurCheckedChannels();
    const QDate day = m_calendar->getSelectDate();
    // Each channel needs a window of its own, so 32 ticked channels are accepted while none or 33
    // bring up the message.
    if (channels.isEmpty() || channels.size() > kWindows) {
        Msg() << LoadStringFromID(1400);
    } else if (!isPlaying() && day.isValid()) {
        m_recordSearch->days(channels, day);
        m_model->clearAllChecked();
    }
    m_search->setEnabled(true);
    splash.hide();
    // Waits until the splash is hidden, so that a report does not have to compete with it on
    // screen.
    m_recordSearch->reportUnreadableFiles();
}

// Three cases: a running group returns to normal speed, unsynchronised windows resume or start one
// by one, and with the box ticked a new group is started. The pointer is shown after a start has
// succeeded.
void widget_local_playback::play()
{
    if (m_group->isRunning()) {
        if (m_group->mode() != PlaybackModes::Normal)
            setGroupMode(PlaybackModes::Normal);
        return;
    }
    // A window that already plays is resumed rather than started again, so pressing play after a
    // pause keeps its position. Windows where play(nullptr) fails get no pointer.
    if (!m_synchronous->isChecked()) {
        for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
            if (w->isPlaying())
                w->resume();
            else if (w->play(nullptr))
                m_ruler->ShowPointer(w->index(), true, false);
        }
        if (setting(&TQAppSettings::autoOpenSound) && setting(&TQAppSettings::enableMultiSound))
            openAllChannelsSound();
        return;
    }
    // A group needs at least one window that has both a channel and a non-empty list. The list
    // pointer can be null, hence the test before isEmpty().
    const bool anyFiles = std::any_of(m_windows.cbegin(), m_windows.cend(), [this](const Widget_local_Playback_Video* w) {
        const QList<_Local_recfile_info_t>* files = m_model->getPlayingFileInfoForIndex(w->index());
        return w->getChannel() && files && !files->isEmpty();
    });
    if (!anyFiles)
        return;
    // If the group refuses to start, pointer, sound and buttons keep their state.
    if (!m_group->start(this))
        return;
    // The group shares one pointer, addressed through row 0 with the synchronous flag set; stop
    // hides it with the same pair of arguments.
    m_ruler->ShowPointer(0, true, true);
    if (setting(&TQAppSettings::autoOpenSound) && setting(&TQAppSettings::enableMultiSound))
        openAllChannelsSound();
    changeSysBtnStatus(m_group->mode(), true);
}

// Use this instead of m_group->setMode alone, so that the buttons and the speed label change along
// with the mode.
void widget_local_playback::setGroupMode(int mode)
{
    m_group->setMode(mode);
    changeSysBtnStatus(mode, true);
}

// Unsynchronised calls skip groupButtons and apply the default-constructed Buttons, whatever the
// mode. For a synchronised call a false result from groupButtons leaves the buttons untouched.
void widget_local_playback::changeSysBtnStatus(int mode, bool synchronised)
{
    PlaybackModes::Buttons on;
    if (!synchronised || PlaybackModes::groupButtons(mode, &on)) {
        m_play->setEnabled(on.play);
        m_pause->setEnabled(on.pause);
        for (QToolButton* b : {m_stop, m_back, m_forward, m_soundBtn})
            b->setEnabled(on.rest);
    }
    if (synchronised)
        updateSpeedStatus(mode, true);
    // Has to come last: the loop above enables the sound button along with the others, and this
    // call corrects it, for example disabling it again when the selected window does not play.
    changeSoundBtnStatus();
}

void widget_local_playback::pause()
{
    if (m_group->isRunning()) {
        setGroupMode(PlaybackModes::Paused);
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->pause();
}

// With a group the next mode is worked out from the group's current one, so all its windows change
// together; otherwise each window takes its own step.
void widget_local_playback::fast()
{
    if (m_group->isRunning()) {
        setGroupMode(PlaybackModes::groupFaster(m_group->mode()));
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->fast();
}

void widget_local_playback::slow()
{
    if (m_group->isRunning()) {
        setGroupMode(PlaybackModes::groupSlower(m_group->mode()));
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->slow();
}

QString widget_local_playback::speedText() const
{
    return m_speed->text();
}

// For a group the argument is ignored and the label shows the group's own mode. Otherwise the
// given mode is shown while the selected window plays, and the label is blank if none is selected
// or it stands still.
void widget_local_playback::updateSpeedStatus(int mode, bool synchronised)
{
    if (synchronised || m_group->isRunning()) {
        m_speed->setText(PlaybackModes::speedText(m_group->mode()));
        return;
    }
    const Widget_local_Playback_Video* current = selectedVideo();
    m_speed->setText(current && current->isPlaying() ? PlaybackModes::speedText(mode) : QString());
}

// The group ends before its windows are stopped one by one, and both kinds of pointer are hidden:
// the shared one for the group, then the one in each row. Also called from the destructor and when
// a user or channel goes.
void widget_local_playback::stop()
{
    if (m_group->isRunning()) {
        m_group->stop();
        m_ruler->ShowPointer(0, false, true);
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        w->stop();
        m_ruler->ShowPointer(w->index(), false, false);
    }
    m_speed->clear();
    // Passing false keeps updateSpeedStatus from being called here, so the label just cleared
    // stays blank.
    changeSysBtnStatus(PlaybackModes::Stopped, false);
}

// A bar knows the time of day alone; the calendar supplies the date. A click at 14:30:00 becomes
// 14:30:00 UTC on the selected day, with no shift for the local zone or for daylight saving.
void widget_local_playback::changePlayPos(const QTime& time, int row)
{
    // A bar can be used before any day was chosen: nothing to seek in.
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid() || !time.isValid())
        return;
    const QDateTime at(day, time, Qt::UTC);
    // The group seeks as a whole, so the row matters for the pointer and not for which window
    // moves.
    if (m_group->isRunning()) {
        m_group->seek(at);
        m_ruler->SetPointerPos(row, time);
        return;
    }
    // The pointer moves when the window accepts the seek. A row without a window or channel, or a
    // failed seek, leaves it where it was.
    Widget_local_Playback_Video* w = m_windows.value(row);
    if (w && w->getChannel() && w->seek(at))
        m_ruler->SetPointerPos(row, time);
}

// The group reports one time for all its windows, so it goes to row 0, the row whose pointer play
// has shown.
void widget_local_playback::changeSysPointerTimer(const QTime& played)
{
    m_ruler->SetPointerPos(0, played);
}

// Finds the reporting window through sender(), so it works as a slot; called directly, sender() is
// null and nothing moves.
void widget_local_playback::updateTimeposForPlayRes(const QTime& time)
{
    // Windows alone report their own time every second.
    if (auto* w = qobject_cast<Widget_local_Playback_Video*>(sender()))
        m_ruler->SetPointerPos(w->index(), time);
}

// One window reporting false does not mean silence elsewhere, so the others are asked too. While
// anything plays, the check box and calendar stay locked: that keeps the mode from changing under
// way and keeps the day that changePlayPos combines with a click the day being played.
void widget_local_playback::playStatusChangeRes(bool playing)
{
    const bool any = playing || isPlaying();
    m_synchronous->setEnabled(!any);
    m_calendar->setEnabled(!any);
    if (!any) {
        for (Widget_local_Playback_Video* w : std::as_const(m_windows))
            if (!w->getChannel())
                w->showVideoCtrlBar(false);
    }
    changeSoundBtnStatus();
}

void widget_local_playback::selectWindow(int index)
{
    if (Widget_local_Playback_Video* w = m_windows.value(index))
        w->setSelected(true);
}

// Brings the bar, the sound button and the tree in line with the selected window. A window without
// a channel is treated like no selection: -1 for the bars and a cleared tree.
void widget_local_playback::curIndexChangedRes()
{
    const Widget_local_Playback_Video* w = selectedVideo();
    m_ruler->setBarSelected(w && w->getChannel() ? w->index() : -1);
    changeSoundBtnStatus();
    const QModelIndex row = w && w->getChannel() ? m_model->indexFromObjectPoint(w->getChannel()) : QModelIndex();
    if (row.isValid()) {
        // Setting the current row in code does not emit clicked, so syncCurrentPlaybackVideo is
        // not triggered in return.
        m_tree->setCurrentIndex(row);
        m_tree->scrollTo(row);
    } else {
        m_tree->clearSelection();
    }
}

// Compares by ID because the pointer passed in comes from another tree. The loop has no early
// exit, so two windows showing the same channel are both released.
void widget_local_playback::deletePlaybackChannel(TQGroupChannel* channel)
{
    if (!channel)
        return;
    // The group tree's channel and this page's tree copy share the id.
    if (m_group->isRunning())
        stop();
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        if (w->getChannel() && w->getChannel()->ID == channel->ID) {
            w->stop();
            w->clearChannelInfo();
        }
    }
}

// Collects the channels in rows first to last, both ends included, then releases the windows that
// show them. It compares pointers rather than IDs, since it is these very nodes that are about to
// be freed.
void widget_local_playback::unbindRemovedRows(const QModelIndex& parent, int first, int last)
{
    // The tree frees these nodes next; no window may keep one.
    QList<const TQGroupChannel*> going;
    for (int row = first; row <= last; ++row) {
        const QModelIndex i = m_model->index(row, 0, parent);
        // Type 3 is a channel row and contributes itself; type 2 is a device row and contributes
        // its channels, so removing one device with four channels yields four pointers. Other
        // types add nothing.
        if (m_model->objectTypeFromindex(i) == 3)
            going << m_model->ObjectPointFromIndex(i);
        else if (m_model->objectTypeFromindex(i) == 2)
            for (const TQGroupChannel* c : static_cast<TQGroupDevice*>(i.internalPointer())->m_channels)
                going << c;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        if (w->getChannel() && going.contains(w->getChannel())) {
            // Playback ends while the window still has its channel; the binding goes afterwards.
            w->stop();
            w->clearChannelInfo();
        }
    }
}

// The climb ends at the video area or at the first playback window found. A window that is not one
// of this page's gives null, so callers can index m_windows with the result.
Widget_local_Playback_Video* widget_local_playback::windowOf(QWidget* widget) const
{
    // The view library's picture child covers the window's surface: walk up
    // to the window that holds whatever was hit.
    for (QWidget* w = widget; w && w != m_videos; w = w->parentWidget())
        if (auto* window = qobject_cast<Widget_local_Playback_Video*>(w))
            return m_windows.contains(window) ? window : nullptr;
    return nullptr;
}

// Rebinds one window to the dropped channel and plays it. A running group refuses the drop with a
// message, since its windows play together.
void widget_local_playback::searchResponse(TQGroupChannel* channel, QWidget* widget)
{
    if (m_group->isRunning()) {
        Msg() << LoadStringFromID(1391);
        return;
    }
    Widget_local_Playback_Video* w = windowOf(widget);
    if (!w || !channel)
        return;
    const int k = w->index();
    if (w->isPlaying()) {
        // Must run before the search below binds the new channel: getChannel() still returns the
        // old one here, which is the one to take out of the model.
        m_model->removeChannelTosearchChannels(k, w->getChannel());
        m_ruler->ClearWndRecTime(k);
        w->stop();
        m_ruler->ShowPointer(k, false, false);
    }
    w->showVideoCtrlBar(false);
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid())
        return;
    m_recordSearch->window(w, channel, day);
    // In synchronised mode play() starts a group over every window that has files, not just the
    // one dropped on. Alone, the sound opens on autoOpenSound without the multi-sound setting, as
    // one window is concerned.
    if (m_synchronous->isChecked()) {
        play();
    } else if (w->play(nullptr)) {
        m_ruler->ShowPointer(k, true, false);
        if (setting(&TQAppSettings::autoOpenSound))
            w->openSound();
    }
    w->setSelected(true);
    m_model->clearAllChecked();
}

// Exchanges two windows. A window missing from this page, or one dropped on itself, changes
// nothing.
void widget_local_playback::switchVideoFrameRes(Widget_local_Playback_Video* source, Widget_local_Playback_Video* target)
{
    const int a = m_windows.indexOf(source);
    const int b = m_windows.indexOf(target);
    if (a < 0 || b < 0 || a == b)
        return;
    // A window's place is its bar's row and its record: the two windows
    // trade places, numbers and pairings, and both bars re-read.
    m_windows[a] = target;
    m_windows[b] = source;
    source->setWndIndex(b);
    target->setWndIndex(a);
    // Both slots are read before either pairing is removed, because the removal wipes what the
    // other side needs. If window 0 has slot 5 and window 3 has slot 2, window 3 ends with 5 and
    // window 0 with 2; a negative slot means no pairing and none is written.
    const int slotA = m_model->searcheChannelIndex(a);
    const int slotB = m_model->searcheChannelIndex(b);
    m_model->removeVideoFremAndChannelIndexpair(a, -1);
    m_model->removeVideoFremAndChannelIndexpair(b, -1);
    if (slotA >= 0)
        m_model->updateVideoFremAndChannelIndexpair(b, slotA);
    if (slotB >= 0)
        m_model->updateVideoFremAndChannelIndexpair(a, slotB);
    readBar(a);
    readBar(b);
    // The target now sits at a, so row a takes its pointer state from target and row b from
    // source. A group has one shared pointer, which a swap does not affect.
    if (!m_group->isRunning()) {
        m_ruler->ShowPointer(a, target->isPlaying(), false);
        m_ruler->ShowPointer(b, source->isPlaying(), false);
    }
    m_screens->reshow();
    // The selected window keeps its selection but may have a new row, so the highlight has to
    // follow it.
    if (const Widget_local_Playback_Video* w = selectedVideo())
        m_ruler->setBarSelected(w->index());
}

void widget_local_playback::switchLayoutMaxOrOneRes(QWidget* widget)
{
    if (Widget_local_Playback_Video* w = windowOf(widget))
        m_screens->aloneOrBackToFirst(w->index());
}

// A toggle: the flag tells which way to go, which is why the destructor checks it before calling.
void widget_local_playback::FullScreen()
{
    if (m_videosFullScreen) {
        TqFullScreen::leave(m_videos);
        m_videosFullScreen = false;
        return;
    }
    TqFullScreen::enter(m_videos, m_stack);
    // Taken from the actual state rather than set to true, so if the area did not go full screen
    // the next call tries to enter again instead of leaving.
    m_videosFullScreen = TqFullScreen::isShown(m_videos);
}

// The "on" icon needs a selected window that both plays and has its sound open. With no selection
// playing is false, so the && keeps w from being dereferenced.
void widget_local_playback::changeSoundBtnStatus()
{
    const Widget_local_Playback_Video* w = selectedVideo();
    const bool playing = w && w->isPlaying();
    m_soundBtn->setIcon(QIcon(Model_IconProvider::GetByName(
        QLatin1String(playing && w->isSoundOpen() ? "playback-sound_on" : "playback-sound_off"))));
    m_soundBtn->setEnabled(playing);
}

void widget_local_playback::sound()
{
    Widget_local_Playback_Video* w = selectedVideo();
    if (!w)
        return;
    if (w->isSoundOpen())
        w->closeSound();
    else
        w->openSound();
    changeSoundBtnStatus();
}

// Several sounds at once need the multi-sound setting; without it the call does nothing. Windows
// already open are skipped, as are those not playing.
void widget_local_playback::openAllChannelsSound()
{
    if (!setting(&TQAppSettings::enableMultiSound))
        return;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        if (w->isPlaying() && !w->isSoundOpen())
            w->openSound();
}

// Unlike opening, closing does not ask whether the window plays, so sound left open on a stopped
// window is closed as well.
void widget_local_playback::closeAllChannelsSound()
{
    if (!setting(&TQAppSettings::enableMultiSound))
        return;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        if (w->isSoundOpen())
            w->closeSound();
}

// The box is disabled during playback, so a user's click arrives here while nothing runs.
// Unticking returns the page's buttons to their defaults, ticking takes them from the group's
// mode.
void widget_local_playback::sysCheckChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->changeBtnStatus(0, on);
    changeSysBtnStatus(m_group->mode(), on);
}

// Links a click in the tree to the window showing that channel. A device row leaves channel null,
// so no window matches and the current selection is dropped; if two windows show the channel, the
// lower index wins.
void widget_local_playback::syncCurrentPlaybackVideo(const QModelIndex& index)
{
    TQGroupChannel* channel = m_model->objectTypeFromindex(index) == 3 ? m_model->ObjectPointFromIndex(index) : nullptr;
    Widget_local_Playback_Video* shown = nullptr;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        if (channel && w->getChannel() && w->getChannel()->ID == channel->ID) {
            shown = w;
            break;
        }
    }
    if (!shown) {
        if (Widget_local_Playback_Video* w = selectedVideo())
            w->setSelected(false);
        return;
    }
    // The window may be on another page of the layout, so it is brought into view before it is
    // selected.
    m_screens->bringIntoView(shown->index());
    shown->setSelected(true);
}

// Clears the page for the new user: playback ends before the lists are emptied, and each bar is
// read after that, so it copies the emptied list. Windows without a channel are passed over.
void widget_local_playback::curUserChangeRes()
{
    stop();
    m_model->initPlayingFileInfo();
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        if (!w->getChannel())
            continue;
        w->clearChannelInfo();
        w->showVideoCtrlBar(false);
        readBar(w->index());
    }
    selectWindow(0);
}
