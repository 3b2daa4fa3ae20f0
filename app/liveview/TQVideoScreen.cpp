/*
 * Runs the video wall: a pool of cells that grows on demand, of which a grid layout shows one page
 * at a time. Paging, selecting, enlarging and swapping set m_pageStart, m_selected or m_shown and
 * then go through restoreLayout(), which hides the whole pool and places the cells from the page
 * start on. m_chosen is the layout asked for and m_shown the one on display; they differ while a
 * cell is enlarged. Stopping, saving, drops and commands on all cells are left to helper objects,
 * which reach the wall through callbacks.
 */
#include "TQVideoScreen.h"

#include <TqFullScreen.h>

#include "LiveEdition.h"
#include "LiveRights.h"
#include "LiveStreamRule.h"
#include "LiveViewPeers.h"
#include "PreviewMap.h"
#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "TQVideoScreenLayout.h"
#include "TQVideoScreenLayoutManager.h"
#include "VideoControlBarManager.h"
#include "WallCellCommands.h"
#include "WallCellStops.h"
#include "WallChannelReport.h"
#include "WallOpenings.h"
#include "WallPaging.h"
#include "WallQuietTurn.h"
#include "WallTreeDrop.h"
#include "ZeroChannelRule.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLocalDiskInfo.h>
#include <TQSeam.h>

#include <QAction>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

namespace {

// How long each page turn held the GUI thread.
Q_LOGGING_CATEGORY(lcTurn, "tq.liveview.turn", QtWarningMsg)

QList<TQVideoScreen*>& wallList()
{
    // Shared by all walls: the constructor adds a wall and the destructor takes it out, so the
    // list holds no pointer to a wall that is gone.
    static QList<TQVideoScreen*> walls;
    return walls;
}

// A black frame on the black wall left an empty wall without a visible cell
// to drop a channel on: every cell that is not selected has a grey frame.
// So does a cell whose selection is cleared (a click in the channel tree on
// an item that plays nowhere): a ground of its own, hidden by the picture
// while it plays, would show once its channel stops, one empty tile unlike
// the others with its frame lost in that ground.
const char* const UnselectedStyle = ".PreviewVideoFrame { border: 1px solid rgb(72, 72, 80); }";
const char* const SelectedStyle = ".PreviewVideoFrame { border:1px solid rgb(255,255,0); }";
const char* const SelectedRelayStyle = ".PreviewVideoFrame { border:1px solid rgb(255,0,0); }";
const char* const SelectedPelmaStyle = ".PreviewVideoFrame { border:1px solid rgb(255,153,0); }";

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

} // namespace

