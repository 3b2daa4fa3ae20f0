// Draws the program's icons from the catalogue: one PNG per line
// "name<TAB>glyph[<TAB>colour[<TAB>WxH]]". A name without "/" lands at
// <out>/res/gray1/<name>.png; a name with "/" is a path below <out>.
// Glyphs are drawn on a 100 x 100 grid so every icon shares one stroke
// weight and margin.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// The colour a catalogue line gets when its third field is missing or empty; the --one mode takes
// its colour from the command line instead.
const QColor kDefault(0xd2, 0xd2, 0xd2);

// Carries the painter and the current colour through the glyph functions. The painter is a
// reference, so pen, brush and transform changes made by one glyph function are still in force for
// the next, and a Pen must not outlive its QPainter.
struct Pen
{
    QPainter& p;
    QColor c;
    // Clears the brush as well, so closed shapes drawn afterwards come out as outlines. Round caps
    // reach half the width past each end point: 4 units at the default width of 8.
    void stroke(qreal w = 8) { p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); p.setBrush(Qt::NoBrush); }
    // Drops the pen so that a solid shape keeps its exact coordinates instead of growing by half
    // an outline. Call it again after stroke() before drawing solid parts.
    void fill() { p.setPen(Qt::NoPen); p.setBrush(c); }
};

// Draws both diagonals of the square from a to b. The defaults leave room for the round caps,
// which add up to 5 units at each end.
void cross(Pen& g, qreal a = 25, qreal b = 75)
{
    g.stroke(10);
    g.p.drawLine(QPointF(a, a), QPointF(b, b));
    g.p.drawLine(QPointF(b, a), QPointF(a, b));
}

// r is half the length of an arm, while the stroke stays 10 wide whatever r is. The "zoom-in"
// glyph relies on the parameters to fit a small plus, r = 11, into the lens that magnifier()
// centres on (43, 43).
void plus(Pen& g, qreal cx = 50, qreal cy = 50, qreal r = 28)
{
    g.stroke(10);
    g.p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
    g.p.drawLine(QPointF(cx, cy - r), QPointF(cx, cy + r));
}

// A disc with eight rays; "off" draws the rays short and the disc hollow.
void sun(Pen& g, bool off)
{
    g.stroke(6);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        // Rays start at 28 so that a gap remains to the disc: the cap of the 6-wide stroke reaches
        // in to 25, and the filled disc ends at 18.
        const qreal inner = 28, outer = off ? 34 : 42;
        g.p.drawLine(QPointF(50 + inner * std::cos(a), 50 + inner * std::sin(a)),
                     QPointF(50 + outer * std::cos(a), 50 + outer * std::sin(a)));
    }
    if (off) {
        // Still uses the stroke set before the loop, whose empty brush is what keeps this disc
        // hollow.
        g.p.drawEllipse(QPointF(50, 50), 16, 16);
    } else {
        g.fill();
        g.p.drawEllipse(QPointF(50, 50), 18, 18);
    }
}

