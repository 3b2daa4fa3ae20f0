// The wall's commands on every occupied cell: sound on and off (only where
// several cells may sound at once), manual recording, snapshots, the
// stream and the display mode, and the stop of every recording when the
// record volume runs out of space. The sound and record commands end with
// cellsChanged, so the page's buttons and the floating bar follow.
#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class PreviewVideoFrame;

class WallCellCommands : public QObject
{
    Q_OBJECT
public:
    // The wall's cells and its selected cell.
    struct Wall
    {
        std::function<const QVector<PreviewVideoFrame*>&()> cells;
        std::function<PreviewVideoFrame*()> selected;
    };

    explicit WallCellCommands(Wall wall, QObject* parent = nullptr);

    // on: the current state, so on means the sound is to go off.
    void OpenOrCloseAllSound(bool on);
    void openAllVideosSound();
    void closeAllVideosSound();
    // Every cell but the selected one falls silent.
    void closeAllChannelSound();
    // As with the sound: on is the current state.
    void StartOrStopAllRecord(bool on);
    void StartAllVideoRecord();
    void StopAllVideoRecord();
    void StartAllVideoCapture();
    void SwitchAllStreamMode(int stream);
    void doVideoModeSwicthClicked();
    void onStopRecord();

signals:
    void cellsChanged();

private:
    const Wall m_wall;
};