TQVideoScreen::TQVideoScreen(QWidget* parent)
    : QWidget(parent)
    , m_controlBar(new VideoControlBarManager(this))
    , m_menu(new QMenu(this))
    , m_relay(new WallRelayLimit(this))
{
    // The helpers get functions, not values, so each call sees the pool and the selection as they
    // are then. The spelled-out return type matters: without it the lambda would return a copy of
    // the vector.
    m_commands = new WallCellCommands({[this]() -> const QVector<PreviewVideoFrame*>& { return m_cells; },
                                       [this] { return m_selected; }},
                                      this);
    connect(m_commands, &WallCellCommands::cellsChanged, this, &TQVideoScreen::allCellsChanged);
    WallTreeDrop::Wall drop;
    drop.setOpeningObject = [this](QObject* object) { m_lastOpeningObject = object; };
    drop.setOpeningKind = [this](int kind) { m_lastOpeningKind = kind; };
    drop.cellAt = [this](const QPoint& pos) { return visibleCellAt(pos); };
    drop.select = [this](PreviewVideoFrame* cell) { setSelectedVideo(cell); };
    drop.openChannel = [this](TQGroupChannel* channel) { openChannel(channel); };
    drop.openDevice = [this](TQGroupDevice* device) { openDeviceRequest(device); };
    drop.openGroup = [this](TQGroup* group) { openGroupRequest(group); };
    m_drop = new WallTreeDrop(std::move(drop), this);
    connect(m_drop, &WallTreeDrop::channelOpened, this, [this] { emit curVideoStatusChanged(m_selected); });
    WallSavedState::Wall saved;
    saved.cells = [this]() -> const QVector<PreviewVideoFrame*>& { return m_cells; };
    saved.selected = [this] { return m_selected; };
    saved.enlarged = [this] { return isEnlarged(); };
    saved.pageStart = [this] { return m_pageStart; };
    saved.shownCount = [this] { return shownCount(); };
    saved.ensureCell = [this](int number) { return ensureCell(number); };
    saved.restoreLayout = [this](int start) { restoreLayout(start); };
    saved.select = [this](PreviewVideoFrame* cell) { setSelectedVideo(cell); };
    saved.enlarge = [this] { maxmizeOrRestoreVideo(false); };
    saved.visible = [this](PreviewVideoFrame* cell) { return cell->isVisibleTo(this); };
    saved.reopenOnLogin = [this](TQGroupChannel* channel) {
        connect(channel, &TQGroupChannel::LoginSuccess, this, &TQVideoScreen::openRestoredChannels,
                Qt::UniqueConnection);
    };
    m_saved = new WallSavedState(std::move(saved), this);
    // After its work on the cells this helper needs two things from the wall: the bar hidden, and
    // the page text and tree brought up to date in one go.
    m_stops = new WallCellStops({[this]() -> const QVector<PreviewVideoFrame*>& { return m_cells; },
                                 [this] { return m_selected; }, [this] { m_controlBar->hideControlBar(); },
                                 [this] {
                                     updatePageInfo();
                                     syncGroupTree();
                                 }},
                                this);
    m_openings = new WallOpenings(*this, *m_relay);
    m_quiet = new WallQuietTurn(this, [this]() -> const QVector<PreviewVideoFrame*>& { return m_cells; });

    QPalette black = palette();
    black.setColor(QPalette::All, QPalette::Window, QColor(0, 0, 0));
    setPalette(black);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    // A nearly full video volume ends the wall's manual recordings.
    connect(TQLocalDiskInfo::instance(), &TQLocalDiskInfo::stopRecordRequest, this, &TQVideoScreen::onStopRecord);

    // Layout 0 serves as the one-cell layout. The pointer is compared with m_shown and m_chosen to
    // tell an enlarged cell from a wall that has one cell by choice.
    m_single = TQVideoScreenLayoutManager::instance()->getLayout(0);

    m_stopAction = m_menu->addAction(icon("playback-exit"), LoadStringFromID(563));
    m_captureAction = m_menu->addAction(icon("playback-capture"), LoadStringFromID(564));
    m_recordAction = m_menu->addAction(icon("playback-record"), LoadStringFromID(565));
    m_ptzAction = m_menu->addAction(icon("playback-ptz"), LoadStringFromID(567));
    m_menu->addSeparator();
    m_previousAction =
        m_menu->addAction(icon("playback-back"), LoadStringFromID(LiveEdition::shared() ? 568 : 569));
    m_nextAction = m_menu->addAction(icon("playback-forward"), LoadStringFromID(570));
    m_menu->addSeparator();
    m_fullScreenAction = m_menu->addAction(icon("mainview-fullscreen"), LoadStringFromID(583));
    m_ptzAction->setVisible(!LiveEdition::brelvane());

    connect(m_stopAction, &QAction::triggered, this, &TQVideoScreen::stopCurPreview);
    connect(m_captureAction, &QAction::triggered, this, &TQVideoScreen::startCapture);
    connect(m_recordAction, &QAction::triggered, this, &TQVideoScreen::startOrStopRecord);
    connect(m_ptzAction, &QAction::triggered, this, &TQVideoScreen::openPtzPanel);
    connect(m_previousAction, &QAction::triggered, this, &TQVideoScreen::lastScreenPage);
    connect(m_nextAction, &QAction::triggered, this, &TQVideoScreen::nextScreenPage);
    connect(m_fullScreenAction, &QAction::triggered, this, &TQVideoScreen::dofullOrRestoreScreen);
    // The bar's commands select their cell before they return.
    connect(m_controlBar, &VideoControlBarManager::setVideoSelRequest, this,
            qOverload<PreviewVideoFrame*>(&TQVideoScreen::setSelectedVideo), Qt::DirectConnection);
    // Status changes of any cell reach the bar through the wall's own signal, so the bar needs no
    // connection to the single cells.
    connect(this, &TQVideoScreen::videoStatusChangedRequest, m_controlBar,
            &VideoControlBarManager::updateButtonStatus);

    wallList().append(this);
}

