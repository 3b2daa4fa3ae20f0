// How well drawn text stands out, read from pictures of the screen: the
// contrast of two sRGB colours by their relative luminance (4.5:1 and more
// reads as text), and of the text drawn in an area of a picture.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace tqtest {

inline double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `area` of the picture: the ground is
// the commonest colour of each row (a button's ground is a gradient from
// top to bottom: a glyph stands on the ground of its own row), the text the
// colour standing out most from its row's ground that two pixels have (a
// glyph's stems reach its full colour; a lone pixel does not count). 1 when
// nothing stands out: the text cannot be seen. `colours`: the two, named.
inline double drawnContrast(const QImage& picture, const QRect& area, QString* colours = nullptr)
{
    const QRect r = area.intersected(picture.rect());
    struct Ink
    {
        double contrast;
        QRgb colour, ground;
    };
    QVector<Ink> ink;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
        QRgb ground = counts.begin().key();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts.value(ground))
                ground = it.key();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            for (int n = 0; n < it.value(); ++n)
                ink.append({contrast(it.key(), ground), it.key(), ground});
    }
    if (ink.size() < 2)
        return 1.0;
    std::partial_sort(ink.begin(), ink.begin() + 2, ink.end(),
                      [](const Ink& a, const Ink& b) { return a.contrast > b.contrast; });
    if (colours)
        *colours = QStringLiteral("%1 on %2").arg(QColor(ink[1].colour).name(), QColor(ink[1].ground).name());
    return ink[1].contrast;
}

// The contrast of a text drawn in `place` of `picture` (a grab of the
// screen; the whole picture when place is empty), judged over the place as
// one: the ground is the colour most of its pixels have, the ink the colour
// farthest from it in luminance (the core of a glyph's stem, which
// anti-aliasing leaves at the pen's own colour).
struct TextContrast
{
    QColor ground;
    QColor ink;
    double ratio = 1.0;

    QString describe() const
    {
        return QStringLiteral("ink %1 on %2, contrast %3:1").arg(ink.name(), ground.name()).arg(ratio, 0, 'f', 2);
    }
};

inline TextContrast textContrast(const QImage& picture, QRect place = QRect())
{
    TextContrast result;
    place = place.isEmpty() ? picture.rect() : place.intersected(picture.rect());
    if (place.isEmpty())
        return result;
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    const QRgb ground = std::max_element(counts.cbegin(), counts.cend()).key();
    const double groundLuminance = luminance(ground);
    QRgb ink = ground;
    double farthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double d = std::abs(luminance(it.key()) - groundLuminance);
        if (d > farthest) {
            farthest = d;
            ink = it.key();
        }
    }
    result.ground = QColor::fromRgb(ground);
    result.ink = QColor::fromRgb(ink);
    result.ratio = contrast(ink, ground);
    return result;
}

} // namespace tqtest
