/*
 * Turns the raw channel blocks of analysis reports into line, perimeter and region geometry and
 * keeps one record per channel, shared by the two kinds of report. Each setter decodes a block,
 * then updates, creates or deletes the channel's record through apply(), which walks the blocks
 * and holds the store's mutex for each update. A record is dropped once a report leaves it with
 * neither kind of geometry. Readers copy out under the same mutex, so a record cannot be deleted
 * while they use it.
 */
#include "TQDeviceAnalysis.h"

#include "TQInAnalysis.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

struct PeaGeometry
{
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
};

// Each rule bit set gives one entry: a perimeter if its perimeter bit is set too, otherwise a
// line. A block without rules gives empty lists, which the setter takes as nothing found.
PeaGeometry convert(const SolePEAAlarmRpt& block)
{
    PeaGeometry g;
    if (!block.hasRules)
        return g;
    for (int i = 0; i < 8; ++i) {
        const unsigned bit = 1u << i;
        if (!(block.ruleMask & bit))
            continue;
        if (block.perimeterMask & bit) {
            _PERIMETER_INFO_ p;
            std::memcpy(p.bytes, block.rules[i], sizeof p.bytes);
            g.perimeters.append(p);
            continue;
        }
        const int x1 = qFromLittleEndian<qint16>(block.rules[i] + 0);
        const int y1 = qFromLittleEndian<qint16>(block.rules[i] + 2);
        const int x2 = qFromLittleEndian<qint16>(block.rules[i] + 4);
        const int y2 = qFromLittleEndian<qint16>(block.rules[i] + 6);
        // The arrows stand perpendicular to the line at its midpoint, one
        // eighth of its length long; each value is truncated toward zero.
        const int mx = int((x1 + x2) * 0.5);
        const int my = int((y1 + y2) * 0.5);
        const int ax = int(x1 * 0.625 + x2 * 0.375);
        const int ay = int(y1 * 0.625 + y2 * 0.375);
        _LINE_INFO_ l;
        l.startX = qint16(x1);
        l.startY = qint16(y1);
        l.endX = qint16(x2);
        l.endY = qint16(y2);
        l.midX = qint16(mx);
        l.midY = qint16(my);
        // For a line from (0, 0) to (80, 0) the midpoint is (40, 0) and the point an eighth of the
        // length before it is (30, 0). Turning that offset gives the arrow ends (40, -10) and (40,
        // 10), the second only for a rule that works both ways.
        l.arrow1X = qint16(mx - ay + my);
        l.arrow1Y = qint16(ax - mx + my);
        if (block.bothWaysMask & bit) {
            l.arrow2X = qint16(ay + mx - my);
            l.arrow2Y = qint16(mx - ax + my);
        } else {
            l.arrow2X = -1;
            l.arrow2Y = -1;
        }
        g.lines.append(l);
    }
    return g;
}

QVector<_GOODSLOST_INFO_> convert(const SoleGoodsLostMsg& block)
{
    QVector<_GOODSLOST_INFO_> regions;
    if (!block.hasRules)
        return regions;
    for (int i = 0; i < 8; ++i) {
        if (!(block.ruleMask & (1u << i)))
            continue;
        for (int j = 0; j < 4; ++j) {
            if (!(block.regionMask[i] & (1u << j)))
                continue;
            _GOODSLOST_INFO_ r;
            for (int k = 0; k < 4; ++k)
                r.values[k] = qFromLittleEndian<quint16>(block.regions[i][j] + 2 * k);
            regions.append(r);
        }
    }
    return regions;
}

} // namespace

// Takes no lock: no thread may still be reading the store.
TQDeviceAnalysis::~TQDeviceAnalysis()
{
    qDeleteAll(m_records);
}