TQVideoScreen::~TQVideoScreen()
{
    wallList().removeAll(this);
}

const QList<TQVideoScreen*>& TQVideoScreen::walls()
{
    return wallList();
}

// ---- cells -------------------------------------------------------------------------

PreviewVideoFrame* TQVideoScreen::createCell()
{
    auto* cell = new PreviewVideoFrame(this);
    // A new cell stays hidden until restoreLayout() places it; ensureCell() may make cells that
    // belong to no visible page.
    cell->hide();
    cell->setStyleSheet(QString::fromLatin1(UnselectedStyle));
    cell->tile()->setWall(this);
    connect(cell, &PreviewVideoFrame::videoStatusChanged, this, &TQVideoScreen::doVideoStatusChanged);
    connect(cell, &PreviewVideoFrame::previewStoped, this, &TQVideoScreen::doPreviewStoped);
    connect(cell, &PreviewVideoFrame::switchVideoFrame, this, &TQVideoScreen::doSwitchVideoFrame);
    // The filter installed last runs first: the wall selects the cell
    // before the bar sees the event.
    cell->installEventFilter(m_controlBar);
    cell->installEventFilter(this);
    m_cells.append(cell);
    return cell;
}

PreviewVideoFrame* TQVideoScreen::ensureCell(int number)
{
    // Valid numbers are 0 to MaxCells - 1; others give null. Missing cells before the number are
    // made too: with 2 cells in the pool, number 5 creates cells 2, 3, 4 and 5, so that an index
    // is always a cell's number.
    if (number < 0 || number >= MaxCells)
        return nullptr;
    while (m_cells.size() <= number)
        createCell();
    return m_cells.at(number);
}

int TQVideoScreen::cellNumber(const PreviewVideoFrame* cell) const
{
    // Gives -1 for a cell of another wall. The cast is needed because the vector holds non-const
    // pointers; the cell is not changed.
    return m_cells.indexOf(const_cast<PreviewVideoFrame*>(cell));
}

int TQVideoScreen::getOpenedVideoCount() const
{
    int n = 0;
    for (PreviewVideoFrame* cell : m_cells)
        n += cell->getChannel() != nullptr;
    return n;
}

int TQVideoScreen::lastOccupiedCell() const
{
    // Searches from the end, since gaps are allowed: with channels in cells 0 and 6 the result is
    // 6. An empty wall gives 0, the same as a wall with only its first cell in use, so callers
    // that index the pool must check its size.
    for (int i = m_cells.size() - 1; i >= 0; --i) {
        if (m_cells.at(i)->getChannel())
            return i;
    }
    return 0;
}

int TQVideoScreen::shownCount() const
{
    // Before the first setLayout() there is no layout, and the wall counts as one cell. This keeps
    // the count passed to the page arithmetic from being 0 then.
    return m_shown ? m_shown->count() : 1;
}

bool TQVideoScreen::isEnlarged() const
{
    // The second test keeps a chosen one-cell wall from counting as enlarged.
    return m_shown == m_single && m_chosen != m_single;
}

// ---- layout and pages -----------------------------------------------------------------

