/*
 * Keeps two flags for a tile: m_on for what was asked, m_playing for whether its output is open.
 * The public slots check the tile and the flags, then leave the adapter and hub work to
 * openOutput() and closeOutput(). A close request from the hub clears only m_playing, so
 * openSoundSwitchVideo() can reopen the output later.
 */
#include "LiveTileSound.h"

#include "LiveAdapter.h"

#include <DevMsgDistributor.h>
#include <Model_ServiceLocator.h>
#include <TQSeam.h>

LiveTileSound::LiveTileSound(Tile tile, QObject* parent) : QObject(parent), m_tile(std::move(tile))
{
}

void LiveTileSound::openOutput()
{
    // The hub opens the audio and has every other tile close its own (unless
    // several may sound); this tile joins that request only afterwards, so
    // it keeps its sound.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor()) {
        const unsigned long play = m_tile.stream.play();
        hub->openSound(m_tile.stream.handle(), play, 0);
        // Set only after the hub call: a close request that reaches this tile during the call
        // finds m_playing false and closes nothing.
        m_playing = true;
        // dropWithStream() leaves this connection in place, so without the unique flag the next
        // opening would connect a second time.
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &LiveTileSound::closeSoundSwitchVideo,
                Qt::UniqueConnection);
    } else {
        TQSeam<LiveAdapter>::one().openSound(m_tile.stream.handle(), m_tile.stream.play());
        m_playing = true;
    }
}

void LiveTileSound::closeOutput()
{
    TQSeam<LiveAdapter>::one().closeSound(m_tile.stream.handle(), m_tile.stream.play());
    m_playing = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &LiveTileSound::closeSoundSwitchVideo);
    emit closed();
}

void LiveTileSound::dropWithStream(bool streamRuns)
{
    if (streamRuns && m_playing)
        TQSeam<LiveAdapter>::one().closeSound(m_tile.stream.handle(), m_tile.stream.play());
    m_on = m_playing = false;
}

void LiveTileSound::openSound()
{
    if (!m_tile.streaming() || m_on)
        return;
    m_on = true;
    openOutput();
}

void LiveTileSound::closeSound()
{
    if (!m_tile.streaming() || !m_on)
        return;
    // Cleared before closeOutput(), so whoever handles closed() already reads isOn() as false;
    // after a hub request it still reads true.
    m_on = false;
    closeOutput();
}

void LiveTileSound::openOrCloseSound()
{
    if (!m_tile.online())
        return;
    if (m_on)
        closeSound();
    else
        openSound();
}

void LiveTileSound::closeSoundSwitchVideo()
{
    if (!m_tile.streaming() || !m_on || !m_playing)
        return;
    closeOutput();
}

void LiveTileSound::openSoundSwitchVideo()
{
    if (!m_tile.streaming() || !m_on || m_playing)
        return;
    openOutput();
}
