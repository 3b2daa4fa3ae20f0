// Whether a text on screen reads: the contrast of its ink against the ground
// it is drawn on, judged from the screen's pixels over the text's place, as
// the operator's eye judges it.
//
// The ground is the colour most pixels of the place have; the ink is the
// pixel that differs from it most in luminance (the core of a glyph's stem,
// which anti-aliasing leaves at the pen's own colour). The contrast ratio is
// that of the web's accessibility guidelines, 1 to 21; 4.5 is the least they
// ask of body text.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <cmath>

namespace tqtest {

struct TextContrast
{
    QColor ground;
    QColor ink;
    double ratio = 1.0;

    QString describe() const
    {
        return QStringLiteral("ink %1 on %2, contrast %3:1")
            .arg(ink.name(), ground.name())
            .arg(ratio, 0, 'f', 2);
    }
};

inline double relativeLuminance(const QColor& c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `place` of `picture` (a grab of the
// screen); the whole picture when place is empty.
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
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    result.ground = QColor::fromRgb(ground);
    result.ink = result.ground;
    const double groundLuminance = relativeLuminance(result.ground);
    double farthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c = QColor::fromRgb(it.key());
        const double d = std::abs(relativeLuminance(c) - groundLuminance);
        if (d > farthest) {
            farthest = d;
            result.ink = c;
        }
    }
    result.ratio = contrastRatio(result.ink, result.ground);
    return result;
}

} // namespace tqtest