void TQVideoScreen::setLayout(TQVideoScreenLayout& layout)
{
    // A tile the wall put on the main stream because it was shown alone
    // (enlarged, or paged to in a one-cell wall) goes back to the sub stream
    // once it shares the wall again: left on the main stream, every page
    // turn and enlargement added one more main stream to decode.
    if (&layout != m_single && m_wallMain)
        setWallStream(m_wallMain, 1);
    // Choosing a layout also ends an enlargement, because both pointers are set, and it starts
    // again at the first page.
    m_chosen = m_shown = &layout;
    m_pageStart = 0;
    restoreLayout(0);
    // isVisibleTo(this) asks whether the cell would show if the wall did, so the test also holds
    // while the wall itself is hidden.
    if (!m_cells.isEmpty() && (!m_selected || !m_selected->isVisibleTo(this)))
        setSelectedVideo(m_cells.first());
}

int TQVideoScreen::restoreLayout()
{
    return restoreLayout(m_pageStart);
}

// Returns the number after the last cell placed: a layout with 6 cells started at 6 places 6 to 11
// and returns 12. The bounded start is stored before anything else, because the page text is made
// from it.
int TQVideoScreen::restoreLayout(int start)
{
    if (!m_shown)
        return start;
    // A start from a saved state may be anything; the pool never grows
    // past the largest layout.
    start = qBound(0, start, MaxCells - shownCount());
    m_pageStart = start;

    // Where the last placing's cells are, before any of them moves.
    QVector<QRect> places;
    // The old rectangles help only if the layout is the same: then the i-th cell of the new page
    // lands where the i-th of the old one was.
    if (m_placedLayout == m_shown) {
        for (PreviewVideoFrame* cell : std::as_const(m_placed))
            places.append(cell->geometry());
    }
    for (PreviewVideoFrame* cell : m_cells)
        cell->hide();
    // A widget refuses a second layout while it has one, so the old grid must go first. Deleting
    // it leaves the cells alive, as they belong to the wall.
    delete m_grid;
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(1, 1, 1, 1);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);

    unsigned char rows = 0;
    unsigned char cols = 0;
    m_shown->dimension(rows, cols);
    int k = start;
    QList<PreviewVideoFrame*> placed;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The size is the span in both directions, and 0 marks a place that starts no cell. A
            // cell of size 2 at (0,0), for instance, also covers (0,1), (1,0) and (1,1), which
            // then have to be 0. Such places use up no cell number.
            const int s = m_shown->cellSize(uchar(r), uchar(c));
            if (s == 0)
                continue;
            PreviewVideoFrame* cell = ensureCell(k++);
            m_grid->addWidget(cell, r, c, s, s);
            // The grid puts it where the last page's cell of its index
            // was: shown elsewhere first, it would have its way there
            // repainted.
            if (placed.size() < places.size())
                cell->setGeometry(places.at(placed.size()));
            placed.append(cell);
        }
    }

    // Showing the cells before the grid is installed saves a relayout of
    // every cell on multi-cell pages.
    const bool showFirst = m_shown == m_chosen && m_shown != m_single;
    if (showFirst) {
        for (PreviewVideoFrame* cell : placed)
            cell->show();
    }
    QWidget::setLayout(m_grid);
    // Kept for the next call, which reads the rectangles of these cells before it moves any of
    // them.
    m_placed = QVector<PreviewVideoFrame*>(placed.begin(), placed.end());
    m_placedLayout = m_shown;
    updatePageInfo();
    if (!showFirst) {
        for (PreviewVideoFrame* cell : placed)
            cell->show();
    }
    WallChannelReport::send(placed, this);
    return k;
}

QString TQVideoScreen::pageText() const
{
    const int n = shownCount();
    return LoadStringFromID(580)
        .arg(WallPaging::currentPage(m_pageStart, n))
        .arg(WallPaging::lastPage(n, lastOccupiedCell()));
}

