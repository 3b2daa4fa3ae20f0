#include "PrivacyZoneEditor.h"

#include <ParamRecords.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kPrivacyZoneFirstBlock = 12;
constexpr int kPrivacyZoneBlockSize = 24;
} // namespace

QRect PrivacyZoneEditor::toGrid(const QRectF& zone, QSize view)
{
    if (view.isEmpty())
        return {};
    const double sx = double(GridWidth) / view.width(), sy = double(GridHeight) / view.height();
    return QRect(int(std::trunc(zone.x() * sx)), int(std::trunc(zone.y() * sy)), int(std::trunc(zone.width() * sx)),
                 int(std::trunc(zone.height() * sy)));
}

QRectF PrivacyZoneEditor::toView(const QRect& grid, QSize view)
{
    const float sx = float(view.width()) / GridWidth, sy = float(view.height()) / GridHeight;
    return QRectF(double(float(grid.x()) * sx), double(float(grid.y()) * sy), double(float(grid.width()) * sx),
                  double(float(grid.height()) * sy));
}

void PrivacyZoneEditor::load(const QByteArray& record)
{
    m_zones.clear();
    m_changed = false;
    for (int i = 0; i < Blocks; ++i) {
        const int at = kPrivacyZoneFirstBlock + kPrivacyZoneBlockSize * i;
        if (at + kPrivacyZoneBlockSize > record.size() || RecordBytes::u32(record, at + 4) == 0)
            break;
        const QRect grid(qint32(RecordBytes::u32(record, at + 8)), qint32(RecordBytes::u32(record, at + 12)),
                         qint32(RecordBytes::u32(record, at + 16)), qint32(RecordBytes::u32(record, at + 20)));
        m_zones.append({toView(grid, m_area), true, true, grid});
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
        const QRect g = z.fromDevice ? z.grid : toGrid(z.rect, m_area);
        RecordBytes::write(record, at + 4, 4, switchOn ? 1 : 0);
        RecordBytes::write(record, at + 8, 4, quint32(g.x()));
        RecordBytes::write(record, at + 12, 4, quint32(g.y()));
        RecordBytes::write(record, at + 16, 4, quint32(g.width()));
        RecordBytes::write(record, at + 20, 4, quint32(g.height()));
    }
}

bool PrivacyZoneEditor::press(QPoint at)
{
    for (Zone& z : m_zones) {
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
    m_zones.append({rect, false, false, QRect()});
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