// angleDeg is the direction of the first corner and size the distance of each corner from the
// centre (50, 50). As y grows downwards, angles run clockwise on screen: 0 points right, 90 down,
// 180 left, 270 up. With angle 0 and size 34 the corners are (84, 50), about (33, 79.4) and about
// (33, 20.6).
void triangle(Pen& g, qreal angleDeg, qreal size = 34)
{
    QPainterPath path;
    for (int i = 0; i < 3; ++i) {
        const qreal a = (angleDeg + i * 120) * M_PI / 180;
        const QPointF pt(50 + size * std::cos(a), 50 + size * std::sin(a));
        // The first corner has to be a moveTo, because a new path starts at (0, 0) and a lineTo
        // would add an edge from there.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    g.fill();
    g.p.drawPath(path);
}

// dx and dy form a unit step along one axis, giving the pointing direction. For (1, 0) the tip is
// (64, 50) and the arms end at (36, 74) and (36, 26); for (0, 1) the tip is (50, 64) and the arms
// end at (74, 36) and (26, 36).
void chevron(Pen& g, qreal dx, qreal dy)
{
    g.stroke(12);
    // Points from the tip back along the two arms.
    const QPointF tip(50 + dx * 14, 50 + dy * 14);
    // Swapping dx and dy in the last term moves the arm ends sideways to the pointing direction,
    // so one formula serves all four chevrons.
    const QPointF a(50 - dx * 14 + dy * 24, 50 - dy * 14 + dx * 24);
    const QPointF b(50 - dx * 14 - dy * 24, 50 - dy * 14 - dx * 24);
    g.p.drawPolyline(QPolygonF({a, tip, b}));
}

void pencil(Pen& g, qreal ox = 0, qreal oy = 0, qreal s = 1)
{
    // The stroke width is scaled together with the points, so a smaller pencil keeps its
    // proportions.
    g.stroke(8 * s);
    QPainterPath path;
    path.moveTo(ox + 25 * s, oy + 75 * s);
    path.lineTo(ox + 30 * s, oy + 58 * s);
    path.lineTo(ox + 65 * s, oy + 23 * s);
    path.lineTo(ox + 77 * s, oy + 35 * s);
    path.lineTo(ox + 42 * s, oy + 70 * s);
    path.closeSubpath();
    g.p.drawPath(path);
}

void magnifier(Pen& g)
{
    g.stroke(9);
    g.p.drawEllipse(QPointF(43, 43), 22, 22);
    g.stroke(12);
    // The handle starts where the lens ends: on the diagonal the circle reaches 43 + 22 * 0.707,
    // about 58.6, so a start at 60 with a round cap leaves no gap.
    g.p.drawLine(QPointF(60, 60), QPointF(80, 80));
}

// Stays left of x = 50. The "speaker-on", "speaker-off" and "horn" entries draw their waves or
// cross in the free right half.
void speaker(Pen& g)
{
    g.fill();
    QPainterPath path;
    path.moveTo(15, 38);
    path.lineTo(30, 38);
    path.lineTo(50, 20);
    path.lineTo(50, 80);
    path.lineTo(30, 62);
    path.lineTo(15, 62);
    path.closeSubpath();
    g.p.drawPath(path);
}

// Uses only grid coordinates, so splash() can reuse it under its own transform.
void camera(Pen& g)
{
    g.fill();
    g.p.drawRoundedRect(QRectF(12, 32, 56, 38), 6, 6);
    QPainterPath lens;
    lens.moveTo(68, 45);
    lens.lineTo(88, 33);
    lens.lineTo(88, 69);
    lens.lineTo(68, 57);
    lens.closeSubpath();
    g.p.drawPath(lens);
}

void snapshot(Pen& g)
{
    g.fill();
    g.p.drawRoundedRect(QRectF(12, 30, 76, 50), 8, 8);
    g.p.drawRect(QRectF(36, 22, 28, 10));
    g.p.setBrush(Qt::transparent);
    // Clear mode erases to full transparency whatever the brush colour, so the lens ring is a real
    // hole in the image rather than a painted disc. With a radius of 15 here and 9 for the dot
    // below, the ring is 6 units wide.
    g.p.setCompositionMode(QPainter::CompositionMode_Clear);
    g.p.drawEllipse(QPointF(50, 55), 15, 15);
    // Normal blending must be back before the dot is drawn, or the dot would be erased as well.
    g.p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Needed again because the brush was switched to transparent for the hole.
    g.fill();
    g.p.drawEllipse(QPointF(50, 55), 9, 9);
}

void monitor(Pen& g)
{
    g.stroke(8);
    g.p.drawRoundedRect(QRectF(12, 18, 76, 50), 4, 4);
    g.p.drawLine(QPointF(50, 68), QPointF(50, 82));
    g.p.drawLine(QPointF(32, 84), QPointF(68, 84));
}

void grid4(Pen& g)
{
    // Cells 30 wide at a pitch of 36 leave a gap of 6: they cover 16 to 46 and 52 to 82.
    g.fill();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            g.p.drawRoundedRect(QRectF(16 + c * 36, 16 + r * 36, 30, 30), 4, 4);
}

void device(Pen& g)
{
    g.stroke(8);
    g.p.drawRoundedRect(QRectF(10, 34, 80, 32), 5, 5);
    g.fill();
    g.p.drawEllipse(QPointF(26, 50), 5, 5);
    g.p.drawEllipse(QPointF(42, 50), 5, 5);
    g.p.drawRect(QRectF(58, 46, 22, 8));
}

void person(Pen& g)
{
    g.fill();
    g.p.drawEllipse(QPointF(50, 32), 16, 16);
    QPainterPath body;
    body.moveTo(18, 86);
    // Both control points lie at y = 56, but the curve only rises to (86 + 3 * 56 + 3 * 56 + 86) /
    // 8 = 63.5, which keeps the shoulders clear of the head ending at 48.
    body.cubicTo(18, 56, 82, 56, 82, 86);
    body.closeSubpath();
    g.p.drawPath(body);
}

void gear(Pen& g)
{
    g.fill();
    QPainterPath path;
    const int teeth = 8;
    // Walks the circle in 16 sectors of 22.5 degrees, alternating between radius 40 for a tooth
    // and 30 for a gap. Each sector adds its start and end point at one radius; as the next sector
    // starts at the same angle with the other radius, the joining line forms the flank of the
    // tooth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = i * M_PI / teeth;
        const qreal r = (i % 2 == 0) ? 40 : 30;
        const qreal a2 = a + M_PI / teeth;
        const QPointF p1(50 + r * std::cos(a), 50 + r * std::sin(a));
        const QPointF p2(50 + r * std::cos(a2), 50 + r * std::sin(a2));
        i == 0 ? path.moveTo(p1) : path.lineTo(p1);
        path.lineTo(p2);
    }
    path.closeSubpath();
    // The hub belongs to the same path, so points inside it are enclosed twice and the odd-even
    // rule leaves them unpainted. Drawn as a separate ellipse it would be filled over.
    path.addEllipse(QPointF(50, 50), 13, 13);
    path.setFillRule(Qt::OddEvenFill);
    g.p.drawPath(path);
}