void TQVideoScreen::updatePageInfo()
{
    const int n = shownCount();
    const int last = lastOccupiedCell();
    // The page on display lies wholly behind the last channel, so the wall goes back to the page
    // of that channel. With 4 cells a page, a start of 8 and the last channel in cell 5, 8 > 5
    // leads back; with the last channel in cell 9 the page stays. restoreLayout() and
    // setSelectedVideo() both call this again, so pageOf() must give a start no higher than last,
    // or the calls would not end.
    if (m_pageStart > last) {
        m_pageStart = WallPaging::pageOf(last, n);
        restoreLayout(m_pageStart);
        // In an empty pool last is 0 although there is no cell 0.
        if (last < m_cells.size())
            setSelectedVideo(m_cells.at(last));
    }
    emit updatePageInfoRequest(pageText());
}

void TQVideoScreen::nextScreenPage()
{
    QElapsedTimer turn;
    turn.start();
    // Lives to the end of the method, so it covers the whole turn: the new placing, the selection
    // and the change of stream.
    WallQuietTurn::Scope quiet(*m_quiet);
    const int n = shownCount();
    // The first cell of the page being left goes back to the sub stream, 1, before the turn. This
    // has to come before m_pageStart changes, or the wrong cell would be meant.
    if (m_pageStart < m_cells.size())
        setWallStream(m_cells.at(m_pageStart)->tile(), 1);
    m_pageStart = WallPaging::next(m_pageStart, n, lastOccupiedCell());
    restoreLayout(m_pageStart);
    // A selection that is still in view is kept, as when the turn ends on the same page. Otherwise
    // the new page's first cell is selected and put on the main stream, 0.
    if ((!m_selected || !m_selected->isVisibleTo(this)) && m_pageStart < m_cells.size()) {
        setSelectedVideo(m_cells.at(m_pageStart));
        setWallStream(m_cells.at(m_pageStart)->tile(), 0);
    }
    // Nanoseconds to milliseconds: 2500000 is logged as 2.5.
    qCDebug(lcTurn) << "next page" << m_pageStart << "in" << turn.nsecsElapsed() / 1e6 << "ms";
}

void TQVideoScreen::lastScreenPage()
{
    QElapsedTimer turn;
    turn.start();
    WallQuietTurn::Scope quiet(*m_quiet);
    m_pageStart = WallPaging::previous(m_pageStart, shownCount(), lastOccupiedCell());
    restoreLayout(m_pageStart);
    // The size check matters on a wall without cells, where the page start has no cell to select.
    if ((!m_selected || !m_selected->isVisibleTo(this)) && m_pageStart < m_cells.size())
        setSelectedVideo(m_cells.at(m_pageStart));
    qCDebug(lcTurn) << "previous page" << m_pageStart << "in" << turn.nsecsElapsed() / 1e6 << "ms";
}

// ---- selection, enlarging, full screen ---------------------------------------------------

