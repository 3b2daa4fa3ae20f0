// The channel choice of the pages that edit a channel over its live picture
// (live display, privacy zones, image control) as pure functions: which row
// a chosen channel may not be, and whether the row shown can be edited.
//
// A network recorder lists its connected cameras and lets the operator
// choose only those whose ability bits offer the page (the channel set); a
// hybrid recorder lets every listed channel be chosen, the set still bounding
// the copy. The image control page bounds the choice by the set on every
// device. A row can be edited when the device sent its record and, where the
// set bounds the choice, the row is in it.
#pragma once

#include <ChannelRows.h>

#include <QVector>

namespace PreviewChannelRules {

enum class Page { LiveDisplay, PrivacyZones, ImageControl };

// The channel set bounds what the operator may choose.
bool setBoundsChoice(Page page, int deviceClass);

// A chosen row the page refuses (the choice goes back, with a toast).
bool refused(Page page, int deviceClass, const ChannelRow& row);

// The row of the channel shown (-1: none) can be edited; held: the device
// sent that channel's record.
bool editable(Page page, int deviceClass, const QVector<ChannelRow>& rows, int channel, bool held);

} // namespace PreviewChannelRules
