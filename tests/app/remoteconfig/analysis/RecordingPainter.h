// A preview painter that writes down what an overlay draws, one line per
// call, so that tests compare drawings as text.
#pragma once

#include <PreviewPainter.h>

#include <QStringList>

// Turns drawing calls into text: each override appends one line to a shared list, in call order,
// made of a leading word, coordinates and the colour. A test reads the list whole or filters it by
// how its lines begin. The float that outlines and lines receive is not recorded.
class RecordingPainter : public PreviewPainter
{
public:
    QStringList calls;

    static QString colour(const QColor& c) { return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

    void outline(const QPolygonF& points, const QColor& c, float) override
    {
        const QRect r = points.boundingRect().toRect();
        calls << QStringLiteral("outline %1,%2 %3 %4").arg(r.x()).arg(r.y()).arg(points.size()).arg(colour(c));
    }
    void fill(const QPolygonF& points, const QColor& c) override
    {
        const QRectF r = points.boundingRect();
        calls << QStringLiteral("fill %1,%2 %3").arg(qRound(r.center().x())).arg(qRound(r.center().y())).arg(colour(c));
    }
    void line(QPointF from, QPointF to, const QColor& c, float) override
    {
        calls << QStringLiteral("line %1,%2 %3,%4 %5")
                     .arg(from.x())
                     .arg(from.y())
                     .arg(to.x())
                     .arg(to.y())
                     .arg(colour(c));
    }
    void text(int slot, const QString& t, const QRect& box, const QColor& c) override
    {
        // QRect::bottom() is top plus height minus 1, so adding 1 gives the true lower edge: top
        // 10 and height 20 record 30.
        calls << QStringLiteral("text %1 %2 %3,%4 %5").arg(slot).arg(t).arg(box.x()).arg(box.bottom() + 1).arg(colour(c));
    }

    QStringList matching(const QString& prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }
};