void TQVideoScreen::setSelectedVideo(PreviewVideoFrame* cell)
{
    if (!cell) {
        // The old cell loses its frame and its sound before the pointer is cleared; afterwards the
        // wall could no longer reach it.
        if (m_selected) {
            m_selected->setStyleSheet(QString::fromLatin1(UnselectedStyle));
            m_selected->openSoundSwitchVideo(false);
        }
        m_selected = nullptr;
        m_controlBar->hidePtzPanel();
        m_controlBar->setSelectedVideo(nullptr);
        syncGroupTree();
        emit curVideoStatusChanged(nullptr);
        updatePageInfo();
        return;
    }
    // The cell may hold another channel than when it was selected, so the tree and the listeners
    // are told again. Frame, sound and page are left alone.
    if (cell == m_selected) {
        syncGroupTree();
        emit curVideoStatusChanged(cell);
        return;
    }
    PreviewVideoFrame* old = m_selected;
    if (old) {
        old->setStyleSheet(QString::fromLatin1(UnselectedStyle));
        // The old cell is silenced before the new one gets the sound, so the two are not switched
        // on together.
        old->openSoundSwitchVideo(false);
    }
    m_controlBar->setSelectedVideo(cell);
    m_selected = cell;
    cell->openSoundSwitchVideo(true); // the sound follows the selection
    syncGroupTree();
    emit curVideoStatusChanged(cell);
    updatePageInfo();

    if (LiveEdition::pelma()) {
        cell->setStyleSheet(QString::fromLatin1(SelectedPelmaStyle));
    } else {
        TQGroupChannel* channel = cell->getChannel();
        // A channel that plays over a relay gets the red frame instead of the yellow one. The
        // colour is chosen at selection and not when the connection changes later.
        if (channel && channel->m_device && channel->m_device->m_p2pRelay) {
            cell->setStyleSheet(QString::fromLatin1(SelectedRelayStyle));
            return;
        }
        cell->setStyleSheet(QString::fromLatin1(SelectedStyle));
    }
    // A cell can be selected by code while it is on another page; the wall then turns to it. While
    // enlarged, shownCount() is 1, so the cell is looked up among one-cell pages.
    if (!cell->isVisibleTo(this)) {
        m_pageStart = WallPaging::pageOf(cellNumber(cell), shownCount());
        restoreLayout(m_pageStart);
    }
}

void TQVideoScreen::maxmizeOrRestoreVideo(bool bIgnoreZeroChn)
{
    if (!m_selected)
        return;
    // A double click on the zero channel chooses its picture; the tile
    // calls back with bIgnoreZeroChn once the device has answered.
    TQGroupChannel* channel = m_selected->getChannel();
    if (!bIgnoreZeroChn && channel && channel->NO == ZeroChannelRule::ChannelNo && channel->m_device
        && channel->m_device->hasZeroChannel()) {
        m_selected->tile()->processZeroChnPlay(m_shown == m_single);
        return;
    }
    // In a chosen one-cell wall there is nothing to enlarge or to restore.
    if (m_chosen == m_single)
        return;
    const int number = cellNumber(m_selected);
    // Enlarging shows the one-cell layout with the cell's own number as page start: cell 5 becomes
    // page start 5. An empty cell is not enlarged, but one that lost its channel while enlarged
    // can still be restored, since only this branch asks for a channel.
    if (m_shown == m_chosen) {
        if (!m_selected->getChannel())
            return;
        m_shown = m_single;
        m_pageStart = number;
        restoreLayout(m_pageStart);
        if (!LiveEdition::brelvane())
            setWallStream(m_selected->tile(), LiveEdition::enlargeToSubStream() ? 1 : 0);
    } else {
        m_shown = m_chosen;
        // The page is worked out from the cell's number and the chosen layout's count, so the wall
        // returns to the page that holds the cell, even if the user paged on while enlarged.
        m_pageStart = WallPaging::pageOf(number, m_chosen->count());
        restoreLayout(m_pageStart);
        if (!LiveEdition::brelvane())
            setWallStream(m_selected->tile(), 1);
    }
}

void TQVideoScreen::setWallStream(PreviewVideo* tile, int stream)
{
    tile->setMainStream(stream);
    // Stream 0 is the main stream and 1 the sub stream. Only a tile that is playing is remembered,
    // and only one at a time; setLayout() uses it to put that tile back on the sub stream.
    // Changing a tile's stream without this method would leave m_wallMain out of date.
    if (stream == 0 && tile->isPlaying())
        m_wallMain = tile;
    else if (tile == m_wallMain)
        m_wallMain = nullptr;
}

void TQVideoScreen::dofullOrRestoreScreen()
{
    // The stack is remembered the first time it is found, and later calls use it whatever parent
    // the wall has by then. A wall that was never in a QStackedWidget has no full screen.
    if (!m_stackedParent)
        m_stackedParent = qobject_cast<QStackedWidget*>(parentWidget());
    if (!m_stackedParent)
        return;
    if (TqFullScreen::isShown(this))
        TqFullScreen::leave(this);
    else
        TqFullScreen::enter(this, m_stackedParent);
}

