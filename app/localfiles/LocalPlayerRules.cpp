/*
 * Turns player state codes, playback times and rectangles into what the player shows, each answer
 * computed from the arguments alone. Times are in microseconds, as the divisions by 1000000 show.
 * They are clamped into the range before they are subtracted, so the unsigned differences cannot
 * wrap.
 */
#include "LocalPlayerRules.h"

namespace {

QString hoursMinutesSeconds(quint64 seconds)
{
    return QString::asprintf("%02d:%02d:%02d", int(seconds / 3600), int(seconds % 3600 / 60), int(seconds % 60));
}

} // namespace

// States 4 to 7 are the slow steps, 1/2 to 1/16, and 16 to 19 the fast ones, x 2 to x 16. From 18
// (x 8) this gives 17 (x 4), while x 2 goes straight to 1/2 and 1/16 stays.
int LocalPlayerRules::slowerState(int state)
{
    switch (state) {
    case 4:
    case 5:
    case 6:
        return state + 1;
    case 7:
        return 7;
    case 17:
    case 18:
    case 19:
        return state - 1;
    default: // normal, paused, single frame, x 2
        return 4;
    }
}

int LocalPlayerRules::fasterState(int state)
{
    switch (state) {
    case 5:
    case 6:
    case 7:
        return state - 1;
    case 16:
    case 17:
    case 18:
        return state + 1;
    case 19:
        return 19;
    default: // normal, paused, single frame, 1/2
        return 16;
    }
}

QString LocalPlayerRules::speedText(int state)
{
    switch (state) {
    case 4:
        return QStringLiteral("1/2");
    case 5:
        return QStringLiteral("1/4");
    case 6:
        return QStringLiteral("1/8");
    case 7:
        return QStringLiteral("1/16");
    case 16:
        return QStringLiteral("x 2");
    case 17:
        return QStringLiteral("x 4");
    case 18:
        return QStringLiteral("x 8");
    case 19:
        return QStringLiteral("x 16");
    default:
        return QString();
    }
}

QString LocalPlayerRules::timeText(quint64 played, quint64 start, quint64 end)
{
    // Frames past the file's range (the library's last P frames, audio)
    // would otherwise show as an unsigned wrap of many hours.
    const quint64 last = qMax(start, end);
    const quint64 at = qBound(start, played, last);
    // Start 5000000, played 65000000 and end 125000000 give "00:01:00/00:02:00".
    return hoursMinutesSeconds((at - start) / 1000000) + QLatin1Char('/') + hoursMinutesSeconds((last - start) / 1000000);
}

int LocalPlayerRules::sliderValue(quint64 played, quint64 start, quint64 end)
{
    // An empty or reversed range has no position; leaving here also keeps the division below from
    // a zero divisor.
    if (end <= start)
        return -1;
    const quint64 at = qBound(start, played, end);
    return int(100.0 * double(at - start) / double(end - start));
}

QRect LocalPlayerRules::zoomAfterRelease(const QRect& view, const QRect& band, bool moved, const QSize& surface)
{
    if (surface.isEmpty())
        return view;
    if (!view.isValid() || !moved)
        return band;
    // The band is in surface pixels and is scaled into the shown area. With a view of 960x540 at
    // (100, 50) on a 480x270 surface both factors are 2, so a 100x60 band at (10, 20) becomes
    // 200x120 at (120, 90).
    const double sx = double(view.width()) / surface.width();
    const double sy = double(view.height()) / surface.height();
    const int w = int(band.width() * sx);
    const int h = int(band.height() * sy);
    if (w < 10 || h < 10)
        return view;
    return QRect(view.left() + int(band.left() * sx), view.top() + int(band.top() * sy), w, h);
}

int LocalPlayerRules::adapterKind(const QString& path)
{
    for (const char* marker : {".jz.rf.mp4", ".jz.avi.mp4", ".jz.264.mp4"}) {
        if (path.contains(QLatin1String(marker)))
            return 1;
    }
    return 0;
}
