// The latest intelligent-analysis geometry of one channel: tripwire lines and
// perimeters under one lock, object left or removed regions under another,
// so that live view can copy them while a new report replaces them.
#pragma once

#include "TQInAnalysisRecords.h"

#include <QMutex>
#include <QObject>
#include <QVector>

class TQInAnalysis : public QObject
{
    Q_OBJECT
public:
    explicit TQInAnalysis(QObject* parent = nullptr);

    void SetPEAInfo(const QVector<_LINE_INFO_>& lines, const QVector<_PERIMETER_INFO_>& perimeters);
    void SetOSCInfo(const QVector<_GOODSLOST_INFO_>& regions);
    // Outputs are emptied, then filled with copies.
    void GetPEAInfo(QVector<_LINE_INFO_>& lines, QVector<_PERIMETER_INFO_>& perimeters);
    void GetOSCInfo(QVector<_GOODSLOST_INFO_>& regions);
    bool HasPEAInfo();
    bool HasOSCInfo();

private:
    QMutex m_peaMutex;
    QVector<_LINE_INFO_> m_lines;
    QVector<_PERIMETER_INFO_> m_perimeters;
    QMutex m_oscMutex;
    QVector<_GOODSLOST_INFO_> m_regions;
};
