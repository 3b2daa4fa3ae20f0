// The sound of a live tile. The operator switches it on and off (on), and
// the output follows (playing): the device message hub opens the audio
// and has every other tile close its own, unless several may sound, so a
// tile can be on but silenced until its video is switched to again.
#pragma once

#include "LiveStreamHandles.h"

#include <QObject>

#include <functional>

class LiveTileSound : public QObject
{
    Q_OBJECT
public:
    struct Tile
    {
        LiveStreamHandles stream;
        // The tile plays a stream with a preview record.
        std::function<bool()> streaming;
        // The tile's device is online.
        std::function<bool()> online;
    };

    explicit LiveTileSound(Tile tile, QObject* parent = nullptr);

    bool isOn() const { return m_on; }
    bool isPlaying() const { return m_playing; }

    // The stream goes: its output is closed with it when it still runs,
    // without a word to the hub, and the sound is off.
    void dropWithStream(bool streamRuns);
    // Off, so that the tile's next channel starts silent.
    void switchOff() { m_on = false; }

public slots:
    void openOrCloseSound();
    void openSound();
    void closeSound();
    void openSoundSwitchVideo();
    void closeSoundSwitchVideo();

signals:
    // The output closed.
    void closed();

private:
    void openOutput();
    void closeOutput();

    const Tile m_tile;
    bool m_on = false;
    bool m_playing = false;
};
