// What the day search of the playback page tells the operator once every
// checked channel has had its turn. A channel whose device could not be
// asked has been reported already (the device is offline); it never counts
// as a search that found nothing, so "no recordings" is said only of
// channels whose devices answered.
#pragma once

#include <QString>

namespace RecordSearchVerdict
{
struct DayTally {
    bool found = false;     // some window has recordings on the ruler
    QString refusedNumbers; // "2,5," : the channels without playback right
    int refused = 0;
    int answered = 0;       // searches the devices answered
    int failed = 0;         // searches of devices that could not be asked
};

// The toast after the search; empty when nothing is to be said.
QString dayMessage(const DayTally& tally);
} // namespace RecordSearchVerdict
