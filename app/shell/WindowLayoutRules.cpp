/*
 * Works on its arguments alone and keeps no state between calls.
 */
#include "WindowLayoutRules.h"

#include <WindowStatus.h>

#include <QRect>

namespace WindowLayoutRules {

void sortByOrder(QList<ViewStatus>& views)
{
    for (int k = 0; k < views.size(); ++k) {
        // Positions before k are settled, so the search starts at k. Orders 2, 0, 1 become 0, 2, 1
        // and then 0, 1, 2; of equal orders the first found counts.
        for (int l = k; l < views.size(); ++l) {
            if (views.at(l).order == k) {
                if (l != k)
                    views.swapItemsAt(k, l);
                break;
            }
        }
    }
}

Size sizeFor(const QRect& geometry, bool fullScreen)
{
    if (fullScreen)
        return Size::FullScreen;
    // Both sides must match exactly; a window of 1280 x 1000 is restored as 1024 x 768.
    if (geometry.width() == 1280 && geometry.height() == 1024)
        return Size::Large1280x1024;
    return Size::Normal1024x768;
}

int closeQuestion(bool previewing, bool playbackPlaying, bool localPlaybackPlaying)
{
    if (previewing)
        return playbackPlaying ? 1300 : 1298;
    if (playbackPlaying)
        return 1301;
    // Local playback decides only when nothing is previewing and no remote playback runs.
    if (localPlaybackPlaying)
        return 1302;
    return 1304;
}

} // namespace WindowLayoutRules