template <typename Block, typename Apply>
void TQDeviceAnalysis::apply(const Block* blocks, int blockCount, quint32 channelCount, Apply applyBlock)
{
    if (!blocks || blockCount <= 0)
        return;
    // Compared in 64 bits, so a channel count above the int range cannot turn negative: 4294967295
    // channels with 16 blocks gives 16.
    const int channels = int(std::min<quint64>(channelCount, quint64(blockCount)));
    for (int c = 0; c < channels; ++c) {
        // The report buffer has no alignment promise: copy the block out.
        Block block;
        std::memcpy(&block, reinterpret_cast<const char*>(blocks) + sizeof(Block) * size_t(c),
                    sizeof block);
        // Taken anew for each channel: readers get in between, and may see a report applied to
        // some channels only.
        QMutexLocker lock(&m_mutex);
        applyBlock(c, block);
    }
}

void TQDeviceAnalysis::SetPeaInfo(const SolePEAAlarmRpt* blocks, int blockCount, quint32 channelCount)
{
    apply(blocks, blockCount, channelCount, [this](int c, const SolePEAAlarmRpt& block) {
        const PeaGeometry g = convert(block);
        const bool found = !g.lines.isEmpty() || !g.perimeters.isEmpty();
        TQInAnalysis* r = m_records.value(c);
        // With nothing found but goods-lost geometry present, the record stays and is given empty
        // line and perimeter lists.
        if (r && (found || r->HasOSCInfo())) {
            r->SetPEAInfo(g.lines, g.perimeters);
        } else if (r) {
            m_records.remove(c);
            delete r;
        } else if (found) {
            r = new TQInAnalysis;
            r->SetPEAInfo(g.lines, g.perimeters);
            m_records.insert(c, r);
        }
    });
}

void TQDeviceAnalysis::SetOscInfo(const SoleGoodsLostMsg* blocks, int blockCount, quint32 channelCount)
{
    // The mirror of SetPeaInfo: here line or perimeter geometry is what keeps a record without
    // regions alive.
    apply(blocks, blockCount, channelCount, [this](int c, const SoleGoodsLostMsg& block) {
        const QVector<_GOODSLOST_INFO_> regions = convert(block);
        const bool found = !regions.isEmpty();
        TQInAnalysis* r = m_records.value(c);
        if (r && (found || r->HasPEAInfo())) {
            r->SetOSCInfo(regions);
        } else if (r) {
            m_records.remove(c);
            delete r;
        } else if (found) {
            r = new TQInAnalysis;
            r->SetOSCInfo(regions);
            m_records.insert(c, r);
        }
    });
}

bool TQDeviceAnalysis::GetPEAInfo(unsigned channel, QVector<_LINE_INFO_>& lines,
                                  QVector<_PERIMETER_INFO_>& perimeters)
{
    lines.clear();
    perimeters.clear();
    QMutexLocker lock(&m_mutex);
    TQInAnalysis* r = m_records.value(int(channel));
    if (!r)
        return false;
    r->GetPEAInfo(lines, perimeters);
    // True means that a record exists; one made by a goods-lost report alone also gets here.
    return true;
}

bool TQDeviceAnalysis::GetOSCInfo(unsigned channel, QVector<_GOODSLOST_INFO_>& regions)
{
    regions.clear();
    QMutexLocker lock(&m_mutex);
    TQInAnalysis* r = m_records.value(int(channel));
    if (!r)
        return false;
    r->GetOSCInfo(regions);
    return true;
}

void TQDeviceAnalysis::Clear()
{
    QMutexLocker lock(&m_mutex);
    qDeleteAll(m_records);
    m_records.clear();
}

void TQDeviceAnalysis::GetVerticalLine(const _POINT_INFO_& a, _POINT_INFO_& b, bool clockwise)
{
    // The old coordinates are saved because the new b.y needs the old b.x, overwritten by then.
    // Turning (20, 10) about (10, 10) gives (10, 20) clockwise and (10, 0) otherwise.
    const quint16 bx = quint16(b.x);
    const quint16 by = quint16(b.y);
    // The same 16 bits whatever the points' signedness.
    const quint16 ax = quint16(a.x);
    const quint16 ay = quint16(a.y);
    if (clockwise) {
        b.x = qint16(quint16(ax + ay - by));
        b.y = qint16(quint16(ay + bx - ax));
    } else {
        b.x = qint16(quint16(ax - ay + by));
        b.y = qint16(quint16(ay - bx + ax));
    }
}
