// The decisions of saving, restoring and closing the windows that need no
// window: the order in which saved pages are rebuilt, the size a restored
// window takes, and the question the main window's close asks.
#pragma once

#include <QList>

class QRect;
struct ViewStatus;

namespace WindowLayoutRules {

// Puts each view whose order is k at position k (k = 0, 1, ...), by
// swapping it there from a later position; a missing order leaves its
// position as it is.
void sortByOrder(QList<ViewStatus>& views);

enum class Size { FullScreen, Large1280x1024, Normal1024x768 };
Size sizeFor(const QRect& geometry, bool fullScreen);

// The text number of the close question: live views previewing, remote
// playback playing and local playback playing decide it.
int closeQuestion(bool previewing, bool playbackPlaying, bool localPlaybackPlaying);

} // namespace WindowLayoutRules