// ---- mouse, keys, menu ---------------------------------------------------------------

bool TQVideoScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<PreviewVideoFrame*>(watched);
    if (cell && m_cells.contains(cell)) {
        // Qt sends a press before the double click, so the cell is already selected when
        // maxmizeOrRestoreVideo() acts on the selection.
        if (event->type() == QEvent::MouseButtonPress)
            setSelectedVideo(cell);
        else if (event->type() == QEvent::MouseButtonDblClick)
            maxmizeOrRestoreVideo(false);
    }
    // False lets the event go on to the bar's filter and the cell itself; true would keep the
    // click from both.
    return false;
}

void TQVideoScreen::prepareMenu()
{
    TQGroupChannel* channel = m_selected ? m_selected->getChannel() : nullptr;
    m_stopAction->setEnabled(channel != nullptr);
    bool recording = false;
    bool live = false;
    if (channel) {
        PreviewVideo* tile = PreviewMap::getPreviewVideo(channel);
        recording = tile && tile->isRecording();
        // Capture, record and PTZ need a picture that is online, while stopping needs only a
        // channel, so a cell that is still connecting can be stopped. Without a channel live stays
        // false and the rights are not asked.
        live = channel->getPreviewStatus() == TQGroupChannel::OpenOnline;
    }
    m_recordAction->setText(LoadStringFromID(recording ? 581 : 565));
    m_recordAction->setIcon(icon(recording ? "playback-record_r" : "playback-record"));
    const LiveRights* rights = &TQSeam<LiveRights>::one();
    m_captureAction->setEnabled(live && rights->userCapture(channel));
    m_recordAction->setEnabled(live && rights->userRecord(channel));
    m_ptzAction->setEnabled(live && rights->userPtz(channel));
    m_fullScreenAction->setText(LoadStringFromID(TqFullScreen::isShown(this) ? 582 : 583));
}

void TQVideoScreen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    TQGroupChannel* channel = m_selected ? m_selected->getChannel() : nullptr;
    // A channel that has no tile in the map gets no menu. An empty cell does, with paging and full
    // screen still usable.
    if (channel && !PreviewMap::getPreviewVideo(channel))
        return;
    prepareMenu();
    m_menu->popup(event->globalPosition().toPoint());
}

void TQVideoScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is placed by the selected cell, so it has to be placed again when the wall's size
    // changes.
    if (m_selected)
        m_controlBar->locateControlBar(m_selected);
}

void TQVideoScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        dofullOrRestoreScreen();
    // Ignored even when handled, so that the parent widget gets each key too.
    event->ignore();
}

void TQVideoScreen::syncGroupTree()
{
    if (!m_selected)
        return;
    QModelIndex index;
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    if (model && m_selected->getChannel())
        index = model->indexFromObjectPoint(m_selected->getChannel());
    // For an empty cell the index stays invalid, and the signal is sent all the same so that the
    // tree hears of it. With no selection there is no signal.
    emit syncGroupTreeRequest(index);
}

// ---- the last opening -----------------------------------------------------------------

bool TQVideoScreen::LivePlaybackMutex()
{
    TQSeam<LiveViewPeers>::each([](LiveViewPeers& p) { p.stopPlayback(); });
    return true;
}

void TQVideoScreen::setLastOpening(int kind, QObject* object)
{
    m_lastOpeningKind = kind;
    m_lastOpeningObject = object;
}

// ---- a cell stopped, and the menu's commands ------------------------------------------

void TQVideoScreen::doPreviewStoped(PreviewVideoFrame* cell)
{
    // Its next channel comes with a stream of its own.
    if (cell->tile() == m_wallMain)
        m_wallMain = nullptr;
    // The stopped cell may have been the last one in use, which lowers the page count and can
    // empty the page on display; updatePageInfo() then turns back.
    updatePageInfo();
    syncGroupTree();
    if (cell == m_selected)
        emit curVideoStatusChanged(cell);
}