void sliders(Pen& g)
{
    g.stroke(7);
    for (int i = 0; i < 3; ++i)
        g.p.drawLine(QPointF(18, 25 + i * 25), QPointF(82, 25 + i * 25));
    g.fill();
    // The knob centres repeat the line heights 25, 50 and 75 from the loop above; change both
    // together.
    g.p.drawEllipse(QPointF(35, 25), 9, 9);
    g.p.drawEllipse(QPointF(65, 50), 9, 9);
    g.p.drawEllipse(QPointF(45, 75), 9, 9);
}

void folder(Pen& g)
{
    g.fill();
    QPainterPath path;
    path.moveTo(10, 28);
    path.lineTo(38, 28);
    path.lineTo(46, 36);
    path.lineTo(90, 36);
    path.lineTo(90, 80);
    path.lineTo(10, 80);
    path.closeSubpath();
    g.p.drawPath(path);
}

void trash(Pen& g)
{
    g.stroke(8);
    g.p.drawLine(QPointF(20, 26), QPointF(80, 26));
    g.p.drawLine(QPointF(40, 18), QPointF(60, 18));
    QPainterPath can;
    // The outline stays open at the top, where the lid line at y = 26 sits just above it.
    can.moveTo(27, 32);
    can.lineTo(32, 84);
    can.lineTo(68, 84);
    can.lineTo(73, 32);
    g.p.drawPath(can);
    g.p.drawLine(QPointF(43, 42), QPointF(44, 74));
    g.p.drawLine(QPointF(57, 42), QPointF(56, 74));
}

void bell(Pen& g)
{
    g.fill();
    QPainterPath path;
    path.moveTo(20, 72);
    // The two curves mirror each other about x = 50, for example 26 against 74 and 30 against 70.
    // Keep the pairs symmetric when reshaping the bell.
    path.cubicTo(30, 62, 26, 22, 50, 20);
    path.cubicTo(74, 22, 70, 62, 80, 72);
    path.closeSubpath();
    g.p.drawPath(path);
    g.p.drawEllipse(QPointF(50, 80), 8, 8);
}

void pin(Pen& g)
{
    g.fill();
    QPainterPath path;
    path.moveTo(50, 90);
    path.cubicTo(20, 55, 22, 14, 50, 14);
    path.cubicTo(78, 14, 80, 55, 50, 90);
    // As in gear(), the inner circle shares the path so that the odd-even rule cuts it out as a
    // hole.
    path.addEllipse(QPointF(50, 40), 11, 11);
    path.setFillRule(Qt::OddEvenFill);
    g.p.drawPath(path);
}

void mapSheet(Pen& g)
{
    g.stroke(7);
    QPolygonF fold({QPointF(12, 24), QPointF(37, 14), QPointF(63, 24), QPointF(88, 14),
                    QPointF(88, 76), QPointF(63, 86), QPointF(37, 76), QPointF(12, 86)});
    g.p.drawPolygon(fold);
    // The creases join corners of the polygon above, (37, 14) to (37, 76) and (63, 24) to (63,
    // 86), so they have to move with those points.
    g.p.drawLine(QPointF(37, 14), QPointF(37, 76));
    g.p.drawLine(QPointF(63, 24), QPointF(63, 86));
}

