// The local video player's rules, pure functions of their inputs: the speed
// ladder and its labels, the time and slider position shown for a played
// time, where a zoom band takes the picture, and which files belong to the
// second device family.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class LocalPlayerRules
{
public:
    LocalPlayerRules() = delete;

    // The speed ladder: the state after slow() or fast() in a state.
    static int slowerState(int state);
    static int fasterState(int state);
    // The speed label of a state.
    static QString speedText(int state);
    // "hh:mm:ss/hh:mm:ss" of the played time within [start, end]; a time
    // outside is taken as the nearer end.
    static QString timeText(quint64 played, quint64 start, quint64 end);
    // The slider position (0 to 100) of the played time.
    static int sliderValue(quint64 played, quint64 start, quint64 end);
    // The zoomed area after a band drawn over a surface of that size while
    // view was shown (null: the whole picture); moved tells whether the
    // pointer moved since the press.
    static QRect zoomAfterRelease(const QRect& view, const QRect& band, bool moved, const QSize& surface);
    // The adapter kind of a file: 1 for the second device family's files.
    static int adapterKind(const QString& path);
};
