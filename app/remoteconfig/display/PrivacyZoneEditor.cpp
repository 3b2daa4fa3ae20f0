/*
 * Keeps one channel's privacy zones in preview pixels and converts them from and to the record's
 * grid. load fills the list from the zone blocks, press, move and release add a drawn zone or
 * toggle a selection, and store writes the list back from block 0. The area must be set before
 * load, since the pixel rectangles are computed from it and not updated later. Zones that came
 * from the device are stored from their kept grid values, drawn ones from their pixels.
 */
#include "PrivacyZoneEditor.h"

#include "PrivacyCoverRecord.h"

#include <ParamRecords.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

PrivacyZoneEditor::GridZone PrivacyZoneEditor::toGrid(const QRectF& zone, QSize view)
{
    // An empty view would divide by zero below, so it yields an all-zero zone.
    if (view.isEmpty())
        return {};
    // For a 550 x 400 view the factors are 1.28 and 1.44, so x = 101 becomes 129.28 and is cut to
    // 129.
    const double sx = double(GridWidth) / view.width(), sy = double(GridHeight) / view.height();
    return {qint32(std::trunc(zone.x() * sx)), qint32(std::trunc(zone.y() * sy)), qint32(std::trunc(zone.width() * sx)),
            qint32(std::trunc(zone.height() * sy))};
}

QRectF PrivacyZoneEditor::toView(const GridZone& grid, QSize view)
{
    const float sx = float(view.width()) / GridWidth, sy = float(view.height()) / GridHeight;
    return QRectF(double(float(grid.left) * sx), double(float(grid.top) * sy), double(float(grid.width) * sx),
                  double(float(grid.height) * sy));
}

void PrivacyZoneEditor::load(const QByteArray& record)
{
    // The cast is only there to build the FieldBytes; loading reads through it and writes nothing.
    load(FieldBytes(const_cast<QByteArray*>(&record), PrivacyCoverRecord::Zones.span(), int(record.size())));
}

void PrivacyZoneEditor::load(const FieldBytes& zones)
{
    using namespace PrivacyCoverRecord;
    m_zones.clear();
    m_changed = false;
    const double w = m_area.width(), h = m_area.height();
    for (int i = 0; i < Blocks; ++i) {
        const RecordField block = Zones[i];
        // Blocks after the first disabled or incomplete one are not read, even if they are
        // enabled.
        if (zones.bytes(block).size() < block.width || zones.value(block.part(ZoneBlock::Enabled)) == 0)
            break;
        Zone z;
        z.selected = true;
        z.fromDevice = true;
        const GridRectFields& rect = ZoneBlock::Rect;
        z.grid = {qint32(zones.value(block.part(rect.left))), qint32(zones.value(block.part(rect.top))),
                  qint32(zones.value(block.part(rect.width))), qint32(zones.value(block.part(rect.height)))};
        // Within the preview a zone shows as the device has it (a flat one
        // too); one that reaches past it shows its part on it.
        const QRectF shown = toView(z.grid, m_area).normalized();
        z.outside = shown.right() < 0 || shown.bottom() < 0 || shown.left() > w || shown.top() > h;
        // With a 550-wide preview, a grid zone at left 600 and width 200 spans 468.75 to 625 in
        // pixels and is shown from 468.75 to 550. Only the shown rectangle is cut; z.grid keeps
        // the full values.
        if (shown.left() >= 0 && shown.top() >= 0 && shown.right() <= w && shown.bottom() <= h)
            z.rect = shown;
        else if (!z.outside)
            z.rect = QRectF(QPointF(std::clamp(shown.left(), 0.0, w), std::clamp(shown.top(), 0.0, h)),
                            QPointF(std::clamp(shown.right(), 0.0, w), std::clamp(shown.bottom(), 0.0, h)));
        m_zones.append(z);
    }
}

void PrivacyZoneEditor::store(QByteArray& record, bool switchOn) const
{
    FieldBytes zones(&record, PrivacyCoverRecord::Zones.span(), int(record.size()));
    store(zones, switchOn);
}

void PrivacyZoneEditor::store(FieldBytes& zones, bool switchOn) const
{
    using namespace PrivacyCoverRecord;
    for (int i = 0; i < Blocks; ++i) {
        const RecordField block = Zones[i];
        if (zones.bytes(block).size() < block.width)
            break;
        zones.setValue(block.part(ZoneBlock::Size), quint32(block.width));
        if (i >= m_zones.size()) {
            zones.setValue(block.part(ZoneBlock::Enabled), 0);
            continue;
        }
        const Zone& z = m_zones[i];
        const GridZone g = z.fromDevice ? z.grid : toGrid(z.rect, m_area);
        // The rectangle is written even with the switch off, but loading such a record gives no
        // zones, because its first block is disabled.
        zones.setValue(block.part(ZoneBlock::Enabled), switchOn ? 1 : 0);
        const GridRectFields& rect = ZoneBlock::Rect;
        zones.setValue(block.part(rect.left), quint32(g.left));
        zones.setValue(block.part(rect.top), quint32(g.top));
        zones.setValue(block.part(rect.width), quint32(g.width));
        zones.setValue(block.part(rect.height), quint32(g.height));
    }
}

bool PrivacyZoneEditor::press(QPoint at)
{
    // Where zones overlap, the first in the list takes the press.
    for (Zone& z : m_zones) {
        if (z.outside)
            continue;
        // Edges included.
        if (at.x() >= z.rect.left() && at.x() <= z.rect.right() && at.y() >= z.rect.top() && at.y() <= z.rect.bottom()) {
            z.selected = !z.selected;
            return true;
        }
    }
    // Arming a drag is not yet an edit, so this path answers false. Loading may have brought more
    // zones than the limit; then no new one can be drawn until enough are cleared.
    if (m_zones.size() < m_limit) {
        m_armed = true;
        m_from = m_to = at;
    } else {
        m_armed = false;
    }
    return false;
}

bool PrivacyZoneEditor::move(QPoint at)
{
    if (!m_armed)
        return false;
    // Either axis can start the drag: an offset of (3, 3) does not, (4, 0) does. Coming back
    // within this distance later leaves the last corner in place.
    if (std::abs(at.x() - m_from.x()) <= DragStart && std::abs(at.y() - m_from.y()) <= DragStart)
        return false;
    m_moved = true;
    m_to = QPoint(std::clamp(at.x(), 0, m_area.width()), std::clamp(at.y(), 0, m_area.height()));
    return true;
}

void PrivacyZoneEditor::release()
{
    if (!m_armed || !m_moved)
        return;
    m_armed = false;
    m_moved = false;
    const QRectF rect(std::min(m_from.x(), m_to.x()), std::min(m_from.y(), m_to.y()), std::abs(m_to.x() - m_from.x()),
                      std::abs(m_to.y() - m_from.y()));
    // The new zone starts unselected and not from the device, so store converts its pixels to the
    // grid.
    Zone drawn;
    drawn.rect = rect;
    m_zones.append(drawn);
    m_changed = true;
}

int PrivacyZoneEditor::clearSelected()
{
    const int before = m_zones.size();
    // Removal closes the gaps and keeps the order, so the zones in use stay in front when stored.
    m_zones.erase(std::remove_if(m_zones.begin(), m_zones.end(), [](const Zone& z) { return z.selected; }),
                  m_zones.end());
    const int removed = before - m_zones.size();
    if (removed > 0)
        m_changed = true;
    return removed;
}