void region(Pen& g)
{
    // Builds its own pen because stroke() only offers solid lines. Flat caps matter here: round
    // ones would lengthen every dash by half the width at both ends and narrow the gaps.
    QPen pen(g.c, 7, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    g.p.setPen(pen);
    g.p.setBrush(Qt::NoBrush);
    g.p.drawRect(QRectF(14, 14, 72, 72));
}

void document(Pen& g)
{
    g.stroke(7);
    g.p.drawRoundedRect(QRectF(22, 12, 56, 76), 5, 5);
    for (int i = 0; i < 4; ++i)
        g.p.drawLine(QPointF(34, 30 + i * 14), QPointF(66, 30 + i * 14));
}

void clock(Pen& g)
{
    g.stroke(8);
    g.p.drawEllipse(QPointF(50, 50), 36, 36);
    g.p.drawPolyline(QPolygonF({QPointF(50, 28), QPointF(50, 50), QPointF(66, 60)}));
}

void info(Pen& g)
{
    g.stroke(8);
    g.p.drawEllipse(QPointF(50, 50), 38, 38);
    g.fill();
    g.p.drawEllipse(QPointF(50, 30), 6, 6);
    g.p.drawRoundedRect(QRectF(44, 42, 12, 32), 3, 3);
}

void eye(Pen& g, bool crossed)
{
    g.stroke(7);
    QPainterPath path;
    path.moveTo(10, 50);
    // A quadratic curve only gets halfway to its control point, so controls at y = 10 and y = 90
    // put the lids at y = 30 and y = 70.
    path.quadTo(50, 10, 90, 50);
    path.quadTo(50, 90, 10, 50);
    g.p.drawPath(path);
    g.fill();
    g.p.drawEllipse(QPointF(50, 50), 12, 12);
    if (crossed) {
        g.stroke(8);
        g.p.drawLine(QPointF(20, 80), QPointF(80, 20));
    }
}

void menu(Pen& g)
{
    g.stroke(10);
    for (int i = 0; i < 3; ++i)
        g.p.drawLine(QPointF(20, 28 + i * 22), QPointF(80, 28 + i * 22));
}

void network(Pen& g)
{
    g.stroke(7);
    g.p.drawEllipse(QPointF(50, 50), 36, 36);
    g.p.drawEllipse(QRectF(34, 14, 32, 72));
    g.p.drawLine(QPointF(14, 50), QPointF(86, 50));
}

void ptz(Pen& g)
{
    g.stroke(7);
    g.p.drawEllipse(QPointF(50, 50), 12, 12);
    g.fill();
    // Draws one arrowhead per quarter turn. side is dir turned by 90 degrees and 10 long, so it
    // spreads the base evenly around the axis. For i = 0 the corners are (92, 50), (76, 60) and
    // (76, 40).
    for (int i = 0; i < 4; ++i) {
        const qreal a = i * M_PI / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF tip = QPointF(50, 50) + dir * 42;
        const QPointF side(-dir.y() * 10, dir.x() * 10);
        const QPointF base = QPointF(50, 50) + dir * 26;
        g.p.drawPolygon(QPolygonF({tip, base + side, base - side}));
    }
}

void power(Pen& g)
{
    g.stroke(9);
    g.p.drawArc(QRectF(18, 20, 64, 64), 120 * 16, -240 * 16);
    g.p.drawLine(QPointF(50, 14), QPointF(50, 50));
}

void save(Pen& g)
{
    g.stroke(7);
    g.p.drawRoundedRect(QRectF(16, 16, 68, 68), 6, 6);
    g.fill();
    g.p.drawRect(QRectF(30, 16, 40, 22));
    g.p.drawRect(QRectF(28, 56, 44, 28));
}

void importInto(Pen& g)
{
    g.stroke(8);
    g.p.drawPolyline(QPolygonF({QPointF(16, 56), QPointF(16, 84), QPointF(84, 84), QPointF(84, 56)}));
    g.p.drawLine(QPointF(50, 14), QPointF(50, 62));
    g.p.drawPolyline(QPolygonF({QPointF(34, 46), QPointF(50, 62), QPointF(66, 46)}));
}

void film(Pen& g)
{
    // A neutral picture for record files without a thumbnail.
    g.p.fillRect(QRectF(0, 0, 100, 100), QColor(45, 45, 45));
    g.fill();
    g.p.drawRoundedRect(QRectF(20, 30, 60, 40), 4, 4);
    // Paints the perforations in the ground colour so that they look punched through; the image
    // stays opaque there.
    g.p.setBrush(QColor(45, 45, 45));
    for (int i = 0; i < 5; ++i) {
        g.p.drawRect(QRectF(24 + i * 11, 33, 6, 5));
        g.p.drawRect(QRectF(24 + i * 11, 62, 6, 5));
    }
    triangle(g, 0, 10);
}

void letters(Pen& g, const QString& text)
{
    // Stroke letters so the generator needs no fonts.
    g.stroke(8);
    // Two letters, each 28 wide and advancing by 44, cover 14 to 42 and 58 to 86, which centres
    // the pair on the grid.
    qreal x = text.size() == 2 ? 14 : 30;
    for (QChar ch : text) {
        const qreal l = x, r = x + 28, t = 28, b = 72, m = 50;
        // Only H, D and S have strokes. Another character draws nothing but still takes up its
        // place, so a new label needs its letters added here.
        switch (ch.toLatin1()) {
        case 'H':
            g.p.drawLine(QPointF(l, t), QPointF(l, b));
            g.p.drawLine(QPointF(r, t), QPointF(r, b));
            g.p.drawLine(QPointF(l, m), QPointF(r, m));
            break;
        case 'D': {
            QPainterPath p;
            p.moveTo(l, t);
            p.lineTo(l, b);
            p.lineTo(l + 10, b);
            // The controls lie 6 units past r so that the bowl itself just touches r: for l = 14
            // and r = 42 its widest point is (24 + 3 * 48 + 3 * 48 + 24) / 8 = 42.
            p.cubicTo(r + 6, b, r + 6, t, l + 10, t);
            p.closeSubpath();
            g.p.drawPath(p);
            break;
        }
        case 'S': {
            QPainterPath p;
            p.moveTo(r, t + 4);
            p.cubicTo(r - 8, t - 4, l - 4, t, l + 2, m - 6);
            p.cubicTo(l + 6, m + 2, r + 4, m, r, b - 8);
            p.cubicTo(r - 6, b + 4, l, b, l - 2, b - 6);
            g.p.drawPath(p);
            break;
        }
        }
        x += 44;
    }
    g.stroke(5);
    g.p.drawRoundedRect(QRectF(4, 16, 92, 68), 10, 10);
}

// State 1 adds a tick and state 2 a solid square; any other value leaves the empty box.
void checkbox(Pen& g, int state)
{
    g.stroke(8);
    g.p.drawRoundedRect(QRectF(14, 14, 72, 72), 8, 8);
    if (state == 1) {
        g.stroke(11);
        g.p.drawPolyline(QPolygonF({QPointF(28, 50), QPointF(44, 66), QPointF(72, 34)}));
    } else if (state == 2) {
        g.fill();
        g.p.drawRect(QRectF(32, 32, 36, 36));
    }
}

void swatch(Pen& g)
{
    // Sets pen and brush directly because stroke() and fill() each switch the other one off. The
    // border has a fixed grey, so the outline does not depend on the colour shown.
    g.p.setPen(QPen(QColor(90, 90, 90), 4));
    g.p.setBrush(g.c);
    g.p.drawRoundedRect(QRectF(12, 12, 76, 76), 8, 8);
}

void overlayBadge(Pen& g, const std::function<void(Pen&)>& draw)
{
    // A small sign in the lower right corner of another glyph.
    g.p.save();
    // Together with the scale this maps the 0 to 100 grid onto 52 to 100, strokes included: a
    // cross from 25 to 75 lands on 64 to 88 with a stroke of 4.8.
    g.p.translate(52, 52);
    g.p.scale(0.48, 0.48);
    draw(g);
    // Brings back transform, pen and brush, but not g.c. A badge that sets its own colour leaves
    // it in the Pen, so draw badges last or set the colour again afterwards.
    g.p.restore();
}

// Full-picture glyphs: drawn over the whole image rather than the grid.
void splash(QPainter& p, const QSize& size, const QColor& c)
{
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(70, 74, 90));
    bg.setColorAt(1, QColor(28, 30, 38));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    p.save();
    // The camera's grid takes 60 % of the image height. At 480 x 300, s is 1.8 and the grid starts
    // at (150, 36), centred horizontally.
    const qreal s = size.height() / 100.0 * 0.6;
    p.translate(size.width() / 2.0 - 50 * s, size.height() * 0.12);
    p.scale(s, s);
    Pen g{p, c};
    camera(g);
    p.restore();
}

