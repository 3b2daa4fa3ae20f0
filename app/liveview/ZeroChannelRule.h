// The zero channel is one stream in which the device shows several of its
// channels side by side. A double click on it asks the device how it
// composes the picture now; from that answer, the point clicked and whether
// the wall showed the cell enlarged, these rules decide what the device is
// told to show next and whether the wall enlarges or restores the cell.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>

#include <cstdint>

namespace ZeroChannelRule {

constexpr int ChannelNo = 200;      // the zero channel's number among a device's channels
constexpr uint16_t MessageType = 336; // the state query and the switch command
constexpr int QueryLength = 40;
constexpr uint32_t QueryExtra = 6000;
constexpr int AnswerLength = 40;  // ZeroChnStatRsp: layout, single flag, 32 positions
constexpr int CommandLength = 32;
constexpr uint8_t EmptyPosition = 32;

// What the device is told (mode 0: the composite again, channel 200; mode
// 1: one channel alone) and what the wall does with the cell.
struct Decision
{
    bool send = false;
    uint8_t mode = 0;
    uint8_t channel = ChannelNo;
    bool toggleWall = false; // enlarge the cell, or restore the wall's layout

    bool operator==(const Decision& o) const
    {
        return send == o.send && mode == o.mode && channel == o.channel && toggleWall == o.toggleWall;
    }
};

// The picture position under `press` in a composite of `layout` pictures
// drawn over a tile of `tile` size; -1 for a layout without a grid.
int pictureIndex(int layout, QPoint press, QSize tile);

// Decides on the device's answer. An answer shorter than the state record,
// or of a layout the device does not compose (1, 4, 6, 8, 9, 16), changes
// nothing: there is no grid to find the picture in.
Decision decide(const QByteArray& answer, bool maximizedAtClick, QPoint press, QSize tile);

// The switch command's 32 bytes.
QByteArray command(const Decision& d);

} // namespace ZeroChannelRule
