#include "PrivacyZoneEditor.h"

#include <ParamRecords.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kPrivacyZoneFirstBlock = 12;
constexpr int kPrivacyZoneBlockSize = 24;
} // namespace

PrivacyZoneEditor::GridZone PrivacyZoneEditor::toGrid(const QRectF& zone, QSize view)
{
    if (view.isEmpty())
        return {};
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
    m_zones.clear();
    m_changed = false;
    const double w = m_area.width(), h = m_area.height();
    for (int i = 0; i < Blocks; ++i) {
        const int at = kPrivacyZoneFirstBlock + kPrivacyZoneBlockSize * i;
        if (at + kPrivacyZoneBlockSize > record.size() || RecordBytes::u32(record, at + 4) == 0)
            break;
        Zone z;
        z.selected = true;
        z.fromDevice = true;
        z.grid = {qint32(RecordBytes::u32(record, at + 8)), qint32(RecordBytes::u32(record, at + 12)),
                  qint32(RecordBytes::u32(record, at + 16)), qint32(RecordBytes::u32(record, at + 20))};
        // Within the preview a zone shows as the device has it (a flat one
        // too); one that reaches past it shows its part on it.
        const QRectF shown = toView(z.grid, m_area).normalized();
        z.outside = shown.right() < 0 || shown.bottom() < 0 || shown.left() > w || shown.top() > h;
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
    for (int i = 0; i < Blocks; ++i) {
        const int at = kPrivacyZoneFirstBlock + kPrivacyZoneBlockSize * i;
        if (at + kPrivacyZoneBlockSize > record.size())
            break;
        RecordBytes::write(record, at, 4, kPrivacyZoneBlockSize);
        if (i >= m_zones.size()) {
            RecordBytes::write(record, at + 4, 4, 0);
            continue;
        }
        const Zone& z = m_zones[i];
        const GridZone g = z.fromDevice ? z.grid : toGrid(z.rect, m_area);
        RecordBytes::write(record, at + 4, 4, switchOn ? 1 : 0);
        RecordBytes::write(record, at + 8, 4, quint32(g.left));
        RecordBytes::write(record, at + 12, 4, quint32(g.top));
        RecordBytes::write(record, at + 16, 4, quint32(g.width));
        RecordBytes::write(record, at + 20, 4, quint32(g.height));
    }
}

bool PrivacyZoneEditor::press(QPoint at)
{
    for (Zone& z : m_zones) {
        if (z.outside)
            continue;
        // Edges included.
        if (at.x() >= z.rect.left() && at.x() <= z.rect.right() && at.y() >= z.rect.top() && at.y() <= z.rect.bottom()) {
            z.selected = !z.selected;
            return true;
        }
    }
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
    Zone drawn;
    drawn.rect = rect;
    m_zones.append(drawn);
    m_changed = true;
}

int PrivacyZoneEditor::clearSelected()
{
    const int before = m_zones.size();
    m_zones.erase(std::remove_if(m_zones.begin(), m_zones.end(), [](const Zone& z) { return z.selected; }),
                  m_zones.end());
    const int removed = before - m_zones.size();
    if (removed > 0)
        m_changed = true;
    return removed;
}
