// The channel tree on the left of the live-view page: a tree view over the
// groups model (groups, the devices placed in them, their channels) with a
// menu per level whose entries the page connects, and drags of any item onto
// a video wall. The drag carries the item's index inside this process only
// (the wall takes drags of this process's own payload and nothing else).
#pragma once

#include <QPoint>
#include <QTreeView>

class QAction;
class QMenu;

class MainViewTree : public QTreeView
{
    Q_OBJECT
public:
    explicit MainViewTree(QWidget* parent = nullptr);

    // Sets the menu's entries for the item and returns the menu that pops up
    // for it; null for no item (empty space).
    QMenu* prepareMenu(const QModelIndex& index);

    QMenu* groupMenu() const { return m_groupMenu; }
    QMenu* deviceMenu() const { return m_deviceMenu; }
    QMenu* channelMenu() const { return m_channelMenu; }

    // Group menu.
    QAction* mainStreamAllAction() const { return m_groupMain; }
    QAction* subStreamAllAction() const { return m_groupSub; }
    QAction* devTimeAction() const { return m_groupTime; }
    // Device menu.
    QAction* openAllAction() const { return m_openAll; }
    QAction* closeAllAction() const { return m_closeAll; }
    QAction* remoteConfigAction() const { return m_remoteConfig; }
    QAction* dualTalkAction() const { return m_dualTalk; }
    QAction* deviceMainAction() const { return m_deviceMain; }
    QAction* deviceSubAction() const { return m_deviceSub; }
    QAction* deviceMobileAction() const { return m_deviceMobile; }
    QAction* dualAudioAction() const { return m_dualAudio; }
    QAction* subscribeAction() const { return m_subscribe; }
    // Channel menu.
    QAction* channelMainAction() const { return m_channelMain; }
    QAction* channelSubAction() const { return m_channelSub; }
    QAction* channelMobileAction() const { return m_channelMobile; }

    // Builds the drag of the item pressed at pressPos (pure part of the drag
    // start, for the wall's tests): null without an item there.
    QMimeData* dragData(const QPoint& pressPos) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void prepareChannelMenu(const QModelIndex& index);
    void prepareDeviceMenu(const QModelIndex& index);
    void prepareGroupMenu(const QModelIndex& index);

    QPoint m_pressPos;
    QMenu* m_groupMenu;
    QMenu* m_deviceMenu;
    QMenu* m_channelMenu;
    QAction* m_groupMain;
    QAction* m_groupSub;
    QAction* m_groupTime;
    QAction* m_openAll;
    QAction* m_closeAll;
    QAction* m_remoteConfig;
    QAction* m_dualTalk;
    QAction* m_deviceMain;
    QAction* m_deviceSub;
    QAction* m_deviceMobile;
    QAction* m_dualAudio;
    QAction* m_subscribe;
    QAction* m_channelMain;
    QAction* m_channelSub;
    QAction* m_channelMobile;
};
