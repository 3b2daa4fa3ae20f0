// The wall's part of a live view's saved state: the page start, the
// enlarged cell and one record per occupied cell (its channel, number,
// selection and sound). Taking it back waits a short while, so that the
// devices' sessions can come up first; a second restore before then
// replaces the first. A saved cell whose device is not online yet opens
// when the device logs in.
#pragma once

#include <WindowStatus.h>

#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

class PreviewVideoFrame;
class QTimer;
class TQGroupChannel;

class WallSavedState : public QObject
{
    Q_OBJECT
public:
    struct Wall
    {
        std::function<const QVector<PreviewVideoFrame*>&()> cells;
        std::function<PreviewVideoFrame*()> selected;
        std::function<bool()> enlarged;
        std::function<int()> pageStart;
        // The cells a page of the shown layout holds.
        std::function<int()> shownCount;
        // Cell number, created as needed; null past the pool's limit.
        std::function<PreviewVideoFrame*(int)> ensureCell;
        std::function<void(int)> restoreLayout;
        std::function<void(PreviewVideoFrame*)> select;
        // Enlarges the selected cell.
        std::function<void()> enlarge;
        // The cell is on the page shown.
        std::function<bool(PreviewVideoFrame*)> visible;
        // The channel's device's logins reopen the channel.
        std::function<void(TQGroupChannel*)> reopenOnLogin;
    };
    static constexpr int RestoreDelayMs = 600;

    explicit WallSavedState(Wall wall, QObject* parent = nullptr);
    ~WallSavedState() override;

    void getLastStatus(MainViewStatus& status) const;
    // With "gen/liveviewstatus" on, restores the saved cells a little later.
    void restoreLayoutStatus(const MainViewStatus& status);
    bool isRestorePending() const { return m_pending != nullptr; }
    // Restores what waits now, at once.
    void restorePending();
    void restoreChannelStatus(const StreamStatus& saved);

private:
    const Wall m_wall;
    QTimer* m_timer;
    std::unique_ptr<MainViewStatus> m_pending;
};
