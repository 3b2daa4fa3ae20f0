/*
 * Keeps a siren's week in its own buffer, which the board is given at construction and again on
 * each load; cells() returns a copy of it.
 */
#include "AlarmKitSub2.h"

#include "SirenBoard.h"

#include <algorithm>
#include <cstring>

AlarmKitSub2::AlarmKitSub2(QWidget* parent) : ScheduleFrame(parent, new SirenBoard(nullptr))
{
    m_board->setKind(0);
    m_board->SetScheduleData(m_cells);
}

void AlarmKitSub2::SetScheduleData(const QByteArray& setup)
{
    // Clearing first leaves the cells beyond a short set-up at zero instead of keeping the
    // previous siren's.
    std::memset(m_cells, 0, sizeof m_cells);
    std::memcpy(m_cells, setup.constData(), size_t(std::min<int>(setup.size(), ScheduleBoard::Bytes)));
    m_board->SetScheduleData(m_cells);
}

QByteArray AlarmKitSub2::cells() const
{
    return QByteArray(reinterpret_cast<const char*>(m_cells), ScheduleBoard::Bytes);
}
