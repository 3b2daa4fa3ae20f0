// A device's intelligent-analysis geometry: each report is converted once
// into drawing-ready records per channel, which live view copies while it
// draws, on any thread. Lock order: this store's lock, then a record's own.
#pragma once

#include "TQInAnalysisRecords.h"

#include <QHash>
#include <QMutex>
#include <QVector>

class TQInAnalysis;

class TQDeviceAnalysis
{
public:
    TQDeviceAnalysis() = default;
    ~TQDeviceAnalysis();
    TQDeviceAnalysis(const TQDeviceAnalysis&) = delete;
    TQDeviceAnalysis& operator=(const TQDeviceAnalysis&) = delete;

    // Applies one report of blockCount channel blocks to the first
    // channelCount channels: each channel whose block the report holds keeps,
    // replaces or drops its record; channels whose blocks lie past the
    // report's end keep what they had.
    void SetPeaInfo(const SolePEAAlarmRpt* blocks, int blockCount, quint32 channelCount);
    void SetOscInfo(const SoleGoodsLostMsg* blocks, int blockCount, quint32 channelCount);
    // Copies of a channel's geometry; false, the outputs emptied, for a
    // channel without a record.
    bool GetPEAInfo(unsigned channel, QVector<_LINE_INFO_>& lines, QVector<_PERIMETER_INFO_>& perimeters);
    bool GetOSCInfo(unsigned channel, QVector<_GOODSLOST_INFO_>& regions);
    void Clear();

    // b turned a right angle about a, clockwise or not, in the 16 bits the
    // points are stored in.
    static void GetVerticalLine(const _POINT_INFO_& a, _POINT_INFO_& b, bool clockwise);

private:
    template <typename Block, typename Apply>
    void apply(const Block* blocks, int blockCount, quint32 channelCount, Apply applyBlock);

    QMutex m_mutex;
    QHash<int, TQInAnalysis*> m_records;
};
