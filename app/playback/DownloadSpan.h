// Download by time span: which found recordings a span takes and how each is
// clipped to it. One clip rule serves the check and the transfer, so what is
// counted is exactly what is fetched: start = max(R1, S), end = min(R2, E),
// size in proportion, the file named by the clipped start. A recording that
// shares no second with the span (touching, or of no length) is not taken.
#pragma once

#include "PlaybackRecord.h"

#include <QList>
#include <QVector>

namespace DownloadSpan
{
enum Verdict {
    Accepted,
    StartNotBeforeEnd, // text 1136
    OutsideRecordings, // text 1137, also with no recordings
    AllDownloaded,     // text 1138
};

struct Plan {
    Verdict verdict = OutsideRecordings;
    QVector<int> queued; // indexes into the list, in list order
    int skipped = 0;     // inside the span and downloaded before
    quint64 bytes = 0;   // the clipped sizes of the queued recordings
};

Plan plan(const QList<_recfile_info_t>& records, const QDateTime& start, const QDateTime& end);

struct Piece {
    RecordDetailRsp request{}; // the item to ask the device for
    QDateTime fileTime;        // names the local file
};

// The part of `record` inside the span; the size is what the network library
// counts as the whole file.
Piece clip(const RecordDetailRsp& record, const QDateTime& start, const QDateTime& end);
quint64 clippedSize(const RecordDetailRsp& record, const QDateTime& start, const QDateTime& end);
} // namespace DownloadSpan

namespace DownloadStatus
{
// The percent a progress report shows: above 100, or negative, shows 100.
int shownPercent(int value);

// What one download's adapter reports (event 1008) mean: 291 says the file
// is complete, 290 says the download closed, after an error too. Only a
// close after completion makes the recording downloaded.
class Tracker
{
public:
    enum Outcome { Running, Progress, Finished, Failed };
    Outcome report(unsigned status);
    void reset() { m_complete = false; }

private:
    bool m_complete = false;
};
} // namespace DownloadStatus