// The contact sheet: an envelope and a handset on a dark ground, the
// accent colour telling the language sheets apart.
void contactSheet(QPainter& p, const QSize& size, const QColor& c)
{
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, QColor(52, 56, 70));
    bg.setColorAt(1, QColor(24, 26, 33));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    // One unit is a hundredth of the height. Sizes and stroke widths use it, while horizontal
    // positions follow the width, so the drawing spreads out on wide sheets without distortion. At
    // 400 x 200 the envelope starts at (48, 60) and measures 92 x 64.
    const qreal s = size.height() / 100.0;
    p.setPen(QPen(c, 2.5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF envelope(size.width() * 0.12, 30 * s, 46 * s, 32 * s);
    p.drawRoundedRect(envelope, 2 * s, 2 * s);
    p.drawPolyline(QPolygonF{envelope.topLeft(), QPointF(envelope.center().x(), envelope.top() + 18 * s),
                             envelope.topRight()});
    QPainterPath handset;
    const qreal x = size.width() * 0.62;
    handset.moveTo(x, 34 * s);
    handset.cubicTo(x - 6 * s, 46 * s, x + 8 * s, 66 * s, x + 22 * s, 66 * s);
    p.setPen(QPen(c, 7 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handset);
    p.setPen(QPen(c.darker(140), 1.5 * s));
    // Three rules at 76, 82 and 88 % of the height, each ending 12 % of the width earlier than the
    // one before.
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(size.width() * 0.12, (76 + 6 * line) * s),
                   QPointF(size.width() * (0.88 - 0.12 * line), (76 + 6 * line) * s));
}

using Glyph = std::function<void(Pen&)>;

// Maps the glyph names of the catalogue to their drawing functions. The table is built on the
// first call and shared by later ones. "splash", "contact" and names starting with "cells:" are
// handled by drawIcon() before it looks here, so an entry under such a name would never be
// reached.
const std::map<QString, Glyph>& glyphs()
{
    // The drawArc angles in the entries are sixteenths of a degree, counted from three o'clock:
    // from -60 * 16 with a span of 120 * 16 gives a wave bulging to the right of the speaker.
    static const std::map<QString, Glyph> table = {
        {"cross", [](Pen& g) { cross(g); }},
        {"plus", [](Pen& g) { plus(g); }},
        {"minus", [](Pen& g) { g.stroke(10); g.p.drawLine(QPointF(22, 50), QPointF(78, 50)); }},
        {"play", [](Pen& g) { triangle(g, 0); }},
        {"stop", [](Pen& g) { g.fill(); g.p.drawRoundedRect(QRectF(24, 24, 52, 52), 5, 5); }},
        {"pause", [](Pen& g) { g.fill(); g.p.drawRect(QRectF(26, 22, 16, 56)); g.p.drawRect(QRectF(58, 22, 16, 56)); }},
        {"record", [](Pen& g) { g.fill(); g.p.drawEllipse(QPointF(50, 50), 28, 28); }},
        {"arrow-left", [](Pen& g) { triangle(g, 180); }},
        {"arrow-right", [](Pen& g) { triangle(g, 0); }},
        {"arrow-up", [](Pen& g) { triangle(g, 270); }},
        {"arrow-down", [](Pen& g) { triangle(g, 90); }},
        {"arrow-up-left", [](Pen& g) { triangle(g, 225); }},
        {"arrow-up-right", [](Pen& g) { triangle(g, 315); }},
        {"arrow-down-left", [](Pen& g) { triangle(g, 135); }},
        {"arrow-down-right", [](Pen& g) { triangle(g, 45); }},
        {"sun", [](Pen& g) { sun(g, false); }},
        {"sun-off", [](Pen& g) { sun(g, true); }},
        {"chevron-left", [](Pen& g) { chevron(g, -1, 0); }},
        {"chevron-right", [](Pen& g) { chevron(g, 1, 0); }},
        {"chevron-up", [](Pen& g) { chevron(g, 0, -1); }},
        {"chevron-down", [](Pen& g) { chevron(g, 0, 1); }},
        {"pencil", [](Pen& g) { pencil(g); }},
        {"search", [](Pen& g) { magnifier(g); }},
        {"zoom-in", [](Pen& g) { magnifier(g); plus(g, 43, 43, 11); }},
        {"zoom-out", [](Pen& g) { magnifier(g); g.stroke(9); g.p.drawLine(QPointF(32, 43), QPointF(54, 43)); }},
        {"speaker-on", [](Pen& g) { speaker(g); g.stroke(7); g.p.drawArc(QRectF(44, 32, 24, 36), -60 * 16, 120 * 16); g.p.drawArc(QRectF(44, 18, 40, 64), -60 * 16, 120 * 16); }},
        {"speaker-off", [](Pen& g) { speaker(g); g.stroke(8); g.p.drawLine(QPointF(62, 38), QPointF(86, 62)); g.p.drawLine(QPointF(86, 38), QPointF(62, 62)); }},
        {"camera", [](Pen& g) { camera(g); }},
        {"camera-play", [](Pen& g) { camera(g); overlayBadge(g, [](Pen& h) { h.c = QColor(90, 200, 90); triangle(h, 0); }); }},
        {"snapshot", [](Pen& g) { snapshot(g); }},
        {"monitor", [](Pen& g) { monitor(g); }},
        {"grid", [](Pen& g) { grid4(g); }},
        {"device", [](Pen& g) { device(g); }},
        {"person", [](Pen& g) { person(g); }},
        {"gear", [](Pen& g) { gear(g); }},
        {"sliders", [](Pen& g) { sliders(g); }},
        {"folder", [](Pen& g) { folder(g); }},
        {"folder-plus", [](Pen& g) { folder(g); overlayBadge(g, [](Pen& h) { h.c = QColor(90, 200, 90); plus(h); }); }},
        {"trash", [](Pen& g) { trash(g); }},
        {"bell", [](Pen& g) { bell(g); }},
        {"horn", [](Pen& g) { speaker(g); g.stroke(7); g.p.drawArc(QRectF(44, 32, 24, 36), -60 * 16, 120 * 16); }},
        {"pin", [](Pen& g) { pin(g); }},
        {"pin-cross", [](Pen& g) { pin(g); overlayBadge(g, [](Pen& h) { h.c = QColor(220, 80, 70); cross(h); }); }},
        {"pin-pencil", [](Pen& g) { pin(g); overlayBadge(g, [](Pen& h) { pencil(h); }); }},
        {"map", [](Pen& g) { mapSheet(g); }},
        {"region", [](Pen& g) { region(g); }},
        {"region-cross", [](Pen& g) { region(g); overlayBadge(g, [](Pen& h) { h.c = QColor(220, 80, 70); cross(h); }); }},
        {"region-pencil", [](Pen& g) { region(g); overlayBadge(g, [](Pen& h) { pencil(h); }); }},
        {"document", [](Pen& g) { document(g); }},
        {"clock", [](Pen& g) { clock(g); }},
        {"info", [](Pen& g) { info(g); }},
        {"eye", [](Pen& g) { eye(g, false); }},
        {"eye-off", [](Pen& g) { eye(g, true); }},
        {"menu", [](Pen& g) { menu(g); }},
        {"network", [](Pen& g) { network(g); }},
        {"ptz", [](Pen& g) { ptz(g); }},
        {"power", [](Pen& g) { power(g); }},
        {"save", [](Pen& g) { save(g); }},
        {"import", [](Pen& g) { importInto(g); }},
        {"film", [](Pen& g) { film(g); }},
        {"hd", [](Pen& g) { letters(g, "HD"); }},
        {"sd", [](Pen& g) { letters(g, "SD"); }},
        {"checkbox-0", [](Pen& g) { checkbox(g, 0); }},
        {"checkbox-1", [](Pen& g) { checkbox(g, 1); }},
        {"checkbox-2", [](Pen& g) { checkbox(g, 2); }},
        {"swatch", [](Pen& g) { swatch(g); }},
    };
    return table;
}

// "cells:N[:row,col,size;...]": an N x N grid of cells, each listed block
// merged into one cell, so a layout's picture shows its own cells.
bool cellGrid(Pen& g, const QString& form)
{
    const QStringList parts = form.split(':');
    // A missing or non-numeric count turns into 0 and is refused by the range check below.
    const int n = parts.value(1).toInt();
    if (n < 1 || n > 16)
        return false;
    // Holds one entry per cell, row by row: 1 for a single cell, the side length for the top left
    // cell of a block, 0 for a cell covered by a block. "cells:3:0,0,2" gives 2 0 1, 0 0 1, 1 1 1
    // and so draws six rectangles.
    std::vector<int> value(size_t(n * n), 1);
    if (parts.size() > 2) {
        for (const QString& block : parts.at(2).split(';', Qt::SkipEmptyParts)) {
            const QStringList rcs = block.split(',');
            const int r = rcs.value(0).toInt();
            const int c = rcs.value(1).toInt();
            const int s = rcs.value(2).toInt();
            // Blocks must lie wholly inside the grid, which keeps the writes below within the
            // vector. Nothing has been painted yet when a bad block is refused.
            if (rcs.size() != 3 || s < 2 || r < 0 || c < 0 || r + s > n || c + s > n)
                return false;
            for (int i = 0; i < s; ++i)
                for (int j = 0; j < s; ++j)
                    value[size_t((r + i) * n + c + j)] = 0;
            // Has to follow the loops, since they also zero the block's own top left cell.
            value[size_t(r * n + c)] = s;
        }
    }
    const qreal frame = 84;
    const qreal step = frame / n;
    // Dense grids need the thinner gap: at n = 16 a step is 5.25, so a gap of 4 would leave cells
    // of only 1.25, while 1.5 leaves 3.75.
    const qreal gap = n > 6 ? 1.5 : 4;
    g.fill();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int s = value[size_t(r * n + c)];
            if (s == 0)
                continue;
            // A block spans s steps less one gap, so it swallows the gaps between its cells. In
            // the 3 x 3 example the step is 28: the block starts at (10, 10) with side 52, and the
            // cell to its right starts at x = 66 with side 24.
            g.p.drawRect(QRectF(8 + c * step + gap / 2, 8 + r * step + gap / 2, s * step - gap, s * step - gap));
        }
    }
    return true;
}

