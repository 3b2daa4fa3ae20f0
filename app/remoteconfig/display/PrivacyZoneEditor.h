// The zones of one channel's privacy record as the operator edits them on
// the preview: up to four rectangles, drawn by dragging outside the zones,
// selected by pressing inside one, cleared when selected. No widget: the page
// feeds it the mouse and draws what it holds, and tables test it alone.
//
// The zones are the blocks of a PrivacyCoverRecord, their rectangles on the
// 704 x 576 grid. Zones in use come first: a reader stops at the first
// disabled block.
#pragma once

#include <FieldBytes.h>

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>

class PrivacyZoneEditor
{
public:
    static constexpr int Blocks = 4;
    static constexpr int GridWidth = 704;
    static constexpr int GridHeight = 576;
    // A drag starts once the pointer is this far from the press.
    static constexpr int DragStart = 3;

    // A zone on the grid as the record holds it: any i32 the device sent.
    struct GridZone
    {
        qint32 left = 0, top = 0, width = 0, height = 0;
        bool operator==(const GridZone& o) const
        {
            return left == o.left && top == o.top && width == o.width && height == o.height;
        }
    };

    struct Zone
    {
        QRectF rect;     // preview pixels, within the preview
        bool selected = false;
        // A zone as the device sent it keeps its grid values: converting it
        // to pixels and back would move it up-left at every Save, and a zone
        // reaching outside the grid would come back cut.
        bool fromDevice = false;
        GridZone grid;
        // No part of it lies on the preview: it is neither drawn nor taken
        // by the mouse.
        bool outside = false;
    };

    // The device's zone count (0: not reported) as the limit of zones a
    // channel holds: never more than the record's blocks.
    static int zoneLimit(int reported) { return reported > 0 && reported < Blocks ? reported : Blocks; }
    // Preview pixels to the grid (double precision, truncated) and back
    // (single precision; not clipped).
    static GridZone toGrid(const QRectF& zone, QSize view);
    static QRectF toView(const GridZone& grid, QSize view);

    void setArea(QSize area) { m_area = area; }
    void setLimit(int limit) { m_limit = limit; }

    // The zones of a record, each selected; nothing drawn since. A zone
    // reaching past the grid shows the part on the preview.
    void load(const QByteArray& record);
    // The same from the record's zone blocks (PrivacyCoverRecord::Zones), as
    // far as whole blocks came.
    void load(const FieldBytes& zones);
    // Writes the zone blocks: the zones in order, then disabled blocks
    // (their places kept); with the switch off every block is disabled.
    void store(QByteArray& record, bool switchOn) const;
    void store(FieldBytes& zones, bool switchOn) const;
    // Zones were drawn or cleared since the load.
    bool changed() const { return m_changed; }

    // The mouse on the preview, in preview pixels. press and move answer
    // whether the operator edited (the page marks itself edited).
    bool press(QPoint at);
    bool move(QPoint at);
    void release();
    // Removes the selected zones: how many went.
    int clearSelected();

    const QVector<Zone>& zones() const { return m_zones; }
    bool armed() const { return m_armed; }
    // The rubber band's two corners while drawing.
    QPoint bandFrom() const { return m_from; }
    QPoint bandTo() const { return m_to; }

private:
    QSize m_area{550, 400};
    int m_limit = Blocks;
    QVector<Zone> m_zones;
    bool m_changed = false;
    bool m_armed = false;
    bool m_moved = false;
    QPoint m_from;
    QPoint m_to;
};
