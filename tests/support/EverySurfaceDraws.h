// Waiting for a set of video surfaces to keep drawing, as a wall, a playback
// area or a full-screen switch must: each draws `more` pictures beyond those
// it had drawn when the wait began. The surfaces are asked for again at each
// look, since a switch may give a tile a new one.
#pragma once

#include <TQPlayQtView.h>

#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

// True once surfaces 0 to count - 1 have each drawn `more` new pictures,
// within 20 s; else false, with the late ones in why ("<name> k: n new").
inline bool everySurfaceDraws(int count, const std::function<const QWidget*(int)>& surface, const QString& name,
                              int more, QString* why)
{
    std::vector<unsigned long long> from;
    for (int k = 0; k < count; ++k)
        from.push_back(TQPlayQtViewPicturesShown(surface(k)));
    QDeadlineTimer deadline(20000);
    for (;;) {
        QStringList late;
        for (int k = 0; k < count; ++k) {
            const unsigned long long now = TQPlayQtViewPicturesShown(surface(k));
            if (now < from[size_t(k)] + unsigned(more))
                late << QStringLiteral("%1 %2: %3 new").arg(name).arg(k).arg(now - from[size_t(k)]);
        }
        if (late.isEmpty())
            return true;
        if (deadline.hasExpired()) {
            *why = late.join(QStringLiteral(", "));
            return false;
        }
        QTest::qWait(20);
    }
}