// Paints one glyph into a fresh transparent image and writes it to path. Returns false for an
// unknown glyph, a bad cell grid or a failed save; in the first two cases no file is written.
bool drawIcon(const QString& path, const QString& glyph, const QColor& colour, const QSize& size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    img.fill(Qt::transparent);
    // Declared after img so that it is destroyed first, which also covers the early returns below.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (glyph == "splash") {
        splash(p, size, colour);
    } else if (glyph == "contact") {
        contactSheet(p, size, colour);
    } else if (glyph.startsWith(QLatin1String("cells:"))) {
        const qreal side = qMin(size.width(), size.height());
        // Fits the square grid into the shorter side and centres it. For 64 x 32 the side is 32,
        // the origin moves to (16, 0) and a grid unit is 0.32 pixels.
        p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        p.scale(side / 100.0, side / 100.0);
        Pen g{p, colour};
        if (!cellGrid(g, glyph)) {
            std::fprintf(stderr, "icongen: bad cell grid '%s' for %s\n", qPrintable(glyph), qPrintable(path));
            return false;
        }
    } else {
        const auto it = glyphs().find(glyph);
        if (it == glyphs().end()) {
            std::fprintf(stderr, "icongen: unknown glyph '%s' for %s\n", qPrintable(glyph), qPrintable(path));
            return false;
        }
        const qreal side = qMin(size.width(), size.height());
        p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        p.scale(side / 100.0, side / 100.0);
        Pen g{p, colour};
        it->second(g);
    }
    // Painting has to be finished before the image is saved.
    p.end();
    // Creates missing folders; if that does not succeed, the save below fails and reports it
    // through the return value.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is named explicitly, so the output is PNG whatever suffix the path has.
    return img.save(path, "PNG");
}

} // namespace

