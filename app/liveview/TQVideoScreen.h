// The video wall of a live-view page: a black widget that shows a pool of
// live cells in one of the 18 live layouts, one page at a time. The cells are
// numbered 0, 1, 2, ...; a page is the run of consecutive cells that fills
// the shown layout. The pool only grows (up to 128 cells) and its cells keep
// streaming while their page is not on screen: turning a page only rebuilds
// the grid and shows or hides cells.
//
// The shown layout is the chosen one, or the single-cell layout while one
// cell is enlarged. Channels come in one at a time (to the selected cell,
// else the first empty one, else the last), or as lists into free cells up
// to the cell limit (64, or 128 in editions that allow it).
//
// The wall also writes its part of the saved window layout and takes it back
// (after a short delay, so the devices' sessions can come up first), takes
// drops of groups, devices and channels from the channel tree of this
// process, runs the commands that act on every cell, stops cells, and
// reopens what a wall-wide stop closed when its page is shown again.
//
// GUI thread only.
#pragma once

#include "WallCellCommands.h"
#include "WallCellStops.h"
#include "WallOpenings.h"
#include "WallRelayLimit.h"
#include "WallSavedState.h"

#include <WindowStatus.h>

#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QVector>
#include <QWidget>

class PreviewVideo;
class PreviewVideoFrame;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QGridLayout;
class QMenu;
class QStackedWidget;
class TQDevice;
class TQVideoScreenLayout;
class VideoControlBarManager;
class WallQuietTurn;
class WallTreeDrop;

class TQVideoScreen : public QWidget
{
    Q_OBJECT
public:
    // How channels were last opened; a decoding shortage stops that much.
    enum OpeningKind { OpenedGroup = 1, OpenedDevice = 2, OpenedChannel = 3 };
    static constexpr int MaxCells = 128;
    static constexpr int RelayLimitMs = WallRelayLimit::RelayLimitMs;

    explicit TQVideoScreen(QWidget* parent = nullptr);
    ~TQVideoScreen() override;

    // Every wall that exists, in order of creation.
    static const QList<TQVideoScreen*>& walls();

    // The MIME type of a channel-tree drag (a group, device or channel).
    static constexpr const char* TreeDragMimeType = "grouptree-drag";
    static constexpr int RestoreDelayMs = WallSavedState::RestoreDelayMs;

    // --- layout and pages
    using QWidget::setLayout;
    // Makes the layout chosen and shown, goes to page 0 and keeps a visible
    // cell selected.
    void setLayout(TQVideoScreenLayout& layout);
    // Places the page that begins at cell start (brought into the pool's
    // range); returns one past the last cell placed.
    int restoreLayout(int start);
    int restoreLayout();
    TQVideoScreenLayout* chosenLayout() const { return m_chosen; }
    TQVideoScreenLayout* shownLayout() const { return m_shown; }
    bool isEnlarged() const;
    int pageStart() const { return m_pageStart; }
    void setPageStart(int start) { m_pageStart = start; }
    // "n of m" for the page on screen.
    QString pageText() const;

    // --- cells
    const QVector<PreviewVideoFrame*>& cells() const { return m_cells; }
    // Page turns repaint only the cells that look otherwise than the cell
    // they replace (see WallQuietTurn).
    const WallQuietTurn& quietTurn() const { return *m_quiet; }
    // Cell number, creating the missing cells before it; null past the
    // pool's limit or for a negative number.
    PreviewVideoFrame* ensureCell(int number);
    PreviewVideoFrame* selectedVideo() const { return m_selected; }
    // The floating bar over the cell under the mouse, and its PTZ dialog.
    VideoControlBarManager* controlBar() const { return m_controlBar; }
    int getOpenedVideoCount() const;
    // The highest occupied cell number, 0 when none is occupied.
    int lastOccupiedCell() const;

    // --- the last opening
    int lastOpeningKind() const { return m_lastOpeningKind; }
    QObject* lastOpeningObject() const { return m_lastOpeningObject; }
    void setLastOpening(int kind, QObject* object);
    // A tile reported a decoding shortage: stop what the last opening
    // started (the tile's own cell, the device's cells, or the whole wall).
    void stopLastOpening(PreviewVideo* tile)
    {
        m_stops->stopOpening(m_lastOpeningKind, m_lastOpeningObject, tile);
    }

    // --- saved state
    // The wall's part of a live view's saved state: page start, enlarged
    // cell and one record per occupied cell.
    void getLastStatus(MainViewStatus& status) const { m_saved->getLastStatus(status); }
    // With "gen/liveviewstatus" on, restores the saved cells 600 ms later;
    // a second call before then replaces the first.
    void restoreLayoutStatus(const MainViewStatus& status) { m_saved->restoreLayoutStatus(status); }
    bool isRestorePending() const { return m_saved->isRestorePending(); }
    // One saved cell: the channel goes back into its cell when its device is
    // online, and opens by itself when the device logs in later.
    void restoreChannelStatus(const StreamStatus& saved) { m_saved->restoreChannelStatus(saved); }

    // --- wall-wide stop and reopen
    // The channels a wall-wide stop closed, to be reopened when the page is
    // shown again; channels deleted meanwhile drop out.
    QList<TQGroupChannel*> reopenList() const { return m_stops->reopenList(); }
    // Reopens them (what the user may still watch), capping the layout
    // request at layout num, and forgets them.
    void restoreOpenChannels(int num) { m_openings->reopen(m_stops->takeReopenList(), num); }
    bool isAllPreviewStop() const;

public slots:
    void setSelectedVideo(PreviewVideoFrame* cell);
    void maxmizeOrRestoreVideo(bool bIgnoreZeroChn);
    void maxmizeOrRestoreVideo() { maxmizeOrRestoreVideo(false); }
    void dofullOrRestoreScreen();
    void nextScreenPage();
    void lastScreenPage();
    void updatePageInfo();

