/*
 * Each command walks the wall's current cell list, fetched through the callback given at
 * construction, passes over cells without a channel and forwards one call to the cell or its tile.
 * The two toggles take the present state and hand over to the opposite command. The open, close,
 * start and stop commands that they use emit cellsChanged once after the loop, not once per cell;
 * the remaining commands emit nothing.
 */
#include "WallCellCommands.h"

#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

WallCellCommands::WallCellCommands(Wall wall, QObject* parent) : QObject(parent), m_wall(std::move(wall))
{
}

void WallCellCommands::openAllVideosSound()
{
    // With multiple sound off the command ends here, so no cell changes and no cellsChanged goes
    // out.
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        return;
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel())
            cell->openSound(true);
    }
    emit cellsChanged();
}

void WallCellCommands::closeAllVideosSound()
{
    if (!Model_ServiceLocator::getSettings()->enableMultiSound.value())
        return;
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel())
            cell->openSound(false);
    }
    emit cellsChanged();
}

void WallCellCommands::OpenOrCloseAllSound(bool on)
{
    if (on)
        closeAllVideosSound();
    else
        openAllVideosSound();
}

void WallCellCommands::closeAllChannelSound()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        // With no selected cell the comparison holds for every cell, so all occupied ones fall
        // silent.
        if (cell->getChannel() && cell != m_wall.selected())
            cell->openSoundSwitchVideo(false);
    }
}

void WallCellCommands::StartAllVideoRecord()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        // startOrStopRecord serves both directions, so the recording test is what keeps a cell
        // that already records from being stopped here.
        if (cell->getChannel() && !cell->tile()->isRecording())
            cell->startOrStopRecord();
    }
    emit cellsChanged();
}

void WallCellCommands::StopAllVideoRecord()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel() && cell->tile()->isRecording())
            cell->startOrStopRecord();
    }
    emit cellsChanged();
}

void WallCellCommands::StartOrStopAllRecord(bool on)
{
    if (on)
        StopAllVideoRecord();
    else
        StartAllVideoRecord();
}

void WallCellCommands::StartAllVideoCapture()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel())
            cell->startCapture();
    }
}

void WallCellCommands::SwitchAllStreamMode(int stream)
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel())
            cell->tile()->setMainStream(stream);
    }
}

void WallCellCommands::doVideoModeSwicthClicked()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        if (cell->getChannel())
            cell->switchVideoMode();
    }
}

void WallCellCommands::onStopRecord()
{
    for (PreviewVideoFrame* cell : m_wall.cells()) {
        // This goes straight to the tile's record() instead of the cell's startOrStopRecord, again
        // only where a recording runs.
        if (cell->getChannel() && cell->tile()->isRecording())
            cell->tile()->record();
    }
}