// Runs either for a single picture or for a whole catalogue. The exit code is 0 when everything
// was drawn, 1 when something failed and 2 for a wrong number of arguments.
int main(int argc, char** argv)
{
    // One picture: icongen --one <glyph> <colour> <WxH> <file>
    if (argc == 6 && QLatin1String(argv[1]) == QLatin1String("--one")) {
        const QStringList wh = QString::fromLatin1(argv[4]).split('x');
        return drawIcon(QString::fromLocal8Bit(argv[5]), QString::fromLatin1(argv[2]),
                        QColor(QString::fromLatin1(argv[3])),
                        QSize(wh.value(0).toInt(), wh.value(1).toInt()))
            ? 0
            : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen <catalogue.tsv> <output dir>\n"
                             "       icongen --one <glyph> <colour> <WxH> <file>\n");
        return 2;
    }
    QFile catalogue(QString::fromLocal8Bit(argv[1]));
    if (!catalogue.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTextStream in(&catalogue);
    int failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A "#" marks a comment only as the very first character of the line.
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        // Empty fields are kept so that positions hold: "a", "gear", an empty field and "64x64"
        // give the default colour with a size of 64 x 64.
        const QStringList f = line.split('\t');
        if (f.size() < 2) {
            std::fprintf(stderr, "icongen: bad line '%s'\n", qPrintable(line));
            // Bad lines are counted and skipped, so one run reports the problems of the whole
            // catalogue.
            ++failures;
            continue;
        }
        const QString& name = f.at(0);
        const QColor colour = f.size() > 2 && !f.at(2).isEmpty() ? QColor(f.at(2)) : kDefault;
        QSize size(32, 32);
        if (f.size() > 3 && !f.at(3).isEmpty()) {
            const QStringList wh = f.at(3).split('x');
            // A missing or unreadable number becomes 0, which the isEmpty() check below turns into
            // a failure.
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        }
        // Only names without "/" get the ".png" suffix; a name with a path must bring its own.
        const QString path = name.contains('/') ? out + "/" + name : out + "/res/gray1/" + name + ".png";
        // The checks come first and short-circuit, so drawIcon() is not called with an invalid
        // colour or an empty size.
        if (!colour.isValid() || size.isEmpty() || !drawIcon(path, f.at(1), colour, size))
            ++failures;
    }
    // A single failure makes the exit code 1, though the icons drawn so far stay on disk.
    return failures == 0 ? 0 : 1;
}
