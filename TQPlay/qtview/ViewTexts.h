// The on-screen texts of a view on the video surface, as the renderer's
// settings place them. A shown item is known by its place: new text at the
// same place leaves the shown text as it is, unless the item was removed and
// set again since (how a caller changes a shown text), so a pass does not
// read texts and fonts anew. GUI thread only.
#pragma once

#include "Video/BaseRender.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

class ViewTexts {
public:
    // From the settings, for a view H high.
    void update(const TQRenderSettings& settings, int H);
    bool any() const;
    // In the view's coordinates.
    void paint(QPainter& painter) const;

private:
    // A text as it is shown: kept while its item keeps its place.
    struct Shown {
        bool shown = false;
        int left = 0;
        int top = 0;
        uint32_t removals = 0; // the slot's removal count when it was read
        QRect box; // the view's Qt coordinates
        QString text;
        QFont font;
        QColor color;
    };

    Shown m_texts[TQ_OSD_SLOTS];
};
