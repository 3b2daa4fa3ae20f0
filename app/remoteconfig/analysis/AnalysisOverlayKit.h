// The analysis pages' drawing primitives over a preview painter, in view
// pixels: a rule's line, a label's square, a filled disc, a rule number or
// side letter as a text item, and the colours the pages share.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class PreviewPainter;

namespace AnalysisOverlayKit {

inline const QColor Selected{255, 0, 0};
inline const QColor Unselected{255, 255, 0};
inline const QColor Direction{80, 241, 241};
inline const QColor Area{0, 0, 255};

// Rule lines are 3 pixels wide.
void line(PreviewPainter& painter, QPoint a, QPoint b, const QColor& colour);
// An outline through the rectangle's corners (x, y) .. (x + w, y + h).
void rect(PreviewPainter& painter, const QRect& r, const QColor& colour);
// A filled rectangle, half transparent.
void fillRect(PreviewPainter& painter, const QRect& r, const QColor& colour);
// A filled disc of diameter box.width() in the box.
void disc(PreviewPainter& painter, const QRect& box, const QColor& colour);
// The red mark of a selected rule's corner: a 12-pixel disc about it.
void cornerMark(PreviewPainter& painter, QPoint corner);
// A text item whose baseline starts at `at`, 12 pixels high.
void text(PreviewPainter& painter, int slot, const QString& text, QPoint at, const QColor& colour);

} // namespace AnalysisOverlayKit