void TQVideoScreen::doVideoStatusChanged()
{
    emit videoStatusChangedRequest();
}

void TQVideoScreen::startCapture()
{
    if (m_selected)
        m_selected->startCapture();
}

void TQVideoScreen::startOrStopRecord()
{
    if (!m_selected)
        return;
    m_selected->startOrStopRecord();
    emit videoStatusChangedRequest();
    emit curVideoStatusChanged(m_selected);
}

void TQVideoScreen::openPtzPanel()
{
    m_controlBar->openPtzPanel();
}

void TQVideoScreen::doSwitchVideoFrame(PreviewVideoFrame* a, PreviewVideoFrame* b)
{
    if (!a || !b || a == b)
        return;
    const int ia = m_cells.indexOf(a);
    const int ib = m_cells.indexOf(b);
    if (ia >= 0 && ib >= 0) {
        // Same wall: the cells change places, their videos run on.
        m_cells.swapItemsAt(ia, ib);
        // Placing the page again is what moves the swapped cells on screen. m_selected points to
        // the cell and not to its number, so the selection goes along with it.
        restoreLayout(m_pageStart);
        return;
    }
    // Not both cells are of this wall, so they stay where they are and exchange channels. Both are
    // read first, and a is emptied before b takes its channel, so that the channel is not in two
    // cells at once.
    TQGroupChannel* channelA = a->getChannel();
    TQGroupChannel* channelB = b->getChannel();
    a->setChannel(nullptr);
    b->setChannel(channelA);
    a->setChannel(channelB);
    if (PreviewVideo* tile = a->tile(); tile && tile->wall())
        tile->wall()->controlBar()->hideControlBar();
}

void TQVideoScreen::doStopRelayPreview()
{
    m_relay->stopRelayed();
}

// ---- wall-wide stop and reopen -------------------------------------------------------

bool TQVideoScreen::isAllPreviewStop() const
{
    return getOpenedVideoCount() == 0;
}

// ---- drops from the channel tree, the part's work ------------------------------------

void TQVideoScreen::dragEnterEvent(QDragEnterEvent* event)
{
    if (!WallTreeDrop::treeIndex(event->mimeData()).isValid()) {
        event->ignore();
        return;
    }
    // Used with accept() because acceptProposedAction() would put the source's proposed action
    // back.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TQVideoScreen::dragMoveEvent(QDragMoveEvent* event)
{
    if (!WallTreeDrop::treeIndex(event->mimeData()).isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

PreviewVideoFrame* TQVideoScreen::visibleCellAt(const QPoint& pos) const
{
    for (PreviewVideoFrame* cell : m_cells) {
        // Hidden cells of other pages keep their last rectangles, which overlap the visible ones,
        // so without the first test a drop could hit a cell out of sight. The position is in wall
        // coordinates and is mapped into each cell.
        if (cell->isVisibleTo(this) && cell->rect().contains(cell->mapFrom(this, pos)))
            return cell;
    }
    return nullptr;
}

void TQVideoScreen::dropEvent(QDropEvent* event)
{
    const QModelIndex index = WallTreeDrop::treeIndex(event->mimeData());
    if (!index.isValid()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The position is relative to the wall, as visibleCellAt() expects when the helper asks for
    // the cell under it.
    m_drop->drop(index, event->position().toPoint());
}

// ---- commands on every cell, the part's work ----------------------------------------------

void TQVideoScreen::allCellsChanged()
{
    // A command on many cells ends in this one pair of signals: the first refreshes the bar's
    // buttons, the second tells listeners about the selected cell, which may be null.
    emit videoStatusChangedRequest();
    emit curVideoStatusChanged(m_selected);
}

void TQVideoScreen::onStopRecord(QString volume)
{
    Q_UNUSED(volume) // every local recording shares the one record volume
    m_commands->onStopRecord();
}
