/*
 * Works out which recordings a time span takes, how many bytes they come to, and what to request
 * for one of them. plan() queues list indexes and clip() builds a request; both get sizes from
 * clippedSize(), so the total and the requests agree. DownloadStatus separately interprets
 * progress values and status codes.
 */
#include "DownloadSpan.h"

#include <algorithm>

namespace
{
const QString kTextForm = QStringLiteral("yyyy-MM-dd hh:mm:ss");

bool takes(const QDateTime& r1, const QDateTime& r2, const QDateTime& s, const QDateTime& e)
{
    return r1.isValid() && r2.isValid() && std::max(r1, s) < std::min(r2, e);
}
} // namespace

namespace DownloadSpan
{
quint64 clippedSize(const RecordDetailRsp& record, const QDateTime& s, const QDateTime& e)
{
    const QDateTime r1 = PlaybackRecord::startOf(record);
    const QDateTime r2 = PlaybackRecord::endOf(record);
    // This also keeps a recording with equal start and end away from the division by whole.
    if (!takes(r1, r2, s, e))
        return 0;
    const quint64 whole = quint64(r1.secsTo(r2));
    const quint64 part = quint64(std::max(r1, s).secsTo(std::min(r2, e)));
    // Multiplied before dividing, since part / whole in integers would be 0 for a cut recording. A
    // recording from 10:00:00 to 10:10:00 of length 6000 and a span from 10:05:00 to 10:20:00 give
    // 6000 * 300 / 600 = 3000.
    return quint64(record.length) * part / whole;
}

Plan plan(const QList<_recfile_info_t>& records, const QDateTime& s, const QDateTime& e)
{
    Plan p;
    if (!(s < e)) {
        p.verdict = StartNotBeforeEnd;
        return p;
    }
    if (records.isEmpty())
        return p;
    // The device's times as text, compared as text: chronological for this
    // form, and what the operator reads in the table.
    const QString first = PlaybackRecord::startOf(records.first().record).toString(kTextForm);
    const QString last = PlaybackRecord::endOf(records.last().record).toString(kTextForm);
    // Only the first start and the last end are compared, so the list must be in time order.
    if (!(s.toString(kTextForm) < last && first < e.toString(kTextForm)))
        return p;
    for (int i = 0; i < records.size(); ++i) {
        const RecordDetailRsp& r = records[i].record;
        const QDateTime r1 = PlaybackRecord::startOf(r);
        const QDateTime r2 = PlaybackRecord::endOf(r);
        if (!takes(r1, r2, s, e))
            continue;
        // A recording cut by the span is queued even if it is marked Downloaded; only a whole one
        // is skipped.
        if (s <= r1 && r2 <= e && records[i].state == PlaybackRecord::Downloaded) {
            ++p.skipped;
            continue;
        }
        p.queued.append(i);
        p.bytes += clippedSize(r, s, e);
    }
    p.verdict = p.queued.isEmpty() && p.skipped > 0 ? AllDownloaded : Accepted;
    return p;
}

Piece clip(const RecordDetailRsp& record, const QDateTime& s, const QDateTime& e)
{
    Piece piece;
    piece.request = record;
    const QDateTime r1 = PlaybackRecord::startOf(record);
    const QDateTime r2 = PlaybackRecord::endOf(record);
    const QDateTime from = std::max(r1, s);
    const QDateTime to = std::min(r2, e);
    if (from != r1)
        piece.request.start = PlaybackRecord::recordTime(from, record.start.reserved);
    if (to != r2)
        piece.request.end = PlaybackRecord::recordTime(to, record.end.reserved);
    piece.request.length = static_cast<uint32_t>(clippedSize(record, s, e));
    piece.fileTime = from;
    return piece;
}
} // namespace DownloadSpan

namespace DownloadStatus
{
// A negative value becomes a large unsigned one, so one comparison catches both cases: -1 gives
// 100.
int shownPercent(int value) { return static_cast<unsigned>(value) > 100u ? 100 : value; }

Tracker::Outcome Tracker::report(unsigned status)
{
    switch (status) {
    case 295: return Progress;
    case 291: m_complete = true; return Running;
    case 290: {
        const bool complete = m_complete;
        // Cleared at each close, so one completion counts once: 291, 290, 290 gives Running,
        // Finished, Failed.
        m_complete = false;
        return complete ? Finished : Failed;
    }
    default: return Running;
    }
}
} // namespace DownloadStatus