    void openChannel(TQGroupChannel* channel) { m_openings->openChannel(channel); }
    void openChannels(const QList<TQGroupChannel*>& channels, int num) { m_openings->openChannels(channels, num); }
    void openChannels(const QList<TQGroupChannel*>& channels) { openChannels(channels, -1); }
    void openDeviceRequest(TQGroupDevice* device, const QModelIndex& index = QModelIndex())
    {
        Q_UNUSED(index)
        m_openings->openDevice(device);
    }
    void openGroupRequest(TQGroup* group, const QModelIndex& index = QModelIndex())
    {
        Q_UNUSED(index)
        m_openings->openGroup(group);
    }
    void openAllPreview() { m_openings->openAll(); }

    void syncGroupTree();
    void stopCurPreview() { m_stops->stopSelected(); }
    void stopAllPreview() { m_stops->stopAll(); }
    void startCapture();
    void startOrStopRecord();
    void openPtzPanel();
    void doPreviewStoped(PreviewVideoFrame* cell);
    void doVideoStatusChanged();
    // Two cells dragged onto each other change places; across walls their
    // channels move instead.
    void doSwitchVideoFrame(PreviewVideoFrame* a, PreviewVideoFrame* b);
    void doStopRelayPreview();
    bool LivePlaybackMutex();

    void doRestorePreview() { m_saved->restorePending(); }
    // Channels of a device that logged in again: those the user may watch
    // and that play nowhere go into free cells. The layout grows only when
    // the occupied cells outnumber it; a reconnection never shrinks it.
    void openRestoredChannels(const QList<TQGroupChannel*>& channels) { m_openings->openRestored(channels); }
    // Stops every cell, remembering its channel for restoreOpenChannels.
    void MutexStopAllPreview() { m_stops->stopAllToReopen(); }

    // Commands on every occupied cell.
    void OpenOrCloseAllSound(bool on) { m_commands->OpenOrCloseAllSound(on); }
    void openAllVideosSound() { m_commands->openAllVideosSound(); }
    void closeAllVideosSound() { m_commands->closeAllVideosSound(); }
    void closeAllChannelSound() { m_commands->closeAllChannelSound(); }
    void StartOrStopAllRecord(bool on) { m_commands->StartOrStopAllRecord(on); }
    void StartAllVideoRecord() { m_commands->StartAllVideoRecord(); }
    void StopAllVideoRecord() { m_commands->StopAllVideoRecord(); }
    void StartAllVideoCapture() { m_commands->StartAllVideoCapture(); }
    void SwitchAllStreamMode(int stream) { m_commands->SwitchAllStreamMode(stream); }
    void doVideoModeSwicthClicked() { m_commands->doVideoModeSwicthClicked(); }
    // The record volume ran out of space: every recording cell stops.
    void onStopRecord(QString volume);

signals:
    void curVideoStatusChanged(PreviewVideoFrame* cell);
    void syncGroupTreeRequest(QModelIndex index);
    void updatePageInfoRequest(QString text);
    void ChangeScreenLayoutRequest(int chCount);
    void openChannelRequest(TQGroupChannel* channel, QModelIndex index);
    void openAllChannelRequest(TQGroupDevice* device, QModelIndex index);
    // Video of the cell changed (sound, recording): the control bar follows.
    void videoStatusChangedRequest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PreviewVideoFrame* createCell();
    int cellNumber(const PreviewVideoFrame* cell) const;
    int shownCount() const;
    void prepareMenu();
    // A stream switch the wall makes (page turns, enlarging); it remembers
    // the tile it put on the main stream.
    void setWallStream(PreviewVideo* tile, int stream);
    // The visible cell under a point of the wall, null over a gap.
    PreviewVideoFrame* visibleCellAt(const QPoint& pos) const;
    // Afterwards of the sound and record commands: the page's buttons follow.
    void allCellsChanged();

    int m_lastOpeningKind = OpenedChannel;
    QPointer<QObject> m_lastOpeningObject;
    PreviewVideoFrame* m_selected = nullptr;
    VideoControlBarManager* m_controlBar;
    QStackedWidget* m_stackedParent = nullptr;
    TQVideoScreenLayout* m_chosen = nullptr;
    TQVideoScreenLayout* m_shown = nullptr;
    TQVideoScreenLayout* m_single = nullptr;
    int m_pageStart = 0;
    QVector<PreviewVideoFrame*> m_cells;
    // The cells the last placing put in the grid, in its order, and its
    // layout: the next page's cells take their places before they show.
    QVector<PreviewVideoFrame*> m_placed;
    TQVideoScreenLayout* m_placedLayout = nullptr;
    WallQuietTurn* m_quiet;
    QGridLayout* m_grid = nullptr;
    QMenu* m_menu;
    QAction* m_stopAction;
    QAction* m_captureAction;
    QAction* m_recordAction;
    QAction* m_ptzAction;
    QAction* m_previousAction;
    QAction* m_nextAction;
    QAction* m_fullScreenAction;
    WallCellCommands* m_commands;
    WallTreeDrop* m_drop;
    WallSavedState* m_saved;
    WallRelayLimit* m_relay;
    WallCellStops* m_stops;
    WallOpenings* m_openings;
    QPointer<PreviewVideo> m_wallMain;
};
