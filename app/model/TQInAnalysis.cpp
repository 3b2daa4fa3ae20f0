/*
 * Keeps the last reported geometry and hands out copies; each setter replaces the previous set
 * instead of adding to it. Lines and perimeters change together under one lock, so a reader gets
 * both from the same call.
 */
#include "TQInAnalysis.h"

TQInAnalysis::TQInAnalysis(QObject* parent)
    : QObject(parent)
{
}

void TQInAnalysis::SetPEAInfo(const QVector<_LINE_INFO_>& lines,
                              const QVector<_PERIMETER_INFO_>& perimeters)
{
    // Qt's vectors are implicitly shared, so the lock is not held for an element-by-element copy.
    QMutexLocker lock(&m_peaMutex);
    m_lines = lines;
    m_perimeters = perimeters;
}

void TQInAnalysis::SetOSCInfo(const QVector<_GOODSLOST_INFO_>& regions)
{
    QMutexLocker lock(&m_oscMutex);
    m_regions = regions;
}

void TQInAnalysis::GetPEAInfo(QVector<_LINE_INFO_>& lines, QVector<_PERIMETER_INFO_>& perimeters)
{
    lines.clear();
    perimeters.clear();
    QMutexLocker lock(&m_peaMutex);
    lines = m_lines;
    perimeters = m_perimeters;
}

void TQInAnalysis::GetOSCInfo(QVector<_GOODSLOST_INFO_>& regions)
{
    regions.clear();
    QMutexLocker lock(&m_oscMutex);
    regions = m_regions;
}

bool TQInAnalysis::HasPEAInfo()
{
    QMutexLocker lock(&m_peaMutex);
    return !m_lines.isEmpty() || !m_perimeters.isEmpty();
}

bool TQInAnalysis::HasOSCInfo()
{
    QMutexLocker lock(&m_oscMutex);
    return !m_regions.isEmpty();
}
